#include "PluginProcessor.h"
#include "state/ParameterIds.h"

#include "engine/AudioMath.h"

// The processor's preset operations, each forwarded to the preset library, and the library's
// view of the processor: state swaps through the undo history and the silencing of the
// parameters' side effects during a bulk apply.

juce::String FerrovaneAudioProcessor::sanitizePresetName (juce::String name)
{
    return ferrovane::PresetLibrary::sanitizeName (std::move (name));
}

juce::File FerrovaneAudioProcessor::getPresetFolderInternal() const
{
    return ferrovane::PresetLibrary::getFolder();
}

juce::File FerrovaneAudioProcessor::getUserPresetFileForName (juce::String name) const
{
    return ferrovane::PresetLibrary::getUserPresetFileForName (std::move (name));
}

juce::StringArray FerrovaneAudioProcessor::listPresetsInFolder (const juce::File& folder) const
{
    return ferrovane::PresetLibrary::listPresetsInFolder (folder);
}

juce::String FerrovaneAudioProcessor::getLastPresetError() const
{
    return presetLibrary.getLastError();
}

void FerrovaneAudioProcessor::setLastPresetError (juce::String message)
{
    presetLibrary.setLastError (std::move (message));
}

bool FerrovaneAudioProcessor::savePresetToFile (const juce::File& file)
{
    return presetLibrary.saveToFile (file);
}

void FerrovaneAudioProcessor::loadUserPreset (const juce::String& name)
{
    presetLibrary.loadUserPreset (name);
}

bool FerrovaneAudioProcessor::saveCurrentUserPreset()
{
    return presetLibrary.saveCurrentUserPreset();
}

bool FerrovaneAudioProcessor::deleteCurrentUserPreset()
{
    return presetLibrary.deleteCurrentUserPreset();
}

void FerrovaneAudioProcessor::revealPresetFolder() const
{
    ferrovane::PresetLibrary::revealFolder();
}

juce::StringArray FerrovaneAudioProcessor::getFactoryPresetNames()
{
    return ferrovane::PresetLibrary::makeFactoryPresetNames();
}

void FerrovaneAudioProcessor::loadFactoryPreset (const juce::String& name)
{
    presetLibrary.loadFactoryPreset (name);
}

void FerrovaneAudioProcessor::presetPrev()
{
    presetLibrary.loadPrevious();
}

void FerrovaneAudioProcessor::presetNext()
{
    presetLibrary.loadNext();
}

void FerrovaneAudioProcessor::abToggle()
{
    presetLibrary.abToggle();
}

// The library takes its own lock: the name keeps the caller's view that recording the
// current preset is one locked step.
void FerrovaneAudioProcessor::setCurrentPresetLocked (PresetCategory category, const juce::String& name, bool clearModified)
{
    presetLibrary.setCurrentPreset (category, name, clearModified);
}

//==============================================================================
juce::ValueTree FerrovaneAudioProcessor::copyParameterState()
{
    const juce::ScopedLock undo (undoLock); // copying flushes through the undo manager
    return apvts.copyState();
}

void FerrovaneAudioProcessor::replaceParameterState (const juce::ValueTree& state, StateSource source)
{
    // A host restore is no user change: the time mode conversion leaves the restored
    // time alone.
    const bool fromSavedState = source == StateSource::savedState;
    if (fromSavedState)
        restoringState = true;

    {
        // The host's thread may not be the window's: the undo history is shared with it.
        const juce::ScopedLock undo (undoLock);
        apvts.replaceState (state); // also clears the undo history
    }

    if (fromSavedState)
        restoringState = false;
}

bool FerrovaneAudioProcessor::silenceParameterSideEffects (bool silenced) noexcept
{
    return loadingPreset.exchange (silenced);
}

// After a bulk apply: the time mode now in force, so that the next user change of the mode
// converts the delay time from it; and one more apply counted for the window.
void FerrovaneAudioProcessor::parameterValuesApplied()
{
    if (const auto* timeMode = apvts.getRawParameterValue (ParamIds::timeMode))
        lastTimeModeIndex = ferrovane::roundHalfAway (timeMode->load());
    ++valuesApplied;
}
