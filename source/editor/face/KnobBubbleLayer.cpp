#include "KnobBubbleLayer.h"

KnobBubbleLayer::KnobBubbleLayer()
{
    setInterceptsMouseClicks (false, false);
    setWantsKeyboardFocus (false);
    setAccessible (false);
}

// Never hit, whatever the window sets on its children (the game makes them all take clicks
// again when it ends).
bool KnobBubbleLayer::hitTest (int, int)
{
    return false;
}

// A bubble arrives when a knob shows its value and goes when the knob hides it; the layer is
// shown only while it holds one.
void KnobBubbleLayer::childrenChanged()
{
    for (auto* bubble : getChildren())
    {
        bubble->setInterceptsMouseClicks (false, false);
        bubble->setWantsKeyboardFocus (false);
        bubble->setAccessible (false);
    }
    setVisible (getNumChildComponents() > 0);
}
