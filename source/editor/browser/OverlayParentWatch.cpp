/*
 * Ties an overlay's life and size to the component it covers, by listening from construction until
 * either of the two is destroyed.
 */
#include "editor/browser/OverlayParentWatch.h"

OverlayParentWatch::OverlayParentWatch (juce::Component& watchedParent, std::function<void()> onParentResized,
                                        std::function<void()> onParentDeleted)
    : parent (&watchedParent), parentResized (std::move (onParentResized)), parentDeleted (std::move (onParentDeleted))
{
    watchedParent.addComponentListener (this);
}

OverlayParentWatch::~OverlayParentWatch()
{
    if (auto* p = parent.getComponent())
        p->removeComponentListener (this);
}

void OverlayParentWatch::componentMovedOrResized (juce::Component&, bool, bool wasResized)
{
    if (wasResized && parentResized)
        parentResized();
}

void OverlayParentWatch::componentBeingDeleted (juce::Component& component)
{
    component.removeComponentListener (this);
    // Clearing the pointer makes the destructor, which the action triggers, skip the dying parent.
    // The action is moved to a local so that it is not destroyed while running.
    parent = nullptr;

    // The action deletes the overlay that owns this watch: nothing here runs after it.
    if (auto action = std::move (parentDeleted))
        action();
}
