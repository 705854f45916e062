#include "EditorTestSupport.h"

// The ten knobs and the switches follow their parameters and set them; the LoFi+ coupling
// when the window opens; the stereo cap and the X-Wide switch; the picture set that open
// windows share.

namespace
{
juce::RangedAudioParameter& parameter (FerrovaneAudioProcessor& p, const char* id)
{
    return *p.apvts.getParameter (id);
}
} // namespace

TEST_F (EditorTest, KnobsFollowTheirParametersBothWays)
{
    auto& e = openEditor();
    e.setSize (2133, 1163);

    struct Case
    {
        const char* id;
        SmartKnob& knob;
        float fromHost;  // set on the parameter, read on the knob
        float fromKnob;  // set on the knob, read on the parameter
    };

    const Case cases[] = {
        { "time", e.timeKnob, 0.25f, 0.75f },
        { "feedback", e.feedbackKnob, 0.8f, 1.05f },
        { "mix", e.mixKnob, 0.3f, 0.9f },
        { "stereo", e.stereoKnob, 1.2f, 0.4f },
        { "lpf", e.lpfKnob, 0.6f, 0.85f },
        { "hpf", e.hpfKnob, 0.2f, 0.35f },
        { "lofiAmt", e.lofiAmtKnob, 0.4f, 0.7f },
        { "lrOffset", e.lrOffsetKnob, -10.0f, 25.5f },
        { "outGain", e.outGainKnob, 6.0f, -12.5f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.id);
        setPlain (c.id, c.fromHost);
        EXPECT_NEAR (c.knob.getValue(), c.fromHost, 1.0e-5);

        c.knob.setValue (c.fromKnob, juce::sendNotificationSync);
        EXPECT_NEAR (raw (c.id), c.fromKnob, 1.0e-5);

        // A double-click on a knob without typed entry returns it to the parameter's default.
        auto& p = parameter (*processor, c.id);
        EXPECT_NEAR (c.knob.getDoubleClickReturnValue(), p.convertFrom0to1 (p.getDefaultValue()), 1.0e-6);
    }

    // The link knob belongs to no parameter.
    EXPECT_EQ (e.filterLinkKnob.getValue(), 0.5);
    EXPECT_EQ (e.filterLinkKnob.getDoubleClickReturnValue(), 0.5);
}

TEST_F (EditorTest, SwitchesFollowTheirParametersBothWays)
{
    auto& e = openEditor();

    struct Case
    {
        const char* id;
        ImageToggleButton& button;
    };

    const Case cases[] = {
        { "pingpong", e.pingPongButton },
        { "lofiOn", e.lofiButton },
        { "xWide", e.xWideButton },
        { "duck", e.duckButton },
        { "power", e.powerButton },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.id);
        for (const bool on : { true, false })
        {
            setPlain (c.id, on ? 1.0f : 0.0f);
            EXPECT_EQ (c.button.getToggleState(), on);
        }

        // A click toggles the switch and its parameter.
        c.button.triggerClick();
        ASSERT_TRUE (pumpUntil ([&] { return isOn (c.id); }));
        EXPECT_TRUE (c.button.getToggleState());
        setPlain (c.id, 0.0f);
    }

    // The hidden LoFi+ switch mirrors its parameter but takes no clicks.
    setPlain ("lofiPlus", 1.0f);
    EXPECT_TRUE (e.lofiPlusButton.getToggleState());
    EXPECT_FALSE (e.lofiPlusButton.isVisible());
    // (The UI loop's first tick lets every child but the power switch take clicks again, so
    // what keeps the switch out of reach is that it is never shown.)
    EXPECT_NE (e.getComponentAt (e.lofiPlusButton.getBounds().getCentre()), &e.lofiPlusButton);
    EXPECT_FALSE (e.tapButton.getClickingTogglesState());
}

TEST_F (EditorTest, KnobSettingsOfTheFace)
{
    auto& e = openEditor();

    for (auto* knob : { &e.timeKnob, &e.feedbackKnob, &e.mixKnob, &e.stereoKnob, &e.lpfKnob, &e.hpfKnob,
                        &e.lofiAmtKnob, &e.lrOffsetKnob, &e.outGainKnob })
    {
        const auto rotary = knob->getRotaryParameters();
        EXPECT_FLOAT_EQ (rotary.startAngleRadians, juce::MathConstants<float>::pi * 1.2f);
        EXPECT_FLOAT_EQ (rotary.endAngleRadians, juce::MathConstants<float>::pi * 2.8f);
        EXPECT_TRUE (rotary.stopAtEnd);
        EXPECT_TRUE (knob->isVisible());
    }

    EXPECT_EQ (e.feedbackKnob.snapPoints, std::vector<double> { 1.0 });
    EXPECT_EQ (e.stereoKnob.snapPoints, std::vector<double> { 1.5 });
    EXPECT_EQ (e.hpfKnob.snapPoints, std::vector<double> { 0.0 });
    EXPECT_TRUE (e.timeKnob.snapPoints.empty());
    EXPECT_TRUE (e.mixKnob.fineDragEnabled);
    EXPECT_FALSE (e.feedbackKnob.fineDragEnabled);
    EXPECT_EQ (e.feedbackKnob.getName(), "feedbackKnob");
    EXPECT_EQ (&e.stereoKnob.getLookAndFeel(), &e.bigKnobLook);
    EXPECT_EQ (&e.outGainKnob.getLookAndFeel(), &e.smallKnobLook);

    auto& link = e.filterLinkKnob;
    EXPECT_FALSE (link.getRotaryParameters().stopAtEnd);
    EXPECT_FLOAT_EQ (link.getRotaryParameters().endAngleRadians, juce::MathConstants<float>::twoPi);
    EXPECT_EQ (link.getMouseDragSensitivity(), 300);
    EXPECT_FALSE (link.isScrollWheelEnabled());
    EXPECT_FALSE (link.inlineEditEnabled);
    EXPECT_EQ (link.getTextFromValue (0.125), "13%");
    EXPECT_DOUBLE_EQ (link.getValueFromText (" 45 % "), 0.45);
    EXPECT_DOUBLE_EQ (link.getValueFromText ("250"), 1.0);
    EXPECT_DOUBLE_EQ (link.getValueFromText ("abc"), 0.0);
}

//==============================================================================
TEST_F (EditorTest, OpeningWithLoFiOnSetsLoFiPlusSilentlyThenSendsIt)
{
    setPlain ("lofiOn", 1.0f);
    setPlain ("lofiPlus", 0.0f);
    processor->presets().setModified (false);

    auto& e = openEditor();

    // The parameter's own value follows at once; the host, the engine and the preset state
    // hear nothing yet.
    auto& lofiPlus = parameter (*processor, "lofiPlus");
    EXPECT_EQ (lofiPlus.getValue(), 1.0f);
    EXPECT_EQ (raw ("lofiPlus"), 0.0f);
    EXPECT_FALSE (processor->presets().isModified());

    // The UI loop's first switch-sync pass (fourth tick) sends it as an ordinary change.
    ASSERT_TRUE (pumpUntil ([&] { return juce::exactlyEqual (raw ("lofiPlus"), 1.0f); }));
    EXPECT_TRUE (processor->presets().isModified());
    EXPECT_TRUE (e.lofiPlusButton.getToggleState());
    EXPECT_TRUE (e.lofiAmtKnob.isEnabled());
}

TEST_F (EditorTest, OpeningWithLoFiOffSendsNothingUntilLoFiIsSwitchedOn)
{
    setPlain ("lofiPlus", 1.0f);
    processor->presets().setModified (false);

    auto& e = openEditor();
    EXPECT_EQ (parameter (*processor, "lofiPlus").getValue(), 0.0f);
    EXPECT_FALSE (e.lofiAmtKnob.isEnabled());
    EXPECT_FALSE (e.lofiAmtKnob.inlineEditEnabled);
    EXPECT_TRUE (e.lofiAmtKnobLook.dimmed);

    pumpTicks (6);
    EXPECT_EQ (raw ("lofiPlus"), 1.0f);
    EXPECT_FALSE (processor->presets().isModified());

    setPlain ("lofiOn", 1.0f);
    ASSERT_TRUE (pumpUntil ([&] { return e.lofiAmtKnob.isEnabled(); }));
    EXPECT_FALSE (e.lofiAmtKnobLook.dimmed);
    EXPECT_TRUE (e.lofiAmtKnob.inlineEditEnabled);
    EXPECT_EQ (raw ("lofiPlus"), 1.0f);
}

//==============================================================================
TEST_F (EditorTest, WithoutXWideTheStereoWidthStopsAt150Percent)
{
    setPlain ("stereo", 1.8f);
    auto& e = openEditor();

    // Opening caps a preset's 1.8 at once, with host notification.
    EXPECT_FLOAT_EQ (raw ("stereo"), 1.5f);
    EXPECT_DOUBLE_EQ (e.stereoKnob.getValue(), 1.5);
    EXPECT_FALSE (inside (e).monoWarningShown());

    // Turning the knob (or typing) beyond 1.5 keeps knob and parameter at 1.5.
    e.stereoKnob.setValue (1.9, juce::sendNotificationSync);
    EXPECT_DOUBLE_EQ (e.stereoKnob.getValue(), 1.5);
    EXPECT_FLOAT_EQ (raw ("stereo"), 1.5f);

    // A host sending 1.8 is capped within a stereo-sync pass.
    setPlain ("stereo", 1.8f);
    ASSERT_TRUE (pumpUntil ([&] { return juce::exactlyEqual (raw ("stereo"), 1.5f); }));
}

TEST_F (EditorTest, XWideAllowsWiderStereoAndSwitchingItOffCapsAtOnce)
{
    setPlain ("xWide", 1.0f);
    setPlain ("stereo", 1.8f);
    auto& e = openEditor();

    EXPECT_NEAR (e.stereoKnob.getValue(), 1.8, 1.0e-6);
    EXPECT_TRUE (inside (e).monoWarningShown());

    e.xWideButton.triggerClick();
    ASSERT_TRUE (pumpUntil ([&] { return ! inside (e).monoWarningShown(); }, 200));
    EXPECT_FALSE (isOn ("xWide"));
    EXPECT_FLOAT_EQ (raw ("stereo"), 1.5f);
    EXPECT_DOUBLE_EQ (e.stereoKnob.getValue(), 1.5);
}

//==============================================================================
TEST_F (EditorTest, OpenWindowsShareOneDecodedPictureSet)
{
    auto& first = openEditor();
    auto other = std::make_unique<FerrovaneAudioProcessor>();
    std::unique_ptr<juce::AudioProcessorEditor> second (other->createEditor());
    auto& secondEditor = dynamic_cast<FerrovaneAudioProcessorEditor&> (*second);

    EXPECT_EQ (first.sharedImages, secondEditor.sharedImages);
    EXPECT_TRUE (first.backgroundImage.isValid());
    EXPECT_EQ (first.backgroundImage.getPixelData(), secondEditor.backgroundImage.getPixelData());

    std::weak_ptr<SharedEditorImages> set = first.sharedImages;
    closeEditor();
    EXPECT_FALSE (set.expired()) << "the other window keeps the pictures";
    second.reset();
    EXPECT_TRUE (set.expired());
}
