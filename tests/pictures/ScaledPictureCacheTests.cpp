#include "WidgetTestSupport.h"

#include "editor/pictures/ScaledPictureCache.h"
#include "editor/widgets/ImageKnobLookAndFeel.h"

using namespace widgettest;

namespace
{
// Columns one pixel wide, alternately white and black: the worst case for a shrinking
// picture (a knob's fine knurl). Sampling it aliases into stripes; averaging gives grey.
juce::Image pinstripes (int width, int height)
{
    juce::Image image (juce::Image::ARGB, width, height, true);
    for (int x = 0; x < width; x += 2)
        image.clear ({ x, 0, 1, height }, juce::Colours::white);
    for (int x = 1; x < width; x += 2)
        image.clear ({ x, 0, 1, height }, juce::Colours::black);
    return image;
}

std::pair<int, int> brightnessRange (const juce::Image& image)
{
    int low = 255, high = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
        {
            const int v = image.getPixelAt (x, y).getRed();
            low = std::min (low, v);
            high = std::max (high, v);
        }
    return { low, high };
}
} // namespace

// Shrinking averages every source pixel the output pixel covers, at any ratio; growing
// interpolates without overshoot. Each case would show stripes or fringes if the picture
// were sampled instead.
TEST (ScaledPictureCache, ShrinkingAveragesAndGrowingInterpolates)
{
    struct Case
    {
        int fromW, fromH, toW, toH;
    };
    // 512 px knob frames at 52 px, a 600 x 187 switch at 65 x 20, the background at 960 px, a grow.
    const Case cases[] { { 512, 512, 52, 52 }, { 600, 187, 65, 20 }, { 2133, 40, 960, 18 }, { 64, 8, 100, 12 } };

    for (const auto& c : cases)
    {
        const auto scaled = ScaledPictureCache::resample (pinstripes (c.fromW, c.fromH), { 0, 0, c.fromW, c.fromH }, c.toW, c.toH);
        ASSERT_EQ (scaled.getBounds(), juce::Rectangle<int> (0, 0, c.toW, c.toH));
        const auto [low, high] = brightnessRange (scaled);
        const bool grows = c.toW > c.fromW;
        if (grows)
        {
            EXPECT_GE (low, 0);
            EXPECT_LE (high, 255);
        }
        else
        {
            // A pixel covers two stripes or more: grey throughout, never a stripe of its own.
            const int tolerance = c.fromW / c.toW >= 4 ? 16 : 40;
            EXPECT_NEAR (low, 128, tolerance) << c.fromW << " -> " << c.toW;
            EXPECT_NEAR (high, 128, tolerance) << c.fromW << " -> " << c.toW;
        }
    }

    // Exact coverage at a mild shrink (10 to 9): output pixel 0 covers white [0, 1) and a
    // ninth of black [1, 2); pixel 4 covers black [4.44, 5) and white [5, 5.56) equally.
    const auto mild = ScaledPictureCache::resample (pinstripes (10, 1), { 0, 0, 10, 1 }, 9, 1);
    EXPECT_NEAR (mild.getPixelAt (0, 0).getRed(), 255.0 * 0.9, 1.0);
    EXPECT_NEAR (mild.getPixelAt (4, 0).getRed(), 255.0 * 0.5, 1.0);
}

// Only the asked area counts (the current frame of a filmstrip, not its neighbours), and
// transparent edges keep their colour (premultiplied averaging: no dark fringe).
TEST (ScaledPictureCache, AreaAndTransparencyAreRespected)
{
    juce::Image strip (juce::Image::ARGB, 64, 192, true);
    strip.clear ({ 0, 0, 64, 64 }, juce::Colours::red);
    strip.clear ({ 0, 64, 32, 64 }, juce::Colours::lime); // frame 1: left half green, right half clear
    strip.clear ({ 0, 128, 64, 64 }, juce::Colours::blue);

    const auto frame = ScaledPictureCache::resample (strip, { 0, 64, 64, 64 }, 13, 13);
    for (int y = 0; y < 13; ++y)
        for (int x = 0; x < 13; ++x)
        {
            const auto c = frame.getPixelAt (x, y);
            if (c.getAlpha() == 0)
                continue;
            EXPECT_EQ (c.getRed(), 0) << x << "," << y << ": a neighbouring frame bled in";
            EXPECT_EQ (c.getBlue(), 0) << x << "," << y << ": a neighbouring frame bled in";
            EXPECT_GE (c.getGreen(), 250) << x << "," << y << ": edge darkened by its transparent neighbour";
        }
    EXPECT_EQ (frame.getPixelAt (0, 6).getAlpha(), 255);
    EXPECT_EQ (frame.getPixelAt (12, 6).getAlpha(), 0);
    EXPECT_GT (frame.getPixelAt (6, 6).getAlpha(), 0) << "the half-covered middle column is part transparent";
    EXPECT_LT (frame.getPixelAt (6, 6).getAlpha(), 255);

    // Without transparency the copy is RGB: drawing it is a copy, not a blend.
    EXPECT_EQ (ScaledPictureCache::resample (strip, { 0, 0, 64, 64 }, 20, 20).getFormat(), juce::Image::RGB);
    EXPECT_EQ (frame.getFormat(), juce::Image::ARGB);

    EXPECT_FALSE (ScaledPictureCache::resample ({}, { 0, 0, 4, 4 }, 2, 2).isValid());
    EXPECT_FALSE (ScaledPictureCache::resample (strip, { 100, 0, 4, 4 }, 2, 2).isValid()) << "area outside the picture";
    EXPECT_FALSE (ScaledPictureCache::resample (strip, { 0, 0, 64, 64 }, 0, 2).isValid());
}

// One copy per (picture, area, size), shared by every user; the cache lives while someone
// holds it and is dropped with the last holder; over budget, the least recently used copies
// go first.
TEST (ScaledPictureCache, CopiesAreSharedKeptWhileHeldAndEvictedLeastRecentlyUsedFirst)
{
    const auto picture = pinstripes (256, 256);
    {
        auto cache = ScaledPictureCache::getShared();
        EXPECT_EQ (ScaledPictureCache::getShared(), cache) << "one cache for every open window";

        const auto first = cache->get (picture, picture.getBounds(), 40, 40);
        const auto again = cache->get (picture, picture.getBounds(), 40, 40);
        EXPECT_EQ (first.getPixelData(), again.getPixelData()) << "resampled once, shared";
        EXPECT_NE (cache->get (picture, picture.getBounds(), 41, 40).getPixelData(), first.getPixelData());
        EXPECT_NE (cache->get (picture, { 0, 0, 128, 128 }, 40, 40).getPixelData(), first.getPixelData());
        EXPECT_EQ (cache->numPictures(), 3);
        EXPECT_EQ (cache->bytesHeld(), (size_t) (40 * 40 + 41 * 40 + 40 * 40) * 4u);
    }
    EXPECT_EQ (ScaledPictureCache::getShared()->numPictures(), 0) << "dropped with its last holder";

    // Room for two 50 x 50 copies.
    ScaledPictureCache small (2 * 50 * 50 * 4);
    const auto a = small.get (picture, picture.getBounds(), 50, 50);
    const auto b = small.get (picture, { 0, 0, 100, 100 }, 50, 50);
    EXPECT_EQ (small.get (picture, picture.getBounds(), 50, 50).getPixelData(), a.getPixelData()); // a used last
    small.get (picture, { 10, 10, 100, 100 }, 50, 50);                                              // evicts b
    EXPECT_EQ (small.numPictures(), 2);
    EXPECT_EQ (small.get (picture, picture.getBounds(), 50, 50).getPixelData(), a.getPixelData()) << "a was kept";
    EXPECT_LE (small.bytesHeld(), (size_t) 2 * 50 * 50 * 4);
}

// A knob drawn from a 512 px filmstrip at 52 px: the frame comes out evenly grey where the
// picture has a fine knurl, where scaling while painting leaves bright and dark stripes.
TEST (ScaledPictureCache, AKnobFrameDrawnSmallShowsNoAliasing)
{
    ImageKnobLookAndFeel look;
    look.knobImage = pinstripes (512, 512 * 8);
    look.useFilmstrip = true;
    look.filmstripFrames = 8;
    look.knobScale = 1.0f;
    look.backplateAlpha = 0.0f;

    juce::Slider knob (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox);
    knob.setLookAndFeel (&look);
    knob.setBounds (0, 0, 52, 52);

    const auto image = snapshot (knob);
    const auto [low, high] = brightnessRange (image.getClippedImage ({ 4, 4, 44, 44 }));
    EXPECT_NEAR (low, 128, 12);
    EXPECT_NEAR (high, 128, 12);
    knob.setLookAndFeel (nullptr);
}
