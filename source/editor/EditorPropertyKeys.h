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

// On lofiPlusButton: the lofiOn value last sent to lofiPlus.
inline const juce::Identifier lastLofiPlusOn { "mga_lastLofiPlusOn" };

// On stereoKnob: set while a drag above 150 % is being pulled back.
inline const juce::Identifier stereoClamping { "mga_stereoClamping" };

// On filterLinkKnob: the link drag and the hpf/lpf pair it parks for the UI loop.
inline const juce::Identifier linkDragging { "mga_linkDragging" };
inline const juce::Identifier linkAccum { "mga_linkAccum" };
inline const juce::Identifier linkPrevKnob { "mga_linkPrevKnob" };
inline const juce::Identifier linkDelta { "mga_linkDelta" };
inline const juce::Identifier linkCenter { "mga_linkCenter" };
inline const juce::Identifier linkGestureActive { "mga_linkGestureActive" };
inline const juce::Identifier linkHasPending { "mga_linkHasPending" };
inline const juce::Identifier linkPendingH { "mga_linkPendingH" };
inline const juce::Identifier linkPendingL { "mga_linkPendingL" };

// On hpfKnob and lpfKnob: a drag of that knob is under way.
inline const juce::Identifier hpfDragging { "mga_hpfDragging" };
inline const juce::Identifier lpfDragging { "mga_lpfDragging" };
} // namespace PropKeys
