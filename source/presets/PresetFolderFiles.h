#pragma once

#include <juce_core/juce_core.h>

// Private to presets/: how the preset library finds files in the user preset folder.
// Every file it reads, writes or deletes is a direct child of the folder; names that come
// from typing, from a file listing or from a host's saved state never reach getChildFile,
// which would read "~name" as the home folder and "../x" as a path out of the folder.
namespace ferrovane::presets
{
// The direct child of folder with exactly this file name, or an invalid File when the name
// is empty, ".", ".." or holds a path separator.
juce::File makeDirectChild (const juce::File& folder, const juce::String& fileName);

// True for a file name that the preset listing shows ("*.xml", letter case ignored).
bool isPresetFileName (const juce::String& fileName);

// The folder's own files (no directories, no recursion) whose names are valid UTF-8, sorted
// by file name.
juce::Array<juce::File> findDirectChildFiles (const juce::File& folder);

// The file that the preset listing shows under name: the child named name + ".xml" when it
// exists, else the first child whose name without extension is name and whose extension is
// ".xml" in any letter case. An invalid File when the listing has no such entry.
juce::File findListedPresetFile (const juce::File& folder, const juce::String& name);
} // namespace ferrovane::presets
