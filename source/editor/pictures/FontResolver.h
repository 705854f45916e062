#pragma once

#include <juce_graphics/juce_graphics.h>

// Fonts of the window, by the family the design names and the height the design gives.
//
// The face is designed around "Helvetica Neue" and the hidden game around "Arial". Where
// those are not installed (Linux), a family with the same glyph shapes and advance widths
// stands in ("Nimbus Sans" for Helvetica, "Liberation Sans" for Arial), otherwise the
// system's default sans-serif. Each family is resolved once and remembered.
//
// A font's height is its ascent plus descent, and families split the em differently: at
// the same height the OpenType "Nimbus Sans" draws capitals about a fifth taller than
// "Helvetica Neue" does. makeFont() therefore sizes a stand-in so that its capitals are as
// tall as the designed family's would be at the height asked for: a design height of 52
// gives the cap height of 52 px "Helvetica Neue" (about 31.9 px), whatever is installed.
//
// Characters a family lacks (the gear and the undo/redo arrows) are drawn by JUCE from a
// fallback family by itself; nothing here has to choose one.
class FontResolver
{
public:
    // The installed family to use for wantedFamily (an empty name means the default sans).
    static juce::String resolveFamily (const juce::String& wantedFamily);

    // A font of the resolved family whose capitals are as tall as wantedFamily's at
    // designHeight; styleFlags are juce::Font's (plain, bold, italic).
    static juce::Font makeFont (const juce::String& wantedFamily, float designHeight,
                                int styleFlags = juce::Font::plain);

    // The same font; text is the text it will draw. Symbols missing from the family are
    // drawn from JUCE's fallback family, so the font does not depend on the text.
    static juce::Font makeFontForText (const juce::String& wantedFamily, float designHeight,
                                       int styleFlags, const juce::String& text);

    // Factor from a design height to the height of the resolved family's font: the wanted
    // family's cap height over the resolved family's, both per unit of font height. 1 for a
    // family that is installed itself or whose proportions are unknown.
    static float heightCorrection (const juce::String& wantedFamily);

    // Cap height of a font relative to its height, measured from the outline of "H".
    static float capHeightRatio (const juce::Font& font);

    // True when the font's own typeface (not a fallback) has a glyph for every non-blank
    // character of text.
    static bool hasGlyphsFor (const juce::Font& font, const juce::String& text);
};
