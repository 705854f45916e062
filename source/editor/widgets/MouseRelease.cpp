#include "MouseRelease.h"

namespace mouseRelease
{
// A release that JUCE does not call dragged was neither moved nor held long. Otherwise the
// pointer's source says whether it moved on the way (and came back); the event's own
// positions say it for a release that did not come through the source's tracking.
bool endsDrag (const juce::MouseEvent& release)
{
    if (! release.mouseWasDraggedSinceMouseDown())
        return false;

    return release.source.hasMovedSignificantlySincePressed()
           || release.getMouseDownScreenPosition().toFloat().getDistanceFrom (release.getScreenPosition().toFloat())
                  >= dragThresholdPixels;
}
} // namespace mouseRelease
