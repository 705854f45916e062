/*
 * Repaints a window area or a child, then reports its rectangle to the observer, if set.
 */
#include "editor/LoopRepaints.h"

void LoopRepaints::area (juce::Rectangle<int> area)
{
    if (area.isEmpty())
        return;
    window.repaint (area);
    if (observer != nullptr)
        observer (area);
}

void LoopRepaints::child (juce::Component& child)
{
    child.repaint();
    if (observer != nullptr)
        observer (child.getBounds());
}
