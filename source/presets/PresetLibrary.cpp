#include "presets/PresetLibrary.h"

#include "state/StateKeys.h"

// The current preset's name, category and modified flag, the error slot of the preset
// operations, and the saved state's copy and restore.

namespace ferrovane
{
PresetLibrary::PresetLibrary (PresetLibraryHost& hostToUse, juce::AudioProcessorValueTreeState& parameterTree,
                              const juce::StringArray& allParameterIds)
    : host (hostToUse), parameters (parameterTree), parameterIds (allParameterIds), factoryPresetNames (makeFactoryPresetNames())
{
}

PresetLibrary::CurrentPreset PresetLibrary::getCurrentPreset() const
{
    const juce::ScopedLock sl (presetLock);
    return { currentName, currentCategory };
}

juce::String PresetLibrary::getCurrentName() const
{
    const juce::ScopedLock sl (presetLock);
    return currentName;
}

int PresetLibrary::getCurrentCategory() const
{
    const juce::ScopedLock sl (presetLock);
    return currentCategory;
}

void PresetLibrary::setCurrentPreset (int category, const juce::String& name, bool clearModified)
{
    const juce::ScopedLock sl (presetLock);

    currentCategory = category;
    currentName = name.isEmpty() ? juce::String ("Default") : name;

    // Mirrored into the state so the name travels with the host's project and with every
    // user preset file; neither change enters the undo history.
    parameters.state.setProperty (StateKeys::presetName, currentName, nullptr);
    parameters.state.setProperty (StateKeys::presetCategory, category, nullptr);

    if (clearModified)
        modified = false;
}

juce::String PresetLibrary::getLastError() const
{
    const juce::ScopedLock sl (errorLock);
    return lastError;
}

void PresetLibrary::setLastError (juce::String message)
{
    const juce::ScopedLock sl (errorLock);
    lastError = std::move (message);
}

std::unique_ptr<juce::XmlElement> PresetLibrary::createStateXml()
{
    // The name and category travel in the tree's root and are written under presetLock, so
    // the tree is copied under it too.
    const juce::ScopedLock sl (presetLock);
    return host.copyParameterState().createXml();
}

void PresetLibrary::restoreState (const juce::ValueTree& knownState)
{
    // The host may restore on its own thread while the window loads a preset: presetLock
    // keeps the swap of the state tree, the undo history and the preset's name together,
    // as a user preset load does.
    const juce::ScopedLock sl (presetLock);

    host.replaceParameterState (knownState, PresetLibraryHost::StateSource::savedState);

    const auto name = parameters.state.getProperty (StateKeys::presetName, juce::String()).toString();
    currentCategory = (int) parameters.state.getProperty (StateKeys::presetCategory, 0);
    currentName = name.isEmpty() ? juce::String ("Default") : name;
    modified = false;
}
} // namespace ferrovane
