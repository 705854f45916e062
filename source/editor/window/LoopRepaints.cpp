/*
 * Marks areas or child components for repainting through JUCE, then tells the observer, if one is
 * set, which bounds were asked for.
 */
#include "editor/window/LoopRepaints.h"

void LoopRepaints::area (juce::Rectangle<int> windowArea)
{
    if (windowArea.isEmpty())
        return;
    window.repaint (windowArea);
    if (observer != nullptr)
        observer (windowArea);
}

void LoopRepaints::child (juce::Component& childToRepaint)
{
    childToRepaint.repaint();
    if (observer != nullptr)
        observer (childToRepaint.getBounds());
}
