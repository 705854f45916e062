#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Keys of the window's overlays: Return and Escape act only when no Shift, Ctrl, Alt or
// Command is held.
namespace overlay_keys
{
inline bool isPlain (const juce::KeyPress& key, int keyCode)
{
    const auto mods = key.getModifiers();
    return key.getKeyCode() == keyCode
        && ! (mods.isShiftDown() || mods.isCtrlDown() || mods.isAltDown() || mods.isCommandDown());
}
} // namespace overlay_keys
