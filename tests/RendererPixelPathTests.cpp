// The software renderer's paths for packed pixels that the window's background and the game's
// sky go through every frame: an opaque colour filled into ARGB pixels, and an RGB picture
// copied into ARGB pixels. Every width up to a few blocks of four and every start within a
// block, with the pixels either side left as they were. And shapes filled under a clip of
// several rectangles, as a window repainting a few separate areas paints them.

#include <juce_graphics/juce_graphics.h>

#include <gtest/gtest.h>

namespace
{
const juce::Colour untouched (0xff402010u);

juce::Image freshTarget (int w, int h)
{
    juce::Image image (juce::Image::ARGB, w, h, false);
    image.clear (image.getBounds(), untouched);
    return image;
}

juce::Colour noise (juce::Random& random) { return juce::Colour ((juce::uint32) random.nextInt() | 0xff000000u); }
} // namespace

TEST (RendererPixelPaths, OpaqueFillWritesExactlyItsPixels)
{
    const juce::Colour fill (0xff3a7bc4u);
    for (int width = 1; width <= 13; ++width)
        for (int start = 0; start < 4; ++start)
        {
            SCOPED_TRACE (juce::String (width) + " from " + juce::String (start));
            auto target = freshTarget (20, 3);
            {
                juce::Graphics g (target);
                g.setColour (fill);
                g.fillRect (start, 1, width, 1);
            }
            for (int y = 0; y < 3; ++y)
                for (int x = 0; x < 20; ++x)
                {
                    const bool inside = y == 1 && x >= start && x < start + width;
                    ASSERT_EQ (target.getPixelAt (x, y), inside ? fill : untouched) << x << ", " << y;
                }
        }
}

TEST (RendererPixelPaths, RgbPictureCopiesIntoArgbPixelForPixel)
{
    juce::Random random (7);
    juce::Image picture (juce::Image::RGB, 13, 2, false);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 13; ++x)
            picture.setPixelAt (x, y, noise (random));

    for (int width = 1; width <= 13; ++width)
        for (int start = 0; start < 4; ++start)
        {
            SCOPED_TRACE (juce::String (width) + " at " + juce::String (start));
            // A part of a larger target, so that its rows are not packed one after another.
            auto whole = freshTarget (24, 6);
            auto target = whole.getClippedImage ({ 2, 1, 20, 4 });
            {
                juce::Graphics g (target);
                g.drawImage (picture, start, 1, width, 2, 0, 0, width, 2);
            }
            for (int y = 0; y < 4; ++y)
                for (int x = 0; x < 20; ++x)
                {
                    const bool inside = y >= 1 && y < 3 && x >= start && x < start + width;
                    const auto expected = inside ? picture.getPixelAt (x - start, y - 1) : untouched;
                    ASSERT_EQ (target.getPixelAt (x, y), expected) << x << ", " << y;
                }
            EXPECT_EQ (whole.getPixelAt (1, 1), untouched);
            EXPECT_EQ (whole.getPixelAt (22, 4), untouched);
        }
}

// A clip of several rectangles must give each pixel what the same shape gives it painted once
// for each rectangle alone: antialiased edges, a translucent colour, shapes across the
// rectangles' edges and corners, rectangles side by side on one row, and a shape that reaches
// into only one of them.
TEST (RendererPixelPaths, ShapesUnderAClipOfSeveralRectanglesAreCutExactly)
{
    juce::RectangleList<int> clip;
    clip.add ({ 5, 4, 30, 20 });
    clip.add ({ 40, 4, 12, 40 });
    clip.add ({ 8, 30, 25, 25 });
    clip.add ({ 55, 50, 20, 7 });

    juce::Path ring;
    ring.addEllipse (3.3f, 2.7f, 70.4f, 52.9f);
    ring.addEllipse (15.5f, 12.2f, 41.0f, 30.6f);
    ring.setUsingNonZeroWinding (false);
    juce::Path star;
    star.addStar ({ 30.0f, 28.0f }, 7, 6.5f, 26.0f, 0.4f);
    juce::Path onlyInOne;
    onlyInOne.addEllipse (43.2f, 10.6f, 6.3f, 9.1f);

    const juce::Path* shapes[] { &ring, &star, &onlyInOne };
    const juce::Colour colours[] { juce::Colour (0xff3a7bc4u), juce::Colour (0x80e0a030u) };

    for (const auto* shape : shapes)
        for (const auto colour : colours)
        {
            auto expected = freshTarget (80, 60);
            for (const auto& r : clip)
            {
                juce::Graphics g (expected);
                g.reduceClipRegion (r);
                g.setColour (colour);
                g.fillPath (*shape);
            }

            auto actual = freshTarget (80, 60);
            {
                juce::Graphics g (actual);
                ASSERT_TRUE (g.reduceClipRegion (clip));
                g.setColour (colour);
                g.fillPath (*shape);
            }

            int painted = 0;
            for (int y = 0; y < 60; ++y)
                for (int x = 0; x < 80; ++x)
                {
                    ASSERT_EQ (actual.getPixelAt (x, y), expected.getPixelAt (x, y)) << x << ", " << y;
                    painted += actual.getPixelAt (x, y) != untouched ? 1 : 0;
                }
            EXPECT_GT (painted, 20);
        }
}

// A translucent colour laid over ARGB pixels gives each pixel what the pixel format's own blend
// gives it: random pixels under random colours at every alpha from clear to opaque, over runs
// of every width up to a few blocks of four, from every start within a block.
TEST (RendererPixelPaths, TranslucentFillBlendsAsThePixelFormatDoes)
{
    juce::Random random (11);
    for (int alpha = 0; alpha <= 255; alpha += 3)
        for (int width = 1; width <= 13; ++width)
        {
            const int start = (alpha / 3 + width) % 4;
            SCOPED_TRACE (juce::String (width) + " from " + juce::String (start) + " at alpha " + juce::String (alpha));
            const auto fill = juce::Colour ((juce::uint32) random.nextInt()).withAlpha ((juce::uint8) alpha);

            juce::Image target (juce::Image::ARGB, 20, 1, false);
            for (int x = 0; x < 20; ++x)
                target.setPixelAt (x, 0, juce::Colour ((juce::uint32) random.nextInt()));
            const auto before = target.createCopy();
            {
                juce::Graphics g (target);
                g.setColour (fill);
                g.fillRect (start, 0, width, 1);
            }

            const juce::Image::BitmapData was (before, juce::Image::BitmapData::readOnly);
            const juce::Image::BitmapData now (target, juce::Image::BitmapData::readOnly);
            for (int x = 0; x < 20; ++x)
            {
                auto expected = *reinterpret_cast<const juce::PixelARGB*> (was.getPixelPointer (x, 0));
                if (x >= start && x < start + width)
                    expected.blend (juce::PixelARGB (fill.getPixelARGB()));
                const auto actual = *reinterpret_cast<const juce::PixelARGB*> (now.getPixelPointer (x, 0));
                ASSERT_EQ (actual.getNativeARGB(), expected.getNativeARGB()) << x;
            }
        }
}
