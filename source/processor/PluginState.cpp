#include "PluginProcessor.h"

#include "state/ParameterIds.h"
#include "state/StateRestoreGuards.h"

void FerrovaneAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    // The name and category travel in the tree's root: the library copies the tree under its
    // lock. Copying flushes pending parameter values through the undo manager.
    const auto xml = presetLibrary.createStateXml();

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

    if (! xml->getTagName().equalsIgnoreCase (ParamIds::stateType))
        return;

    const auto restored = juce::ValueTree::fromXml (*xml);
    if (! restored.isValid())
        return;

    // Only what the plug-in knows goes on; a value that is not a finite number takes the
    // parameter's default (a NaN mix would silence the dry signal too).
    const auto tree = ferrovane::rebuildKnownState (restored, apvts, getAllParamIDs());

    // The host may restore on its own thread while the window loads a preset: the library
    // swaps the state tree and the undo history and takes the preset's name from it under its
    // lock, as a user preset load does (parameterChanged never takes that lock).
    presetLibrary.restoreState (tree);
}
