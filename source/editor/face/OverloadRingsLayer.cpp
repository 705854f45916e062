/*
 * Passes a click-through component's painting to a callback that draws in window pixels.
 */
#include "OverloadRingsLayer.h"

OverloadRingsLayer::OverloadRingsLayer (Draw drawInWindowPixels) : draw (std::move (drawInWindowPixels))
{
    setInterceptsMouseClicks (false, false);
    setWantsKeyboardFocus (false);
    setAccessible (false);
}

void OverloadRingsLayer::paint (juce::Graphics& g)
{
    if (draw == nullptr)
        return;
    // With the layer at (30, 20), window pixel (30, 20) lands on its (0, 0).
    g.addTransform (juce::AffineTransform::translation ((float) -getX(), (float) -getY()));
    draw (g);
}
