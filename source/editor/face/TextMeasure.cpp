#include "TextMeasure.h"

#include <cmath>

int measureTextWidthPx (const juce::Font& font, const juce::String& text)
{
    if (text.isEmpty())
        return 0;

    juce::GlyphArrangement glyphs;
    glyphs.addCurtailedLineOfText (font, text, 0.0f, 0.0f, 1.0e10f, false);
    return (int) std::ceil (glyphs.getBoundingBox (0, -1, true).getWidth());
}

float trackedTextWidth (const juce::Font& font, const juce::String& text, float tracking)
{
    float width = 0.0f;
    for (auto it = text.getCharPointer(); ! it.isEmpty();)
    {
        const auto c = it.getAndAdvance();
        width += (float) measureTextWidthPx (font, juce::String::charToString (c));
        if (! it.isEmpty())
            width += trackingAfter (c, tracking);
    }
    return width;
}
