// Face preview and contact sheet: the background with every control drawn by its real
// widget and look at its design rectangle, at the initial window scale (0.45), at 1.0
// and (a detail) at the largest size, 1.5; and a sheet of all 51 pictures. The images
// are written to the build tree's test-output folder for people to look at:
//   face-preview-0.45.png, face-preview-1.00.png, face-preview-1.50-detail.png,
//   face-preview-0.25.png, picture-contact-sheet.png, game-sprites-at-play-size.png

#include "editor/pictures/EmbeddedImages.h"
#include "editor/pictures/SharedEditorImages.h"
#include "editor/widgets/ImageKnobLookAndFeel.h"
#include "editor/widgets/ImageToggleButton.h"
#include "editor/widgets/MiniLedMeter.h"

#include "BinaryData.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
constexpr float pi = juce::MathConstants<float>::pi;

// The path is a macro set by the build. createDirectory leaves an existing folder alone, and its
// result is not checked here, so a folder that can't be made shows up as the failed stream in
// writePng.
juce::File outputFolder()
{
    juce::File folder (FERROVANE_TEST_OUTPUT_DIR);
    folder.createDirectory();
    return folder;
}

// The ASSERTs return from this helper alone: a failed write marks the test as failed, but the
// calling test goes on to its next picture.
void writePng (const juce::Image& image, const juce::String& fileName)
{
    auto file = outputFolder().getChildFile (fileName);
    // FileOutputStream opens an existing file at its end, so without the delete a second run would
    // append to the old PNG.
    file.deleteFile();
    juce::FileOutputStream out (file);
    ASSERT_TRUE (out.openedOk());
    ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (image, out));
}

// The face as the window composes it: background, display frame, LoFi+ indicator and the
// child widgets at their mapped rectangles (the editor's own texts are left out).
class FacePreview : public juce::Component
{
public:
    // The order matters: the pictures give the size, the rounded size gives the scale, and
    // mapped() needs that scale before a child is placed. The looks are filled before the knobs
    // that point at them.
    explicit FacePreview (float windowScale)
    {
        images = getSharedEditorImages();
        const auto dw = images->background.getWidth(), dh = images->background.getHeight();
        setSize (juce::roundToInt ((float) dw * windowScale), juce::roundToInt ((float) dh * windowScale));
        // Taken back from the rounded width, so the rectangles fit the pixels really there: a
        // background 2001 wide at 0.45 would be 900 wide, with a scale of 0.4498.
        scale = (float) getWidth() / (float) dw;

        bigLook.knobImage = images->bigKnobFilmstrip;
        bigLook.useFilmstrip = true;
        // Frames are square and stacked downwards, so height over width counts them: 100 x 6400
        // gives 64. The inner jmax prevents a division by zero for an empty image, the outer one
        // keeps at least one frame.
        bigLook.filmstripFrames = juce::jmax (1, bigLook.knobImage.getHeight() / juce::jmax (1, bigLook.knobImage.getWidth()));
        bigLook.frameOffset = { 0.0f, 10.0f };
        bigLook.staticOverlayImage = images->bigKnobLight;
        bigLook.rotatingOverlayImage = images->bigKnobOverlay;

        // Both small looks use the same pictures; only the dimmed flag set below tells them apart.
        for (auto* look : { &smallLook, &dimSmallLook })
        {
            look->knobImage = images->smallKnobFilmstrip;
            look->useFilmstrip = true;
            look->filmstripFrames = juce::jmax (1, look->knobImage.getHeight() / juce::jmax (1, look->knobImage.getWidth()));
            look->staticOverlayImage = images->smallKnobLight;
            look->rotatingOverlayImage = images->smallKnobOverlay;
        }
        dimSmallLook.dimmed = true;

        linkLook.knobImage = images->linkKnob;
        linkLook.staticOverlayImage = images->linkKnobLight;

        // Rectangles are in background pixels and values run from 0 to 1 along the knob's travel.
        // 0.35 / 1.1 places 0.35 on a scale that ends at 1.1, at about 0.318.
        addKnob (bigLook, { 399, 318, 265, 265 }, 0.42);
        addKnob (bigLook, { 1324, 321, 259, 259 }, 0.35 / 1.1);
        addKnob (bigLook, { 1694, 320, 263, 263 }, 0.5);
        addKnob (bigLook, { 1449, 814, 253, 253 }, 0.5);
        addKnob (smallLook, { 369, 887, 119, 119 }, 0.85);
        addKnob (smallLook, { 104, 888, 119, 119 }, 0.1);
        addKnob (smallLook, { 1895, 904, 119, 119 }, 0.5);
        addKnob (smallLook, { 631, 896, 121, 121 }, 0.3, { -3, -2 });
        addKnob (dimSmallLook, { 1190, 973, 99, 99 }, 0.7);
        addKnob (linkLook, { 268, 906, 58, 58 }, 0.5, {}, true);

        // The suffixes are passed in because the picture names differ in case: the power switch
        // uses _OFF and _ON, the others _off and _on.
        addSwitch ("Ferrovane_Switch_PingPong", "_off", "_on", "_pressed", { 1106, 315, 82, 26 }, false);
        addSwitch ("Ferrovane_Switch_LoFi", "_off", "_on", "_pressed", { 550, 801, 106, 31 }, true);
        addSwitch ("Ferrovane_Switch_xwide", "_off", "_on", "_pressed", { 1120, 895, 103, 32 }, false);
        addSwitch ("Ferrovane_Switch_Duck", "_off", "_on", "_pressed", { 877.5f, 928, 182, 56 }, true);
        addSwitch ("Ferrovane_btn_HOST", "_off", "_on", "_pressed", { 78, 230, 144, 45 }, true);
        addSwitch ("Ferrovane_btn_ms", "_off", "_on", "_pressed", { 244, 230, 132, 42 }, false);
        addSwitch ("Ferrovane_btn_TAP", "_off", "_on", "_pressed", { 670, 226, 129, 76 }, false);
        addSwitch ("Ferrovane_Power", "_OFF", "_ON", "_pressed", { 105, 123, 190, 62 }, true);

        for (auto [x, level] : { std::pair { 170.1f, -9.0f }, std::pair { 247.32f, -4.0f } })
        {
            auto* meter = meters.add (new MiniLedMeter (x < 200 ? "IN" : "OUT"));
            meter->levelDb = level;
            auto r = mapped ({ x, 360, 17, 242 });
            // The inset is rounded by itself. At 0.45 it is 1 pixel, leaving 6 of the meter's 8;
            // at 0.25 it rounds to 0 and the meter keeps its 4.
            const auto inset = (int) std::lround (1.5f * scale);
            meter->setBounds (r.withTrimmedLeft (inset).withTrimmedRight (inset));
            addAndMakeVisible (meter);
        }

        lofiPlusOff = loadFromBinaryName ("Ferrovane_LoFi_Plus_OFF.png");
        lofiPlusOn = loadFromBinaryName ("Ferrovane_LoFi_Plus_ON.png");
    }

    // The sliders refer to the looks without owning them, so the links are cut while both still
    // exist.
    ~FacePreview() override
    {
        for (auto* knob : knobs)
            knob->setLookAndFeel (nullptr);
    }

    // Paints only what lies beneath the widgets; JUCE draws the child components on top
    // afterwards.
    void paint (juce::Graphics& g) override
    {
        g.drawImage (images->background, getLocalBounds().toFloat());

        // The shift comes after the mapping, so it is one output pixel at any scale.
        const auto frame = mapped ({ 758, 421, 487, 99 }).translated (1, 1);
        g.drawImage (images->displayFrame, frame.toFloat());

        // A sample of what the code writes over the face, to judge the plain areas.
        g.setColour (juce::Colour (0xdbb8e0ff));
        g.setFont (juce::Font (juce::FontOptions ("Nimbus Sans", 52.0f * scale, juce::Font::plain)));
        g.drawText ("1/4   120.0 BPM", mapped ({ 758, 426, 487, 99 }), juce::Justification::centred);
        g.setFont (juce::Font (juce::FontOptions ("Nimbus Sans", 26.0f * scale, juce::Font::plain)));
        g.drawText ("Default", mapped ({ 782, 132, 370, 47 }), juce::Justification::centred);
        // The symbols are UTF-8 bytes and need the CharPointer_UTF8 wrapper: juce::String takes a
        // plain char pointer as ASCII.
        g.drawText (juce::CharPointer_UTF8 ("\xe2\x97\x80   \xe2\x96\xb6"), mapped ({ 606, 132, 122, 47 }), juce::Justification::centred);
        g.drawText (juce::CharPointer_UTF8 ("A / B     \xe2\x86\xb6   \xe2\x86\xb7   \xe2\x9a\x99"), mapped ({ 1181, 132, 262, 47 }), juce::Justification::centredLeft);

        // LoFi+ indicator half way between its pictures (LoFi on, amount about 0.4).
        const auto k = 0.55f;
        const auto indicator = mapped ({ 716, 818, 129, 72 }).toFloat();
        // The opacity applies to the drawImage calls that follow, until it is set back to 1. Where
        // both pictures are opaque, the result is 0.55 of the second, 0.45 x 0.45 = 0.2025 of the
        // first and 0.2475 of the face below.
        g.setOpacity (1.0f - k);
        g.drawImage (lofiPlusOff, indicator);
        g.setOpacity (k);
        g.drawImage (lofiPlusOn, indicator);
        g.setOpacity (1.0f);
    }

    float scale = 1.0f;

private:
    // Position and size are rounded separately, so a square stays square wherever it sits. The
    // right edge can land a pixel off its own rounding: x 104 and width 119 at 0.45 give 47 + 54 =
    // 101, while 223 x 0.45 rounds to 100.
    juce::Rectangle<int> mapped (juce::Rectangle<float> r) const
    {
        return { juce::roundToInt (r.getX() * scale), juce::roundToInt (r.getY() * scale),
                 juce::roundToInt (r.getWidth() * scale), juce::roundToInt (r.getHeight() * scale) };
    }

    // The look is kept by pointer and must outlive the knob. The shift is in background pixels,
    // like the rectangle.
    void addKnob (ImageKnobLookAndFeel& look, juce::Rectangle<float> r, double value, juce::Point<float> shift = {}, bool endless = false)
    {
        auto* knob = knobs.add (new juce::Slider (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox));
        knob->setLookAndFeel (&look);
        // The range goes first, as setValue clips to the range in force at that moment.
        knob->setRange (0.0, 1.0);
        knob->setValue (value, juce::dontSendNotification);
        // Angles run clockwise from the top. The endless knob covers a full turn without a stop;
        // the others sweep 288 degrees, from 216 to 504, so that 0.5 points straight up.
        if (endless)
            knob->setRotaryParameters (0.0f, 2.0f * pi, false);
        else
            knob->setRotaryParameters (1.2f * pi, 2.8f * pi, true);
        knob->setBounds (mapped (r).translated ((int) std::lround (shift.x * scale), (int) std::lround (shift.y * scale)));
        addAndMakeVisible (knob);
    }

    void addSwitch (const juce::String& stem, const char* off, const char* on, const char* pressed, juce::Rectangle<float> r, bool state)
    {
        auto* button = switches.add (new ImageToggleButton());
        // The joined names are temporaries that live to the end of the statement, so the raw
        // pointers stay valid throughout the loading calls.
        button->setImages (loadFromBinaryName ((stem + off + ".png").toRawUTF8()),
                           loadFromBinaryName ((stem + on + ".png").toRawUTF8()),
                           loadFromBinaryName ((stem + pressed + ".png").toRawUTF8()));
        button->setToggleState (state, juce::dontSendNotification);
        button->setBounds (mapped (r));
        addAndMakeVisible (button);
    }

    // Holding the shared pointer keeps the pictures alive for paint() as long as this component
    // exists.
    std::shared_ptr<SharedEditorImages> images;
    // Declared before the knobs, so destroyed after them: members go in reverse order.
    ImageKnobLookAndFeel bigLook, smallLook, dimSmallLook, linkLook;
    juce::OwnedArray<juce::Slider> knobs;
    juce::OwnedArray<ImageToggleButton> switches;
    juce::OwnedArray<MiniLedMeter> meters;
    juce::Image lofiPlusOff, lofiPlusOn;
};

class FacePreviewTest : public ::testing::Test
{
protected:
    // JUCE's GUI side must be running before a component or font is made. As a fixture member it
    // starts before the test body and ends after the body's locals are gone.
    juce::ScopedJuceInitialiser_GUI gui;
};

TEST_F (FacePreviewTest, RendersTheFaceAtSmallestInitialFullAndLargestScale)
{
    for (const auto windowScale : { 0.25f, 0.45f, 1.0f })
    {
        FacePreview face (windowScale);
        const auto snapshot = face.createComponentSnapshot (face.getLocalBounds());
        ASSERT_EQ (snapshot.getWidth(), face.getWidth());
        writePng (snapshot, "face-preview-" + juce::String (windowScale, 2) + ".png");

        // The face is opaque everywhere: nothing of the window behind shows through.
        EXPECT_EQ (snapshot.getPixelAt (snapshot.getWidth() / 2, snapshot.getHeight() - 2).getAlpha(), 255);
    }

    // At the largest size, a detail: the time knob, TAP, the display and ping-pong.
    FacePreview face (1.5f);
    // The rectangle is in output pixels. Divided by 1.5 it covers about x 373 to 1307 and y 200 to
    // 667 of the background.
    const auto detail = face.createComponentSnapshot ({ 560, 300, 1400, 700 });
    writePng (detail, "face-preview-1.50-detail.png");
}

TEST_F (FacePreviewTest, ShowsTheGameSpritesAtTheHeightsTheGameDrawsThem)
{
    // The game plays over the face in the initial window; sprites are drawn by height.
    FacePreview face (0.45f);
    auto canvas = face.createComponentSnapshot (face.getLocalBounds());
    juce::Graphics g (canvas);
    g.fillAll (juce::Colours::black.withAlpha (0.55f));

    // The numbers are heights in output pixels and are not multiplied by the face's scale.
    const std::pair<const char*, int> sprites[] = {
        { "HGX_Grovebit.png", 44 }, { "HGX_HarshBat.png", 40 }, { "HGX_MudSlime.png", 42 }, { "HGX_PhaseGhost.png", 44 },
        { "HGX_ClipHead.png", 46 }, { "HGX_MonoCrusher.png", 40 }, { "HGX_LatencyLeech.png", 44 }, { "HGX_NoiseMite.png", 38 },
        { "HGX_HarshBat_Boss.png", 84 }, { "HGX_MudSlime_Boss.png", 82 }, { "HGX_PhaseRift_Boss.png", 92 },
        { "HGX_MonoCrusher_Boss.png", 84 }, { "HGX_BadMixCore.png", 156 },
    };

    int x = 20, y = 30, rowHeight = 0;

    for (const auto& [name, height] : sprites)
    {
        const auto sprite = loadFromBinaryName (name);
        ASSERT_TRUE (sprite.isValid()) << name;

        // Multiplying first keeps the proportions in integer arithmetic: 150 x 100 at height 44
        // gives 66, while dividing first would give 44.
        const auto width = height * sprite.getWidth() / juce::jmax (sprite.getHeight(), 1);
        // A sprite that would cross the right margin of 20 starts a new row, set below the tallest
        // sprite of the row just finished.
        if (x + width > canvas.getWidth() - 20)
        {
            x = 20;
            y += rowHeight + 24;
            rowHeight = 0;
        }

        g.drawImage (sprite, x, y, width, height, 0, 0, sprite.getWidth(), sprite.getHeight());
        x += width + 24;
        rowHeight = juce::jmax (rowHeight, height);
    }

    writePng (canvas, "game-sprites-at-play-size.png");
}

TEST_F (FacePreviewTest, WritesAContactSheetOfEveryPicture)
{
    constexpr int cellW = 300, cellH = 230, columns = 7;
    const auto count = BinaryData::namedResourceListSize;
    // Rounds up, so a part-filled last row gets its space: 51 entries in 7 columns need 8 rows.
    const auto rows = (count + columns - 1) / columns;

    juce::Image sheet (juce::Image::ARGB, columns * cellW, rows * cellH, true);
    juce::Graphics g (sheet);
    g.fillAll (juce::Colour (0xff30343a));

    // Counts the pictures that loaded and also picks the cell, so resources that are no picture
    // leave no gap in the grid.
    int shown = 0;

    for (int i = 0; i < count; ++i)
    {
        const juce::String resource (BinaryData::namedResourceList[i]);
        const auto picture = loadFromBinaryName (resource.toRawUTF8());
        if (! picture.isValid())
            continue;

        const auto cell = juce::Rectangle<int> ((shown % columns) * cellW, (shown / columns) * cellH, cellW, cellH).reduced (6);
        ++shown;

        // Checkerboard so that transparency shows.
        auto area = cell.withTrimmedBottom (34);
        for (int y = area.getY(); y < area.getBottom(); y += 10)
            for (int x = area.getX(); x < area.getRight(); x += 10)
            {
                g.setColour (((x / 10 + y / 10) % 2) ? juce::Colour (0xff555a62) : juce::Colour (0xff474b52));
                // The intersection trims the last tiles: an area 288 wide ends in a tile of 8
                // pixels.
                g.fillRect (juce::Rectangle<int> (x, y, 10, 10).getIntersection (area));
            }

        // Filmstrips show their first, middle and last frames side by side.
        const auto frames = picture.getHeight() > picture.getWidth() * 2 ? picture.getHeight() / picture.getWidth() : 1;
        // A picture of 100 x 250 counts as 2 frames of 125 and shows frames 0, 1 and 1. A single
        // picture has frameH equal to its height and uses only the first entry.
        const auto frameH = picture.getHeight() / frames;
        const int shownFrames[] = { 0, frames / 2, frames - 1 };
        const auto slots = frames > 1 ? 3 : 1;

        for (int s = 0; s < slots; ++s)
        {
            auto slot = area.withWidth (area.getWidth() / slots).translated (s * area.getWidth() / slots, 0).toFloat();
            // The smaller ratio keeps the proportions and may also enlarge: a 100 x 100 frame in a
            // slot of 96 x 184 is drawn at 96 x 96, centred.
            const auto fit = juce::jmin (slot.getWidth() / (float) picture.getWidth(), slot.getHeight() / (float) frameH);
            const auto dest = juce::Rectangle<float> ((float) picture.getWidth() * fit, (float) frameH * fit).withCentre (slot.getCentre());
            g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
            g.drawImage (picture, juce::roundToInt (dest.getX()), juce::roundToInt (dest.getY()), juce::roundToInt (dest.getWidth()), juce::roundToInt (dest.getHeight()),
                         0, shownFrames[s] * frameH, picture.getWidth(), frameH);
        }

        g.setColour (juce::Colours::white.withAlpha (0.85f));
        g.setFont (juce::Font (juce::FontOptions ("DejaVu Sans", 11.0f, juce::Font::plain)));
        // The caption uses the strip left free under the picture. A long name is squeezed to as
        // little as 0.6 of its width before it is cut short.
        g.drawFittedText (resource + "\n" + juce::String (picture.getWidth()) + " x " + juce::String (picture.getHeight())
                              + (frames > 1 ? "  (" + juce::String (frames) + " frames)" : juce::String()),
                          cell.withTop (cell.getBottom() - 32), juce::Justification::centred, 2, 0.6f);
    }

    // A lower bound, so added pictures don't fail the test. EXPECT lets the sheet be written even
    // when the count falls short.
    EXPECT_GE (shown, 51);
    writePng (sheet, "picture-contact-sheet.png");
}
} // namespace
