/*
 * Derives window limits from the design canvas and turns design rectangles into window pixels.
 * LayoutTransform::fit works out the scale and offsets for one window size, and map applies them
 * to a rectangle; nothing is kept between calls.
 */
#include "EditorGeometry.h"

#include <algorithm>

namespace ferrovane::design
{
WindowSizeRules WindowSizeRules::forDesign (int designWidth, int designHeight)
{
    const auto dw = (float) designWidth;
    const auto dh = (float) designHeight;

    WindowSizeRules rules;
    rules.initialWidth = juce::roundToInt (initialScale * dw);
    rules.initialHeight = juce::roundToInt (initialScale * dh);
    rules.minWidth = juce::roundToInt (0.25f * dw);
    rules.minHeight = juce::roundToInt (0.25f * dh);
    rules.maxWidth = juce::roundToInt (1.5f * dw);
    rules.maxHeight = juce::roundToInt (1.5f * dh);
    rules.aspectRatio = designHeight > 0 ? (double) designWidth / (double) designHeight : 1.0;
    return rules;
}

juce::Point<int> WindowSizeRules::clampStoredSize (int width, int height) const
{
    // std::clamp requires its lower bound not to exceed the upper, hence the inner max.
    return { std::clamp (width, minWidth, std::max (minWidth, maxWidth)),
             std::clamp (height, minHeight, std::max (minHeight, maxHeight)) };
}

LayoutTransform LayoutTransform::fit (int designWidth, int designHeight, int windowWidth, int windowHeight)
{
    LayoutTransform t;

    // An empty canvas keeps scale 1 and no offset, and never reaches the divisions below.
    if (designWidth <= 0 || designHeight <= 0)
        return t;

    const float dw = (float) designWidth;
    const float dh = (float) designHeight;
    // The tighter axis decides: 2133 x 1163 in a 1000 x 523 window takes 523 / 1163, so the face
    // is 959 wide and offsetX is 20.
    const float s0 = std::min ((float) windowWidth / dw, (float) windowHeight / dh);
    const int scaledWidth = juce::roundToInt (dw * s0);
    const int scaledHeight = juce::roundToInt (dh * s0);

    // The scale is taken back from the rounded width so that the canvas spans exactly
    // scaledWidth pixels.
    t.scale = (float) scaledWidth / dw;
    t.offsetX = (windowWidth - scaledWidth) / 2;
    t.offsetY = (windowHeight - scaledHeight) / 2;
    return t;
}

juce::Rectangle<int> LayoutTransform::map (juce::Rectangle<float> r) const
{
    // Position and size are rounded separately, so a mapped right edge can lie a pixel off the
    // rounded design edge.
    return { juce::roundToInt (r.getX() * scale) + offsetX,
             juce::roundToInt (r.getY() * scale) + offsetY,
             juce::roundToInt (r.getWidth() * scale),
             juce::roundToInt (r.getHeight() * scale) };
}

juce::Rectangle<int> growRect (juce::Rectangle<int> r, int left, int top, int right, int bottom)
{
    // Negative margins shrink the rectangle, its size stopping at 0.
    return { r.getX() - left, r.getY() - top,
             std::max (0, r.getWidth() + left + right),
             std::max (0, r.getHeight() + top + bottom) };
}
} // namespace ferrovane::design
