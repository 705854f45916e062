#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Whether a release of the mouse button ends a click or a drag. JUCE reports a press held
// longer than 300 ms as dragged even when the pointer never moved; a slow click (or a press
// on a trackpad) is still a click. A release ends a drag only when the pointer went beyond
// JUCE's drag threshold since the press.
namespace mouseRelease
{
// JUCE's own threshold, in screen pixels, past which a press counts as moved.
constexpr float dragThresholdPixels = 4.0f;

bool endsDrag (const juce::MouseEvent& release);
} // namespace mouseRelease
