#include "processor/PluginProcessor.h"

// The current preset's name, category and modified flag, and the error slot of the
// preset operations.

void FerrovaneAudioProcessor::setCurrentPresetLocked (PresetCategory category, const juce::String& name, bool clearModified)
{
    currentPresetCategory = category;
    currentPresetName = name.isEmpty() ? juce::String ("Default") : name;

    // Mirrored into the state so the name travels with the host's project and with every
    // user preset file; neither change enters the undo history.
    apvts.state.setProperty ("mgaPresetName", currentPresetName, nullptr);
    apvts.state.setProperty ("mgaPresetCat", (int) category, nullptr);

    if (clearModified)
        presetModified = false;
}

juce::String FerrovaneAudioProcessor::getLastPresetError() const
{
    const juce::ScopedLock sl (presetErrorLock);
    return lastPresetError;
}

void FerrovaneAudioProcessor::setLastPresetError (juce::String message)
{
    const juce::ScopedLock sl (presetErrorLock);
    lastPresetError = std::move (message);
}
