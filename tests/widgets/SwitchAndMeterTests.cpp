/*
 * Paints the switch button and the LED meter into images and reads pixels back to see which
 * picture or colour was drawn. The button tests give each state its own plain colour, so one pixel
 * tells which picture was chosen and whether it was darkened. The meter tests set levelDb and
 * clipped directly, take a snapshot and look up each LED by the rectangle that MiniLedMeter itself
 * reports. A last test walks down one pixel column to check that LEDs and gaps fall on whole
 * pixels.
 */
#include "WidgetTestSupport.h"

#include "editor/widgets/ImageToggleButton.h"
#include "editor/widgets/MiniLedMeter.h"

using namespace widgettest;

namespace
{
const juce::Colour offColour (0xFFC86400);     // darkened: 90, 45, 0
const juce::Colour onColour (0xFF20E040);
const juce::Colour pressedColour (0xFF4080FF);
const juce::Colour clear (0x00000000);

// Works out the expected colour of a disabled button: red, green and blue times 0.45, rounded to
// nearest, with alpha kept. For onColour (32, 224, 64) this gives (14, 101, 29).
juce::Colour darkened (juce::Colour c)
{
    auto scale = [] (juce::uint8 v) { return (juce::uint8) std::lround (v * 0.45f); };
    return juce::Colour (scale (c.getRed()), scale (c.getGreen()), scale (c.getBlue()), c.getAlpha());
}

// The parent is there so that a test can disable the button through it. It is declared first, so
// the button is destroyed first and leaves a parent that still exists.
struct SwitchOnParent
{
    juce::Component parent;
    ImageToggleButton button;

    SwitchOnParent()
    {
        parent.setBounds (0, 0, 40, 20);
        button.setBounds (0, 0, 40, 20);
        parent.addAndMakeVisible (button);
    }
};
} // namespace

TEST (ImageToggleButton, ShowsThePictureOfItsState)
{
    struct Case
    {
        const char* what;
        bool hasOn, hasPressed, toggle, down, enabled, parentEnabled;
        juce::Colour expected;
    };
    // The pressed picture comes first, then the on picture if toggled, then the off picture; one
    // that is missing passes the choice on to the next. Disabling does not alter the choice, it
    // only swaps in the darkened copy, so a disabled button that is on but has no on picture shows
    // the darkened off picture.
    const Case cases[] {
        { "off", true, true, false, false, true, true, offColour },
        { "on", true, true, true, false, true, true, onColour },
        { "pressed while off", true, true, false, true, true, true, pressedColour },
        { "pressed while on", true, true, true, true, true, true, pressedColour },
        { "disabled off", true, true, false, false, false, true, darkened (offColour) },
        { "disabled on", true, true, true, false, false, true, darkened (onColour) },
        { "disabled pressed", true, true, false, true, false, true, darkened (pressedColour) },
        { "parent disabled, on", true, true, true, false, true, false, darkened (onColour) },
        { "on without an on picture", false, true, true, false, true, true, offColour },
        { "pressed without a pressed picture, on", true, false, true, true, true, true, onColour },
        { "pressed without a pressed picture, off", true, false, false, true, true, true, offColour },
        { "disabled, on without an on picture", false, false, true, false, false, true, darkened (offColour) },
    };

    for (const auto& c : cases)
    {
        SwitchOnParent s;
        s.button.setImages (solidImage (10, 5, offColour), c.hasOn ? solidImage (10, 5, onColour) : juce::Image(),
                            c.hasPressed ? solidImage (10, 5, pressedColour) : juce::Image());
        s.button.setToggleState (c.toggle, juce::dontSendNotification);
        s.button.setEnabled (c.enabled);
        s.parent.setEnabled (c.parentEnabled);
        // The state is set last because a JUCE button works out its state anew when its enablement
        // changes, which would undo a simulated press made earlier.
        s.button.setState (c.down ? juce::Button::buttonDown : juce::Button::buttonNormal);

        const auto image = snapshot (s.button);
        EXPECT_TRUE (pixelIs (image, 20, 10, c.expected, 1)) << c.what;
        EXPECT_TRUE (pixelIs (image, 0, 0, c.expected, 3)) << c.what << ": stretched to the corners";
        EXPECT_TRUE (pixelIs (image, 39, 19, c.expected, 3)) << c.what << ": stretched to the corners";
    }
}

TEST (ImageToggleButton, WithoutPicturesDrawsNothing)
{
    SwitchOnParent s;
    s.button.setToggleState (true, juce::dontSendNotification);
    EXPECT_TRUE (opaqueBounds (snapshot (s.button), 0).isEmpty());

    s.button.setImages ({}, {}, {});
    // An empty source picture must give an empty darkened copy, and painting with neither has to
    // leave the image blank.
    EXPECT_FALSE (s.button.offImageDim.isValid());
    EXPECT_TRUE (opaqueBounds (snapshot (s.button), 0).isEmpty());
}

TEST (ImageToggleButton, PictureIsStretchedOverTheButton)
{
    // A 600 x 187 picture into a 144 x 45 button (the HOST button's on picture), left half
    // one colour, right half another.
    juce::Image picture (juce::Image::ARGB, 600, 187, true);
    picture.clear ({ 0, 0, 300, 187 }, offColour);
    picture.clear ({ 300, 0, 300, 187 }, onColour);

    ImageToggleButton button;
    button.setBounds (0, 0, 144, 45);
    button.setImages (picture, {}, {});
    const auto image = snapshot (button);
    EXPECT_EQ (opaqueBounds (image), juce::Rectangle<int> (0, 0, 144, 45));
    // The colour change at x = 300 of 600 lands at x = 72 of 144. Columns 70 and 73 lie just to
    // either side, clear of the pixels that scaling may blend.
    EXPECT_TRUE (pixelIs (image, 70, 22, offColour, 1));
    EXPECT_TRUE (pixelIs (image, 73, 22, onColour, 1));
}

TEST (ImageToggleButton, DarkenedCopiesAreMadeOnceBySetImages)
{
    SwitchOnParent s;
    s.button.setImages (solidImage (10, 5, offColour), solidImage (10, 5, onColour), solidImage (10, 5, pressedColour));
    // The address of the pixel data stands for the identity of the copy. If painting or enabling
    // made a new copy, the address compared at the end would differ.
    const auto dimPixels = s.button.onImageDim.getPixelData().get();
    s.button.setToggleState (true, juce::dontSendNotification);

    s.button.setEnabled (false);
    EXPECT_TRUE (pixelIs (snapshot (s.button), 20, 10, darkened (onColour), 1));
    s.button.setEnabled (true);
    EXPECT_TRUE (pixelIs (snapshot (s.button), 20, 10, onColour, 1));
    s.button.setEnabled (false);
    EXPECT_TRUE (pixelIs (snapshot (s.button), 20, 10, darkened (onColour), 1));
    EXPECT_EQ (s.button.onImageDim.getPixelData().get(), dimPixels);
}

TEST (ImageToggleButton, DarkeningKeepsAlphaAndScalesColour)
{
    juce::Image source (juce::Image::ARGB, 2, 1, true);
    // The second pixel stays transparent, to check that darkening does not make empty areas of a
    // picture visible.
    source.setPixelAt (0, 0, juce::Colour ((juce::uint8) 200, (juce::uint8) 100, (juce::uint8) 0, (juce::uint8) 255));
    const auto copy = ImageToggleButton::makeDarkenedCopy (source, 0.45f);
    ASSERT_TRUE (copy.isValid());
    EXPECT_EQ (copy.getFormat(), juce::Image::ARGB);
    EXPECT_EQ (copy.getPixelAt (0, 0), juce::Colour ((juce::uint8) 90, (juce::uint8) 45, (juce::uint8) 0, (juce::uint8) 255));
    EXPECT_EQ (copy.getPixelAt (1, 0).getAlpha(), 0);
    EXPECT_FALSE (ImageToggleButton::makeDarkenedCopy ({}, 0.45f).isValid());
}

//==============================================================================
namespace
{
const juce::Colour paleBlue (0xDBB8E0FF), violet (0xDBC76BFF), redLit (0xF2FF3333), redFaint (0x38FF3333),
    dark (0x59000000);

// The fill of LED i read back from the centre of its rectangle.
juce::Colour ledColour (const juce::Image& image, int led)
{
    // LED 0 is the lowest. The centre is sampled because the painted LED may lie up to a pixel
    // away from this exact rectangle, which matters only near its edges.
    const auto r = MiniLedMeter::ledBounds (led, (float) image.getWidth(), (float) image.getHeight());
    return image.getPixelAt ((int) r.getCentreX(), (int) r.getCentreY());
}
} // namespace

TEST (MiniLedMeter, LitLedsAndColoursFollowTheLevel)
{
    struct Case
    {
        float levelDb;
        bool clipped;
        int highestLit; // -1: none
    };
    // LED i lights once the level reaches -60 + 2 * i dB. At -14 dB that is 46 / 2 = 23, and -2.5
    // dB gives 28.75, so 28 is the highest lit. Above -2 dB there is no further LED, so 0 dB also
    // ends at 29.
    const Case cases[] {
        { -100.0f, false, -1 }, { -60.5f, false, -1 }, { -60.0f, false, 0 }, { -58.0f, false, 1 },
        { -14.0f, false, 23 },  { -12.0f, false, 24 }, { -2.5f, false, 28 }, { -2.0f, false, 29 },
        { 0.0f, false, 29 },    { -100.0f, true, -1 }, { -14.0f, true, 23 },
    };

    for (const auto& c : cases)
    {
        MiniLedMeter meter ("IN");
        EXPECT_EQ (meter.label, "IN");
        meter.setBounds (0, 0, 17, 242);
        meter.levelDb = c.levelDb;
        meter.clipped = c.clipped;
        const auto image = snapshot (meter);

        for (int i = 0; i < MiniLedMeter::numLeds; ++i)
        {
            const bool lit = i <= c.highestLit;
            juce::Colour expected = dark;
            // The top LED has its own two colours and also lights on clipping, whatever the level;
            // clipping changes no other LED. Below it, violet starts at LED 24, which is -12 dB.
            if (i == 29)
                expected = (lit || c.clipped) ? redLit : redFaint;
            else if (lit)
                expected = i >= 24 ? violet : paleBlue;

            const auto actual = ledColour (image, i);
            EXPECT_NEAR (actual.getAlpha(), expected.getAlpha(), 2) << c.levelDb << " dB, LED " << i;
            // The faint red has an alpha of 0x38, where premultiplied storage rounds the colour
            // channels too coarsely to compare, so only its alpha is checked.
            if (expected.getAlpha() > 0x40)
            {
                EXPECT_NEAR (actual.getRed(), expected.getRed(), 3) << c.levelDb << " dB, LED " << i;
                EXPECT_NEAR (actual.getGreen(), expected.getGreen(), 3) << c.levelDb << " dB, LED " << i;
                EXPECT_NEAR (actual.getBlue(), expected.getBlue(), 3) << c.levelDb << " dB, LED " << i;
            }
        }
    }
}

TEST (MiniLedMeter, ThirtyLedsAndTheirGapsFillTheHeight)
{
    const auto bottom = MiniLedMeter::ledBounds (0, 17.0f, 242.0f);
    const auto top = MiniLedMeter::ledBounds (29, 17.0f, 242.0f);
    // 29 gaps of half a pixel leave 242 - 14.5 = 227.5 pixels for 30 LEDs, about 7.583 each.
    EXPECT_NEAR (bottom.getHeight(), 7.583f, 0.001f);
    EXPECT_NEAR (bottom.getBottom(), 242.0f, 1e-4f);
    EXPECT_NEAR (top.getY(), 0.0f, 1e-4f);
    EXPECT_NEAR (MiniLedMeter::ledBounds (1, 17.0f, 242.0f).getBottom() + 0.5f, bottom.getY(), 1e-4f);
    EXPECT_EQ (bottom.getWidth(), 17.0f);
    EXPECT_EQ (MiniLedMeter::ledThresholdDb (0), -60.0f);
    EXPECT_EQ (MiniLedMeter::ledThresholdDb (29), -2.0f);

    MiniLedMeter meter ("OUT");
    meter.setBounds (0, 0, 17, 242);
    EXPECT_EQ (opaqueBounds (snapshot (meter), 0), juce::Rectangle<int> (0, 0, 17, 242)) << "nothing drawn outside";
}

// At every window size the LEDs sit on whole pixels: down the meter's middle column each
// row is either a gap (nothing drawn) or an LED's own colour, never a blend of the two, the
// 29 gaps are one pixel each, and no LED is more than a pixel taller than another.
TEST (MiniLedMeter, LedsFallOnWholePixelsAtEveryWindowSize)
{
    // Meter heights at the minimum, initial, design, twice-initial and maximum window sizes.
    for (const int height : { 61, 109, 242, 218, 363 })
    {
        MiniLedMeter meter ("IN");
        meter.setBounds (0, 0, 8, height);
        // With every LED unlit, the weakest alpha an LED can have is the faint red's 0x38. That is
        // why any drawn row below 0x38 further down counts as a blend with a gap.
        meter.levelDb = -100.0f;
        const auto image = snapshot (meter);

        std::vector<int> ledRuns;
        int gapRows = 0, run = 0;
        for (int y = 0; y < height; ++y)
        {
            const auto alpha = image.getPixelAt (4, y).getAlpha();
            if (alpha == 0)
            {
                ++gapRows;
                EXPECT_GT (run, 0) << "height " << height << ": gap rows follow each other at row " << y;
                ledRuns.push_back (run);
                run = 0;
                continue;
            }
            EXPECT_GE (alpha, 0x38) << "height " << height << ": row " << y << " is a blend of LED and gap";
            ++run;
        }
        // No gap follows the bottom LED, so the loop never stores its run; it is added here, which
        // makes 30 runs for 29 gaps.
        ledRuns.push_back (run);

        EXPECT_EQ (gapRows, MiniLedMeter::numLeds - 1) << "height " << height;
        ASSERT_EQ ((int) ledRuns.size(), MiniLedMeter::numLeds) << "height " << height;
        const auto [shortest, tallest] = std::minmax_element (ledRuns.begin(), ledRuns.end());
        // The rows left after the gaps rarely divide evenly by 30. At height 61 there are 61 - 29
        // = 32 rows, so two LEDs are 2 pixels tall and the others 1.
        EXPECT_LE (*tallest - *shortest, 1) << "height " << height;

        // Each LED stays within a pixel of its exact place (the printed scale lines up).
        for (int i = 0; i < MiniLedMeter::numLeds; ++i)
        {
            // The exact layout has gaps of half a pixel and the painted one has gaps of a whole
            // pixel, so the edges cannot match exactly; the check is that the difference does not
            // add up along the meter.
            const auto exact = MiniLedMeter::ledBounds (i, 8.0f, (float) height);
            const auto pixels = MiniLedMeter::ledPixelBounds (i, 8, height);
            EXPECT_NEAR ((float) pixels.getBottom(), exact.getBottom(), 1.0f) << "height " << height << ", LED " << i;
            EXPECT_NEAR ((float) pixels.getY(), exact.getY(), 1.0f) << "height " << height << ", LED " << i;
        }
    }
}
