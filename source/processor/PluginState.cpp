#include "PluginProcessor.h"

#include "StateRestoreGuards.h"
#include "processor/ParameterIds.h"

void FerrovaneAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    std::unique_ptr<juce::XmlElement> xml;
    {
        // The name and category travel in the tree's root; the message thread writes them
        // under presetLock, so copy the tree under it too.
        // Copying flushes pending parameter values through the undo manager.
        const juce::ScopedLock sl (presetLock);
        const juce::ScopedLock undo (undoLock);
        xml = apvts.copyState().createXml();
    }

    if (xml != nullptr)
        copyXmlToBinary (*xml, destData);
}

void FerrovaneAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes <= 8)
        return;

    // Text that JUCE's XML parser cannot take safely (malformed XML, broken UTF-8) is refused
    // unparsed.
    if (! ferrovane::isSafeToParse (data, sizeInBytes))
        return;

    const auto xml = getXmlFromBinary (data, sizeInBytes);
    if (xml == nullptr)
        return;

    // The host may restore on its own thread while the window loads a preset: presetLock
    // keeps the swap of the state tree, the undo history and the preset's name together,
    // as a user preset load does (parameterChanged never takes presetLock).
    const juce::ScopedLock sl (presetLock);

    if (! xml->getTagName().equalsIgnoreCase (ParamIds::stateType))
        return;

    const auto restored = juce::ValueTree::fromXml (*xml);
    if (! restored.isValid())
        return;

    // Only what the plug-in knows goes on; a value that is not a finite number takes the
    // parameter's default (a NaN mix would silence the dry signal too).
    const auto tree = ferrovane::rebuildKnownState (restored, apvts, getAllParamIDs());

    restoringState = true;
    {
        // The host's thread may not be the window's: the undo history is shared with it.
        const juce::ScopedLock undo (undoLock);
        apvts.replaceState (tree); // also clears the undo history
    }

    const auto name = apvts.state.getProperty ("mgaPresetName", juce::String()).toString();
    currentPresetCategory = (int) apvts.state.getProperty ("mgaPresetCat", 0);
    currentPresetName = name.isEmpty() ? juce::String ("Default") : name;
    presetModified = false;

    restoringState = false;
}
