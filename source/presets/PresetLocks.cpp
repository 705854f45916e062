/*
 * Keeps each lock as an atomic flag and carries locked values over a preset load in two steps. The
 * first step copies the flags and the normalised values of the locked parameters while the old
 * settings still stand. The second writes those values over what the preset brought in. Both steps
 * go by the flags in the snapshot, so a lock flipped between them changes nothing for that load.
 */
#include "presets/PresetLocks.h"
#include "state/ParameterIds.h"

#include "presets/PresetParameterAccess.h"

using ferrovane::presets::getNormalised;
using ferrovane::presets::setNormalised;
using Lock = ferrovane::PresetLibrary::Lock;

namespace ferrovane
{
std::atomic<bool>& PresetLibrary::lockFlag (Lock lock) noexcept
{
    switch (lock)
    {
        case Lock::mix:         return lockMix;
        case Lock::stereoWidth: return lockStereoWidth;
        // Duck leaves the switch for the final return, which gives every path a valid reference.
        case Lock::duck:        break;
    }
    return lockDuck;
}

const std::atomic<bool>& PresetLibrary::lockFlag (Lock lock) const noexcept
{
    // The const is cast away only to share the one lookup; the caller gets a const reference back.
    return const_cast<PresetLibrary&> (*this).lockFlag (lock);
}

bool PresetLibrary::isLocked (Lock lock) const noexcept
{
    return lockFlag (lock).load();
}

void PresetLibrary::setLocked (Lock lock, bool locked) noexcept
{
    lockFlag (lock) = locked;
}

void PresetLibrary::toggleLock (Lock lock) noexcept
{
    // Only the browser's dispatcher, on the message thread, flips the locks.
    auto& flag = lockFlag (lock);
    flag.exchange (! flag.load());
}
} // namespace ferrovane

MgaPresetLockSnapshot mgaMakePresetLockSnapshot (const ferrovane::PresetLibrary& library, juce::AudioProcessorValueTreeState& state)
{
    MgaPresetLockSnapshot snapshot;
    snapshot.lockMix = library.isLocked (Lock::mix);
    snapshot.lockStereoWidth = library.isLocked (Lock::stereoWidth);
    snapshot.lockDuck = library.isLocked (Lock::duck);

    // An unlocked value stays at 0 and is not a reading, so it must be used only together with its
    // flag.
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

void mgaApplyPresetLockSnapshot (juce::AudioProcessorValueTreeState& state, const MgaPresetLockSnapshot& snapshot)
{
    if (snapshot.lockMix)
        setNormalised (state, ParamIds::mix, snapshot.mix);

    // One flag covers both parameters, so they are restored as a pair.
    if (snapshot.lockStereoWidth)
    {
        setNormalised (state, ParamIds::stereo, snapshot.stereo);
        setNormalised (state, ParamIds::xWide, snapshot.xWide);
    }

    if (snapshot.lockDuck)
        setNormalised (state, ParamIds::duck, snapshot.duck);
}
