/*
 * Paints knobs with ImageKnobLookAndFeel into transparent images and reads the pixels back. A test
 * sets the look's fields directly, calls render, and then measures the result by colour, alpha,
 * opaque bounds or the centre of a coloured marker. codedFilmstrip and frameShownAt belong
 * together: one writes the frame number into the red channel, the other recovers it. Several tests
 * change a look between two paints, so they rely on its kept pictures being renewed without any
 * reset call; the last test checks that for many kinds of change.
 */
#include "WidgetTestSupport.h"

#include "editor/widgets/ImageKnobLookAndFeel.h"

#include <cmath>
#include <functional>

using namespace widgettest;

namespace
{
// The sweep is 1.6 pi, or 288 degrees, and its middle is 2 pi, so position 0.5 points straight up.
constexpr float startAngle = 1.2f * juce::MathConstants<float>::pi;
constexpr float endAngle = 2.8f * juce::MathConstants<float>::pi;

juce::Image render (ImageKnobLookAndFeel& look, int width, int height, float position)
{
    // The image starts fully transparent, so any alpha found later was put there by the look.
    juce::Image image (juce::Image::ARGB, width, height, true);
    juce::Graphics g (image);
    juce::Slider unusedSlider;
    look.drawRotarySlider (g, 0, 0, width, height, position, startAngle, endAngle, unusedSlider);
    return image;
}

// A vertical filmstrip of square frames, frame i painted in a colour whose red component
// is 4 * i, so that the frame drawn can be read back from a pixel.
juce::Image codedFilmstrip (int frames, int frameSide)
{
    juce::Image strip (juce::Image::ARGB, frameSide, frames * frameSide, true);
    // At most 64 frames can be told apart: frame 63 gives red 252, while frame 64 would wrap round
    // to 0.
    for (int i = 0; i < frames; ++i)
        strip.clear ({ 0, i * frameSide, frameSide, frameSide },
                     juce::Colour ((juce::uint8) (4 * i), (juce::uint8) (255 - 4 * i), (juce::uint8) 0x80));
    return strip;
}

// The division drops a remainder of up to 3, so red may read slightly high but not low. A
// transparent pixel reads as frame 0 too, so sample where the frame is opaque.
int frameShownAt (const juce::Image& image, int x, int y) { return (int) image.getPixelAt (x, y).getRed() / 4; }

// The reported count is separate from the strip so that a test can make it disagree with the
// picture.
void useFilmstrip (ImageKnobLookAndFeel& look, juce::Image strip, int reportedFrames)
{
    look.knobImage = std::move (strip);
    look.useFilmstrip = true;
    look.filmstripFrames = reportedFrames;
}

// Where a marker at the top of a picture fitted into a size x size knob ends up after
// turning by the knob's angle at this position.
juce::Point<float> expectedPointer (float position, int size, float markerDistance)
{
    // Angles run clockwise from straight up and y grows downwards, hence sine for x and minus
    // cosine for y. Position 0.25 gives 1.6 pi; with size 100 and distance 43.12 the marker lands
    // near (9.0, 36.7).
    const float angle = startAngle + position * (endAngle - startAngle);
    const float c = (float) size * 0.5f;
    return { c + markerDistance * std::sin (angle), c - markerDistance * std::cos (angle) };
}
} // namespace

TEST (ImageKnobLook, FilmstripFrameFollowsPosition)
{
    struct Case
    {
        int framesInPicture, framesReported;
        float position;
        int expectedFrame;
    };
    // The frame is position x (reported frames - 1), rounded, then held within the picture. So
    // 0.74 x 63 = 46.62 gives 47, 0.0714 x 7 = 0.4998 gives 0, and 64 reported frames on a strip
    // of 10 ask for 63 but get 9.
    const Case cases[] {
        { 64, 64, 0.0f, 0 },    { 64, 64, 1.0f, 63 },   { 64, 64, 0.5f, 32 }, // 31.5 rounds up
        { 64, 64, 0.25f, 16 },  { 64, 64, 0.74f, 47 },  { 8, 8, 0.5f, 4 },    // 3.5 rounds up
        { 8, 8, 0.0714f, 0 },   { 8, 8, 0.93f, 7 },     { 4, 1, 0.9f, 0 },    // one frame: always 0
        { 4, 0, 1.0f, 0 },                                                    // no frames: always 0
        { 10, 64, 1.0f, 9 },                                                  // frame beyond the picture: last one
    };

    for (const auto& c : cases)
    {
        ImageKnobLookAndFeel look;
        useFilmstrip (look, codedFilmstrip (c.framesInPicture, 16), c.framesReported);
        const auto image = render (look, 60, 60, c.position);
        EXPECT_EQ (frameShownAt (image, 30, 30), c.expectedFrame)
            << c.framesInPicture << " frames (" << c.framesReported << " reported) at " << c.position;
    }
}

TEST (ImageKnobLook, FilmstripFrameFillsTheRoundedKnobSquare)
{
    ImageKnobLookAndFeel look;
    useFilmstrip (look, codedFilmstrip (8, 64), 8);
    // The backplate would count as opaque as well, so it is switched off to leave the frame alone
    // to be measured.
    look.backplateAlpha = 0.0f;

    // 119 x 0.98 = 116.62 rounds to 117, centred: left = (int) (59.5 - 58.5) = 1.
    EXPECT_EQ (opaqueBounds (render (look, 119, 119, 0.3f)), juce::Rectangle<int> (1, 1, 117, 117));

    // A horizontal strip takes its frame side from the picture's height.
    juce::Image horizontal (juce::Image::ARGB, 4 * 32, 32, true);
    for (int i = 0; i < 4; ++i)
        horizontal.clear ({ i * 32, 0, 32, 32 }, juce::Colour ((juce::uint8) (4 * i), 0, 0));
    // The look that has just painted the vertical strip is reused: changing its fields must be
    // enough to switch the layout.
    look.knobImage = horizontal;
    look.filmstripVertical = false;
    look.filmstripFrames = 4;
    const auto image = render (look, 100, 100, 1.0f);
    // 100 x 0.98 = 98, centred: left = (int) (50 - 49) = 1.
    EXPECT_EQ (opaqueBounds (image), juce::Rectangle<int> (1, 1, 98, 98));
    EXPECT_EQ (frameShownAt (image, 50, 50), 3);
}

TEST (ImageKnobLook, FrameOffsetIsScaledWithTheFrame)
{
    ImageKnobLookAndFeel look;
    useFilmstrip (look, codedFilmstrip (8, 64), 8);
    look.backplateAlpha = 0.0f;
    look.frameOffset = { 0.0f, 16.0f };

    // S = 98, k = 98 / 64: the frame moves down by 24.5 pixels, top = (int) (1 + 24.5) = 25.
    const auto bounds = opaqueBounds (render (look, 100, 100, 0.0f));
    // The offset has no x part, so the left edge stays where centring puts it. The height is not
    // checked because the moved frame runs past the bottom: 25 + 98 is more than 100.
    EXPECT_EQ (bounds.getX(), 1);
    EXPECT_EQ (bounds.getY(), 25);
}

TEST (ImageKnobLook, SinglePictureAndRotatingOverlayTurnWithTheValueStaticOverlayDoesNot)
{
    const juce::Colour red (0xFFFF0000), green (0xFF00FF00), blue (0xFF0000FF);
    constexpr int size = 100;
    // The marker's centre sits 6 pixels below the top of a 100-pixel picture, drawn at 0.98.
    const float markerDistance = (50.0f - 6.0f) * 0.98f;

    for (const float position : { 0.0f, 0.25f, 0.5f, 0.75f, 1.0f })
    {
        ImageKnobLookAndFeel single;
        single.knobImage = pointerImage (size, red);
        const auto turned = centroidOf (render (single, size, size, position), red);
        const auto expected = expectedPointer (position, size, markerDistance);
        ASSERT_TRUE (turned.found);
        EXPECT_NEAR (turned.x, expected.x, 1.5f) << "single picture at " << position;
        EXPECT_NEAR (turned.y, expected.y, 1.5f) << "single picture at " << position;

        ImageKnobLookAndFeel overlays;
        // A transparent picture, not a missing one: without a valid knob picture the look draws
        // its magenta marker and skips the overlays.
        overlays.knobImage = juce::Image (juce::Image::ARGB, size, size, true);
        overlays.rotatingOverlayImage = pointerImage (size, green);
        overlays.staticOverlayImage = pointerImage (size, blue);
        const auto image = render (overlays, size, size, position);

        const auto rotating = centroidOf (image, green);
        // The coordinates mean something only if the colour was found, so the test stops here
        // otherwise.
        ASSERT_TRUE (rotating.found);
        EXPECT_NEAR (rotating.x, expected.x, 1.5f) << "rotating overlay at " << position;
        EXPECT_NEAR (rotating.y, expected.y, 1.5f) << "rotating overlay at " << position;

        if (juce::exactlyEqual (position, 0.5f))
            continue; // the turning marker covers the fixed one straight up

        const auto fixed = centroidOf (image, blue);
        ASSERT_TRUE (fixed.found);
        // The fixed marker stays at x = 50 and y = 50 - 43.12 = 6.88, whatever the position.
        EXPECT_NEAR (fixed.x, 50.0f, 1.5f) << "static overlay at " << position;
        EXPECT_NEAR (fixed.y, 50.0f - markerDistance, 1.5f) << "static overlay at " << position;
    }
}

TEST (ImageKnobLook, OverlayAlphaIsLimitedToZeroToOne)
{
    struct Case
    {
        float alpha;
        int expectedMarkerAlpha;
    };
    for (const auto c : { Case { 0.0f, 0 }, Case { -1.0f, 0 }, Case { 0.5f, 128 }, Case { 3.0f, 255 } })
    {
        ImageKnobLookAndFeel look;
        look.knobImage = juce::Image (juce::Image::ARGB, 100, 100, true);
        look.staticOverlayImage = pointerImage (100, juce::Colours::white);
        look.staticOverlayAlpha = c.alpha;
        const auto image = render (look, 100, 100, 0.0f);
        // This pixel lies in the marker, whose centre is at y = 6.88. The knob picture is
        // transparent and a single picture gets no backplate by default, so the alpha read is the
        // overlay's alone: 0.5 gives 127.5, about 128, while -1 and 3 end at 0 and 255.
        EXPECT_NEAR ((int) image.getPixelAt (50, 6).getAlpha(), c.expectedMarkerAlpha, 2) << "alpha " << c.alpha;
    }
}

TEST (ImageKnobLook, MissingKnobPictureDrawsOnlyTheMagentaMarker)
{
    const juce::Colour magenta (0xE6FF00FF);

    ImageKnobLookAndFeel look;
    look.rotatingOverlayImage = pointerImage (100, juce::Colours::red);
    look.staticOverlayImage = pointerImage (100, juce::Colours::blue);
    // Filmstrip mode, dimming and both overlays are all on, so any of them drawn despite the
    // missing picture would show up below.
    look.useFilmstrip = true;
    look.dimmed = true;
    const auto image = render (look, 100, 100, 0.5f);

    EXPECT_TRUE (pixelIs (image, 2, 50, magenta, 40)) << "ring";
    EXPECT_TRUE (pixelIs (image, 97, 50, magenta, 40)) << "ring";
    EXPECT_TRUE (pixelIs (image, 50, 20, magenta, 40)) << "upward tick";
    EXPECT_TRUE (pixelIs (image, 50, 75, juce::Colour (0x00000000), 0)) << "no tick below the centre, no backplate";
    // This point is about 28 pixels from the centre, well inside the area a dimming disc would
    // darken but clear of the ring and the tick.
    EXPECT_TRUE (pixelIs (image, 30, 70, juce::Colour (0x00000000), 0)) << "no dimming disc";
    EXPECT_FALSE (centroidOf (image, juce::Colours::red).found) << "no overlays";
    EXPECT_FALSE (centroidOf (image, juce::Colours::blue).found) << "no overlays";
}

TEST (ImageKnobLook, BackplateDisc)
{
    const juce::Colour plate (0xFF0F1116);
    const juce::Colour clear (0x00000000);
    // Four empty frames: the picture adds nothing, so every visible pixel belongs to the disc.
    const auto transparentStrip = juce::Image (juce::Image::ARGB, 16, 64, true);

    {
        SCOPED_TRACE ("filmstrip: disc of radius 50 - 1");
        ImageKnobLookAndFeel look;
        useFilmstrip (look, transparentStrip, 4);
        const auto image = render (look, 100, 100, 0.0f);
        EXPECT_TRUE (pixelIs (image, 50, 50, plate));
        // With radius 49 the disc's top edge is at y = 1, so row 3 is covered and row 0 is not.
        EXPECT_TRUE (pixelIs (image, 50, 3, plate));
        EXPECT_TRUE (pixelIs (image, 50, 0, clear, 0));
    }
    {
        SCOPED_TRACE ("single picture: no disc unless asked for");
        ImageKnobLookAndFeel look;
        look.knobImage = juce::Image (juce::Image::ARGB, 100, 100, true);
        EXPECT_TRUE (pixelIs (render (look, 100, 100, 0.0f), 50, 50, clear, 0));
        // Set after a paint without the disc, so the kept picture must not be shown again.
        look.backplateWithImage = true;
        EXPECT_TRUE (pixelIs (render (look, 100, 100, 0.0f), 50, 50, plate));
    }
    {
        SCOPED_TRACE ("alpha, radius factor limited to 1.5, negative inset counts as 0");
        ImageKnobLookAndFeel look;
        useFilmstrip (look, transparentStrip, 4);
        look.backplateAlpha = 0.5f;
        look.backplateRadiusFactor = 4.0f;
        look.backplateInset = -20.0f;
        const auto image = render (look, 100, 100, 0.0f);
        EXPECT_NEAR ((int) image.getPixelAt (50, 50).getAlpha(), 128, 1);
        // The limits give 50 x 1.5 - 0 = 75, and this pixel is about 68.6 from the centre. A
        // factor of 1 would reach only 50 and leave it empty.
        EXPECT_EQ (image.getPixelAt (1, 1).getAlpha(), image.getPixelAt (50, 50).getAlpha()) << "radius 75 covers the corners";

        look.backplateAlpha = 0.0f;
        EXPECT_TRUE (pixelIs (render (look, 100, 100, 0.0f), 50, 50, clear, 0));
    }
}

TEST (ImageKnobLook, DimmedLookDarkensOnlyTheInscribedDisc)
{
    ImageKnobLookAndFeel look;
    // An opaque white strip without a backplate: any darker pixel can come only from dimming.
    useFilmstrip (look, solidImage (64, 64 * 4, juce::Colours::white), 4);
    look.backplateAlpha = 0.0f;

    EXPECT_TRUE (pixelIs (render (look, 100, 100, 0.5f), 50, 50, juce::Colours::white));

    look.dimmed = true;
    const auto image = render (look, 100, 100, 0.5f);
    // White under black at alpha 0x7A: 255 - 122 = 133.
    EXPECT_TRUE (pixelIs (image, 50, 50, juce::Colour (0xFF858585)));
    // About 45.5 pixels below the centre, so the dimming must reach close to the disc's edge at
    // full strength.
    EXPECT_TRUE (pixelIs (image, 50, 95, juce::Colour (0xFF858585)));
    // The square's corner lies outside the disc and keeps the picture.
    EXPECT_TRUE (pixelIs (image, 4, 4, juce::Colours::white));
    // Both sampled corners are over 64 pixels from the centre, beyond the disc's radius of about
    // 50, but still inside the 98-pixel picture.
    EXPECT_TRUE (pixelIs (image, 96, 96, juce::Colours::white));
}

namespace
{
// Puts all three layers in use, so a change to any one of them can show. The static overlay is
// translucent, which lets the frame's colour through.
void useLayeredLook (ImageKnobLookAndFeel& look)
{
    useFilmstrip (look, codedFilmstrip (8, 64), 8);
    look.staticOverlayImage = solidImage (32, 32, juce::Colour (0x40FFFFFF));
    look.rotatingOverlayImage = pointerImage (64, juce::Colours::yellow);
}
} // namespace

// The look keeps each position it has drawn as one picture. Whatever changes on the look or
// the knob after a paint must show on the next paint exactly as a look drawing it for the
// first time shows it.
TEST (ImageKnobLook, KeptPicturesFollowEveryChangeOfTheLook)
{
    struct Case
    {
        const char* change;
        std::function<void (ImageKnobLookAndFeel&)> apply;
        // The defaults repeat the position and size of the first paint, so a case that leaves them
        // alone differs only by what apply does.
        float position = 0.3f;
        int size = 60;
    };
    // With 8 frames, 0.3 x 7 = 2.1 shows frame 2 and 0.45 x 7 = 3.15 shows frame 3. At 0.31 the
    // frame is still 2, but the pointer turns by 2.88 degrees, so a picture kept by frame number
    // alone would be out of date. The new strip also has 8 frames, so the count cannot give the
    // change away.
    const Case cases[] {
        { "dimmed", [] (auto& l) { l.dimmed = true; } },
        { "another strip", [] (auto& l) { l.knobImage = solidImage (48, 8 * 48, juce::Colours::blue); } },
        { "static overlay alpha", [] (auto& l) { l.staticOverlayAlpha = 0.5f; } },
        { "turning overlay removed", [] (auto& l) { l.rotatingOverlayImage = {}; } },
        { "frame offset", [] (auto& l) { l.frameOffset = { 0.0f, 8.0f }; } },
        { "knob scale", [] (auto& l) { l.knobScale = 0.7f; } },
        { "next frame", [] (auto&) {}, 0.45f },
        { "a small turn within one frame", [] (auto&) {}, 0.31f },
        { "larger knob", [] (auto&) {}, 0.3f, 90 },
    };

    for (const auto& c : cases)
    {
        ImageKnobLookAndFeel kept;
        useLayeredLook (kept);
        const auto before = render (kept, 60, 60, 0.3f); // kept now holds the picture of this position
        c.apply (kept);

        // This look gets the same setup and change but has painted nothing yet, so it has no older
        // picture to fall back on.
        ImageKnobLookAndFeel fresh;
        useLayeredLook (fresh);
        c.apply (fresh);

        const auto after = render (kept, c.size, c.size, c.position);
        EXPECT_EQ (largestChannelDifference (after, render (fresh, c.size, c.size, c.position)), 0) << c.change;
        // The larger knob is left out because its image does not have the size of the first one.
        if (c.size == 60)
        {
            // Equality with the fresh look is not enough: if both ignored the change they would
            // still match, so the picture must also differ from the one before it.
            EXPECT_GT (largestChannelDifference (after, before), 0) << c.change << ": the change must show";
        }
    }
}
