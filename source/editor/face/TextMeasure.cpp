/*
 * Measures text by laying it out as glyphs, in two ways: advance boxes rounded up to whole pixels
 * for layout, and true outlines for fitting a font to a wanted ink size. The tracked width is
 * built from the first, the two fontHeightForInk functions from the second.
 */
#include "TextMeasure.h"

#include <cmath>

int measureTextWidthPx (const juce::Font& font, const juce::String& text)
{
    if (text.isEmpty())
        return 0;

    juce::GlyphArrangement glyphs;
    // The huge width limit keeps the line from ever being curtailed.
    glyphs.addCurtailedLineOfText (font, text, 0.0f, 0.0f, 1.0e10f, false);
    return (int) std::ceil (glyphs.getBoundingBox (0, -1, true).getWidth());
}

float trackedTextWidth (const juce::Font& font, const juce::String& text, float tracking)
{
    float width = 0.0f;
    for (auto it = text.getCharPointer(); ! it.isEmpty();)
    {
        const auto c = it.getAndAdvance();
        // Each character is rounded up alone, so the sum can exceed the width of the same text
        // measured as one line.
        width += (float) measureTextWidthPx (font, juce::String::charToString (c));
        if (! it.isEmpty())
            width += trackingAfter (c, tracking);
    }
    return width;
}

juce::Rectangle<float> inkBounds (const juce::Font& font, const juce::String& text)
{
    if (text.isEmpty())
        return {};

    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText (font, text, 0.0f, 0.0f);
    juce::Path outline;
    glyphs.createPath (outline);
    return outline.getBounds();
}

namespace
{
// Measured at a large height, where outlines are free of rounding, then scaled down; a
// hundredth of a pixel is added so that the result is never just short of the size.
constexpr float measuringHeight = 100.0f;

template <typename Extent>
float fontHeightForInk (const juce::Font& font, const juce::String& text, float inkPx, Extent extent)
{
    const float ink = extent (inkBounds (font.withHeight (measuringHeight), text));
    // Written as a negation so that NaN is caught along with 0 before the division.
    if (! (ink > 0.0f))
        return font.getHeight();
    // Ink of 70 at height 100 and a wanted 14 give 14.01 * 100 / 70, about 20.01.
    return (inkPx + 0.01f) * measuringHeight / ink;
}
} // namespace

float fontHeightForInkHeight (const juce::Font& font, const juce::String& text, float inkHeightPx)
{
    return fontHeightForInk (font, text, inkHeightPx, [] (juce::Rectangle<float> r) { return r.getHeight(); });
}

float fontHeightForInkWidth (const juce::Font& font, const juce::String& text, float inkWidthPx)
{
    return fontHeightForInk (font, text, inkWidthPx, [] (juce::Rectangle<float> r) { return r.getWidth(); });
}
