/*
 * Keeps the editor's controls in step with the power state, the output layout and the LoFi,
 * ping-pong and X-Wide switches. One rule sets fading and usability for all controls, while a
 * second pass updates just the stereo-dependent ones when the layout changes, so their conditions
 * must agree. The stereo value is held to 1.5 without X-Wide, both when the parameter is copied to
 * the knob and during a drag. The last seen layout, X-Wide state and badge visibility are
 * remembered to skip needless work.
 */
#include "PluginEditor.h"
#include "processor/ParameterIds.h"

#include "editor/EditorGeometry.h"
#include "editor/EditorPropertyKeys.h"

namespace
{
constexpr float dimmedAlpha = 0.35f;
constexpr double stereoCapWithoutXWide = 1.5;
} // namespace

//==============================================================================
void FerrovaneAudioProcessorEditor::closeAllInlineEditors()
{
    timeDisplay.endEdit();

    for (auto* knob : { &timeKnob, &feedbackKnob, &mixKnob, &stereoKnob, &lpfKnob, &hpfKnob, &lofiAmtKnob,
                        &lrOffsetKnob, &outGainKnob, &filterLinkKnob })
        knob->closeInlineEditor();
}

// Fading depends on power alone: on a mono output with power on, the stereo knob is disabled yet
// keeps full alpha, and its dim look shows the state instead.
void FerrovaneAudioProcessorEditor::applyEnableAndDimRule (bool powerOn, EnablePass pass)
{
    const float alpha = powerOn ? 1.0f : dimmedAlpha;
    const bool stereoOut = isStereoOutput();
    const bool lofiOn = isParameterOn (ParamIds::lofiOn, false);
    const bool pingpongOn = isParameterOn (ParamIds::pingpong, false);

    // Kept outside the rule, since a disabled power switch could not turn the power back on.
    powerButton.setEnabled (true);
    powerButton.setAlpha (1.0f);

    auto apply = [alpha] (juce::Component& control, bool enabled)
    {
        control.setAlpha (alpha);
        control.setEnabled (enabled);
    };

    auto applyKnob = [&apply] (SmartKnob& knob, bool enabled)
    {
        if (! enabled)
            knob.closeInlineEditor();
        apply (knob, enabled);
        knob.inlineEditEnabled = enabled;
    };

    // These two stay usable with the power off but still fade with the rest.
    apply (hostModeButton, true);
    apply (msModeButton, true);

    for (auto* knob : { &timeKnob, &feedbackKnob, &mixKnob, &lpfKnob, &hpfKnob, &outGainKnob, &filterLinkKnob })
        apply (*knob, powerOn);

    applyKnob (stereoKnob, powerOn && stereoOut);
    if (pass == EnablePass::full)
        stereoKnob.setLookAndFeel (stereoOut ? &bigKnobLook : &bigKnobLookDim);
    stereoKnob.repaint();

    // The LoFi amount knob's entry follows its enabled state; an open entry is closed by the
    // power-off step below or by the UI loop when LoFi goes off.
    apply (lofiAmtKnob, powerOn && lofiOn);
    lofiAmtKnob.inlineEditEnabled = powerOn && lofiOn;

    applyKnob (lrOffsetKnob, powerOn && stereoOut && ! pingpongOn);

    for (auto* button : { &pingPongButton, &xWideButton })
    {
        apply (*button, powerOn && stereoOut);
        button->repaint();
    }

    for (auto* button : { &lofiButton, &lofiPlusButton, &duckButton, &tapButton })
        apply (*button, powerOn);

    if (pass == EnablePass::full)
    {
        apply (inputMeter, powerOn);
        apply (outputMeter, powerOn);
    }

    // Also ends the time display's entry and those of the knobs that went through plain apply,
    // which closes nothing.
    if (! powerOn)
        closeAllInlineEditors();
}

//==============================================================================
void FerrovaneAudioProcessorEditor::repaintMonoWarningBadge()
{
    const auto area = FaceWarnings::monoWarningArea (layoutTransform(), warningFont(), getLocalBounds());
    if (! area.isEmpty())
        repaint (area);
}

void FerrovaneAudioProcessorEditor::syncMonoOutUiState (bool force)
{
    const bool stereoOut = isStereoOutput();
    const bool mono = ! stereoOut;

    // Only a layout change gets past this check; a change of power or ping-pong alone needs force.
    if (! force && mono == lastMonoOut)
        return;

    lastMonoOut = mono;

    const bool powerOn = isParameterOn (ParamIds::power, true);
    const bool pingpongOn = isParameterOn (ParamIds::pingpong, false);

    for (auto* button : { &pingPongButton, &xWideButton })
    {
        button->setEnabled (stereoOut && powerOn);
        button->repaint();
    }

    if (mono)
        stereoKnob.closeInlineEditor();
    stereoKnob.setLookAndFeel (mono ? &bigKnobLookDim : &bigKnobLook);
    stereoKnob.setEnabled (stereoOut && powerOn);
    stereoKnob.inlineEditEnabled = stereoOut && powerOn;
    stereoKnob.repaint();

    const bool offsetUsable = stereoOut && ! pingpongOn;
    if (! (offsetUsable && powerOn))
        lrOffsetKnob.closeInlineEditor();
    lrOffsetKnob.setEnabled (offsetUsable && powerOn);
    lrOffsetKnob.inlineEditEnabled = offsetUsable && powerOn;
    // Power is left out of the image choice because the power-off fade is done with alpha.
    applySmallKnobImages (lrOffsetKnobLook, offsetUsable);
    lrOffsetKnob.repaint();

    if (mono && monoWarningShown)
    {
        monoWarningShown = false;
        repaintMonoWarningBadge();
    }
}

void FerrovaneAudioProcessorEditor::syncStereoUiFromParams (bool force)
{
    // On a mono output only the badge is cleared; the parameter and the knob keep their values.
    if (! isStereoOutput())
    {
        if (monoWarningShown)
        {
            monoWarningShown = false;
            repaintMonoWarningBadge();
        }
        return;
    }

    const bool xWideOn = isParameterOn (ParamIds::xWide, false);

    if (force || xWideOn != lastXWide)
    {
        lastXWide = xWideOn;
        // The range stays 0 to 2 in both X-Wide states, so the 1.5 limit is enforced on the value,
        // not by the slider.
        stereoKnob.setRange (0.0, 2.0, 0.0);
        if (! xWideOn && stereoKnob.getValue() > 1.500000001)
            stereoKnob.setValue (stereoCapWithoutXWide, juce::dontSendNotification);
    }

    double v = getRawValue (ParamIds::stereo, 1.0f);

    if (! xWideOn)
    {
        // With X-Wide off, 1.8 is written back to the parameter as 1.5. An excess within the
        // tolerance, such as 1.5000005, is trimmed for the knob only, without notifying the host.
        if (v > 1.500001)
        {
            if (auto* stereo = audioProcessor.apvts.getParameter (ParamIds::stereo))
                stereo->setValueNotifyingHost (stereo->convertTo0to1 ((float) stereoCapWithoutXWide));
            v = stereoCapWithoutXWide;
        }
        v = std::min (v, stereoCapWithoutXWide);
    }

    // Differences up to 0.0005 are ignored, and the silent update keeps the knob from reporting
    // the parameter's own value back as a user change.
    if (force || std::abs (stereoKnob.getValue() - v) > 5.0e-4)
        stereoKnob.setValue (v, juce::dontSendNotification);

    // Exactly 1.5 does not warn; 1.8 with X-Wide on does.
    const bool warn = (float) stereoKnob.getValue() > 1.5f;
    if (warn != monoWarningShown)
    {
        monoWarningShown = warn;
        repaintMonoWarningBadge();
    }
}

void FerrovaneAudioProcessorEditor::capStereoKnobWhileDragging()
{
    auto& props = stereoKnob.getProperties();

    if ((bool) props.getWithDefault (PropKeys::stereoClamping, false) || isParameterOn (ParamIds::xWide, false))
        return;

    if (stereoKnob.getValue() <= 1.500000001)
        return;

    // Set before the host is notified, as listeners may run inside that call and lead back here;
    // the check at the top then returns at once. It must be cleared last, or later drags would no
    // longer be capped.
    props.set (PropKeys::stereoClamping, true);
    if (auto* stereo = audioProcessor.apvts.getParameter (ParamIds::stereo))
        stereo->setValueNotifyingHost (stereo->convertTo0to1 ((float) stereoCapWithoutXWide));
    stereoKnob.setValue (stereoCapWithoutXWide, juce::dontSendNotification);
    props.set (PropKeys::stereoClamping, false);
}

void FerrovaneAudioProcessorEditor::handleXWideClick()
{
    stereoSyncPending.exchange (true);

    // The sync runs from a later message, once the current click handling has returned. The safe
    // pointer turns null if the editor is deleted first, and force reapplies the cap even when the
    // X-Wide state was already recorded.
    juce::MessageManager::callAsync ([safeThis = juce::Component::SafePointer<FerrovaneAudioProcessorEditor> (this)]
                                     {
                                         if (safeThis != nullptr)
                                             safeThis->syncStereoUiFromParams (true);
                                     });
}
