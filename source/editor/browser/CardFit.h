#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Where a dialogue's card sits in its window, and how much it shrinks there. A card is laid
// out at its own size; in a window too small for it (with its margin all round) the card
// shrinks as a whole, text, buttons and drawing alike, so that its layout keeps its
// proportions and every button stays inside the window and within reach of the mouse.
struct CardFit
{
    float scale = 1.0f;               // 1 when the card fits at its own size
    juce::Rectangle<int> cardInWindow; // the card as shown, in window pixels

    // A card of the given size centred in the window, shrunk to leave margin on every side
    // where the window is too small. At scale 1 the card's corner is placeAtFullSize (the
    // dialogue's own centring rule).
    static CardFit within (juce::Rectangle<int> window, int cardWidth, int cardHeight, int margin,
                           juce::Point<int> placeAtFullSize);

    bool shrunk() const { return scale < 1.0f; }

    // From the card's own coordinates (its corner at 0, 0, at its own size) to the window.
    juce::AffineTransform cardToWindow() const;

    // Puts a child at its place on the card: plain bounds at full size, the card's bounds and
    // transform when shrunk.
    void place (juce::Component& child, juce::Rectangle<int> onCard) const;
};
