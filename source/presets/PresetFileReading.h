#pragma once

#include <juce_core/juce_core.h>

// Private to presets/: reading a preset file's bytes safely. Whatever sits in the preset
// folder is read only when it is a regular file (a symbolic link only when its target is
// one) of at most maxPresetFileBytes, and it is opened so that nothing can block: a FIFO
// named "x.xml" would otherwise hang the message thread in open, and a link to /dev/zero
// read until memory runs out.
namespace ferrovane::presets
{
// A preset is a few kilobytes; the bound leaves room for any hand-edited one.
constexpr juce::int64 maxPresetFileBytes = 2 * 1024 * 1024;

enum class PresetFileRead
{
    ok,
    missing,        // nothing of that name
    notRegularFile, // a folder, FIFO, device or socket, a dangling link or a link loop
    tooLarge,
    unreadable
};

PresetFileRead readPresetFileBytes (const juce::File& file, juce::MemoryBlock& bytes);

// The text shown for a failed read ("Preset ..."); empty for ok and missing.
juce::String describePresetFileRead (PresetFileRead result);
} // namespace ferrovane::presets
