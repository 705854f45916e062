#pragma once

#include <juce_graphics/juce_graphics.h>

// Text widths as the face and the preset browser lay text out.

// Width in whole pixels of text set as one line in font: the ceiling of the bounding box of
// all its glyphs, whitespace included; 0 for an empty text.
int measureTextWidthPx (const juce::Font& font, const juce::String& text);

// Width of text drawn one character at a time with tracking: the sum of each character's
// measureTextWidthPx, plus tracking after every character but the last (0.6 of it after a
// space).
float trackedTextWidth (const juce::Font& font, const juce::String& text, float tracking);

// The gap a tracked run puts after the character c (which is not the last).
inline float trackingAfter (juce::juce_wchar c, float tracking) { return c == ' ' ? 0.6f * tracking : tracking; }

// The ink of text set as one line in font (the outline of its glyphs, without antialiasing):
// its bounds relative to the pen at the baseline; empty for a text without ink.
juce::Rectangle<float> inkBounds (const juce::Font& font, const juce::String& text);

// The font height at which text's ink is at least the given height (or width), from the
// font's own proportions: outlines scale with the height. The height of a capital is that
// of "H". A font whose text has no ink gives its own height.
float fontHeightForInkHeight (const juce::Font& font, const juce::String& text, float inkHeightPx);
float fontHeightForInkWidth (const juce::Font& font, const juce::String& text, float inkWidthPx);
