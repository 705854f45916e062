#pragma once

#include "presets/PresetLibrary.h"

namespace ferrovane
{
// What tests set in the preset library that no operation of the plug-in sets on its own:
// the current preset's fields as they stand (a restored state may carry any category), and
// the active A/B slot for drawing.
struct PresetLibraryTestAccess
{
    // Writes the name and category alone, under the library's lock, leaving the state's
    // root and the modified flag as they are.
    static void setCurrentFields (PresetLibrary& library, int category, const juce::String& name)
    {
        const juce::ScopedLock sl (library.presetLock);
        library.currentCategory = category;
        library.currentName = name;
    }

    static void setCurrentCategory (PresetLibrary& library, int category)
    {
        const juce::ScopedLock sl (library.presetLock);
        library.currentCategory = category;
    }

    static void setActiveABSlot (PresetLibrary& library, int slot) { library.abActiveSlot = slot; }
};
} // namespace ferrovane
