#include "presets/PresetFolderFiles.h"

#include "state/StrictUtf8.h"

#include <cstring>
#include <dirent.h>
#include <sys/stat.h>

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

    // Read by hand rather than through JUCE's directory iterator, which turns a name that is
    // not valid UTF-8 into other text: "caf\xE9.xml" would list as a different name, and a
    // load or delete by that name could reach another file. Such names are left out, so every
    // listed name is the file's own and leads back to it.
    juce::Array<juce::File> files;
    const auto folderPath = folder.getFullPathName();
    if (auto* dir = ::opendir (folderPath.toRawUTF8()))
    {
        while (const auto* entry = ::readdir (dir))
        {
            const char* rawName = entry->d_name;
            const auto length = std::strlen (rawName);
            if (std::strcmp (rawName, ".") == 0 || std::strcmp (rawName, "..") == 0 || ! isStrictUtf8 (rawName, length))
                continue;

            const auto child = makeDirectChild (folder, juce::String::fromUTF8 (rawName, (int) length));
            if (child == juce::File())
                continue;

            // Folders are not presets; anything else is listed without being opened (a link
            // whose target is gone included).
            struct stat info {};
            if (::stat (child.getFullPathName().toRawUTF8(), &info) == 0 && S_ISDIR (info.st_mode))
                continue;

            files.add (child);
        }
        ::closedir (dir);
    }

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
