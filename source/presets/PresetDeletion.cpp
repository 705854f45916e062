/*
 * Deletes the file behind the current user preset and switches to the factory "Default" once a
 * file is gone. The category, name and folder are checked first, each failure leaving its own
 * error text. The name is then matched to files from strict to loose, and each match is deleted
 * or, failing that, moved to the trash. presetLock is held from the category check to the return.
 */
#include "presets/PresetLibrary.h"

#include "presets/PresetFolderFiles.h"

#include <cstdio>
#include <sys/stat.h>

// Deleting the current user preset's file, with "[Preset] " diagnostic lines on stderr.
// Only direct children of the preset folder are ever touched: the current name may come
// from a host's saved state and hold "../" or an absolute path.

namespace
{
using namespace ferrovane::presets;

void writeDiagnostic (const juce::String& line)
{
    std::fputs (line.toRawUTF8(), stderr);
    std::fputs ("\n", stderr);
    std::fflush (stderr);
}

// Trimmed, "_" read as a blank, runs of blanks as one, lower case: "My_Preset " gives "my preset".
juce::String normalisedBaseName (juce::String baseName)
{
    baseName = baseName.trim().replaceCharacter ('_', ' ');

    // One replace pass turns four blanks into two, so it repeats until no pair is left.
    while (baseName.contains ("  "))
        baseName = baseName.replace ("  ", " ");

    // Trimmed again because a "_" at either end has become a blank since the first trim.
    return baseName.trim().toLowerCase();
}

// An empty File stands for both a refused name and a file that doesn't exist.
juce::File existingDirectChild (const juce::File& folder, const juce::String& fileName)
{
    const auto child = makeDirectChild (folder, fileName);
    return child.existsAsFile() ? child : juce::File();
}

// Stops at the first step that finds something: name plus ".xml", key plus ".xml", then a scan of
// the folder. For the name "Echo.xml" the key is "Echo", so "Echo.xml.xml" is tried before
// "Echo.xml". Only the scan can return several files: the key "My Preset" finds both
// "my_preset.xml" and "MY PRESET.XML".
juce::Array<juce::File> chooseTargets (const juce::File& folder, const juce::String& name, const juce::String& key)
{
    if (const auto exact = existingDirectChild (folder, name + ".xml"); exact != juce::File())
        return { exact };

    if (key != name)
        if (const auto byKey = existingDirectChild (folder, key + ".xml"); byKey != juce::File())
            return { byKey };

    // An empty key would match every file named only of "_" and blanks.
    if (key.isEmpty())
        return {};

    juce::Array<juce::File> targets;
    const auto lowerKey = key.toLowerCase();

    for (const auto& file : findDirectChildFiles (folder))
    {
        if (! file.getFileExtension().equalsIgnoreCase (".xml"))
            continue;

        const auto baseName = file.getFileNameWithoutExtension();
        if (baseName.equalsIgnoreCase (key) || normalisedBaseName (baseName) == lowerKey)
            targets.addIfNotAlreadyThere (file);
    }

    return targets;
}

// Lets the owner write a file that is about to be deleted, and puts its mode back if it
// survives. A symbolic link is left alone: chmod would change the file it points to.
class OwnerWriteAccess
{
public:
    explicit OwnerWriteAccess (const juce::File& fileToOpen) : path (fileToOpen.getFullPathName().toStdString())
    {
        struct stat info {};
        if (::lstat (path.c_str(), &info) != 0 || ! S_ISREG (info.st_mode))
            return;

        // Keeps the permission and special bits without the file type, ready for chmod. A mode of
        // 0444 becomes 0644 for the deletion and returns to 0444 if the file stays.
        originalMode = info.st_mode & 07777;
        if ((originalMode & S_IWUSR) == 0)
            changed = ::chmod (path.c_str(), originalMode | S_IWUSR) == 0;
    }

    // The type is checked again because the path may hold a different entry by now, and chmod
    // would follow a link.
    void restoreIfPresent() const
    {
        struct stat info {};
        if (changed && ::lstat (path.c_str(), &info) == 0 && S_ISREG (info.st_mode))
            ::chmod (path.c_str(), originalMode);
    }

private:
    std::string path;
    mode_t originalMode = 0;
    bool changed = false;
};

bool removeTarget (const juce::File& target)
{
    writeDiagnostic ("[Preset] deleteCurrentUserPreset: trying delete: " + target.getFullPathName());

    const OwnerWriteAccess access (target);

    bool trashAttempted = false, trashed = false;
    // The trash is tried only when deletion failed and the file is still there.
    if (! target.deleteFile() && target.existsAsFile())
    {
        trashAttempted = true;
        trashed = target.moveToTrash();
    }

    const bool existsNow = target.existsAsFile();
    // A failed move to the trash counts as a failure even if the file has vanished since;
    // otherwise its absence decides.
    const bool removed = (trashAttempted && ! trashed) ? false : ! existsNow;

    if (existsNow)
        access.restoreIfPresent();

    writeDiagnostic (juce::String ("[Preset] deleteCurrentUserPreset: result=") + (removed ? "OK" : "FAIL")
                     + " existsNow=" + (existsNow ? "1" : "0"));
    return removed;
}
} // namespace

namespace ferrovane
{
bool PresetLibrary::deleteCurrentUserPreset()
{
    setLastError ({});

    const juce::ScopedLock sl (presetLock);

    if (currentCategory != User)
    {
        writeDiagnostic ("[Preset] deleteCurrentUserPreset: current is not User (cat=" + juce::String (currentCategory) + ")");
        setLastError ("Current preset is not a User preset.");
        return false;
    }

    const auto name = currentName.trim();
    if (name.isEmpty())
    {
        writeDiagnostic ("[Preset] deleteCurrentUserPreset: presetName is empty");
        setLastError ("Preset name is empty.");
        return false;
    }

    // "Echo.XML" gives "Echo". A name of just ".xml" gives an empty key, which chooseTargets keeps
    // out of its scan.
    const auto key = name.endsWithIgnoreCase (".xml") ? name.dropLastCharacters (4).trim() : name;

    // A missing folder is created, so the check below fails only if that didn't work or something
    // else has the path.
    const auto folder = getFolder();
    if (folder.getFullPathName().isEmpty() || ! folder.exists())
        folder.createDirectory();

    if (! folder.isDirectory())
    {
        writeDiagnostic ("[Preset] deleteCurrentUserPreset: folder is not a directory: " + folder.getFullPathName());
        setLastError ("Preset folder is not available.");
        return false;
    }

    const auto targets = chooseTargets (folder, name, key);

    writeDiagnostic ("[Preset] deleteCurrentUserPreset: name=\"" + key + "\" folder=\"" + folder.getFullPathName() + "\""
                     + " targets=" + juce::String (targets.size()));

    if (targets.isEmpty())
    {
        auto listing = juce::String ("[Preset] deleteCurrentUserPreset: no matching file found. Folder listing:");
        for (const auto& file : findDirectChildFiles (folder))
            listing << "\n  - " << file.getFileName();

        writeDiagnostic (listing);
        setLastError ("Preset file not found.");
        return false;
    }

    bool anyRemoved = false;
    // removeTarget stands left of the ||, so an earlier success can't short-circuit the remaining
    // deletions.
    for (const auto& target : targets)
        anyRemoved = removeTarget (target) || anyRemoved;

    // One removed file is enough for success, even when other matches could not be deleted.
    if (anyRemoved)
    {
        setCurrentPreset (Factory, "Default", true);
        return true;
    }

    writeDiagnostic ("[Preset] deleteCurrentUserPreset: delete failed for all targets");
    setLastError ("Couldn't delete preset file.");
    return false;
}
} // namespace ferrovane
