/*
 * Renders a layer of drawing into an image at device resolution and copies it back on later
 * paints. CachedLayer calls render when its inputs or the scale change and blit on each paint with
 * a valid picture. Both read the scale through deviceScaleOf, so a picture must be blitted at the
 * scale it was rendered for.
 */
#include "LayerPicture.h"

#include <algorithm>
#include <cmath>

namespace LayerPicture
{
float deviceScaleOf (const juce::Graphics& g)
{
    // The lower limit keeps blit's 1 / scale finite.
    return std::max (0.01f, g.getInternalContext().getPhysicalPixelScaleFactor());
}

juce::Rectangle<int> inkBounds (const juce::Image& image)
{
    if (! image.isValid() || ! image.hasAlphaChannel())
        return image.getBounds();

    const juce::Image::BitmapData data (image, juce::Image::BitmapData::readOnly);
    // The edges start inside out, so an image with no visible pixel leaves right below left and
    // gives an empty rectangle.
    int left = image.getWidth(), right = -1, top = image.getHeight(), bottom = -1;
    for (int y = 0; y < image.getHeight(); ++y)
    {
        const auto* line = data.getLinePointer (y);
        for (int x = 0; x < image.getWidth(); ++x)
        {
            if (reinterpret_cast<const juce::PixelARGB*> (line + x * data.pixelStride)->getAlpha() == 0)
                continue;
            left = std::min (left, x);
            right = std::max (right, x);
            top = std::min (top, y);
            bottom = std::max (bottom, y);
        }
    }
    return right < left ? juce::Rectangle<int>() : juce::Rectangle<int> (left, top, right - left + 1, bottom - top + 1);
}

Picture render (const juce::Graphics& g, juce::Rectangle<int> area, const Draw& draw, Cover cover)
{
    const float scale = deviceScaleOf (g);
    // Rounding up keeps a partly covered last pixel: 33 units at scale 1.25 make 41.25, so 42
    // pixels.
    const int width = std::max (1, (int) std::ceil ((float) area.getWidth() * scale));
    const int height = std::max (1, (int) std::ceil ((float) area.getHeight() * scale));

    juce::Image picture (juce::Image::ARGB, width, height, cover == Cover::partly);
    if (cover == Cover::whole)
        picture.clear (picture.getBounds(), juce::Colours::black);
    {
        juce::Graphics layer (picture);
        // At scale 2 with the area at (10, 20), the point (12, 21) lands on pixel (4, 2). The clip
        // is set after the transform, so it is given in the caller's coordinates.
        layer.addTransform (juce::AffineTransform::translation ((float) -area.getX(), (float) -area.getY()).scaled (scale));
        layer.reduceClipRegion (area);
        draw (layer);
    }

    // Ink is measured in device pixels, which match the whole units of area only at scale 1; at
    // other scales the full picture is kept.
    if (cover == Cover::whole || ! juce::exactlyEqual (scale, 1.0f))
        return { picture, area };

    const auto ink = inkBounds (picture);
    if (ink.isEmpty())
        return {};
    return { picture.getClippedImage (ink), ink + area.getPosition() };
}

void blit (juce::Graphics& g, const Picture& picture)
{
    if (! picture.isValid())
        return;

    const float scale = deviceScaleOf (g);
    if (juce::exactlyEqual (scale, 1.0f))
    {
        g.drawImageAt (picture.image, picture.area.getX(), picture.area.getY());
        return;
    }
    g.drawImageTransformed (picture.image, juce::AffineTransform::scale (1.0f / scale)
                                               .translated ((float) picture.area.getX(), (float) picture.area.getY()));
}
} // namespace LayerPicture
