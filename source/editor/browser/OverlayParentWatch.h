#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// Watches the component that a self-owned overlay covers. When that component changes size,
// it runs the first action (the overlay lays itself out again over the whole of it, by the
// rules it opened with). When that component is being destroyed while the overlay is still
// open, it runs the second action (which deletes the overlay without reporting a result), so
// an overlay never outlives its window and never calls back into a window that is going away.
class OverlayParentWatch : private juce::ComponentListener
{
public:
    OverlayParentWatch (juce::Component& watchedParent, std::function<void()> onParentResized,
                        std::function<void()> onParentDeleted);
    ~OverlayParentWatch() override;

private:
    void componentMovedOrResized (juce::Component&, bool wasMoved, bool wasResized) override;
    void componentBeingDeleted (juce::Component&) override;

    juce::Component::SafePointer<juce::Component> parent;
    std::function<void()> parentResized, parentDeleted;

    JUCE_DECLARE_NON_COPYABLE (OverlayParentWatch)
};
