#pragma once

#include <juce_graphics/juce_graphics.h>

// Geometry of the preset bar at the top of the face: the previous/next arrows on the left,
// the preset name in the middle, "A / B", undo, redo and the gear on the right, and the
// seven rectangles that take clicks. Computed from the layout transform and the tracked
// widths of the bar's texts, without drawing, so the painter, the mouse handlers and tests
// share one rule.
struct PresetBarLayout
{
    // Tracked widths (trackedTextWidth with 0.03 of the font height) of the bar's texts.
    struct TextWidths
    {
        float name = 0.0f, ab = 0.0f, undo = 0.0f, redo = 0.0f, gear = 0.0f;
    };

    static PresetBarLayout compute (float scale, int offsetX, int offsetY, juce::Rectangle<int> editorBounds,
                                    const TextWidths& widths);

    // The bar's font height and tracking for a scale.
    static float fontHeightFor (float scale) { return 26.0f * scale; }
    static float trackingFor (float scale) { return 0.03f * fontHeightFor (scale); }

    juce::Rectangle<int> bar, inner;

    // Drawing boxes, with each group's horizontal nudge applied.
    juce::Rectangle<int> prevArrow, nextArrow;
    juce::Rectangle<int> nameText; // the shifted middle region the name is drawn across
    juce::Rectangle<int> nameBox;  // the name's own width, for its hit rectangle
    juce::Rectangle<int> abBox, undoBox, redoBox, gearBox;

    // Hit rectangles in window pixels.
    juce::Rectangle<int> prevArea, nextArea, nameArea, abArea, undoArea, redoArea, gearArea;
};
