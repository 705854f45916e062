/*
 * Drives a SmartKnob with simulated mouse and key input and checks the value it ends up with. The
 * drag tests press, move and release through MouseDriver and compare the value with pixels divided
 * by the drag extent. The snap tests check the snap rule by itself and then within a drag. The
 * inline entry tests open the text field by double click or beginInlineEdit, type into it and
 * check whether it closes, what it shows and what the knob holds. Key presses and focus changes
 * are followed by pumpMessages, because part of the work runs from the message queue.
 */
#include "WidgetTestSupport.h"

#include "editor/widgets/SmartKnob.h"

using namespace widgettest;

namespace
{
constexpr auto shift = juce::ModifierKeys::shiftModifier;
constexpr auto command = juce::ModifierKeys::commandModifier; // Ctrl on Linux and Windows
constexpr auto none = juce::ModifierKeys::noModifiers;

// A knob as the editor sets one up: 100 x 100, rotary arc 1.2 pi .. 2.8 pi, stops at the ends.
void setUpKnob (SmartKnob& knob, double minimum = 0.0, double maximum = 1.0, double start = 0.0)
{
    // The range gets interval 0, so values are not rounded to steps and a drag can be compared
    // with its exact fraction of the range.
    knob.setBounds (0, 0, 100, 100);
    knob.setRotaryParameters (1.2f * juce::MathConstants<float>::pi, 2.8f * juce::MathConstants<float>::pi, true);
    knob.setRange (minimum, maximum, 0.0);
    knob.setValue (start, juce::dontSendNotification);
}

const juce::Point<float> centre { 50.0f, 50.0f };

// Leaves value untouched when it refuses the text. Blanks are refused, so " 7.25 " can only be
// accepted if the knob trims it first. An empty string does pass and would read as 0, so keeping
// the field open on empty text has to be the knob's own doing.
bool parseDecimal (const juce::String& text, double& value)
{
    if (! text.containsOnly ("0123456789.-"))
        return false;
    value = text.getDoubleValue();
    return true;
}

// Selecting everything first makes the typed text replace the old text instead of adding to it. An
// accepted value or Escape destroys the editor, so callers must not use their reference after this
// returns and should look at knob.inlineEditor again.
void typeAndPress (juce::TextEditor& editor, const juce::String& typed, const juce::KeyPress& key)
{
    editor.selectAll();
    editor.insertTextAtCaret (typed);
    editor.keyPressed (key);
    pumpMessages();
}

const juce::KeyPress returnKey (juce::KeyPress::returnKey);
const juce::KeyPress escapeKey (juce::KeyPress::escapeKey);

bool everythingSelected (const juce::TextEditor& editor)
{
    return editor.getHighlightedRegion() == juce::Range<int> (0, editor.getTotalNumChars());
}
} // namespace

//==============================================================================
TEST (SmartKnobDrag, DistanceForTheFullRange)
{
    struct Case
    {
        const char* what;
        bool fineDragEnabled;
        juce::ModifierKeys::Flags keys;
        float dx, dy;
        double expected;
    };
    // Travel to the right and travel upwards add up, so 225 right and 225 up count as 450 pixels:
    // 450 / 900 = 0.5 at the normal rate. At the fine rate 450 / 9000 = 0.05. The fine rate needs
    // both fineDragEnabled and a held key; either key will do, and holding both does not slow the
    // knob further.
    const Case cases[] {
        { "900 px right is the full range", false, none, 900.0f, 0.0f, 1.0 },
        { "450 px right", false, none, 450.0f, 0.0f, 0.5 },
        { "450 px up", false, none, 0.0f, -450.0f, 0.5 },
        { "225 right + 225 up", false, none, 225.0f, -225.0f, 0.5 },
        { "past the end stops at the maximum", false, none, 2000.0f, 0.0f, 1.0 },
        { "Shift without fine drag keeps 900 px", false, shift, 450.0f, 0.0f, 0.5 },
        { "fine drag without a key keeps 900 px", true, none, 450.0f, 0.0f, 0.5 },
        { "fine drag with Shift: 9000 px", true, shift, 450.0f, 0.0f, 0.05 },
        { "fine drag with Command (Ctrl on Linux): 9000 px", true, command, 450.0f, 0.0f, 0.05 },
        { "fine drag with Shift and Command", true, juce::ModifierKeys::Flags (shift | command), 900.0f, 0.0f, 0.1 },
    };

    for (const auto& c : cases)
    {
        SmartKnob knob;
        setUpKnob (knob);
        knob.fineDragEnabled = c.fineDragEnabled;

        MouseDriver mouse (knob);
        mouse.down (centre, c.keys);
        // The distance is covered in two moves, so the result must depend on the total travel and
        // not on how many mouse events deliver it.
        mouse.dragTo (centre + juce::Point<float> (c.dx / 2, c.dy / 2), c.keys);
        mouse.dragTo (centre + juce::Point<float> (c.dx, c.dy), c.keys);
        EXPECT_NEAR (knob.getValue(), c.expected, 1e-9) << c.what;

        mouse.up (c.keys);
        // A fine drag raises the sensitivity to 9000 while it runs, so this checks that releasing
        // the mouse puts the normal extent back.
        EXPECT_EQ (knob.getMouseDragSensitivity(), 900) << c.what;
    }
}

TEST (SmartKnobDrag, PressingOrReleasingTheFineKeyMidDragDoesNotJump)
{
    SmartKnob knob;
    setUpKnob (knob);
    knob.fineDragEnabled = true;

    MouseDriver mouse (knob);
    mouse.down (centre);
    mouse.dragTo (centre + juce::Point<float> (300.0f, 0.0f));
    double expected = 300.0 / 900.0;
    EXPECT_NEAR (knob.getValue(), expected, 1e-9);

    // Shift goes down: the next 100 pixels move the knob at the fine rate.
    mouse.dragTo (centre + juce::Point<float> (400.0f, 0.0f), shift);
    // Only the 100 pixels moved since the last event count at the fine rate: 0.3333 + 0.0111 =
    // 0.3444. Measuring all 400 pixels from the press at 9000 would throw the knob back to 0.0444.
    expected += 100.0 / 9000.0;
    EXPECT_NEAR (knob.getValue(), expected, 1e-9);
    EXPECT_EQ (knob.getMouseDragSensitivity(), 9000);

    mouse.dragTo (centre + juce::Point<float> (400.0f, -50.0f), shift);
    expected += 50.0 / 9000.0;
    EXPECT_NEAR (knob.getValue(), expected, 1e-9);

    // Shift comes up: back to the normal rate from where the knob stands.
    mouse.dragTo (centre + juce::Point<float> (500.0f, -50.0f));
    // Again only the new 100 pixels count, now at the normal rate: 0.35 + 0.1111 = 0.4611. What
    // was gained at the fine rate is kept.
    expected += 100.0 / 900.0;
    EXPECT_NEAR (knob.getValue(), expected, 1e-9);
    EXPECT_EQ (knob.getMouseDragSensitivity(), 900);

    // Dragging back to the start position returns along the same two rates.
    mouse.dragTo (centre + juce::Point<float> (400.0f, -50.0f));
    expected -= 100.0 / 900.0;
    EXPECT_NEAR (knob.getValue(), expected, 1e-9);
    mouse.up();
}

TEST (SmartKnobDrag, OwnerSensitivityIsKeptAsTheRestingDragExtent)
{
    // The endless link knob sets 300 pixels for the full turn and wraps around.
    SmartKnob knob;
    knob.setBounds (0, 0, 60, 60);
    knob.setRotaryParameters (0.0f, juce::MathConstants<float>::twoPi, false);
    knob.setRange (0.0, 1.0, 0.0);
    knob.setValue (0.5, juce::dontSendNotification);
    // Without velocity mode the value depends on distance alone, which makes the pixel counts
    // below exact.
    knob.setVelocityBasedMode (false);
    knob.setMouseDragSensitivity (300);

    MouseDriver mouse (knob);
    mouse.down ({ 30.0f, 30.0f });
    // 75 of 300 pixels is a quarter turn, so 0.5 becomes 0.75. The next move is 225 pixels from
    // the press, giving 0.5 + 0.75 = 1.25, which wraps to 0.25 because the rotary parameters set
    // no stop at the end.
    mouse.dragTo ({ 105.0f, 30.0f });
    EXPECT_NEAR (knob.getValue(), 0.75, 1e-9);
    mouse.dragTo ({ 255.0f, 30.0f });
    EXPECT_NEAR (knob.getValue(), 0.25, 1e-9) << "wraps past 1";
    mouse.up();
    // The extent left after the drag is the one the owner chose, not a fixed 900.
    EXPECT_EQ (knob.getMouseDragSensitivity(), 300);
}

TEST (SmartKnobDrag, DisabledKnobDoesNotMove)
{
    juce::Component parent;
    SmartKnob knob;
    parent.addAndMakeVisible (knob);
    setUpKnob (knob, 0.0, 1.0, 0.2);
    // Only the parent is disabled. A JUCE component counts as disabled when its parent is, so the
    // knob has to ask isEnabled() rather than rely on a flag of its own.
    parent.setEnabled (false);

    MouseDriver mouse (knob);
    mouse.down (centre);
    mouse.dragTo (centre + juce::Point<float> (450.0f, 0.0f));
    mouse.up();
    EXPECT_EQ (knob.getValue(), 0.2);
}

//==============================================================================
TEST (SmartKnobSnap, SnapRule)
{
    struct Case
    {
        double minimum, maximum, interval;
        std::vector<double> points;
        double attempted, expected;
    };
    // The tolerance is the larger of 0.8 % of the range and the interval, and a distance equal to
    // it still snaps. For 0..1 with interval 0.1, 0.8 % would be 0.008, so 0.1 applies: 0.6 goes
    // to 0.5 and 0.61 stays. A value that no point catches comes back unchanged, not rounded to
    // the interval.
    const Case cases[] {
        { 0.0, 2.0, 0.0, {}, 1.5001, 1.5001 },                // no points
        { 0.0, 2.0, 0.0, { 1.5 }, 1.51, 1.5 },                // within 0.8 % of the range (0.016)
        { 0.0, 100.0, 0.0, { 50.0 }, 50.8, 50.0 },            // at the tolerance (0.8) still snaps
        { 0.0, 100.0, 0.0, { 50.0 }, 50.81, 50.81 },
        { 0.0, 2.0, 0.0, { 1.5 }, 1.52, 1.52 },               // beyond it stays
        { 0.0, 2.0, 0.0, { 1.5 }, 1.49, 1.5 },                // from below too
        { 0.0, 100.0, 0.0, { 10.0, 11.0 }, 10.5, 10.0 },      // equally near: the first listed wins
        { 0.0, 100.0, 0.0, { 11.0, 10.0 }, 10.5, 11.0 },
        { 0.0, 100.0, 0.0, { 10.0, 50.0, 90.0 }, 50.7, 50.0 },
        { 0.0, 1.0, 0.1, { 0.5 }, 0.6, 0.5 },                 // a coarse interval is the tolerance
        { 0.0, 1.0, 0.1, { 0.5 }, 0.61, 0.61 },
        { -24.0, 24.0, 0.0, { 0.0 }, 0.38, 0.0 },             // 0.8 % of 48 = 0.384
        { -24.0, 24.0, 0.0, { 0.0 }, -0.39, -0.39 },
    };

    for (const auto& c : cases)
    {
        SmartKnob knob;
        knob.setRange (c.minimum, c.maximum, c.interval);
        knob.snapPoints = c.points;
        EXPECT_DOUBLE_EQ (knob.snapValue (c.attempted, juce::Slider::absoluteDrag), c.expected)
            << c.attempted << " on " << c.minimum << ".." << c.maximum;
    }
}

TEST (SmartKnobSnap, DraggedValueIsCaughtByASnapPoint)
{
    SmartKnob knob;
    setUpKnob (knob, 0.0, 1.1);
    knob.snapPoints = { 1.0 };

    MouseDriver mouse (knob);
    mouse.down (centre);
    // 900 pixels cover a range of 1.1, so a value v lies at 900 * v / 1.1 pixels. The tolerance is
    // 0.0088: 1.005 is caught by the point at 1.0, and 1.02 is outside it.
    mouse.dragTo (centre + juce::Point<float> (900.0f * 1.005f / 1.1f, 0.0f));
    EXPECT_EQ (knob.getValue(), 1.0);
    mouse.dragTo (centre + juce::Point<float> (900.0f * 1.02f / 1.1f, 0.0f));
    // The catch must not swallow travel. The second move is only about 12.3 pixels, or 0.015, so
    // counting on from the snapped 1.0 would give 1.015 and not 1.02.
    EXPECT_NEAR (knob.getValue(), 1.02, 1e-6);
    mouse.up();
}

//==============================================================================
TEST (SmartKnobInlineEntry, FieldIsCentredAtLeast70PixelsWide)
{
    struct Case
    {
        int width, height;
        juce::Rectangle<int> expected;
    };
    // The width is 0.55 of the knob's width, cut to a whole number and never below 70; the height
    // is 24. Each position is half of the space left over: for 200 x 120, x = (200 - 110) / 2 = 45
    // and y = (120 - 24) / 2 = 48. On a knob narrower than the field x turns negative.
    const Case cases[] {
        { 100, 100, { 15, 38, 70, 24 } },  // 55 is below 70
        { 200, 120, { 45, 48, 110, 24 } }, // 0.55 * 200
        { 129, 129, { 29, 52, 70, 24 } },  // 70.95 truncates to 70
        { 263, 263, { 59, 119, 144, 24 } },  // 144.65 truncates, (263 - 144) / 2 truncates
        { 50, 50, { -10, 13, 70, 24 } },   // wider than the knob
    };

    for (const auto& c : cases)
    {
        SmartKnob knob;
        knob.setBounds (0, 0, c.width, c.height);
        // The click is well off the centre, so the field's place must come from the knob's size
        // and not from the mouse.
        MouseDriver (knob).doubleClick ({ 10.0f, 10.0f });
        ASSERT_NE (knob.inlineEditor, nullptr);
        EXPECT_EQ (knob.inlineEditor->getBounds(), c.expected) << c.width << " x " << c.height;
        EXPECT_EQ (knob.inlineEditor->getParentComponent(), &knob);
        EXPECT_TRUE (knob.inlineEditor->isVisible());
    }
}

TEST (SmartKnobInlineEntry, OpensWithTheValueTextAllSelected)
{
    SmartKnob knob;
    setUpKnob (knob, 0.0, 10.0, 2.5);
    knob.textFromValueFunction = [] (double v) { return juce::String (v, 2) + " u"; };

    knob.beginInlineEdit();
    ASSERT_NE (knob.inlineEditor, nullptr);
    EXPECT_EQ (knob.inlineEditor->getText(), "2.50 u") << "the slider's own text when no function is set";
    EXPECT_TRUE (everythingSelected (*knob.inlineEditor));
    knob.closeInlineEditor();

    // The formatter can be set while the parser stays empty. The field then opens with 2.5 * 100 =
    // "250", although the slider's own text function is still in place.
    knob.setInlineEditTextFunctions ([] (double v) { return juce::String (juce::roundToInt (v * 100)); }, {});
    knob.beginInlineEdit();
    EXPECT_EQ (knob.inlineEditor->getText(), "250");
    knob.closeInlineEditor();

    knob.setInlineEditTextFunctions ({}, {});
    knob.beginInlineEdit();
    EXPECT_EQ (knob.inlineEditor->getText(), "2.50 u") << "an empty function restores the slider's text";
}

TEST (SmartKnobInlineEntry, DoubleClickOnADisabledKnobDoesNothing)
{
    for (const bool disableParent : { false, true })
    {
        juce::Component parent;
        SmartKnob knob;
        parent.addAndMakeVisible (knob);
        setUpKnob (knob, 0.0, 1.0, 0.2);
        knob.setDoubleClickReturnValue (true, 0.7);
        (disableParent ? static_cast<juce::Component&> (parent) : knob).setEnabled (false);

        // A double click either opens the entry or returns to the default of 0.7, and a disabled
        // knob must refuse both. The event is handed straight to the handler, so the refusal has
        // to come from the knob.
        for (const bool inlineEntry : { true, false })
        {
            knob.inlineEditEnabled = inlineEntry;
            knob.mouseDoubleClick (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), centre, {},
                                                     1.0f, 0, 0, 0, 0, &knob, &knob, juce::Time(), centre,
                                                     juce::Time(), 2, false));
            EXPECT_EQ (knob.inlineEditor, nullptr);
            EXPECT_EQ (knob.getValue(), 0.2) << (disableParent ? "parent disabled" : "knob disabled");
        }
    }
}

TEST (SmartKnobInlineEntry, WithoutInlineEntryDoubleClickReturnsToTheDefault)
{
    SmartKnob knob;
    setUpKnob (knob, 0.0, 1.0, 0.2);
    knob.setDoubleClickReturnValue (true, 0.7);
    knob.inlineEditEnabled = false;

    MouseDriver (knob).doubleClick (centre);
    EXPECT_EQ (knob.inlineEditor, nullptr);
    EXPECT_EQ (knob.getValue(), 0.7);
}

TEST (SmartKnobInlineEntry, DoubleClickWhileOpenLeavesTheEntryAsItIs)
{
    SmartKnob knob;
    setUpKnob (knob);
    knob.beginInlineEdit();
    // The address shows whether the editor was replaced, and the text checked below shows whether
    // the same editor was filled again.
    auto* first = knob.inlineEditor.get();
    first->selectAll();
    first->insertTextAtCaret ("typed");

    knob.mouseDoubleClick (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), centre, {}, 1.0f, 0,
                                             0, 0, 0, &knob, &knob, juce::Time(), centre, juce::Time(), 2, false));
    EXPECT_EQ (knob.inlineEditor.get(), first);
    EXPECT_EQ (first->getText(), "typed");
}

TEST (SmartKnobInlineEntry, ReturnCommitsClampedOrKeepsTheFieldOpen)
{
    struct Case
    {
        const char* typed;
        bool staysOpen;
        double expected;
    };
    // 5.02 lies within the snap tolerance of the point at 5.0 (0.8 % of 10 is 0.08), so a drag
    // would land on 5.0, but a typed value is taken as written. For a field that stays open,
    // expected is the start value 2.0.
    const Case cases[] {
        { "5", false, 5.0 },       { " 7.25 ", false, 7.25 }, // blanks around are trimmed
        { "15", false, 10.0 },     { "-3", false, 0.0 },      // out of range: clamped
        { "5.02", false, 5.02 },                             // typed values are not snapped
        { "", true, 2.0 },         { "   ", true, 2.0 },      // empty: the field stays open
        { "abc", true, 2.0 },      { "1,5", true, 2.0 },      // rejected by the parser
    };

    for (const auto& c : cases)
    {
        SmartKnob knob;
        setUpKnob (knob, 0.0, 10.0, 2.0);
        knob.snapPoints = { 5.0 };
        knob.setInlineEditTextFunctions ({}, parseDecimal);
        int changes = 0;
        knob.onValueChange = [&] { ++changes; };

        knob.beginInlineEdit();
        typeAndPress (*knob.inlineEditor, c.typed, returnKey);

        EXPECT_EQ (knob.inlineEditor != nullptr, c.staysOpen) << "'" << c.typed << "'";
        EXPECT_DOUBLE_EQ (knob.getValue(), c.expected) << "'" << c.typed << "'";
        // A commit notifies exactly once, and refused text must not notify at all, or listeners
        // would see a change that never happened.
        EXPECT_EQ (changes, c.staysOpen ? 0 : 1) << "'" << c.typed << "'";
        if (c.staysOpen)
        {
            // The restored text is selected, so the next characters typed replace it.
            EXPECT_TRUE (everythingSelected (*knob.inlineEditor)) << "'" << c.typed << "'";
            EXPECT_EQ (knob.inlineEditor->getText(), knob.getTextFromValue (c.expected)) << "the field shows the value again";
        }
    }
}

TEST (SmartKnobInlineEntry, ParserThatYieldsNoNumberKeepsTheFieldOpen)
{
    SmartKnob knob;
    setUpKnob (knob, 0.0, 10.0, 2.0);
    // The parser reports success but yields NaN. NaN compares false with both ends of the range,
    // so limiting by comparison would let it through; the knob has to check for it before setting
    // the value.
    knob.setInlineEditTextFunctions ({}, [] (const juce::String&, double& v) { v = std::nan (""); return true; });
    knob.beginInlineEdit();
    typeAndPress (*knob.inlineEditor, "x", returnKey);
    EXPECT_NE (knob.inlineEditor, nullptr);
    EXPECT_EQ (knob.getValue(), 2.0);
}

TEST (SmartKnobInlineEntry, EscapeAndFocusLossCloseWithoutChangingTheValue)
{
    for (const bool byEscape : { true, false })
    {
        SmartKnob knob;
        setUpKnob (knob, 0.0, 10.0, 2.0);
        knob.setInlineEditTextFunctions ({}, parseDecimal);
        knob.beginInlineEdit();
        auto& editor = *knob.inlineEditor;
        editor.selectAll();
        // "9" would be accepted on Return, so a value still at 2.0 shows that closing this way
        // discards the text.
        editor.insertTextAtCaret ("9");

        if (byEscape)
            editor.keyPressed (escapeKey);
        else
            editor.focusLost (juce::Component::focusChangedByMouseClick);
        pumpMessages();

        EXPECT_EQ (knob.inlineEditor, nullptr) << (byEscape ? "Escape" : "focus loss");
        // The editor must also be gone from the knob's children, not merely from the pointer.
        EXPECT_EQ (knob.getNumChildComponents(), 0);
        EXPECT_EQ (knob.getValue(), 2.0) << (byEscape ? "Escape" : "focus loss");
    }
}

TEST (SmartKnobInlineEntry, InputRestrictionLimitsTypedCharacters)
{
    SmartKnob knob;
    setUpKnob (knob, 0.0, 10000.0, 0.0);
    knob.inlineAllowedChars = "0123456789";
    knob.inlineMaxChars = 4;
    knob.beginInlineEdit();
    knob.inlineEditor->selectAll();
    knob.inlineEditor->insertTextAtCaret ("12a3b45");
    // Letters are dropped before the length is limited: "12a3b45" becomes "12345" and then "1234".
    // Cutting to four characters first would leave "12a3" and so only "123".
    EXPECT_EQ (knob.inlineEditor->getText(), "1234");
}

TEST (SmartKnobInlineEntry, KnobGoneBeforeTheFocusRequestRuns)
{
    auto knob = std::make_unique<SmartKnob>();
    setUpKnob (*knob);
    knob->beginInlineEdit();
    // Destroying the knob with its field open leaves a message in the queue that was posted for
    // it. That message must notice that the knob is gone, or the pump below would reach freed
    // memory.
    knob.reset(); // closes its own entry
    pumpMessages(); // the posted focus request finds no knob
    SUCCEED();
}
