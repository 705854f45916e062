#pragma once

#include <juce_core/juce_core.h>

// The keys under which the window keeps its transient state in component properties
// (getProperties()). Code and tests name a key through these constants, so a misspelt key
// fails to compile instead of reading a silent default.
namespace PropKeys
{
// On the editor: undo/redo availability as the UI loop last saw it, read by the preset bar's
// painting. (The loop's own dividers and last-seen values are members of UiLoop; the game
// mode the timer runs at is the game's key, GameKeys::lastTimerSecretMode.)
inline const juce::Identifier lastCanUndo { "mga_lastCanUndo" };
inline const juce::Identifier lastCanRedo { "mga_lastCanRedo" };

} // namespace PropKeys
