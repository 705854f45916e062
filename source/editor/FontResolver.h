#pragma once

#include <juce_graphics/juce_graphics.h>

// Picks the installed font family that stands in for a family the window asks for.
// The face is designed around "Helvetica Neue" and the hidden game around "Arial"; where
// those are not installed (Linux), a metric-compatible family is used ("Nimbus Sans" for
// Helvetica, "Liberation Sans" for Arial), otherwise the system's default sans-serif.
// Each family is resolved once and remembered.
//
// Symbols such as the gear and the undo/redo arrows are missing from many text fonts:
// makeFontForText() checks that the chosen family draws every character of a text and
// otherwise uses the symbol family ("DejaVu Sans" when installed).
class FontResolver
{
public:
    // The installed family to use for wantedFamily (an empty name means the default sans).
    static juce::String resolveFamily (const juce::String& wantedFamily);

    // A font of the resolved family; styleFlags are juce::Font's (plain, bold, italic).
    static juce::Font makeFont (const juce::String& wantedFamily, float height,
                                int styleFlags = juce::Font::plain);

    // As makeFont, but falls back to the symbol family when the resolved family has no
    // glyph for some character of text.
    static juce::Font makeFontForText (const juce::String& wantedFamily, float height,
                                       int styleFlags, const juce::String& text);

    // True when the font's typeface has a real glyph (not the missing-glyph box) for every
    // non-blank character of text.
    static bool hasGlyphsFor (const juce::Font& font, const juce::String& text);

    // The family used for symbols that the text families lack.
    static juce::String symbolFamily();
};
