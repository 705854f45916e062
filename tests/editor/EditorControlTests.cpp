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
        { "time", inside (e).timeKnob(), 0.25f, 0.75f },
        { "feedback", inside (e).feedbackKnob(), 0.8f, 1.05f },
        { "mix", inside (e).mixKnob(), 0.3f, 0.9f },
        { "stereo", inside (e).stereoKnob(), 1.2f, 0.4f },
        { "lpf", inside (e).lpfKnob(), 0.6f, 0.85f },
        { "hpf", inside (e).hpfKnob(), 0.2f, 0.35f },
        { "lofiAmt", inside (e).lofiAmtKnob(), 0.4f, 0.7f },
        { "lrOffset", inside (e).lrOffsetKnob(), -10.0f, 25.5f },
        { "outGain", inside (e).outGainKnob(), 6.0f, -12.5f },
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
    EXPECT_EQ (inside (e).filterLinkKnob().getValue(), 0.5);
    EXPECT_EQ (inside (e).filterLinkKnob().getDoubleClickReturnValue(), 0.5);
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
        { "pingpong", inside (e).pingPongButton() },
        { "lofiOn", inside (e).lofiButton() },
        { "xWide", inside (e).xWideButton() },
        { "duck", inside (e).duckButton() },
        { "power", inside (e).powerButton() },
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
    EXPECT_TRUE (inside (e).lofiPlusButton().getToggleState());
    EXPECT_FALSE (inside (e).lofiPlusButton().isVisible());
    // (The UI loop's first tick lets every child but the power switch take clicks again, so
    // what keeps the switch out of reach is that it is never shown.)
    EXPECT_NE (e.getComponentAt (inside (e).lofiPlusButton().getBounds().getCentre()), &inside (e).lofiPlusButton());
    EXPECT_FALSE (inside (e).tapButton().getClickingTogglesState());
}

TEST_F (EditorTest, KnobSettingsOfTheFace)
{
    auto& e = openEditor();

    for (auto* knob : { &inside (e).timeKnob(), &inside (e).feedbackKnob(), &inside (e).mixKnob(), &inside (e).stereoKnob(), &inside (e).lpfKnob(), &inside (e).hpfKnob(),
                        &inside (e).lofiAmtKnob(), &inside (e).lrOffsetKnob(), &inside (e).outGainKnob() })
    {
        const auto rotary = knob->getRotaryParameters();
        EXPECT_FLOAT_EQ (rotary.startAngleRadians, juce::MathConstants<float>::pi * 1.2f);
        EXPECT_FLOAT_EQ (rotary.endAngleRadians, juce::MathConstants<float>::pi * 2.8f);
        EXPECT_TRUE (rotary.stopAtEnd);
        EXPECT_TRUE (knob->isVisible());
    }

    EXPECT_EQ (inside (e).feedbackKnob().snapPoints, std::vector<double> { 1.0 });
    EXPECT_EQ (inside (e).stereoKnob().snapPoints, std::vector<double> { 1.5 });
    EXPECT_EQ (inside (e).hpfKnob().snapPoints, std::vector<double> { 0.0 });
    EXPECT_TRUE (inside (e).timeKnob().snapPoints.empty());
    EXPECT_TRUE (inside (e).mixKnob().fineDragEnabled);
    EXPECT_FALSE (inside (e).feedbackKnob().fineDragEnabled);
    EXPECT_EQ (inside (e).feedbackKnob().getName(), "feedbackKnob");
    EXPECT_EQ (&inside (e).stereoKnob().getLookAndFeel(), &inside (e).bigKnobLook());
    EXPECT_EQ (&inside (e).outGainKnob().getLookAndFeel(), &inside (e).smallKnobLook());

    auto& link = inside (e).filterLinkKnob();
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
    EXPECT_TRUE (inside (e).lofiPlusButton().getToggleState());
    EXPECT_TRUE (inside (e).lofiAmtKnob().isEnabled());
}

TEST_F (EditorTest, OpeningWithLoFiOffSendsNothingUntilLoFiIsSwitchedOn)
{
    setPlain ("lofiPlus", 1.0f);
    processor->presets().setModified (false);

    auto& e = openEditor();
    EXPECT_EQ (parameter (*processor, "lofiPlus").getValue(), 0.0f);
    EXPECT_FALSE (inside (e).lofiAmtKnob().isEnabled());
    EXPECT_FALSE (inside (e).lofiAmtKnob().inlineEditEnabled);
    EXPECT_TRUE (inside (e).lofiAmtKnobLook().dimmed);

    pumpTicks (6);
    EXPECT_EQ (raw ("lofiPlus"), 1.0f);
    EXPECT_FALSE (processor->presets().isModified());

    setPlain ("lofiOn", 1.0f);
    ASSERT_TRUE (pumpUntil ([&] { return inside (e).lofiAmtKnob().isEnabled(); }));
    EXPECT_FALSE (inside (e).lofiAmtKnobLook().dimmed);
    EXPECT_TRUE (inside (e).lofiAmtKnob().inlineEditEnabled);
    EXPECT_EQ (raw ("lofiPlus"), 1.0f);
}

//==============================================================================
TEST_F (EditorTest, WithoutXWideTheStereoWidthStopsAt150Percent)
{
    setPlain ("stereo", 1.8f);
    auto& e = openEditor();

    // Opening caps a preset's 1.8 at once, with host notification.
    EXPECT_FLOAT_EQ (raw ("stereo"), 1.5f);
    EXPECT_DOUBLE_EQ (inside (e).stereoKnob().getValue(), 1.5);
    EXPECT_FALSE (inside (e).monoWarningShown());

    // Turning the knob (or typing) beyond 1.5 keeps knob and parameter at 1.5.
    inside (e).stereoKnob().setValue (1.9, juce::sendNotificationSync);
    EXPECT_DOUBLE_EQ (inside (e).stereoKnob().getValue(), 1.5);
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

    EXPECT_NEAR (inside (e).stereoKnob().getValue(), 1.8, 1.0e-6);
    EXPECT_TRUE (inside (e).monoWarningShown());

    inside (e).xWideButton().triggerClick();
    ASSERT_TRUE (pumpUntil ([&] { return ! inside (e).monoWarningShown(); }));
    EXPECT_FALSE (isOn ("xWide"));
    EXPECT_FLOAT_EQ (raw ("stereo"), 1.5f);
    EXPECT_DOUBLE_EQ (inside (e).stereoKnob().getValue(), 1.5);
}

//==============================================================================
TEST_F (EditorTest, OpenWindowsShareOneDecodedPictureSet)
{
    auto& first = openEditor();
    auto other = std::make_unique<FerrovaneAudioProcessor>();
    std::unique_ptr<juce::AudioProcessorEditor> second (other->createEditor());
    auto& secondEditor = dynamic_cast<FerrovaneAudioProcessorEditor&> (*second);

    EXPECT_EQ (inside (first).sharedImages(), inside (secondEditor).sharedImages());
    EXPECT_TRUE (inside (first).backgroundImage().isValid());
    EXPECT_EQ (inside (first).backgroundImage().getPixelData(), inside (secondEditor).backgroundImage().getPixelData());

    std::weak_ptr<SharedEditorImages> set = inside (first).sharedImages();
    closeEditor();
    EXPECT_FALSE (set.expired()) << "the other window keeps the pictures";
    second.reset();
    EXPECT_TRUE (set.expired());
}
