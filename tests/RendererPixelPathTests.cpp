// The software renderer's paths for packed pixels that the window's background and the game's
// sky go through every frame: an opaque colour filled into ARGB pixels, and an RGB picture
// copied into ARGB pixels, and an ARGB picture copied or blended into ARGB pixels. Every width
// up to a few blocks and every start within a block, with the pixels either side left as they
// were. And shapes filled under a clip of several rectangles, as a window repainting a few
// separate areas paints them, and small shapes under a large clip.

#include <juce_graphics/juce_graphics.h>

#include <gtest/gtest.h>

#include <tuple>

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

// A picture of random pixels: opaque ones, or any colour at any alpha.
juce::Image noisePicture (juce::Image::PixelFormat format, int w, int h, juce::Random& random, bool opaque = true)
{
    juce::Image picture (format, w, h, false);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            picture.setPixelAt (x, y, opaque ? noise (random) : juce::Colour ((juce::uint32) random.nextInt()));
    return picture;
}

juce::PixelARGB pixelAt (const juce::Image::BitmapData& data, int x, int y)
{
    return *reinterpret_cast<const juce::PixelARGB*> (data.getPixelPointer (x, y));
}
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
    const auto picture = noisePicture (juce::Image::RGB, 13, 2, random);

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

// An ARGB picture drawn over ARGB pixels gives each pixel what the pixel format's own blend
// gives it: opaque pixels are copied, empty ones skipped and the rest blended. The picture's
// opaque, translucent and clear pixels fall in and across blocks of four and of sixteen.
TEST (RendererPixelPaths, ArgbPictureDrawsAsThePixelFormatBlends)
{
    juce::Random random (5);
    auto picture = noisePicture (juce::Image::ARGB, 40, 3, random);
    // Row 0 stays opaque; rows 1 and 2 get a few translucent and clear pixels, and row 2 a run
    // of clear ones holding one pixel that is clear but not empty (it still adds its colour).
    for (int x = 18; x < 40; ++x)
        picture.setPixelAt (x, 2, juce::Colours::transparentBlack);
    for (auto [x, y, alpha] : { std::tuple { 3, 1, 0x80 }, std::tuple { 17, 1, 0x00 }, std::tuple { 31, 1, 0xfe },
                                std::tuple { 15, 2, 0x20 }, std::tuple { 16, 2, 0xc0 }, std::tuple { 39, 2, 0x01 } })
        picture.setPixelAt (x, y, noise (random).withAlpha ((juce::uint8) alpha));
    {
        const juce::Image::BitmapData pixels (picture, juce::Image::BitmapData::writeOnly);
        reinterpret_cast<juce::PixelARGB*> (pixels.getPixelPointer (29, 2))->setARGB (0, 0x10, 0x20, 0x30);
    }

    for (int width = 1; width <= 40; width += (width < 18 ? 1 : 7))
        for (int start = 0; start < 4; ++start)
        {
            SCOPED_TRACE (juce::String (width) + " at " + juce::String (start));
            auto target = noisePicture (juce::Image::ARGB, 48, 5, random, false);
            const auto before = target.createCopy();
            {
                juce::Graphics g (target);
                g.drawImage (picture, start, 1, width, 3, 0, 0, width, 3);
            }

            const juce::Image::BitmapData was (before, juce::Image::BitmapData::readOnly);
            const juce::Image::BitmapData now (target, juce::Image::BitmapData::readOnly);
            const juce::Image::BitmapData source (picture, juce::Image::BitmapData::readOnly);
            for (int y = 0; y < 5; ++y)
                for (int x = 0; x < 48; ++x)
                {
                    auto expected = pixelAt (was, x, y);
                    if (y >= 1 && y < 4 && x >= start && x < start + width)
                        expected.blend (pixelAt (source, x - start, y - 1));
                    ASSERT_EQ (pixelAt (now, x, y).getNativeARGB(), expected.getNativeARGB()) << x << ", " << y;
                }
        }
}

// A shape filled under a clip much larger than itself gives each pixel the coverage of the
// shape's edge table made over the whole clip: text under a lean, an ellipse, a thin line, and
// shapes crossing the clip's edges.
TEST (RendererPixelPaths, SmallShapesUnderALargeClipKeepTheirCoverage)
{
    struct Coverage
    {
        juce::Image::BitmapData& pixels;
        int y = 0;
        void setEdgeTableYPos (int row) { y = row; }
        void handleEdgeTablePixel (int x, int level) { *pixels.getPixelPointer (x, y) = (juce::uint8) level; }
        void handleEdgeTablePixelFull (int x) { handleEdgeTablePixel (x, 255); }
        void handleEdgeTableLine (int x, int width, int level)
        {
            while (--width >= 0)
                handleEdgeTablePixel (x++, level);
        }
        void handleEdgeTableLineFull (int x, int width) { handleEdgeTableLine (x, width, 255); }
    };

    juce::Path word;
    {
        juce::GlyphArrangement glyphs;
        glyphs.addLineOfText (juce::FontOptions (22.0f), "Signal", 0.0f, 0.0f);
        glyphs.createPath (word);
    }
    juce::Path ellipse, line, acrossCorner;
    ellipse.addEllipse (180.3f, 120.6f, 33.5f, 21.25f);
    line.addLineSegment ({ 20.2f, 170.7f, 140.9f, 176.1f }, 0.8f);
    acrossCorner.addStar ({ 2.5f, 3.5f }, 5, 6.0f, 14.0f, 0.3f);

    const auto lean = juce::AffineTransform (0.84f, -0.3f, 95.25f, 0.0f, 0.76f, 40.6f);
    const std::pair<const juce::Path*, juce::AffineTransform> shapes[] {
        { &word, lean },
        { &word, juce::AffineTransform::translation (261.5f, 190.3f) }, // across the right and bottom
        { &ellipse, {} },
        { &line, {} },
        { &acrossCorner, {} },
        { &ellipse, juce::AffineTransform::rotation (0.4f, 190.0f, 130.0f) },
    };

    int index = 0;
    for (const auto& [path, transform] : shapes)
    {
        SCOPED_TRACE ("shape " + juce::String (index++));
        juce::Image filled (juce::Image::SingleChannel, 300, 200, true);
        {
            juce::Graphics g (filled);
            g.setColour (juce::Colours::white);
            g.fillPath (*path, transform);
        }

        juce::Image expected (juce::Image::SingleChannel, 300, 200, true);
        {
            juce::Image::BitmapData pixels (expected, juce::Image::BitmapData::writeOnly);
            Coverage coverage { pixels };
            juce::EdgeTable (expected.getBounds(), *path, transform).iterate (coverage);
        }

        int covered = 0;
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 300; ++x)
            {
                ASSERT_EQ (filled.getPixelAt (x, y).getAlpha(), expected.getPixelAt (x, y).getAlpha()) << x << ", " << y;
                covered += expected.getPixelAt (x, y).getAlpha() > 0 ? 1 : 0;
            }
        EXPECT_GT (covered, 20);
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

            auto target = noisePicture (juce::Image::ARGB, 20, 1, random, false);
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
                auto expected = pixelAt (was, x, 0);
                if (x >= start && x < start + width)
                    expected.blend (juce::PixelARGB (fill.getPixelARGB()));
                ASSERT_EQ (pixelAt (now, x, 0).getNativeARGB(), expected.getNativeARGB()) << x;
            }
        }
}
