#include "EditorTestSupport.h"

#include "editor/face/MsInlineEditor.h"

// Which controls are usable and how strongly they are faded, over power, output layout,
// LoFi and ping-pong; and the typed entries that close on the way.

namespace
{
constexpr float dimmedAlpha = 0.35f;

struct Conditions
{
    bool power, stereoOut, lofi, pingpong;
};

juce::String describe (const Conditions& c)
{
    return juce::String ("power ") + (c.power ? "on" : "off") + (c.stereoOut ? ", stereo" : ", mono")
           + ", lofi " + (c.lofi ? "on" : "off") + ", ping-pong " + (c.pingpong ? "on" : "off");
}

void expectControl (const juce::Component& control, const char* name, bool enabled, float alpha)
{
    SCOPED_TRACE (name);
    EXPECT_EQ (control.isEnabled(), enabled);
    EXPECT_NEAR (control.getAlpha(), alpha, 0.003f);
}
} // namespace

class EnableRuleTest : public EditorTest,
                       public ::testing::WithParamInterface<Conditions>
{
};

TEST_P (EnableRuleTest, ControlsFollowTheRuleWhenTheWindowOpens)
{
    const auto c = GetParam();
    ASSERT_TRUE (processor_test::useLayout (*processor, c.stereoOut ? 2 : 1, c.stereoOut ? 2 : 1));
    setPlain ("power", c.power ? 1.0f : 0.0f);
    setPlain ("lofiOn", c.lofi ? 1.0f : 0.0f);
    setPlain ("pingpong", c.pingpong ? 1.0f : 0.0f);

    auto& e = openEditor();
    SCOPED_TRACE (describe (c));

    const float a = c.power ? 1.0f : dimmedAlpha;
    const bool stereoUsable = c.power && c.stereoOut;
    const bool offsetUsable = stereoUsable && ! c.pingpong;

    expectControl (e.powerButton, "power", true, 1.0f);
    expectControl (e.hostModeButton, "HOST", true, a);
    expectControl (e.msModeButton, "ms", true, a);

    const std::pair<const juce::Component*, const char*> followPower[] = {
        { &e.timeKnob, "time" },       { &e.feedbackKnob, "feedback" }, { &e.mixKnob, "mix" },
        { &e.lpfKnob, "lpf" },         { &e.hpfKnob, "hpf" },           { &e.outGainKnob, "outGain" },
        { &e.filterLinkKnob, "link" }, { &e.lofiButton, "LoFi" },       { &e.lofiPlusButton, "LoFi+" },
        { &e.duckButton, "duck" },     { &e.tapButton, "TAP" },
    };
    for (const auto& [control, name] : followPower)
        expectControl (*control, name, c.power, a);

    expectControl (e.stereoKnob, "stereo", stereoUsable, a);
    EXPECT_EQ (e.stereoKnob.inlineEditEnabled, stereoUsable);
    EXPECT_EQ (&e.stereoKnob.getLookAndFeel(), c.stereoOut ? &e.bigKnobLook : &e.bigKnobLookDim);
    expectControl (e.pingPongButton, "ping-pong", stereoUsable, a);
    expectControl (e.xWideButton, "X-Wide", stereoUsable, a);

    expectControl (e.lofiAmtKnob, "lofiAmt", c.power && c.lofi, a);
    EXPECT_EQ (e.lofiAmtKnob.inlineEditEnabled, c.power && c.lofi);
    EXPECT_EQ (e.lofiAmtKnobLook.dimmed, ! c.lofi);

    expectControl (e.lrOffsetKnob, "lrOffset", offsetUsable, a);
    EXPECT_EQ (e.lrOffsetKnob.inlineEditEnabled, offsetUsable);
    EXPECT_EQ (e.lrOffsetKnobLook.dimmed, ! (c.stereoOut && ! c.pingpong));

    EXPECT_EQ ((bool) e.getProperties()["mga_lastPowerOn"], c.power);

    // The window opens with the meters at full strength; the UI loop's first tick applies
    // the whole rule, meters included.
    expectControl (e.inputMeter, "IN", true, 1.0f);
    ASSERT_TRUE (pumpUntil ([&] { return (bool) e.getProperties().getWithDefault ("mga_mainUiStateApplied", false); }));
    expectControl (e.inputMeter, "IN", c.power, a);
    expectControl (e.outputMeter, "OUT", c.power, a);
    expectControl (e.lofiAmtKnob, "lofiAmt after the first tick", c.power && c.lofi, a);
    expectControl (e.lrOffsetKnob, "lrOffset after the first tick", offsetUsable, a);
}

INSTANTIATE_TEST_SUITE_P (AllConditions, EnableRuleTest,
                          ::testing::ValuesIn ([] {
                              std::vector<Conditions> all;
                              for (int i = 0; i < 16; ++i)
                                  all.push_back ({ (i & 1) != 0, (i & 2) != 0, (i & 4) != 0, (i & 8) != 0 });
                              return all;
                          }()));

//==============================================================================
TEST_F (EditorTest, OutputLayoutAndPowerChangesWhileTheWindowIsOpen)
{
    setPlain ("pingpong", 0.0f);
    auto& e = openEditor();
    ASSERT_TRUE (e.stereoKnob.isEnabled());

    // The output becomes mono: the stereo controls go dark and disabled within a sync pass.
    ASSERT_TRUE (processor_test::useLayout (*processor, 1, 1));
    ASSERT_TRUE (pumpUntil ([&] { return inside (e).lastMonoOut(); }));
    EXPECT_EQ (&e.stereoKnob.getLookAndFeel(), &e.bigKnobLookDim);
    EXPECT_FALSE (e.stereoKnob.isEnabled());
    EXPECT_FALSE (e.pingPongButton.isEnabled());
    EXPECT_FALSE (e.xWideButton.isEnabled());
    EXPECT_FALSE (e.lrOffsetKnob.isEnabled());
    EXPECT_TRUE (e.lrOffsetKnobLook.dimmed);

    // Power off dims everything but the power switch.
    setPlain ("power", 0.0f);
    ASSERT_TRUE (pumpUntil ([&] { return e.timeKnob.getAlpha() < 0.5f; }));
    EXPECT_FALSE (e.timeKnob.isEnabled());
    EXPECT_NEAR (e.inputMeter.getAlpha(), dimmedAlpha, 0.003f);
    EXPECT_EQ (e.powerButton.getAlpha(), 1.0f);

    // Stereo again while the power is off: the looks change, nothing becomes usable.
    ASSERT_TRUE (processor_test::useLayout (*processor, 2, 2));
    ASSERT_TRUE (pumpUntil ([&] { return &e.stereoKnob.getLookAndFeel() == &e.bigKnobLook; }));
    EXPECT_FALSE (e.stereoKnob.isEnabled());
    EXPECT_FALSE (e.pingPongButton.isEnabled());
    EXPECT_FALSE (e.lrOffsetKnob.isEnabled());
    EXPECT_FALSE (e.lrOffsetKnobLook.dimmed);

    // Power on: usable again, full strength.
    setPlain ("power", 1.0f);
    ASSERT_TRUE (pumpUntil ([&] { return juce::exactlyEqual (e.timeKnob.getAlpha(), 1.0f); }));
    EXPECT_TRUE (e.stereoKnob.isEnabled());
    EXPECT_TRUE (e.pingPongButton.isEnabled());
    EXPECT_TRUE (e.lrOffsetKnob.isEnabled());
    EXPECT_TRUE (e.inputMeter.isEnabled());

    // Ping-pong on takes the offset knob away.
    setPlain ("pingpong", 1.0f);
    ASSERT_TRUE (pumpUntil ([&] { return ! e.lrOffsetKnob.isEnabled(); }));
    EXPECT_TRUE (e.lrOffsetKnobLook.dimmed);
}

TEST_F (EditorTest, PowerOffAndKnobDragsCloseTypedEntries)
{
    auto& e = openEditor();
    e.setSize (2133, 1163);
    pumpTicks (2);

    // A drag on any knob closes an open entry on another one.
    e.feedbackKnob.beginInlineEdit();
    ASSERT_TRUE (e.feedbackKnob.isInlineEditorOpen());
    widgettest::MouseDriver link (e.filterLinkKnob);
    link.down ({ 29.0f, 29.0f });
    link.dragTo ({ 29.0f, 20.0f });
    link.up();
    EXPECT_FALSE (e.feedbackKnob.isInlineEditorOpen());

    for (auto* knob : { &e.mixKnob, &e.outGainKnob })
    {
        knob->beginInlineEdit();
        ASSERT_TRUE (knob->isInlineEditorOpen());
    }
    e.timeKnob.onDragStart();
    EXPECT_FALSE (e.mixKnob.isInlineEditorOpen());
    EXPECT_FALSE (e.outGainKnob.isInlineEditorOpen());

    // Power off closes every entry.
    e.stereoKnob.beginInlineEdit();
    ASSERT_TRUE (e.stereoKnob.isInlineEditorOpen());
    setPlain ("power", 0.0f);
    ASSERT_TRUE (pumpUntil ([&] { return ! e.stereoKnob.isInlineEditorOpen(); }));
}

TEST_F (EditorTest, TheDisplayFieldClosesOnTapPowerOffAndKnobDrags)
{
    auto& e = openEditor();
    setPlain ("timeMode", 1.0f);

    auto openField = [&e]
    {
        e.displayInlineEditor = std::make_unique<FerrovaneAudioProcessorEditor::MsInlineEditor>();
        e.addAndMakeVisible (*e.displayInlineEditor);
    };

    openField();
    e.hpfKnob.onDragStart();
    EXPECT_EQ (e.displayInlineEditor, nullptr);
    e.hpfKnob.onDragEnd();

    openField();
    e.tapButton.triggerClick();
    ASSERT_TRUE (pumpUntil ([&] { return e.displayInlineEditor == nullptr; }));

    openField();
    setPlain ("power", 0.0f);
    ASSERT_TRUE (pumpUntil ([&] { return e.displayInlineEditor == nullptr; }));
}
