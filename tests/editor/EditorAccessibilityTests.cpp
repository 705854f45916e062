/*
 * Two tests open the editor, put it on the desktop through a shared helper and compare what the
 * accessibility handlers report with tables of expected titles, roles and texts. The first then
 * flips the power switch through its accessibility action and follows the change to the parameter
 * and back to the reported state. The second writes levels straight into the meters, with no audio
 * involved, and reads the resulting text.
 */
#include "EditorTestSupport.h"

// What a screen reader finds in the window: every knob and switch named after what it
// sets, switches that toggle reported as toggles with their state, and two named meters
// whose value is the level. Screen readers only see windows on a display.

namespace
{
// Gives the editor a native window, because JUCE hands out no accessibility handler for a
// component without one, then pumps messages before anything is queried. It returns the same
// reference, so the call can wrap openEditor().
FerrovaneAudioProcessorEditor& onDesktop (FerrovaneAudioProcessorEditor& e)
{
    e.addToDesktop (juce::ComponentPeer::windowIsTemporary);
    e.setVisible (true);
    widgettest::pumpMessages (100);
    return e;
}
} // namespace

TEST_F (EditorTest, KnobsAndSwitchesAreNamedAndSwitchesReportAsToggles)
{
    auto& e = onDesktop (openEditor());

    struct Control
    {
        juce::Component& component;
        juce::String title;
        juce::AccessibilityRole role;
    };
    using Role = juce::AccessibilityRole;
    const Control controls[] {
        { inside (e).timeKnob(), "TIME", Role::slider },           { inside (e).feedbackKnob(), "FEEDBACK", Role::slider },
        { inside (e).mixKnob(), "MIX", Role::slider },             { inside (e).stereoKnob(), "STEREO", Role::slider },
        { inside (e).lpfKnob(), "LPF", Role::slider },             { inside (e).hpfKnob(), "HPF", Role::slider },
        { inside (e).lofiAmtKnob(), "LOFI+ AMT", Role::slider },   { inside (e).lrOffsetKnob(), "LR OFFSET", Role::slider },
        { inside (e).outGainKnob(), "OUT GAIN", Role::slider },    { inside (e).filterLinkKnob(), "Filter link", Role::slider },
        { inside (e).powerButton(), "POWER", Role::toggleButton }, { inside (e).pingPongButton(), "PINGPONG", Role::toggleButton },
        { inside (e).lofiButton(), "LOFI", Role::toggleButton },   { inside (e).xWideButton(), "X-WIDE", Role::toggleButton },
        { inside (e).duckButton(), "DUCK", Role::toggleButton },   { inside (e).hostModeButton(), "Host tempo sync", Role::toggleButton },
        { inside (e).msModeButton(), "Milliseconds", Role::toggleButton }, { inside (e).tapButton(), "Tap tempo", Role::button },
    };

    for (const auto& c : controls)
    {
        auto* handler = c.component.getAccessibilityHandler();
        // A null handler ends the test here, before the lines below dereference it; the streamed
        // title tells which row failed.
        ASSERT_NE (handler, nullptr) << c.title;
        EXPECT_EQ (handler->getTitle(), c.title);
        EXPECT_EQ (handler->getRole(), c.role) << c.title;
    }

    // A toggle's state follows its switch, and toggling it through the screen reader's
    // action sets the parameter.
    auto* power = inside (e).powerButton().getAccessibilityHandler();
    EXPECT_TRUE (power->getCurrentState().isCheckable());
    EXPECT_TRUE (power->getCurrentState().isChecked());
    // invoke returns false when the handler has no toggle action, and then there is no change to
    // wait for. Power was checked just above, so one toggle must leave it off.
    ASSERT_NE (power->getActions().invoke (juce::AccessibilityActionType::toggle), false);
    ASSERT_TRUE (widgettest::deliverPostedMessages()); // a button's click arrives as a posted message
    EXPECT_FALSE (isOn ("power"));
    EXPECT_FALSE (power->getCurrentState().isChecked());
    EXPECT_FALSE (inside (e).tapButton().getAccessibilityHandler()->getCurrentState().isCheckable());
}

TEST_F (EditorTest, MetersAreNamedAndReadTheirLevel)
{
    auto& e = onDesktop (openEditor());

    struct Case
    {
        MiniLedMeter& meter;
        const char* title;
    };
    for (const auto& c : { Case { inside (e).inputMeter(), "Input level" }, Case { inside (e).outputMeter(), "Output level" } })
    {
        auto* handler = c.meter.getAccessibilityHandler();
        ASSERT_NE (handler, nullptr);
        EXPECT_EQ (handler->getTitle(), c.title);
        EXPECT_EQ (handler->getRole(), juce::AccessibilityRole::progressBar);
        ASSERT_NE (handler->getValueInterface(), nullptr);
        EXPECT_TRUE (handler->getValueInterface()->isReadOnly());

        struct Level
        {
            float db;
            bool clipped;
            const char* text;
        };
        // The text uses whole decibels: -12.4 reads as -12, and -0.2 reads as 0 without a minus
        // sign. Clipping is a flag of its own that adds a word after the level.
        for (const auto& level : { Level { -100.0f, false, "-inf dB" }, Level { -12.4f, false, "-12 dB" },
                                   Level { -0.2f, true, "0 dB, clipped" } })
        {
            c.meter.levelDb = level.db;
            c.meter.clipped = level.clipped;
            // No messages are pumped between the write and this read, so the text has to come from
            // the meter's current fields when it is asked for.
            EXPECT_EQ (handler->getValueInterface()->getCurrentValueAsString(), level.text);
        }
    }
}
