#pragma once

#include "editor/pictures/LayerPicture.h"

#include <juce_graphics/juce_graphics.h>

// What the face's painting would otherwise repeat on every paint: the scaling of the LoFi+
// pictures is the dearest part of drawing the indicator, and the DANGER label is a stack of
// path fills. Each entry is kept with the inputs it was made from and rebuilt only when they
// change (a new window size). The preset bar and the display keep their own (face/PresetBar.h,
// face/TimeDisplay.h); a Picture is shared by all.
struct FacePaintCache
{
    // A picture resampled once to the physical pixels it covers where it is drawn (its
    // window-pixel size times the device scale of the context), so that it is as sharp on a
    // scaled display as drawn straight.
    struct Picture
    {
        juce::Image source, scaled;

        const juce::Image& at (const juce::Image& picture, int width, int height)
        {
            if (! source.isValid() || source != picture || scaled.getWidth() != width || scaled.getHeight() != height)
            {
                source = picture;
                scaled = picture.rescaled (std::max (1, width), std::max (1, height), juce::Graphics::highResamplingQuality);
            }
            return scaled;
        }

        // Draws picture over dest (window pixels) at the context's opacity.
        void draw (juce::Graphics& g, const juce::Image& picture, juce::Rectangle<int> dest)
        {
            const float scale = LayerPicture::deviceScaleOf (g);
            if (juce::exactlyEqual (scale, 1.0f))
            {
                g.drawImageAt (at (picture, dest.getWidth(), dest.getHeight()), dest.getX(), dest.getY());
                return;
            }
            const int w = std::max (1, juce::roundToInt ((float) dest.getWidth() * scale));
            const int h = std::max (1, juce::roundToInt ((float) dest.getHeight() * scale));
            g.drawImageTransformed (at (picture, w, h), juce::AffineTransform::scale ((float) dest.getWidth() / (float) w,
                                                                                      (float) dest.getHeight() / (float) h)
                                                            .translated ((float) dest.getX(), (float) dest.getY()));
        }
    };

    // Inputs of a layer that depends on nothing but where the face sits in the window.
    struct Placement
    {
        float scale = -1.0f;
        int offsetX = 0, offsetY = 0;
        juce::Rectangle<int> window;

        bool operator== (const Placement& o) const
        {
            return juce::exactlyEqual (scale, o.scale) && offsetX == o.offsetX && offsetY == o.offsetY && window == o.window;
        }
    };

    CachedLayer<Placement> darkDangerLabel; // the DANGER label below 100 % feedback
    Picture lofiPlusOff, lofiPlusOn;
};
