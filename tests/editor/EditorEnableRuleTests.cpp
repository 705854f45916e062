/*
 * A parameterised test opens the editor under all sixteen combinations of four conditions and
 * checks each control's enabled state and alpha, first as opened and then after the UI loop's
 * first enable pass. The other tests change layout, power and ping-pong while the window is open,
 * or open typed entries and check what closes them. Changes made through parameters or the layout
 * reach the controls by way of the UI loop, so those steps wait with pumpUntil before checking.
 * Drag callbacks act at once and are checked without waiting.
 */
#include "EditorTestSupport.h"
#include "EditorTestAccess.h"

#include "editor/face/MsInlineEditor.h"

// Which controls are usable and how strongly they are faded, over power, output layout,
// LoFi and ping-pong; and the typed entries that close on the way.

namespace
{
constexpr float dimmedAlpha = 0.35f;

// One case of the parameterised test. The field order matters, because the generator below fills
// the struct by position.
struct Conditions
{
    bool power, stereoOut, lofi, pingpong;
};

// Puts a case into words for failure messages, since GoogleTest prints a struct it has no printer
// for as raw bytes. { true, false, true, false } gives "power on, mono, lofi on, ping-pong off".
juce::String describe (const Conditions& c)
{
    return juce::String ("power ") + (c.power ? "on" : "off") + (c.stereoOut ? ", stereo" : ", mono")
           + ", lofi " + (c.lofi ? "on" : "off") + ", ping-pong " + (c.pingpong ? "on" : "off");
}

void expectControl (const juce::Component& control, const char* name, bool enabled, float alpha)
{
    SCOPED_TRACE (name);
    EXPECT_EQ (control.isEnabled(), enabled);
    // JUCE stores a component's alpha in 8 bits, so 0.35 becomes 89/255, about 0.349. The
    // tolerance covers that rounding, which is at most half a step, or about 0.002.
    EXPECT_NEAR (control.getAlpha(), alpha, 0.003f);
}
} // namespace

// Joins the editor fixture with GoogleTest's parameter interface, so every case gets its own
// fixture and reads its conditions through GetParam().
class EnableRuleTest : public EditorTest,
                       public ::testing::WithParamInterface<Conditions>
{
};

TEST_P (EnableRuleTest, ControlsFollowTheRuleWhenTheWindowOpens)
{
    const auto c = GetParam();
    // Layout and parameters are set before the window opens, because the first block of checks is
    // about the state the editor starts in, not about its reaction to a change.
    ASSERT_TRUE (processor_test::useLayout (*processor, c.stereoOut ? 2 : 1, c.stereoOut ? 2 : 1));
    setPlain ("power", c.power ? 1.0f : 0.0f);
    setPlain ("lofiOn", c.lofi ? 1.0f : 0.0f);
    setPlain ("pingpong", c.pingpong ? 1.0f : 0.0f);

    auto& e = openEditor();
    SCOPED_TRACE (describe (c));

    // Fading depends on power alone, while usability has more conditions. With power on and a mono
    // output, the stereo knob is expected to be disabled yet at alpha 1.0; its darker look is what
    // shows the difference.
    const float a = c.power ? 1.0f : dimmedAlpha;
    const bool stereoUsable = c.power && c.stereoOut;
    const bool offsetUsable = stereoUsable && ! c.pingpong;

    expectControl (inside (e).powerButton(), "power", true, 1.0f);
    // HOST and ms fade with the power but stay enabled, unlike the controls in the list below.
    expectControl (inside (e).hostModeButton(), "HOST", true, a);
    expectControl (inside (e).msModeButton(), "ms", true, a);

    const std::pair<const juce::Component*, const char*> followPower[] = {
        { &inside (e).timeKnob(), "time" },       { &inside (e).feedbackKnob(), "feedback" }, { &inside (e).mixKnob(), "mix" },
        { &inside (e).lpfKnob(), "lpf" },         { &inside (e).hpfKnob(), "hpf" },           { &inside (e).outGainKnob(), "outGain" },
        { &inside (e).filterLinkKnob(), "link" }, { &inside (e).lofiButton(), "LoFi" },       { &inside (e).lofiPlusButton(), "LoFi+" },
        { &inside (e).duckButton(), "duck" },     { &inside (e).tapButton(), "TAP" },
    };
    for (const auto& [control, name] : followPower)
        expectControl (*control, name, c.power, a);

    expectControl (inside (e).stereoKnob(), "stereo", stereoUsable, a);
    EXPECT_EQ (inside (e).stereoKnob().inlineEditEnabled, stereoUsable);
    // The look follows the output layout only. With power off on a stereo output the knob keeps
    // its normal look and is merely faded.
    EXPECT_EQ (&inside (e).stereoKnob().getLookAndFeel(), c.stereoOut ? &inside (e).bigKnobLook() : &inside (e).bigKnobLookDim());
    expectControl (inside (e).pingPongButton(), "ping-pong", stereoUsable, a);
    expectControl (inside (e).xWideButton(), "X-Wide", stereoUsable, a);

    expectControl (inside (e).lofiAmtKnob(), "lofiAmt", c.power && c.lofi, a);
    EXPECT_EQ (inside (e).lofiAmtKnob().inlineEditEnabled, c.power && c.lofi);
    EXPECT_EQ (inside (e).lofiAmtKnobLook().dimmed, ! c.lofi);

    expectControl (inside (e).lrOffsetKnob(), "lrOffset", offsetUsable, a);
    EXPECT_EQ (inside (e).lrOffsetKnob().inlineEditEnabled, offsetUsable);
    // Power is left out on purpose of this check: with power off, stereo output and ping-pong off,
    // the knob is disabled but its look is not dimmed.
    EXPECT_EQ (inside (e).lrOffsetKnobLook().dimmed, ! (c.stereoOut && ! c.pingpong));

    EXPECT_EQ (inside (e).uiLoop().seen().powerOn, c.power);

    // The window opens with the meters at full strength; the UI loop's first tick applies
    // the whole rule, meters included.
    expectControl (inside (e).inputMeter(), "IN", true, 1.0f);
    ASSERT_TRUE (pumpUntil ([&] { return inside (e).uiLoop().seen().enablePassApplied; }));
    expectControl (inside (e).inputMeter(), "IN", c.power, a);
    expectControl (inside (e).outputMeter(), "OUT", c.power, a);
    // These two knobs are checked again because the enable pass has now run over the controls, and
    // their extra conditions must survive it rather than give way to power alone.
    expectControl (inside (e).lofiAmtKnob(), "lofiAmt after the first tick", c.power && c.lofi, a);
    expectControl (inside (e).lrOffsetKnob(), "lrOffset after the first tick", offsetUsable, a);
}

INSTANTIATE_TEST_SUITE_P (AllConditions, EnableRuleTest,
                          ::testing::ValuesIn ([] {
                              std::vector<Conditions> all;
                              // Each bit of i drives one condition, from power in bit 0 to
                              // ping-pong in bit 3, so 0 to 15 covers all combinations. For
                              // example, 5 (binary 0101) is power on, mono, LoFi on, ping-pong
                              // off.
                              for (int i = 0; i < 16; ++i)
                                  all.push_back ({ (i & 1) != 0, (i & 2) != 0, (i & 4) != 0, (i & 8) != 0 });
                              return all;
                          }()));

//==============================================================================
TEST_F (EditorTest, OutputLayoutAndPowerChangesWhileTheWindowIsOpen)
{
    // With ping-pong off, the offset knob depends only on layout and power until the last step
    // turns ping-pong on.
    setPlain ("pingpong", 0.0f);
    auto& e = openEditor();
    ASSERT_TRUE (inside (e).stereoKnob().isEnabled());

    // The output becomes mono: the stereo controls go dark and disabled within a sync pass.
    ASSERT_TRUE (processor_test::useLayout (*processor, 1, 1));
    ASSERT_TRUE (pumpUntil ([&] { return inside (e).lastMonoOut(); }));
    EXPECT_EQ (&inside (e).stereoKnob().getLookAndFeel(), &inside (e).bigKnobLookDim());
    EXPECT_FALSE (inside (e).stereoKnob().isEnabled());
    EXPECT_FALSE (inside (e).pingPongButton().isEnabled());
    EXPECT_FALSE (inside (e).xWideButton().isEnabled());
    EXPECT_FALSE (inside (e).lrOffsetKnob().isEnabled());
    EXPECT_TRUE (inside (e).lrOffsetKnobLook().dimmed);

    // Power off dims everything but the power switch.
    setPlain ("power", 0.0f);
    // 0.5 lies between the faded 0.35 and the full 1.0, so the wait ends once the fade has been
    // applied, whatever the 8-bit rounding.
    ASSERT_TRUE (pumpUntil ([&] { return inside (e).timeKnob().getAlpha() < 0.5f; }));
    EXPECT_FALSE (inside (e).timeKnob().isEnabled());
    EXPECT_NEAR (inside (e).inputMeter().getAlpha(), dimmedAlpha, 0.003f);
    EXPECT_EQ (inside (e).powerButton().getAlpha(), 1.0f);

    // Stereo again while the power is off: the looks change, nothing becomes usable.
    ASSERT_TRUE (processor_test::useLayout (*processor, 2, 2));
    // With power off the enabled flags stay false through this change, so the wait has to watch
    // the look instead.
    ASSERT_TRUE (pumpUntil ([&] { return &inside (e).stereoKnob().getLookAndFeel() == &inside (e).bigKnobLook(); }));
    EXPECT_FALSE (inside (e).stereoKnob().isEnabled());
    EXPECT_FALSE (inside (e).pingPongButton().isEnabled());
    EXPECT_FALSE (inside (e).lrOffsetKnob().isEnabled());
    EXPECT_FALSE (inside (e).lrOffsetKnobLook().dimmed);

    // Power on: usable again, full strength.
    setPlain ("power", 1.0f);
    ASSERT_TRUE (pumpUntil ([&] { return juce::exactlyEqual (inside (e).timeKnob().getAlpha(), 1.0f); }));
    EXPECT_TRUE (inside (e).stereoKnob().isEnabled());
    EXPECT_TRUE (inside (e).pingPongButton().isEnabled());
    EXPECT_TRUE (inside (e).lrOffsetKnob().isEnabled());
    EXPECT_TRUE (inside (e).inputMeter().isEnabled());

    // Ping-pong on takes the offset knob away.
    setPlain ("pingpong", 1.0f);
    ASSERT_TRUE (pumpUntil ([&] { return ! inside (e).lrOffsetKnob().isEnabled(); }));
    EXPECT_TRUE (inside (e).lrOffsetKnobLook().dimmed);
}

// Covers three triggers in turn: a simulated mouse drag, a drag callback called directly, and
// power off. Each entry is asserted open first, since otherwise the check that it closed would
// pass without proving anything.
TEST_F (EditorTest, PowerOffAndKnobDragsCloseTypedEntries)
{
    auto& e = openEditor();
    e.setSize (2133, 1163);
    pumpTicks (2);

    // A drag on any knob closes an open entry on another one.
    inside (e).feedbackKnob().beginInlineEdit();
    ASSERT_TRUE (inside (e).feedbackKnob().isInlineEditorOpen());
    widgettest::MouseDriver link (inside (e).filterLinkKnob());
    link.down ({ 29.0f, 29.0f });
    link.dragTo ({ 29.0f, 20.0f });
    link.up();
    EXPECT_FALSE (inside (e).feedbackKnob().isInlineEditorOpen());

    for (auto* knob : { &inside (e).mixKnob(), &inside (e).outGainKnob() })
    {
        knob->beginInlineEdit();
        ASSERT_TRUE (knob->isInlineEditorOpen());
    }
    // Calls the slider's callback directly, without mouse events. The editor must have assigned
    // it, as calling an empty std::function throws.
    inside (e).timeKnob().onDragStart();
    EXPECT_FALSE (inside (e).mixKnob().isInlineEditorOpen());
    EXPECT_FALSE (inside (e).outGainKnob().isInlineEditorOpen());

    // Power off closes every entry.
    inside (e).stereoKnob().beginInlineEdit();
    ASSERT_TRUE (inside (e).stereoKnob().isInlineEditorOpen());
    setPlain ("power", 0.0f);
    ASSERT_TRUE (pumpUntil ([&] { return ! inside (e).stereoKnob().isInlineEditorOpen(); }));
}

// The field counts as closed when its owning pointer is null. It is reopened before each trigger,
// because the one before has destroyed it.
TEST_F (EditorTest, TheDisplayFieldClosesOnTapPowerOffAndKnobDrags)
{
    auto& e = openEditor();
    setPlain ("timeMode", 1.0f);

    auto openField = [&e]
    {
        // The unique_ptr owns the field; addAndMakeVisible only links it to the editor as a child.
        // Resetting the pointer deletes the field, and JUCE's component destructor then detaches
        // it from its parent.
        inside (e).displayField() = std::make_unique<MsInlineEditor>();
        e.addAndMakeVisible (*inside (e).displayField());
    };

    openField();
    inside (e).hpfKnob().onDragStart();
    EXPECT_EQ (inside (e).displayField(), nullptr);
    // Ends the drag begun above, so the next field does not open with a drag still in progress.
    inside (e).hpfKnob().onDragEnd();

    openField();
    // triggerClick only posts the click, so the field is still there when the call returns and the
    // test has to pump until it goes.
    inside (e).tapButton().triggerClick();
    ASSERT_TRUE (pumpUntil ([&] { return inside (e).displayField() == nullptr; }));

    openField();
    setPlain ("power", 0.0f);
    ASSERT_TRUE (pumpUntil ([&] { return inside (e).displayField() == nullptr; }));
}
