#include "presets/PresetLibrary.h"

#include "presets/PresetFileReading.h"
#include "presets/PresetFolderFiles.h"
#include "presets/PresetLocks.h"
#include "presets/PresetParameterAccess.h"
#include "state/ParameterIds.h"
#include "state/StateKeys.h"
#include "state/StateRestoreGuards.h"

// User presets: one XML file per preset in the user's preset folder, holding the parameter
// state exactly as the plug-in state does; renaming the current preset's file.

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
        if (param->hasAttribute (StateKeys::parameterValue)
            && ! ferrovane::isPlainFiniteNumber (param->getStringAttribute (StateKeys::parameterValue)))
            return {};

    // The state keeps its own spelling of the root, also when a file says "params".
    xml->setTagName (ParamIds::stateType);
    return xml;
}
} // namespace

namespace ferrovane
{
juce::String PresetLibrary::sanitizeName (juce::String name)
{
    name = name.trim();

    for (const auto bad : { '\\', '/', ':', '*', '?', '"', '<', '>', '|' })
        name = name.replaceCharacter ((juce::juce_wchar) bad, '_');

    while (name.contains ("  "))
        name = name.replace ("  ", " ");

    return name.isEmpty() ? juce::String ("Preset") : name;
}

juce::File PresetLibrary::getFolder()
{
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
        .getChildFile ("Mossgrove Audio")
        .getChildFile ("Ferrovane")
        .getChildFile ("Presets");
}

juce::File PresetLibrary::getUserPresetFileForName (juce::String name)
{
    const auto folder = getFolder();
    createFolderIfMissing (folder);
    return makeDirectChild (folder, sanitizeName (std::move (name)) + ".xml");
}

juce::StringArray PresetLibrary::listPresetsInFolder (const juce::File& folder)
{
    juce::StringArray names;

    for (const auto& file : findDirectChildFiles (folder))
        if (isPresetFileName (file.getFileName()))
            names.add (file.getFileNameWithoutExtension());

    names.sort (true);
    names.removeDuplicates (false);
    return names;
}

bool PresetLibrary::saveToFile (const juce::File& file)
{
    if (file.getFullPathName().isEmpty())
        return false;

    const auto folder = file.getParentDirectory();
    if (folder.getFullPathName().isEmpty() || ! folder.exists())
        folder.createDirectory();

    // Copying flushes through the undo manager.
    const auto xml = host.copyParameterState().createXml();
    if (xml == nullptr)
        return false;

    // Written beside the target and moved over it, so an existing file is replaced whole or
    // not at all: declaration with UTF-8, attributes wrapped at 60 columns, CRLF line ends.
    return xml->writeTo (file, juce::XmlElement::TextFormat());
}

void PresetLibrary::loadUserPreset (const juce::String& name)
{
    setLastError ({});

    const auto folder = getFolder();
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
        setLastError (describePresetFileRead (read));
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
    const auto tree = ferrovane::rebuildKnownState (restored, parameters, parameterIds);

    const auto locks = mgaMakePresetLockSnapshot (*this, parameters);

    host.silenceParameterSideEffects (true);
    {
        // A host restore on another thread swaps the same state tree and undo history.
        const juce::ScopedLock sl (presetLock);
        host.replaceParameterState (tree, PresetLibraryHost::StateSource::userPreset); // also clears the undo history
    }
    mgaApplyPresetLockSnapshot (parameters, locks);
    host.silenceParameterSideEffects (false);

    host.parameterValuesApplied();

    setCurrentPreset (User, name, true);
}

bool PresetLibrary::saveCurrentUserPreset()
{
    setLastError ({});

    const juce::ScopedLock sl (presetLock);

    if (currentCategory != User)
    {
        setLastError ("Current preset is not a User preset.");
        return false;
    }

    // Overwrites the file the preset was loaded from, also when its name is one that the
    // sanitiser would change; a preset without a file gets the sanitised name's file.
    const auto folder = getFolder();
    auto file = findListedPresetFile (folder, currentName);
    if (file == juce::File())
        file = getUserPresetFileForName (currentName);

    if (! saveToFile (file))
    {
        setLastError ("Couldn't write preset file.");
        return false;
    }

    modified = false;
    return true;
}

bool PresetLibrary::renameCurrentUserPreset (const juce::String& newName)
{
    setLastError ({});

    const juce::ScopedLock sl (presetLock);

    if (currentCategory != User)
    {
        setLastError ("Current preset is not a User preset.");
        return false;
    }

    const auto sanitized = sanitizeName (newName);
    const auto folder = getFolder();

    // The file the current preset was loaded from, as a load finds it (A.XML, "a  b.xml").
    auto oldFile = findListedPresetFile (folder, currentName);
    if (oldFile == juce::File())
        oldFile = getUserPresetFileForName (currentName);

    const auto newFile = getUserPresetFileForName (sanitized);

    if (oldFile.getFullPathName() == newFile.getFullPathName())
        return true;

    if (! oldFile.existsAsFile())
    {
        setLastError ("Preset file not found.");
        return false;
    }

    if (newFile.existsAsFile())
    {
        setLastError ("A preset with that name already exists.");
        return false;
    }

    if (newFile == juce::File() || ! oldFile.moveFileTo (newFile))
    {
        setLastError ("Couldn't rename file.");
        return false;
    }

    setCurrentPreset (User, sanitized, false);
    return true;
}

void PresetLibrary::revealFolder()
{
    const auto folder = getFolder();
    createFolderIfMissing (folder);
    folder.revealToUser();
}
} // namespace ferrovane
