#include "EditorTestSupport.h"
#include "EditorTestAccess.h"

#include <thread>

// HOST and ms modes: the two buttons, the time knob's millisecond grid and typed entry, the
// "TIME MODE" undo step, and changes of the mode made elsewhere.

namespace
{
constexpr double msStep = 1.0 / 1999.0;
}

TEST_F (EditorTest, TimeKnobSettingsFollowTheMode)
{
    setPlain ("timeMode", 1.0f);
    auto& e = openEditor();

    EXPECT_EQ (inside (e).timeModes().mode(), 1);
    EXPECT_TRUE (inside (e).msModeButton().getToggleState());
    EXPECT_FALSE (inside (e).hostModeButton().getToggleState());
    EXPECT_DOUBLE_EQ (inside (e).timeKnob().getInterval(), msStep);
    EXPECT_TRUE (inside (e).timeKnob().inlineEditEnabled);
    EXPECT_EQ (inside (e).timeKnob().inlineMaxChars, 4);
    EXPECT_EQ (inside (e).timeKnob().inlineAllowedChars, "0123456789");

    // The typed entry takes whole milliseconds 1 to 2000.
    struct Typed
    {
        const char* text;
        bool accepted;
        double value;
    };
    const Typed typed[] = { { "1", true, 0.0 },    { "2000", true, 1.0 }, { "0500", true, 499.0 / 1999.0 },
                            { "0", false, 0.0 },   { "2001", false, 0.0 }, { "", false, 0.0 },
                            { "5a", false, 0.0 } };
    for (const auto& t : typed)
    {
        SCOPED_TRACE (t.text);
        double value = -1.0;
        EXPECT_EQ (inside (e).timeKnob().inlineTextToValue (t.text, value), t.accepted);
        if (t.accepted)
        {
            EXPECT_NEAR (value, t.value, 1.0e-12);
        }
    }
    EXPECT_EQ (inside (e).timeKnob().inlineValueToText (0.5), "1001");

    // HOST mode: continuous, and a double-click returns to the default instead of typing.
    inside (e).hostModeButton().triggerClick();
    ASSERT_TRUE (pumpUntil ([&] { return inside (e).timeModes().mode() == 0; }));
    EXPECT_EQ (inside (e).timeKnob().getInterval(), 0.0);
    EXPECT_FALSE (inside (e).timeKnob().inlineEditEnabled);
    EXPECT_EQ (inside (e).timeKnob().inlineMaxChars, 0);
    EXPECT_TRUE (inside (e).timeKnob().inlineAllowedChars.isEmpty());
    EXPECT_FALSE ((bool) inside (e).timeKnob().inlineTextToValue);
}

TEST_F (EditorTest, ModeButtonsSwitchTheModeInOneUndoStep)
{
    auto& e = openEditor();
    processor->undoManager.clearUndoHistory();
    const float hostTime = raw ("time");

    inside (e).msModeButton().triggerClick();
    ASSERT_TRUE (pumpUntil ([&] { return isOn ("timeMode"); }));
    EXPECT_TRUE (inside (e).msModeButton().getToggleState());
    EXPECT_FALSE (inside (e).hostModeButton().getToggleState());
    EXPECT_EQ (inside (e).timeModes().mode(), 1);
    EXPECT_NE (raw ("time"), hostTime) << "the processor keeps the delay's length across the switch";

    flushParametersToTree();
    EXPECT_EQ (processor->undoManager.getUndoDescription(), "TIME MODE");

    // Clicking the active mode again keeps it and shows the button on.
    inside (e).msModeButton().triggerClick();
    pumpTicks (1);
    EXPECT_TRUE (inside (e).msModeButton().getToggleState());
    EXPECT_TRUE (isOn ("timeMode"));

    // One undo restores the mode and the time; the buttons follow.
    processor->undoManager.undo();
    ASSERT_TRUE (pumpUntil ([&] { return inside (e).hostModeButton().getToggleState(); }));
    EXPECT_FALSE (isOn ("timeMode"));
    EXPECT_FLOAT_EQ (raw ("time"), hostTime);
    EXPECT_EQ (inside (e).timeModes().mode(), 0);
}

TEST_F (EditorTest, ModeChangesFromTheHostReachTheButtons)
{
    auto& e = openEditor();

    setPlain ("timeMode", 1.0f);
    EXPECT_EQ (inside (e).timeModes().mode(), 1) << "stored at once";
    ASSERT_TRUE (pumpUntil ([&] { return inside (e).msModeButton().getToggleState(); }));
    EXPECT_DOUBLE_EQ (inside (e).timeKnob().getInterval(), msStep);

    // From another thread (automation): the widgets follow through the message queue.
    std::thread ([this] { setPlain ("timeMode", 0.0f); }).join();
    ASSERT_TRUE (pumpUntil ([&] { return inside (e).hostModeButton().getToggleState(); }));
    EXPECT_FALSE (inside (e).msModeButton().getToggleState());
    EXPECT_EQ (inside (e).timeKnob().getInterval(), 0.0);
}

TEST_F (EditorTest, WithPowerOffTheModeButtonsFeedTheUnlockInput)
{
    auto& e = openEditor();
    setPlain ("power", 0.0f);

    inside (e).msModeButton().triggerClick();
    inside (e).hostModeButton().triggerClick();
    inside (e).msModeButton().triggerClick();
    pumpTicks (1);

    EXPECT_EQ (inside (e).game().state().secretInputSteps, juce::Array<int> ({ 1, 0, 1 }));
    EXPECT_FALSE (isOn ("timeMode"));
    EXPECT_TRUE (inside (e).hostModeButton().getToggleState());
    EXPECT_FALSE (inside (e).msModeButton().getToggleState());

    // Only the last four presses count.
    for (int i = 0; i < 3; ++i)
        inside (e).hostModeButton().triggerClick();
    pumpTicks (1);
    EXPECT_EQ (inside (e).game().state().secretInputSteps, juce::Array<int> ({ 1, 0, 0, 0 }));
}
