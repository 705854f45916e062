#include "WidgetTestSupport.h"

#include "editor/pictures/LayerPicture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

// A kept layer must put the same pixels on the window as drawing it in place would, over a
// busy background, with translucent shapes on top of each other, and at a device scale.
using widgettest::largestChannelDifference;

namespace
{
juce::Image stripedBackground (int width, int height)
{
    juce::Image image (juce::Image::ARGB, width, height, true);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixelAt (x, y, juce::Colour ((juce::uint8) (x * 7), (juce::uint8) (y * 5), (juce::uint8) ((x + y) * 3)));
    return image;
}

// Overlapping translucent shapes, text and an antialiased edge.
void drawShapes (juce::Graphics& g)
{
    g.setColour (juce::Colour (0x80FF2040));
    g.fillEllipse (12.3f, 8.6f, 40.0f, 30.0f);
    g.setColour (juce::Colour (0x6020A0FF));
    g.fillRoundedRectangle (30.5f, 20.25f, 35.0f, 25.0f, 6.0f);
    g.setColour (juce::Colours::white.withAlpha (0.7f));
    g.drawLine (5.0f, 50.0f, 70.0f, 12.0f, 2.5f);
    g.setFont (juce::FontOptions (14.0f));
    g.drawText ("DLY", 20, 30, 40, 16, juce::Justification::centred);
}

// The window drawn with the shapes in place, or through a kept layer painted paints times.
juce::Image drawWindow (float deviceScale, bool throughLayer, int paints = 1)
{
    const int side = juce::roundToInt (80.0f * deviceScale);
    auto window = stripedBackground (side, side);
    CachedLayer<int> layer;
    for (int i = 0; i < paints; ++i)
    {
        juce::Graphics g (window);
        g.addTransform (juce::AffineTransform::scale (deviceScale));
        if (throughLayer)
            layer.paint (g, 1, [] { return juce::Rectangle<int> (0, 0, 80, 80); }, drawShapes);
        else
            drawShapes (g);
    }
    return window;
}
} // namespace

TEST (LayerPicture, PutsTheSamePixelsAsDrawingInPlace)
{
    // Compositing the shapes over transparency first and then over the window rounds once
    // more than drawing them in place (and at a device scale, copying back rounds again).
    EXPECT_LE (largestChannelDifference (drawWindow (1.0f, true), drawWindow (1.0f, false)), 1);
    for (const float scale : { 2.0f, 1.5f })
        EXPECT_LE (largestChannelDifference (drawWindow (scale, true), drawWindow (scale, false)), 2) << "scale " << scale;
}

TEST (LayerPicture, RepeatedPaintsPutTheLayerOnceEachTime)
{
    // Painting a kept layer twice over the same window is the same as drawing the shapes twice.
    auto twiceInPlace = stripedBackground (80, 80);
    for (int i = 0; i < 2; ++i)
    {
        juce::Graphics g (twiceInPlace);
        drawShapes (g);
    }
    EXPECT_LE (largestChannelDifference (drawWindow (1.0f, true, 2), twiceInPlace), 2);
}

TEST (LayerPicture, KeptPictureIsCutToItsInkAndRebuiltWhenItsInputsChange)
{
    juce::Image window (juce::Image::ARGB, 100, 60, true);
    CachedLayer<juce::String> layer;
    int builds = 0;
    auto paint = [&] (const juce::String& text, juce::Colour colour)
    {
        window.clear (window.getBounds());
        juce::Graphics g (window);
        layer.paint (g, text, [] { return juce::Rectangle<int> (10, 10, 80, 40); },
                     [&] (juce::Graphics& l)
                     {
                         ++builds;
                         l.setColour (colour);
                         l.fillRect (30, 20, 5 * text.length(), 10);
                     });
    };

    paint ("abc", juce::Colours::red);
    paint ("abc", juce::Colours::blue); // same inputs: the kept picture, still red
    EXPECT_EQ (builds, 1);
    EXPECT_EQ (window.getPixelAt (31, 21), juce::Colours::red);

    paint ("abcdef", juce::Colours::blue);
    EXPECT_EQ (builds, 2);
    EXPECT_EQ (window.getPixelAt (58, 28), juce::Colours::blue);
    EXPECT_EQ (window.getPixelAt (61, 21).getAlpha(), 0);
    EXPECT_EQ (window.getPixelAt (29, 21).getAlpha(), 0);

    // Nothing outside the layer's area is ever drawn, even when the drawing reaches past it.
    layer.paint (*std::make_unique<juce::Graphics> (window), juce::String ("x"),
                 [] { return juce::Rectangle<int> (0, 0, 20, 20); },
                 [] (juce::Graphics& l) { l.fillAll (juce::Colours::green); });
    EXPECT_EQ (window.getPixelAt (19, 19), juce::Colours::green);
    EXPECT_NE (window.getPixelAt (25, 25), juce::Colours::green);
}

TEST (LayerPicture, InkBounds)
{
    juce::Image image (juce::Image::ARGB, 20, 10, true);
    EXPECT_TRUE (LayerPicture::inkBounds (image).isEmpty());
    image.setPixelAt (3, 4, juce::Colour (0x01000000));
    image.setPixelAt (12, 7, juce::Colours::white);
    EXPECT_EQ (LayerPicture::inkBounds (image), juce::Rectangle<int> (3, 4, 10, 4));
    EXPECT_EQ (LayerPicture::inkBounds (juce::Image (juce::Image::RGB, 5, 6, true)), juce::Rectangle<int> (0, 0, 5, 6));
}
