#include "presets/PresetFolderFiles.h"

namespace ferrovane::presets
{
juce::File makeDirectChild (const juce::File& folder, const juce::String& fileName)
{
    const auto folderPath = folder.getFullPathName();

    if (folderPath.isEmpty() || fileName.isEmpty() || fileName == "." || fileName == ".."
        || fileName.containsChar ('/') || fileName.containsChar (juce::File::getSeparatorChar()))
        return {};

    // Joined by hand rather than with getChildFile, which expands a leading "~".
    const juce::File child (folderPath.trimCharactersAtEnd (juce::File::getSeparatorString())
                            + juce::File::getSeparatorString() + fileName);

    if (child.getParentDirectory() != folder || child.getFileName() != fileName)
        return {};

    return child;
}

bool isPresetFileName (const juce::String& fileName)
{
    return fileName.matchesWildcard ("*.xml", true);
}

juce::Array<juce::File> findDirectChildFiles (const juce::File& folder)
{
    if (folder.getFullPathName().isEmpty() || ! folder.isDirectory())
        return {};

    auto files = folder.findChildFiles (juce::File::findFiles, false, "*");

    struct ByFileName
    {
        static int compareElements (const juce::File& a, const juce::File& b)
        {
            return a.getFileName().compare (b.getFileName());
        }
    } byFileName;

    files.sort (byFileName);
    return files;
}

juce::File findListedPresetFile (const juce::File& folder, const juce::String& name)
{
    if (name.isEmpty())
        return {};

    const auto files = findDirectChildFiles (folder);
    const auto exactFileName = name + ".xml";

    for (const auto& file : files)
        if (file.getFileName() == exactFileName)
            return file;

    for (const auto& file : files)
        if (isPresetFileName (file.getFileName()) && file.getFileNameWithoutExtension() == name)
            return file;

    return {};
}
} // namespace ferrovane::presets
