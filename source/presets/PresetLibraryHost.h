#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace ferrovane
{
// What the preset library needs of the plug-in that holds it, beside the parameter tree: the
// state swaps that go through the undo history, and the switch that keeps a bulk apply of
// values from running the parameters' side effects.
class PresetLibraryHost
{
public:
    enum class StateSource
    {
        userPreset, // a user preset file being loaded
        savedState  // the host restoring a saved project
    };

    virtual ~PresetLibraryHost() = default;

    // A copy of the parameter state (flushed through the undo manager), taken under the undo
    // history's lock.
    virtual juce::ValueTree copyParameterState() = 0;

    // Replaces the whole parameter state under the undo history's lock; this also clears the
    // history.
    virtual void replaceParameterState (const juce::ValueTree& state, StateSource source) = 0;

    // While silenced, parameter changes have no side effects and do not mark the preset
    // modified. Returns the previous setting.
    virtual bool silenceParameterSideEffects (bool silenced) noexcept = 0;

    // After a bulk apply of values (a preset load, an A/B switch).
    virtual void parameterValuesApplied() = 0;
};
} // namespace ferrovane
