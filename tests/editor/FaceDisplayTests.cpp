/*
 * Checks how a normalised time from 0 to 1 becomes text on the display, and how text typed into
 * the millisecond field becomes a time again. The DisplayText tests call the formatting functions
 * directly, without a window. The MsFieldTest cases open a window in ms mode, double-click the
 * display, send keys straight to the field and read the parameter back. Since a change of mode
 * converts the stored time, the time has to be set after the mode. Closing can be deferred through
 * the message queue, so tests wait for the field to disappear.
 */
#include "EditorTestSupport.h"
#include "EditorTestAccess.h"

#include "editor/face/DisplayText.h"
#include "editor/face/MsInlineEditor.h"
#include "engine/NoteValues.h"
#include "state/ParameterIds.h"

#include <cmath>
#include <limits>

// The central display: its texts in both time modes, and the millisecond field that a
// double-click on the display opens in ms mode.

namespace
{
// The normalised time value that the field and the ms texts map to n milliseconds.
float timeForMs (int n) { return (float) (n - 1) / 1999.0f; }
} // namespace

//==============================================================================
TEST (DisplayText, EveryMillisecondValueShowsItsOwnNumber)
{
    // A time such as 249/1999 has no exact float, so the text has to round to the nearest number;
    // cutting off the fraction could show 249 for 250.
    for (int n = 1; n <= 2000; ++n)
        ASSERT_EQ (ferrovane::display::millisecondText (timeForMs (n)), juce::String (n)) << n;
}

// The number shown is time * 1999 + 1, rounded: 0 gives 1, 1 gives 2000, and 0.25 gives 499.75 + 1
// = 500.75, shown as 501.
TEST (DisplayText, MillisecondRoundingAndEnds)
{
    struct Case
    {
        float time;
        const char* text;
    };
    // 0.5 lies exactly halfway between 1000 and 1001 and goes up.
    for (const auto& c : { Case { 0.0f, "1" }, Case { 1.0f, "2000" }, Case { 0.5f, "1001" },
                           Case { 0.25f, "501" } /* 500.75 + 1 */ })
        EXPECT_EQ (ferrovane::display::millisecondText (c.time), c.text) << c.time;
}

TEST (DisplayText, NoteNamesOfHostMode)
{
    // Seventeen names lie on sixteen equal steps, so name i belongs to time i/16; for example 8/16
    // = 0.5 is "1/8D".
    const char* const expected[] = { "1/32T", "1/32", "1/32D", "1/16T", "1/16", "1/16D", "1/8T", "1/8", "1/8D",
                                     "1/4T",  "1/4",  "1/4D",  "1/2T",  "1/2",  "1/2D",  "1/1",  "1bar" };
    for (int i = 0; i < 17; ++i)
        EXPECT_EQ (ferrovane::display::hostText ((float) i / 16.0f, 120.0), juce::String ("HOST ") + expected[i] + " 120")
            << i;

    struct Case
    {
        float time;
        const char* note;
    };
    // Halves of the 16 steps go up; 0.97 is 15.52 steps and rounds to the last note.
    for (const auto& c : { Case { 0.5f, "1/8D" }, Case { 1.0f, "1bar" }, Case { 0.97f, "1bar" },
                           Case { 0.5f / 16.0f, "1/32" }, Case { 0.49f / 16.0f, "1/32T" } })
        EXPECT_EQ (ferrovane::display::hostText (c.time, 120.0), juce::String ("HOST ") + c.note + " 120") << c.time;
}

// Tempos are rounded to at most two decimals and lose trailing zeros, so 99.999 becomes "100" and
// 60.1 stays "60.1". 87.125 is exact in binary, a true tie, and goes up to 87.13. Negative,
// infinite and NaN tempos all read "0".
TEST (DisplayText, TempoTexts)
{
    struct Case
    {
        double bpm;
        const char* text;
    };
    const double inf = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        { 120.0, "120" },   { 128.5, "128.5" },  { 99.999, "100" },    { 0.0, "0" },         { -90.0, "0" },
        { inf, "0" },       { -inf, "0" },       { std::nan (""), "0" }, { 133.333, "133.33" }, { 87.125, "87.13" },
        { 60.1, "60.1" },   { 999.995, "1000" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (ferrovane::display::tempoText (c.bpm), c.text) << c.bpm;
}

TEST_F (EditorTest, DisplayShowsTheTimeInTheCurrentMode)
{
    processor->hostBpm = 128.5;
    auto& e = openEditor();

    // (A change of mode carries the delay over to the other scale: the time is set after it.)
    inside (e).timeModes().setFromUI (0);
    setPlain (ParamIds::time, 0.5f);
    // Updating directly makes the check independent of when the window's timer next fires.
    inside (e).display().updateText();
    EXPECT_EQ (inside (e).displayText(), "HOST 1/8D 128.5");

    inside (e).timeModes().setFromUI (1);
    setPlain (ParamIds::time, 0.5f);
    inside (e).display().updateText();
    EXPECT_EQ (inside (e).displayText(), "1001");

    // The loop picks up a change of the time within two ticks.
    setPlain (ParamIds::time, timeForMs (250));
    inside (e).tickUiLoop();
    inside (e).tickUiLoop();
    EXPECT_EQ (inside (e).displayText(), "250");
}

//==============================================================================
class MsFieldTest : public EditorTest
{
protected:
    // The time is set last, because switching the mode would convert it. startMs is read during
    // this call, so a test that wants another start value must change it beforehand.
    FerrovaneAudioProcessorEditor& openInMsMode (int width = 960, int height = 523)
    {
        auto& e = openEditor();
        e.setSize (width, height);
        setPlain (ParamIds::power, 1.0f);
        inside (e).timeModes().setFromUI (1);
        setPlain (ParamIds::time, timeForMs (startMs));
        return e;
    }

    // Mapped anew on each call, so the point stays right after a change of window size. At 960 x
    // 523 the display is (341, 192, 219, 45) and its centre (450, 214).
    juce::Point<float> displayCentre (FerrovaneAudioProcessorEditor& e) const
    {
        return inside (e).mapDesignRect ({ 758.0f, 426.0f, 487.0f, 99.0f }).getCentre().toFloat();
    }

    void doubleClickAt (FerrovaneAudioProcessorEditor& e, juce::Point<float> p)
    {
        widgettest::MouseDriver (e).doubleClick (p);
    }

    // Double-clicks the display's centre; the open field or null.
    MsInlineEditor* openField (FerrovaneAudioProcessorEditor& e)
    {
        doubleClickAt (e, displayCentre (e));
        // The window keeps ownership: the pointer is valid only while the field stays open.
        return inside (e).displayField().get();
    }

    // Opens the field and replaces its text by typing; the open field or null.
    MsInlineEditor* openFieldTyping (FerrovaneAudioProcessorEditor& e, const juce::String& keys)
    {
        auto* field = openField (e);
        // A null field is passed on, so that the calling test can fail with its own assertion.
        if (field != nullptr)
        {
            field->selectAll();
            type (*field, keys);
        }
        return field;
    }

    static void type (juce::TextEditor& field, const juce::String& keys)
    {
        // Calling keyPressed() directly needs no keyboard focus, yet the characters still pass
        // through the field's own input filter.
        for (auto c : keys)
            field.keyPressed (juce::KeyPress ((int) c, juce::ModifierKeys(), c));
    }

    // The text character is 0, so the field sees a bare key and has nothing to insert.
    static void press (juce::TextEditor& field, int keyCode, juce::ModifierKeys mods = {})
    {
        field.keyPressed (juce::KeyPress (keyCode, mods, 0));
    }

    static juce::String selectedText (juce::TextEditor& field) { return field.getHighlightedText(); }

public:
    // Public because the lambdas in the closing test call it through an MsFieldTest&; a derived
    // test body cannot reach protected instance members through a reference to the base class. The
    // static press() has no such limit.
    void powerOff() { setPlain (ParamIds::power, 0.0f); }

protected:
    // Tests that expect an unchanged time compare with this 300.
    int startMs = 300;

    // The inverse of timeForMs(); rounding removes the float error, so 299/1999 reads back as
    // exactly 300.
    double timeMs() const { return std::round (raw (ParamIds::time) * 1999.0 + 1.0); }
};

TEST_F (MsFieldTest, OpensOnlyInMsModeWithPowerOnInsideTheDisplay)
{
    struct Case
    {
        const char* what;
        int mode;
        bool power;
        int dx, dy; // from the display's top-left corner; -1 means the centre
        bool opens;
    };
    // The area that reacts leaves out its left and top edges and includes the right and bottom
    // ones: 341 < x <= 560 and 192 < y <= 237. So x = 341 + 219 = 560 opens the field, while 341
    // itself and 561 do not.
    const Case cases[] = {
        { "centre, ms mode", 1, true, -1, -1, true },
        { "HOST mode", 0, true, -1, -1, false },
        { "power off", 1, false, -1, -1, false },
        { "left edge", 1, true, 0, 20, false },
        { "top edge", 1, true, 20, 0, false },
        { "right edge", 1, true, 219, 20, true }, // x = x0 + w still opens
        { "bottom edge", 1, true, 20, 45, true },
        { "past the right edge", 1, true, 220, 20, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto& e = openInMsMode();
        inside (e).timeModes().setFromUI (c.mode);
        setPlain (ParamIds::power, c.power ? 1.0f : 0.0f);

        const auto display = inside (e).mapDesignRect ({ 758.0f, 426.0f, 487.0f, 99.0f });
        // The offsets in the table hold only for this rectangle. The scale is 959/2133, so 758
        // maps to 340.8, rounded to 341, and the width 487 to 218.96, rounded to 219.
        ASSERT_EQ (display, juce::Rectangle<int> (341, 192, 219, 45));
        const auto p = c.dx < 0 ? displayCentre (e)
                                : juce::Point<float> ((float) (display.getX() + c.dx), (float) (display.getY() + c.dy));
        doubleClickAt (e, p);
        EXPECT_EQ (inside (e).displayField() != nullptr, c.opens);
        closeEditor();
    }
}

TEST_F (MsFieldTest, FieldIsSetUpAndPlacedInTheDisplayAtEverySize)
{
    struct Case
    {
        int w, h;
        juce::Rectangle<int> field;
    };
    // 1000 x 500 keeps its own proportions: the face is centred with 41 px on each side. The
    // field is as tall as the display's digits need (and at least 24 px).
    for (const auto& c : { Case { 960, 523, { 416, 203, 77, 24 } }, Case { 1000, 500, { 439, 193, 73, 24 } },
                           Case { 2133, 1163, { 923, 452, 171, 48 } } })
    {
        SCOPED_TRACE (juce::String (c.w) + " x " + juce::String (c.h));
        // Has to precede openInMsMode(), which turns it into the time parameter.
        startMs = 640;
        auto& e = openInMsMode (c.w, c.h);
        doubleClickAt (e, displayCentre (e));
        ASSERT_NE (inside (e).displayField(), nullptr);
        auto& field = *inside (e).displayField();

        EXPECT_EQ (field.getBounds(), c.field);
        EXPECT_EQ (field.getParentComponent(), &e);
        EXPECT_TRUE (field.isVisible());
        EXPECT_EQ (field.getText(), "640");
        // The whole text starts out selected, so the first digit typed replaces the old time.
        EXPECT_EQ (selectedText (field), "640");
        EXPECT_FALSE (field.isMultiLine());
        EXPECT_EQ (field.getJustificationType().getFlags(), juce::Justification::centred);
        EXPECT_EQ (&field.getLookAndFeel(), &inside (e).valueEntryLaf());
        // The digits as the display shows them: its font, height and colour.
        EXPECT_EQ (field.getFont(), inside (e).faceFont (inside (e).display().textHeight()));
        EXPECT_EQ (field.findColour (juce::TextEditor::textColourId), TimeDisplay::textColour());

        // A second double-click while it is open changes nothing.
        auto* first = inside (e).displayField().get();
        doubleClickAt (e, displayCentre (e));
        EXPECT_EQ (inside (e).displayField().get(), first);
        closeEditor();
    }

    // A resize while it is open places it again.
    auto& e = openInMsMode (960, 523);
    doubleClickAt (e, displayCentre (e));
    ASSERT_NE (inside (e).displayField(), nullptr);
    // The expected bounds are those of a field opened at this size in the table above. The field
    // is still open when the test ends, so TearDown closes the window around it.
    e.setSize (2133, 1163);
    EXPECT_EQ (inside (e).displayField()->getBounds(), juce::Rectangle<int> (923, 452, 171, 48));
}

TEST_F (MsFieldTest, ReturnCommitsValidTimesAndKeepsInvalidTextSelected)
{
    struct Case
    {
        const char* typed;
        int committedMs; // 0: stays open, nothing written
    };
    // Leading zeros are accepted, and the valid range is 1 to 2000 with both ends included. In
    // "12a4" the letter is dropped and the remaining 124 is committed.
    const Case cases[] = {
        { "0005", 5 }, { "2000", 2000 }, { "1", 1 }, { "1234", 1234 },
        { "2001", 0 }, { "0", 0 },       { "", 0 },  { "9999", 0 },
        { "12a4", 124 }, // letters cannot be typed at all
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.typed);
        auto& e = openInMsMode();
        auto* field = openField (e);
        ASSERT_NE (field, nullptr);
        field->selectAll();
        // Needed for the empty row: with nothing typed, the field would otherwise still hold "300"
        // and Return would commit that valid time.
        press (*field, juce::KeyPress::deleteKey);
        type (*field, c.typed);
        press (*field, juce::KeyPress::returnKey);
        // Without this, a field whose closing was still queued would pass as one that stayed open.
        ASSERT_TRUE (widgettest::deliverPostedMessages()); // whatever Return posted has run

        if (c.committedMs > 0)
        {
            EXPECT_TRUE (pumpUntil ([&] { return inside (e).displayField() == nullptr; }));
            EXPECT_EQ (timeMs(), c.committedMs);
            EXPECT_EQ (inside (e).displayText(), juce::String (c.committedMs));
        }
        else
        {
            ASSERT_NE (inside (e).displayField(), nullptr);
            EXPECT_EQ (timeMs(), 300);
            // Selecting the rejected text lets the next digit replace it. In the empty row both
            // sides are empty.
            EXPECT_EQ (selectedText (*inside (e).displayField()), inside (e).displayField()->getText());
        }
        closeEditor();
    }
}

TEST_F (MsFieldTest, TypingTakesAtMostFourDigits)
{
    auto& e = openInMsMode();
    // Rejected characters take up none of the four places: 1, 2, 3 and 4 get in, and 5 and 6 find
    // the field full. Were they counted, only "12" would be left of the first four keys.
    auto* field = openFieldTyping (e, "1x2.3-45 6");
    ASSERT_NE (field, nullptr);
    EXPECT_EQ (field->getText(), "1234");
}

TEST_F (MsFieldTest, ReturnAndEscapeWithAModifierKeyDoNothing)
{
    auto& e = openInMsMode();
    auto* field = openFieldTyping (e, "1500");
    ASSERT_NE (field, nullptr);

    for (const auto mods : { juce::ModifierKeys::shiftModifier, juce::ModifierKeys::ctrlModifier,
                             juce::ModifierKeys::altModifier })
    {
        press (*field, juce::KeyPress::returnKey, juce::ModifierKeys (mods));
        press (*field, juce::KeyPress::escapeKey, juce::ModifierKeys (mods));
    }
    // Gives a close that was wrongly posted time to happen before the field is checked.
    widgettest::pumpMessages (30);
    EXPECT_EQ (inside (e).displayField().get(), field);
    EXPECT_EQ (timeMs(), 300);
}

TEST_F (MsFieldTest, EveryWayOfClosingLeavesTheTimeAlone)
{
    struct Case
    {
        const char* what;
        std::function<void (MsFieldTest&, FerrovaneAudioProcessorEditor&)> close;
    };
    // The knob rows call onDragStart() themselves, in place of a mouse drag. TAP is a queued
    // click, and power off is noticed by the UI loop, hence the tick in that row.
    const Case cases[] = {
        { "Escape", [] (MsFieldTest&, FerrovaneAudioProcessorEditor& e) { press (*inside (e).displayField(), juce::KeyPress::escapeKey); } },
        { "TAP", [] (MsFieldTest&, FerrovaneAudioProcessorEditor& e) { inside (e).tapButton().triggerClick(); } },
        { "power off", [] (MsFieldTest& t, FerrovaneAudioProcessorEditor& e) { t.powerOff(); inside (e).tickUiLoop(); } },
        { "feedback knob drag", [] (MsFieldTest&, FerrovaneAudioProcessorEditor& e) { inside (e).feedbackKnob().onDragStart(); } },
        { "mix knob drag", [] (MsFieldTest&, FerrovaneAudioProcessorEditor& e) { inside (e).mixKnob().onDragStart(); } },
        { "link knob drag", [] (MsFieldTest&, FerrovaneAudioProcessorEditor& e) { inside (e).filterLinkKnob().onDragStart(); } },
        { "HPF knob drag", [] (MsFieldTest&, FerrovaneAudioProcessorEditor& e) { inside (e).hpfKnob().onDragStart(); } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto& e = openInMsMode();
        inside (e).tickUiLoop(); // the first enable pass has run
        // Counted before the field opens, so that the comparison below shows the field has left
        // the window's children and not just its owning pointer.
        const int childrenWithoutField = e.getNumChildComponents();
        auto* field = openField (e);
        ASSERT_NE (field, nullptr);
        // Replaces the selected "300" with 7, itself a valid time, so a close that committed the
        // text would show up as 7 ms.
        type (*field, "7");

        c.close (*this, e);
        EXPECT_TRUE (pumpUntil ([&] { return inside (e).displayField() == nullptr; }));
        EXPECT_EQ (e.getNumChildComponents(), childrenWithoutField);
        EXPECT_EQ (timeMs(), 300);
        closeEditor();
    }
}

TEST_F (MsFieldTest, CommitAfterTheHostSwitchedToHostModeWritesNothing)
{
    auto& e = openInMsMode();
    auto* field = openFieldTyping (e, "1500");
    ASSERT_NE (field, nullptr);

    // The host moves the mode to HOST while the field is open.
    setPlain (ParamIds::timeMode, 0.0f);
    ASSERT_TRUE (pumpUntil ([&] { return inside (e).timeModes().mode() == 0; }));
    // Read only after the switch, which converts the time itself; a value taken earlier could
    // differ without any commit.
    const float before = raw (ParamIds::time);
    ASSERT_EQ (inside (e).displayField().get(), field); // a change of mode alone leaves it open
    // 1500 would be stored as 1499/1999, about 0.75, which HOST mode reads as step 12, "1/2T".
    // Return therefore has to close the field without writing once the mode is no longer ms.
    press (*field, juce::KeyPress::returnKey);

    EXPECT_TRUE (pumpUntil ([&] { return inside (e).displayField() == nullptr; }));
    EXPECT_FLOAT_EQ (raw (ParamIds::time), before);
}
