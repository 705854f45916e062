#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Where the knobs' value bubbles open: a child over the whole window that lies over every
// control of the face (and the overload rings) and under everything opened over the face
// later (the preset browser, the name prompts, the confirm cards, the typed time), which are
// added after it. A bubble is a child of this layer, so it is drawn by the window's own
// painting over the face, looks the same on every desktop (with or without a compositor)
// and never reaches past the window. Neither the layer nor a bubble takes clicks, keyboard
// focus or a place among what screen readers meet: the pointer reaches what lies under them.
// The layer is visible only while a bubble is open (the window adds it hidden).
class KnobBubbleLayer : public juce::Component
{
public:
    KnobBubbleLayer();

    bool hitTest (int x, int y) override;

private:
    void childrenChanged() override;
};
