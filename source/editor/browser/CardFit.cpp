/*
 * Decides whether a card fits its window at full size or must shrink as a whole. The scale and
 * rectangle computed by within() are what place() later turns into bounds and a transform for a
 * child.
 */
#include "editor/browser/CardFit.h"

#include <algorithm>
#include <cmath>

CardFit CardFit::within (juce::Rectangle<int> window, int cardWidth, int cardHeight, int margin,
                         juce::Point<int> placeAtFullSize)
{
    const int roomW = std::max (window.getWidth() - 2 * margin, 1);
    const int roomH = std::max (window.getHeight() - 2 * margin, 1);

    CardFit fit;
    if (cardWidth <= roomW && cardHeight <= roomH)
    {
        fit.cardInWindow = { placeAtFullSize.x, placeAtFullSize.y, cardWidth, cardHeight };
        return fit;
    }

    // The tighter side sets the scale: a 720 x 300 card with margin 40 in a 440 x 380 window has
    // room for 360 x 300, so it is shown at 0.5 as 360 x 150.
    fit.scale = std::min ((float) roomW / (float) cardWidth, (float) roomH / (float) cardHeight);
    const int w = (int) std::floor ((float) cardWidth * fit.scale);
    const int h = (int) std::floor ((float) cardHeight * fit.scale);
    fit.cardInWindow = { window.getX() + (window.getWidth() - w) / 2, window.getY() + (window.getHeight() - h) / 2, w, h };
    return fit;
}

juce::AffineTransform CardFit::cardToWindow() const
{
    return juce::AffineTransform::scale (scale).translated ((float) cardInWindow.getX(), (float) cardInWindow.getY());
}

void CardFit::place (juce::Component& child, juce::Rectangle<int> onCard) const
{
    if (! shrunk())
    {
        // Clears the transform that an earlier shrunk layout may have left on the child.
        child.setTransform ({});
        child.setBounds (onCard + cardInWindow.getPosition());
        return;
    }

    child.setBounds (onCard);
    child.setTransform (cardToWindow());
}
