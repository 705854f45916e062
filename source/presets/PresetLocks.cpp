#include "presets/PresetLocks.h"

#include "presets/PresetParameterAccess.h"

using ferrovane::presets::getNormalised;
using ferrovane::presets::setNormalised;

MgaPresetLockSnapshot mgaMakePresetLockSnapshot (FerrovaneAudioProcessor& processor)
{
    auto& state = processor.apvts;
    MgaPresetLockSnapshot snapshot;
    snapshot.lockMix = processor.lockMix;
    snapshot.lockStereoWidth = processor.lockStereoWidth;
    snapshot.lockDuck = processor.lockDuck;

    if (snapshot.lockMix)
        snapshot.mix = getNormalised (state, "mix");

    if (snapshot.lockStereoWidth)
    {
        snapshot.stereo = getNormalised (state, "stereo");
        snapshot.xWide = getNormalised (state, "xWide");
    }

    if (snapshot.lockDuck)
        snapshot.duck = getNormalised (state, "duck");

    return snapshot;
}

void mgaApplyPresetLockSnapshot (FerrovaneAudioProcessor& processor, const MgaPresetLockSnapshot& snapshot)
{
    auto& state = processor.apvts;

    if (snapshot.lockMix)
        setNormalised (state, "mix", snapshot.mix);

    if (snapshot.lockStereoWidth)
    {
        setNormalised (state, "stereo", snapshot.stereo);
        setNormalised (state, "xWide", snapshot.xWide);
    }

    if (snapshot.lockDuck)
        setNormalised (state, "duck", snapshot.duck);
}
