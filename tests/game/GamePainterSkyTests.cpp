// The story ending's sky, filled as runs of pixels, against the same sky drawn in layers:
// the base over everything, each nebula band filled over it at its alpha, and a white wash
// over the finished picture.

#include "GamePainterTestSupport.h"

#include "editor/game/EndingSky.h"

#include <optional>

using namespace GamePainterTest;

namespace
{
EndingSky::Colours skyColours (float wash)
{
    EndingSky::Colours c;
    c.base = juce::Colour (0xff010203u);
    c.tints = { juce::Colour (0xff475c9eu), juce::Colour (0xff5c70c7u), juce::Colour (0xff947ad1u) };
    // Stronger than the ending's own, so that a band missing, doubled or misplaced shows.
    c.alphas = { 0.35f, 0.3f, 0.25f };
    c.wash = wash;
    return c;
}

juce::Image layered (const EndingSky& sky, const EndingSky::Colours& c, int w, int h, float scale)
{
    juce::Image image (juce::Image::ARGB, juce::roundToInt ((float) w * scale), juce::roundToInt ((float) h * scale), true);
    juce::Graphics g (image);
    g.addTransform (juce::AffineTransform::scale (scale));
    g.fillAll (c.base);
    for (size_t i = 0; i < sky.bandOutlines().size(); ++i)
    {
        g.setColour (c.tints[i].withAlpha (c.alphas[i]));
        g.fillPath (sky.bandOutlines()[i]);
    }
    g.fillAll (juce::Colours::white.withAlpha (c.wash));
    return image;
}

juce::Image filled (EndingSky& sky, const EndingSky::Colours& c, int w, int h, float scale,
                    std::optional<juce::Rectangle<int>> area = {})
{
    // Magenta shows wherever the sky leaves a pixel unwritten.
    juce::Image image (juce::Image::ARGB, juce::roundToInt ((float) w * scale), juce::roundToInt ((float) h * scale), false);
    image.clear (image.getBounds(), juce::Colours::magenta);
    juce::Graphics g (image);
    g.addTransform (juce::AffineTransform::scale (scale));
    if (area)
        sky.paint (g, c, *area);
    else
        sky.paint (g, c);
    return image;
}
} // namespace

TEST (EndingSky, FillsEveryPixelOnceWithTheColourOfTheLayeredSky)
{
    struct Case
    {
        int w, h;
        float scale, wash;
    };
    const Case cases[] {
        { 960, 523, 1.0f, 0.0f },  { 960, 523, 1.0f, 0.6f }, { 1920, 1047, 1.0f, 0.0f },
        { 441, 300, 1.0f, 0.3f },  { 7, 5, 1.0f, 0.0f },
        // A scaling context gets the bands as outlines.
        { 480, 262, 2.0f, 0.4f },  { 640, 348, 1.5f, 0.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.w) + "x" + juce::String (c.h) + " at " + juce::String (c.scale)
                      + ", wash " + juce::String (c.wash));
        EndingSky sky;
        sky.layOut (c.w, c.h);
        const auto colours = skyColours (c.wash);
        const auto expected = layered (sky, colours, c.w, c.h, c.scale);
        const auto actual = filled (sky, colours, c.w, c.h, c.scale);

        EXPECT_EQ (countPixels (actual, actual.getBounds(), [] (juce::Colour p) { return p == juce::Colours::magenta; }), 0);
        // The layers' own rounding (three blends and the wash, each to 8 bits) and the 1/16
        // steps of coverage stay within 6 levels at these alphas; a band missing, doubled or
        // out of place differs by tens of levels.
        EXPECT_EQ (countDifferent (expected, actual, actual.getBounds(), 6), 0);
    }
}

TEST (EndingSky, RunsFollowTheBandsAndStayFewAtEverySize)
{
    // Runs grow down as well as along, so their count follows the bands' edges, not the area.
    for (auto [w, h] : { std::pair { 960, 523 }, std::pair { 3200, 1744 } })
    {
        EndingSky sky;
        sky.layOut (w, h);
        EXPECT_GT (sky.runCount(), 8u);
        EXPECT_LT (sky.runCount(), (size_t) (h * 12));
    }

    EndingSky empty;
    empty.layOut (0, 0);
    EXPECT_EQ (empty.runCount(), 0u);
}

TEST (EndingSky, AnAreaIsFilledAloneAndMatchesTheWholeSky)
{
    EndingSky sky;
    sky.layOut (960, 523);
    const auto colours = skyColours (0.0f);
    const juce::Rectangle<int> area (400, 180, 150, 140); // across all three bands
    const auto whole = filled (sky, colours, 960, 523, 1.0f);
    const auto part = filled (sky, colours, 960, 523, 1.0f, area);

    EXPECT_EQ (countDifferent (whole, part, area, 0), 0);
    const int outside = 960 * 523 - area.getWidth() * area.getHeight();
    EXPECT_EQ (countPixels (part, part.getBounds(), [] (juce::Colour p) { return p == juce::Colours::magenta; }), outside);
}

TEST (EndingSky, ColourOfAPixelLaysEachBandByItsCoverageThenTheWash)
{
    auto c = skyColours (0.0f);
    EXPECT_EQ (EndingSky::colourAt (c, { 0.0f, 0.0f, 0.0f }), c.base);
    EXPECT_TRUE (near (EndingSky::colourAt (c, { 1.0f, 0.0f, 0.0f }), c.base.overlaidWith (c.tints[0].withAlpha (0.35f)), 1));
    EXPECT_TRUE (near (EndingSky::colourAt (c, { 0.5f, 0.0f, 1.0f }),
                       c.base.overlaidWith (c.tints[0].withAlpha (0.175f)).overlaidWith (c.tints[2].withAlpha (0.25f)), 1));
    c.wash = 1.0f;
    EXPECT_EQ (EndingSky::colourAt (c, { 1.0f, 1.0f, 1.0f }), juce::Colours::white);
}

TEST (EndingSky, AKeptSkyFollowsItsColoursFromFrameToFrame)
{
    // One sky painted frame after frame keeps its picture and refills only what changed; each
    // frame must still show what a sky painted once with that frame's colours shows.
    const auto first = skyColours (0.0f);
    auto second = first;
    second.base = juce::Colour (0xff020304u);
    second.alphas = { 0.2f, 0.33f, 0.1f };
    auto oneBand = first;
    oneBand.alphas[2] = 0.05f;
    const auto washed = skyColours (0.5f);

    EndingSky kept;
    kept.layOut (960, 523);
    int frame = 0;
    for (const auto* colours : std::initializer_list<const EndingSky::Colours*> { &first, &second, &first, &washed, &oneBand, &first })
    {
        SCOPED_TRACE ("frame " + juce::String (frame++));
        EndingSky fresh;
        fresh.layOut (960, 523);
        const auto expected = filled (fresh, *colours, 960, 523, 1.0f);
        const auto actual = filled (kept, *colours, 960, 523, 1.0f);
        EXPECT_EQ (countDifferent (expected, actual, actual.getBounds(), 0), 0);
    }

    // A picture let go, or laid out for another size, is made again.
    kept.releasePicture();
    EndingSky fresh;
    fresh.layOut (960, 523);
    EXPECT_EQ (countDifferent (filled (fresh, second, 960, 523, 1.0f), filled (kept, second, 960, 523, 1.0f),
                               { 960, 523 }, 0), 0);
    kept.layOut (441, 300);
    fresh.layOut (441, 300);
    EXPECT_EQ (countDifferent (filled (fresh, oneBand, 441, 300, 1.0f), filled (kept, oneBand, 441, 300, 1.0f),
                               { 441, 300 }, 0), 0);
}
