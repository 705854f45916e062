// A sheet of every widget in every state, drawn with the real pictures, written to the
// build tree's test-output folder as widget-strip.png for people to look at: the knob
// looks across their range (normal, darkened, dimmed, the link knob, the fallbacks), each
// switch off / on / pressed / disabled, the meters at several levels and clipped, a knob
// with its typed entry open, the value-entry field, the popup menu look and the symbols.

#include "WidgetTestSupport.h"

#include "editor/pictures/EmbeddedImages.h"
#include "editor/pictures/FontResolver.h"
#include "editor/widgets/ImageKnobLookAndFeel.h"
#include "editor/widgets/ImageToggleButton.h"
#include "editor/widgets/MgaPopupLaf.h"
#include "editor/widgets/MgaValueEntryLaf.h"
#include "editor/widgets/MiniLedMeter.h"
#include "editor/widgets/SmartKnob.h"

#include <memory>

using namespace widgettest;

namespace
{
constexpr float pi = juce::MathConstants<float>::pi;
const juce::Colour sheetColour (0xFF12161D);
const juce::Colour captionColour (0xDBB8E0FF);

// A picture from the plug-in's resources, or a placeholder of the same size.
juce::Image picture (const char* name, int width, int height, juce::Colour placeholder)
{
    // An invalid image means the name has no usable resource; the caller then gets a flat block of
    // the requested size, so the layout still works and a strip still divides into frames.
    auto image = loadFromBinaryName (name);
    return image.isValid() ? image : solidImage (width, height, placeholder);
}

// Frames are square and stacked vertically, so height over width counts them: a 256 x 16384 strip
// gives 64. The inner jmax avoids dividing by zero for a null image, and the outer one keeps the
// result at 1 or more.
int framesOf (const juce::Image& strip) { return juce::jmax (1, strip.getHeight() / juce::jmax (1, strip.getWidth())); }

// Sets up a look for filmstrip drawing with its two extra layers. The frame count is read from
// look.knobImage because strip has already been moved from by then. juce::Image is a shared
// handle, so looks given the same picture share its pixels.
void fillFilmstripLook (ImageKnobLookAndFeel& look, juce::Image strip, juce::Image light, juce::Image overlay,
                        juce::Point<float> offset)
{
    look.knobImage = std::move (strip);
    look.useFilmstrip = true;
    look.filmstripFrames = framesOf (look.knobImage);
    look.frameOffset = offset;
    look.staticOverlayImage = std::move (light);
    look.rotatingOverlayImage = std::move (overlay);
}

// One row of the switch grid: its caption, three resource names and the size used both for the
// button's bounds and for any placeholder picture.
struct SwitchSet
{
    const char* caption;
    const char *off, *on, *pressed;
    int width, height; // design rectangle
};

// The constructor reserves 9 * 92 pixels for these nine rows, so adding or removing a row means
// changing that sum and the sheet height too. LOFI+ uses its ON picture for pressed as well.
const SwitchSet switchSets[] {
    { "POWER", "Ferrovane_Power_OFF.png", "Ferrovane_Power_ON.png", "Ferrovane_Power_pressed.png", 190, 62 },
    { "HOST", "Ferrovane_btn_HOST_off.png", "Ferrovane_btn_HOST_on.png", "Ferrovane_btn_HOST_pressed.png", 144, 45 },
    { "ms", "Ferrovane_btn_ms_off.png", "Ferrovane_btn_ms_on.png", "Ferrovane_btn_ms_pressed.png", 132, 42 },
    { "TAP", "Ferrovane_btn_TAP_off.png", "Ferrovane_btn_TAP_on.png", "Ferrovane_btn_TAP_pressed.png", 129, 76 },
    { "PING-PONG", "Ferrovane_Switch_PingPong_off.png", "Ferrovane_Switch_PingPong_on.png",
      "Ferrovane_Switch_PingPong_pressed.png", 82, 26 },
    { "LOFI", "Ferrovane_Switch_LoFi_off.png", "Ferrovane_Switch_LoFi_on.png", "Ferrovane_Switch_LoFi_pressed.png", 106, 31 },
    { "X-WIDE", "Ferrovane_Switch_xwide_off.png", "Ferrovane_Switch_xwide_on.png", "Ferrovane_Switch_xwide_pressed.png", 103, 32 },
    { "DUCK", "Ferrovane_Switch_Duck_off.png", "Ferrovane_Switch_Duck_on.png", "Ferrovane_Switch_Duck_pressed.png", 182, 56 },
    { "LOFI+", "Ferrovane_LoFi_Plus_OFF.png", "Ferrovane_LoFi_Plus_ON.png", "Ferrovane_LoFi_Plus_ON.png", 129, 72 },
};

// One column of the switch grid. The toggle value and the held-down state are separate, so
// "pressed" here is a switch that is off and held down.
struct SwitchState
{
    const char* caption;
    bool toggle, down, enabled;
};

const SwitchState switchStates[] {
    { "off", false, false, true },       { "on", true, false, true },          { "pressed", false, true, true },
    { "disabled off", false, false, false }, { "disabled on", true, false, false },
};

// Builds and owns every sample widget in its constructor, then paints only the background,
// captions and symbols itself; the widgets are child components and draw on top of that.
class WidgetSheet : public juce::Component
{
public:
    WidgetSheet()
    {
        // The rows start at y = 24, 214, 388 and 1226. The last captions end at 1226 + 246 + 16 =
        // 1488, just inside the 1500 height, so a taller row needs a taller sheet.
        setSize (1240, 1500);
        captionFont = FontResolver::makeFont ("Helvetica Neue", 13.0f);
        // The looks are filled before any knob is attached to them, so no knob is set up with a
        // half-filled look.
        fillLooks();

        int y = 24;
        layKnobRow (y);
        y += 190;
        layKnobDetailRow (y);
        y += 174;
        laySwitchGrid (y);
        y += 9 * 92 + 10;
        layMetersAndEntries (y);
    }

    void paint (juce::Graphics& g) override
    {
        g.fillAll (sheetColour);
        g.setColour (captionColour);
        g.setFont (captionFont);
        for (const auto& c : captions)
            g.drawText (c.text, c.area, juce::Justification::centred, true);

        // The face's symbols in the font chosen for them, next to the text family's own glyphs.
        const juce::String symbols = juce::String::charToString ((juce::juce_wchar) 0x21B6) + " "
                                     + juce::String::charToString ((juce::juce_wchar) 0x21B7) + " "
                                     + juce::String::charToString ((juce::juce_wchar) 0x2699);
        g.setFont (FontResolver::makeFontForText ("Helvetica Neue", 30.0f, juce::Font::plain, symbols));
        g.drawText (symbols, symbolArea, juce::Justification::centred, false);
        g.setFont (FontResolver::makeFont ("Helvetica Neue", 30.0f));
        g.drawText ("A / B  Default", symbolArea.translated (0, 40), juce::Justification::centred, false);
    }

    // Cells the test inspects after the snapshot, in sheet coordinates: fallbackCell must show the
    // magenta marker, and the realKnobCells must not. Only the plain big and small rows are
    // recorded there.
    juce::Rectangle<int> fallbackCell;
    std::vector<juce::Rectangle<int>> realKnobCells;

private:
    struct Caption
    {
        juce::String text;
        juce::Rectangle<int> area;
    };

    // Only stores the text; paint() draws it later, so the layout methods can add captions in any
    // order.
    void caption (const juce::String& text, juce::Rectangle<int> area) { captions.push_back ({ text, area }); }

    void fillLooks()
    {
        const auto bigStrip = picture ("Ferrovane_KnobBig_RotationFeel_HardFixedLight_filmstrip_256px_64_vertical.png",
                                       256, 256 * 64, juce::Colours::grey);
        const auto bigLight = picture ("Ferrovane_KnobBig_Light2.png", 776, 692, juce::Colours::transparentBlack);
        const auto bigOverlay = picture ("Ferrovane_KnobBig.png", 796, 796, juce::Colours::transparentBlack);
        fillFilmstripLook (bigLook, bigStrip, bigLight, bigOverlay, { 0.0f, 10.0f });
        // The darkening is baked into copies of all three layers with one factor, so strip, light
        // and overlay stay matched and bigLook keeps its own pixels.
        fillFilmstripLook (bigDimLook, makeDarkenedCopy (bigStrip, 0.45f), makeDarkenedCopy (bigLight, 0.45f),
                          makeDarkenedCopy (bigOverlay, 0.45f), { 0.0f, 10.0f });

        // The placeholder is 512 x 4096, which framesOf turns into 8 frames; only the ratio of
        // height to width matters, not the pixel size in the name.
        const auto smallStrip = picture ("Ferrovane_KnobSmall_NoLight_HardFixedLight_filmstrip_256px_8_vertical.png",
                                         512, 512 * 8, juce::Colours::grey);
        const auto smallLight = picture ("Ferrovane_KnobSmall_Light2.png", 88, 88, juce::Colours::transparentBlack);
        const auto smallOverlay = picture ("Ferrovane_KnobSmall.png", 88, 88, juce::Colours::transparentBlack);
        fillFilmstripLook (smallLook, smallStrip, smallLight, smallOverlay, {});
        // Same pictures as smallLook; the difference comes from the dimmed flag alone, unlike
        // bigDimLook, whose pictures are altered.
        fillFilmstripLook (smallDimmedLook, smallStrip, smallLight, smallOverlay, {});
        smallDimmedLook.dimmed = true;

        // A single picture rather than a strip, so useFilmstrip and the frame count are left at
        // their defaults.
        linkLook.knobImage = picture ("Ferrovane_KnobLink.png", 42, 42, juce::Colours::grey);
        linkLook.staticOverlayImage = picture ("Ferrovane_KnobLink_Light2.png", 42, 42, juce::Colours::transparentBlack);

        // What the window falls back to without the big filmstrip, and without any picture.
        bigFallbackLook.knobImage = picture ("Ferrovane_KnobBig_Light.png", 796, 796, juce::Colours::grey);
    }

    // Creates a knob, keeps it in knobs and returns a reference that stays valid as the vector
    // grows, because each knob is its own heap object. A normal knob sweeps from 1.2 pi to 2.8 pi
    // and stops at the ends, so 0.5 lands on 2 pi, straight up. An endless one covers a full turn,
    // so 0.25 is a quarter turn.
    SmartKnob& addKnob (ImageKnobLookAndFeel& look, double value, juce::Rectangle<int> area, bool endless = false)
    {
        auto& knob = *knobs.emplace_back (std::make_unique<SmartKnob>());
        knob.setLookAndFeel (&look);
        if (endless)
            knob.setRotaryParameters (0.0f, 2.0f * pi, false);
        else
            knob.setRotaryParameters (1.2f * pi, 2.8f * pi, true);
        // The range goes in before the value, which is then limited to 0..1; an interval of 0
        // makes it continuous.
        knob.setRange (0.0, 1.0, 0.0);
        knob.setValue (value, juce::dontSendNotification);
        knob.setBounds (area);
        addAndMakeVisible (knob);
        return knob;
    }

    void layKnobRow (int y)
    {
        int x = 10;
        for (const double v : { 0.0, 0.25, 0.5, 0.75, 1.0 })
        {
            addKnob (bigLook, v, { x, y, 150, 150 });
            realKnobCells.push_back ({ x, y, 150, 150 });
            caption ("big " + juce::String (v, 2), { x, y + 152, 150, 16 });
            x += 160;
        }
        addKnob (bigDimLook, 0.5, { x, y, 150, 150 });
        caption ("big, mono (darkened)", { x, y + 152, 150, 16 });
        x += 160;
        addKnob (bigFallbackLook, 0.5, { x, y, 150, 150 });
        caption ("big without filmstrip", { x, y + 152, 150, 16 });
        x += 160;
        // noPictureLook is never given an image, which is the case that draws the marker. The 35
        // offset centres the 80 px knob in the 150 px row.
        addKnob (noPictureLook, 0.5, { x, y + 35, 80, 80 });
        fallbackCell = { x, y + 35, 80, 80 };
        caption ("no picture", { x - 20, y + 152, 120, 16 });
    }

    void layKnobDetailRow (int y)
    {
        int x = 10;
        for (const double v : { 0.0, 0.5, 1.0 })
        {
            addKnob (smallLook, v, { x, y, 119, 119 });
            realKnobCells.push_back ({ x, y, 119, 119 });
            caption ("small " + juce::String (v, 1), { x, y + 121, 119, 16 });
            x += 129;
        }
        addKnob (smallDimmedLook, 0.5, { x, y, 119, 119 });
        caption ("small, dimmed", { x, y + 121, 119, 16 });
        x += 129;
        // Shares smallLook with the larger knobs, so this shows the same strip scaled to another
        // size as well as the disabled state.
        addKnob (smallLook, 0.3, { x, y + 10, 99, 99 }).setEnabled (false);
        caption ("99 px, disabled", { x, y + 121, 119, 16 });
        x += 129;
        // Stops at 0.5 because on a full-turn knob 1.0 would point the same way as 0.0.
        for (const double v : { 0.0, 0.25, 0.5 })
        {
            addKnob (linkLook, v, { x + 30, y + 30, 58, 58 }, true);
            caption ("link " + juce::String (v, 2), { x, y + 121, 119, 16 });
            x += 110;
        }
        symbolArea = { x, y + 20, 250, 40 };
        caption ("symbols and face text", { x, y + 121, 250, 16 });
    }

    void laySwitchGrid (int y)
    {
        for (size_t s = 0; s < std::size (switchStates); ++s)
            caption (switchStates[s].caption, { 110 + (int) s * 215, y - 18, 200, 16 });

        for (const auto& set : switchSets)
        {
            caption (set.caption, { 0, y + 30, 100, 16 });
            // Loaded once per row and handed to all five buttons of that row.
            const auto off = picture (set.off, set.width, set.height, juce::Colours::darkgrey);
            const auto on = picture (set.on, set.width, set.height, juce::Colours::lightblue);
            const auto pressed = picture (set.pressed, set.width, set.height, juce::Colours::blue);

            for (size_t s = 0; s < std::size (switchStates); ++s)
            {
                const auto& state = switchStates[s];
                auto& button = *switches.emplace_back (std::make_unique<ImageToggleButton>());
                button.setImages (off, on, pressed);
                button.setToggleState (state.toggle, juce::dontSendNotification);
                // Columns are 215 apart, wider than the widest switch (190); column 3 starts at
                // 110 + 3 * 215 = 755.
                button.setBounds (110 + (int) s * 215, y, set.width, set.height);
                addAndMakeVisible (button);
                button.setEnabled (state.enabled);
                // Forced last, since a juce::Button works out its state again from the mouse when
                // its visibility or enablement changes, which would undo the pressed look.
                if (state.down)
                    button.setState (juce::Button::buttonDown);
            }
            y += 92;
        }
    }

    void layMetersAndEntries (int y)
    {
        struct Level
        {
            float db;
            bool clipped;
        };
        int x = 10;
        // The two clipped entries pair the flag with the lowest and the highest level, showing
        // that the clip light is independent of the bar.
        for (const auto level : { Level { -100.0f, false }, Level { -60.0f, false }, Level { -30.0f, false },
                                  Level { -14.0f, false }, Level { -8.0f, false }, Level { -2.0f, false },
                                  Level { -100.0f, true }, Level { 0.0f, true } })
        {
            auto& meter = *meters.emplace_back (std::make_unique<MiniLedMeter> ("IN"));
            // Level and clip flag are written straight into the meter's fields, so no audio has to
            // run to reach a given state.
            meter.levelDb = level.db;
            meter.clipped = level.clipped;
            meter.setBounds (x + 20, y, 17, 242);
            addAndMakeVisible (meter);
            caption (juce::String ((int) level.db) + (level.clipped ? " clip" : ""), { x, y + 246, 58, 16 });
            x += 60;
        }

        x += 20;
        auto& entryKnob = addKnob (bigLook, 0.25, { x, y, 200, 200 });
        // Maps the 0..1 value to 1..2000 for display: 0.25 gives 0.25 * 1999 + 1 = 500.75, shown
        // as 501. The second function is left empty, as nothing is typed here. It is set before
        // the entry opens.
        entryKnob.setInlineEditTextFunctions ([] (double v) { return juce::String (juce::roundToInt (v * 1999 + 1)); }, {});
        entryKnob.beginInlineEdit();
        caption ("typed entry open", { x, y + 204, 200, 16 });
        x += 220;

        valueEntry.setLookAndFeel (&valueEntryLook);
        valueEntry.setJustification (juce::Justification::centred);
        // The font must come before setText, because a TextEditor applies setFont only to text
        // added afterwards.
        valueEntry.setFont (FontResolver::makeFont ("Helvetica Neue", 20.0f));
        valueEntry.setText ("1234", false);
        valueEntry.setBounds (x, y + 40, 120, 34);
        addAndMakeVisible (valueEntry);
        caption ("display ms entry", { x, y + 80, 120, 16 });
        x += 140;

        menu.setBounds (x, y, 260, 150);
        addAndMakeVisible (menu);
        caption ("gear menu look", { x, y + 154, 260, 16 });
    }

    // The gear menu look drawn as a menu window would: background and four rows.
    struct MenuSample : public juce::Component
    {
        void paint (juce::Graphics& g) override
        {
            look.drawPopupMenuBackground (g, getWidth(), getHeight());
            // The empty string stands for the separator row.
            const char* items[] { "About", "Check for Updates", "", "Reset Window Size" };
            int y = 8;
            for (int i = 0; i < 4; ++i)
            {
                const bool separator = juce::String (items[i]).isEmpty();
                const int h = separator ? 10 : 28;
                // Calls the look directly, so no real popup window is needed. Every row is active,
                // row 1 is highlighted, and none has a tick, submenu, shortcut text, icon or
                // custom colour. Tops fall at 8, 36, 64 and 74, ending at 102 of the 150 height.
                look.drawPopupMenuItem (g, { 4, y, getWidth() - 8, h }, separator, true, i == 1, false, false,
                                        items[i], {}, nullptr, nullptr);
                y += h;
            }
        }

        MgaPopupLaf look;
    };

    // Declared ahead of the widgets that point to them, so that they are destroyed after those
    // widgets.
    ImageKnobLookAndFeel bigLook, bigDimLook, smallLook, smallDimmedLook, linkLook, bigFallbackLook, noPictureLook;
    MgaValueEntryLaf valueEntryLook;
    std::vector<std::unique_ptr<SmartKnob>> knobs;
    std::vector<std::unique_ptr<ImageToggleButton>> switches;
    std::vector<std::unique_ptr<MiniLedMeter>> meters;
    juce::TextEditor valueEntry;
    MenuSample menu;
    std::vector<Caption> captions;
    juce::Rectangle<int> symbolArea;
    juce::Font captionFont { juce::FontOptions() };

public:
    // Components do not own their look, and a look must not be destroyed while one still uses it.
    // Detaching the entry and deleting the knobs here makes that hold whatever the order of the
    // members.
    ~WidgetSheet() override
    {
        valueEntry.setLookAndFeel (nullptr);
        knobs.clear();
    }
};

// True as soon as one pixel in the area is strongly red and blue with little green, such as (255,
// 0, 255); white fails on green. Sheet coordinates are used directly as pixel positions, so the
// snapshot has to be at scale 1. An empty area gives false.
bool hasMagenta (const juce::Image& sheet, juce::Rectangle<int> area)
{
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            const auto c = sheet.getPixelAt (x, y);
            if (c.getRed() > 200 && c.getBlue() > 200 && c.getGreen() < 60)
                return true;
        }
    return false;
}
} // namespace

TEST (WidgetStrip, EveryWidgetInEveryStateIsWrittenToAPng)
{
    WidgetSheet sheet;
    const auto image = snapshot (sheet);

    // The real knob pictures are there: only the cell without a picture shows the marker.
    EXPECT_TRUE (hasMagenta (image, sheet.fallbackCell));
    // EXPECT rather than ASSERT, so a failed cell is reported and the PNG is still written for
    // someone to look at.
    for (const auto& cell : sheet.realKnobCells)
        EXPECT_FALSE (hasMagenta (image, cell)) << cell.toString();

    juce::File folder (FERROVANE_TEST_OUTPUT_DIR);
    ASSERT_TRUE (folder.createDirectory());
    const auto file = folder.getChildFile ("widget-strip.png");
    // juce::FileOutputStream appends to an existing file, so without this the new picture would
    // land after the old one.
    file.deleteFile();
    {
        // The inner scope closes the stream, flushing its buffer, before the size is read below.
        juce::FileOutputStream out (file);
        ASSERT_TRUE (out.openedOk());
        ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (image, out));
    }
    // A coarse check that a sheet full of pictures was written, not an empty or cut-off file; the
    // drawing itself is judged by eye.
    EXPECT_GT (file.getSize(), 10000);
}
