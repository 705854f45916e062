#pragma once

#include "PresetBarLayout.h"
#include "editor/LayerPicture.h"

#include <juce_graphics/juce_graphics.h>

// What the face's painting would otherwise repeat on every paint: text shaping and the
// scaling of the display frame and LoFi+ pictures are the dearest parts of drawing the
// preset bar, the display and the indicator, and the DANGER label is a stack of path
// fills. Each entry is kept with the inputs it was made
// from and rebuilt only when they change (a new window size, preset name or display text).
struct FacePaintCache
{
    struct PresetBar
    {
        // Inputs.
        float scale = -1.0f;
        int offsetX = 0, offsetY = 0;
        juce::Rectangle<int> bounds;
        juce::String name;

        // Results.
        juce::Font font { juce::FontOptions() }, undoFont { juce::FontOptions() }, redoFont { juce::FontOptions() },
            gearFont { juce::FontOptions() };
        PresetBarLayout layout;
        float widthA = 0.0f, widthSlash = 0.0f, widthB = 0.0f, widthSpace = 0.0f;

        bool matches (float s, int ox, int oy, juce::Rectangle<int> b, const juce::String& n) const
        {
            return juce::exactlyEqual (scale, s) && offsetX == ox && offsetY == oy && bounds == b && name == n;
        }
    };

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

    // Inputs of the display's layer: the frame picture and the text's four passes.
    struct DisplayLayer
    {
        juce::Image framePicture;
        juce::Rectangle<int> frame;
        juce::String text;
        juce::Rectangle<int> box;
        float height = -1.0f;
        int shadowDrop = 0;

        bool operator== (const DisplayLayer& o) const
        {
            return framePicture == o.framePicture && frame == o.frame && text == o.text && box == o.box
                   && juce::exactlyEqual (height, o.height) && shadowDrop == o.shadowDrop;
        }
    };

    PresetBar presetBar;
    CachedLayer<DisplayLayer> displayLayer;
    CachedLayer<Placement> darkDangerLabel; // the DANGER label below 100 % feedback
    Picture displayFrame, lofiPlusOff, lofiPlusOn;
};
