#include "processor/PluginProcessor.h"

#include "presets/PresetFileReading.h"
#include "presets/PresetFolderFiles.h"
#include "presets/PresetLocks.h"
#include "presets/PresetParameterAccess.h"
#include "processor/ParameterIds.h"
#include "processor/StateRestoreGuards.h"

// User presets: one XML file per preset in the user's preset folder, holding the parameter
// state exactly as the plug-in state does.

namespace
{
using namespace ferrovane::presets;

void createFolderIfMissing (const juce::File& folder)
{
    if (folder.getFullPathName().isNotEmpty() && ! folder.exists())
        folder.createDirectory();
}

// A preset file whose root is the parameter state and whose values are all numbers.
// A value such as "nan" or "inf" would otherwise reach the parameters as it stands.
std::unique_ptr<juce::XmlElement> readPresetXml (const juce::MemoryBlock& bytes)
{
    // JUCE's XML parser is not safe with malformed text (it can hang or read past the end),
    // so a file reaches it only when it is plain, well-formed UTF-8 XML.
    if (! ferrovane::isSafeXmlText (static_cast<const char*> (bytes.getData()), bytes.getSize()))
        return {};

    auto xml = juce::XmlDocument::parse (bytes.toString());

    if (xml == nullptr || ! xml->getTagName().equalsIgnoreCase (ParamIds::stateType))
        return {};

    for (const auto* param : xml->getChildIterator())
        if (param->hasAttribute ("value") && ! ferrovane::isPlainFiniteNumber (param->getStringAttribute ("value")))
            return {};

    // The state keeps its own spelling of the root, also when a file says "params".
    xml->setTagName (ParamIds::stateType);
    return xml;
}
} // namespace

juce::String FerrovaneAudioProcessor::sanitizePresetName (juce::String name)
{
    name = name.trim();

    for (const auto bad : { '\\', '/', ':', '*', '?', '"', '<', '>', '|' })
        name = name.replaceCharacter ((juce::juce_wchar) bad, '_');

    while (name.contains ("  "))
        name = name.replace ("  ", " ");

    return name.isEmpty() ? juce::String ("Preset") : name;
}

juce::File FerrovaneAudioProcessor::getPresetFolderInternal() const
{
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
        .getChildFile ("Mossgrove Audio")
        .getChildFile ("Ferrovane")
        .getChildFile ("Presets");
}

juce::File FerrovaneAudioProcessor::getUserPresetFileForName (juce::String name) const
{
    const auto folder = getPresetFolderInternal();
    createFolderIfMissing (folder);
    return makeDirectChild (folder, sanitizePresetName (std::move (name)) + ".xml");
}

juce::StringArray FerrovaneAudioProcessor::listPresetsInFolder (const juce::File& folder) const
{
    juce::StringArray names;

    for (const auto& file : findDirectChildFiles (folder))
        if (isPresetFileName (file.getFileName()))
            names.add (file.getFileNameWithoutExtension());

    names.sort (true);
    names.removeDuplicates (false);
    return names;
}

bool FerrovaneAudioProcessor::savePresetToFile (const juce::File& file)
{
    if (file.getFullPathName().isEmpty())
        return false;

    const auto folder = file.getParentDirectory();
    if (folder.getFullPathName().isEmpty() || ! folder.exists())
        folder.createDirectory();

    std::unique_ptr<juce::XmlElement> xml;
    {
        const juce::ScopedLock undo (undoLock); // copying flushes through the undo manager
        xml = apvts.copyState().createXml();
    }
    if (xml == nullptr)
        return false;

    // Written beside the target and moved over it, so an existing file is replaced whole or
    // not at all: declaration with UTF-8, attributes wrapped at 60 columns, CRLF line ends.
    return xml->writeTo (file, juce::XmlElement::TextFormat());
}

void FerrovaneAudioProcessor::loadUserPreset (const juce::String& name)
{
    setLastPresetError ({});

    const auto folder = getPresetFolderInternal();
    createFolderIfMissing (folder);

    // The listing shows files whose names the sanitiser would change (A.XML, "a  b.xml"):
    // open the file that the listing found, else the file that saving under name would write.
    auto file = findListedPresetFile (folder, name);
    if (file == juce::File())
        file = getUserPresetFileForName (name);

    // A folder, FIFO, device or link to one in the folder is never opened; a file too large
    // for a preset is never read.
    juce::MemoryBlock bytes;
    const auto read = readPresetFileBytes (file, bytes);
    if (read != PresetFileRead::ok)
    {
        setLastPresetError (describePresetFileRead (read));
        return;
    }

    const auto xml = readPresetXml (bytes);
    if (xml == nullptr)
        return;

    const auto restored = juce::ValueTree::fromXml (*xml);
    if (! restored.isValid())
        return;

    // Only what the plug-in knows goes on: unknown attributes and elements in the file would
    // otherwise be saved with every project from now on.
    const auto tree = ferrovane::rebuildKnownState (restored, apvts, getAllParamIDs());

    const auto locks = mgaMakePresetLockSnapshot (*this);

    loadingPreset = true;
    {
        // A host restore on another thread swaps the same state tree and undo history.
        const juce::ScopedLock sl (presetLock);
        const juce::ScopedLock undo (undoLock);
        apvts.replaceState (tree); // also clears the undo history
    }
    mgaApplyPresetLockSnapshot (*this, locks);
    loadingPreset = false;

    syncLastTimeModeIndex (*this);

    const juce::ScopedLock sl (presetLock);
    setCurrentPresetLocked (PresetCategory::User, name, true);
}

bool FerrovaneAudioProcessor::saveCurrentUserPreset()
{
    setLastPresetError ({});

    const juce::ScopedLock sl (presetLock);

    if (currentPresetCategory != PresetCategory::User)
    {
        setLastPresetError ("Current preset is not a User preset.");
        return false;
    }

    // Overwrites the file the preset was loaded from, also when its name is one that the
    // sanitiser would change; a preset without a file gets the sanitised name's file.
    const auto folder = getPresetFolderInternal();
    auto file = findListedPresetFile (folder, currentPresetName);
    if (file == juce::File())
        file = getUserPresetFileForName (currentPresetName);

    if (! savePresetToFile (file))
    {
        setLastPresetError ("Couldn't write preset file.");
        return false;
    }

    presetModified = false;
    return true;
}

void FerrovaneAudioProcessor::revealPresetFolder() const
{
    const auto folder = getPresetFolderInternal();
    createFolderIfMissing (folder);
    folder.revealToUser();
}
