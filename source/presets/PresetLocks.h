#pragma once

#include "presets/PresetLibrary.h"

// Private to presets/: the preset locks keep the mix, the stereo width or the duck switch
// across preset loads. A load takes the snapshot before it changes anything and applies it
// after the preset's values, while the parameters' side effects are still silenced.
struct MgaPresetLockSnapshot
{
    bool lockMix = false;
    bool lockStereoWidth = false;
    bool lockDuck = false;
    float mix = 0.0f;    // normalised, only while lockMix
    float stereo = 0.0f; // normalised, only while lockStereoWidth
    float xWide = 0.0f;  // normalised, only while lockStereoWidth
    float duck = 0.0f;   // normalised, only while lockDuck
};

MgaPresetLockSnapshot mgaMakePresetLockSnapshot (const ferrovane::PresetLibrary& library, juce::AudioProcessorValueTreeState& state);

// Re-applies the locked values with the flags of the snapshot, not the current ones.
void mgaApplyPresetLockSnapshot (juce::AudioProcessorValueTreeState& state, const MgaPresetLockSnapshot& snapshot);
