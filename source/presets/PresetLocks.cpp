#include "presets/PresetLocks.h"
#include "processor/ParameterIds.h"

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
        snapshot.mix = getNormalised (state, ParamIds::mix);

    if (snapshot.lockStereoWidth)
    {
        snapshot.stereo = getNormalised (state, ParamIds::stereo);
        snapshot.xWide = getNormalised (state, ParamIds::xWide);
    }

    if (snapshot.lockDuck)
        snapshot.duck = getNormalised (state, ParamIds::duck);

    return snapshot;
}

void mgaApplyPresetLockSnapshot (FerrovaneAudioProcessor& processor, const MgaPresetLockSnapshot& snapshot)
{
    auto& state = processor.apvts;

    if (snapshot.lockMix)
        setNormalised (state, ParamIds::mix, snapshot.mix);

    if (snapshot.lockStereoWidth)
    {
        setNormalised (state, ParamIds::stereo, snapshot.stereo);
        setNormalised (state, ParamIds::xWide, snapshot.xWide);
    }

    if (snapshot.lockDuck)
        setNormalised (state, ParamIds::duck, snapshot.duck);
}
