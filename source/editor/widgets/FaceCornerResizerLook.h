#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The window's resize corner drawn as part of the face: three grooves cut into the graphite
// panel, lit from the upper left (dark walls, a faint light edge below each), brighter while
// the pointer is over the corner or drags it.
class FaceCornerResizerLook : public juce::LookAndFeel_V4
{
public:
    void drawCornerResizer (juce::Graphics&, int w, int h, bool isMouseOver, bool isMouseDragging) override;
};
