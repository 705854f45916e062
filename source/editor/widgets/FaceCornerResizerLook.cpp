/*
 * Draws three diagonal grooves sized from the shorter side of the corner, each a dark stroke with
 * a thinner light one beside it.
 */
#include "FaceCornerResizerLook.h"

void FaceCornerResizerLook::drawCornerResizer (juce::Graphics& g, int w, int h, bool isMouseOver, bool isMouseDragging)
{
    const float side = (float) juce::jmin (w, h);
    const float line = juce::jmax (1.0f, side * 0.08f);
    const float light = isMouseDragging ? 0.55f : (isMouseOver ? 0.4f : 0.22f);

    // Grooves from the bottom edge to the right edge, the shortest in the corner.
    for (const float inset : { 0.25f, 0.5f, 0.75f })
    {
        const float start = side * inset;
        // In a 20 x 20 corner the inset 0.25 runs from (5, 19) to (19, 5), and 0.75 from (15, 19)
        // to (19, 15).
        const juce::Line<float> groove { start, (float) h - 1.0f, (float) w - 1.0f, start + (float) h - side };

        g.setColour (juce::Colour (0xFF07080B).withAlpha (0.85f));
        g.drawLine (groove, line);
        g.setColour (juce::Colour (0xFFB8C8E0).withAlpha (light));
        g.drawLine (groove.getStart().x + line, groove.getStart().y + line * 0.5f,
                    groove.getEnd().x + line * 0.5f, groove.getEnd().y + line, line * 0.6f);
    }
}
