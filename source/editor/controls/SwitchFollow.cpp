/*
 * Compares the LoFi and ping-pong switches with the values seen on the previous pass and updates
 * the dependent controls when they differ. remember gives sync its starting point, and
 * applyOpeningState sets the knobs to match it, so both belong before the first sync. LoFi+ has
 * its own remembered value, separate from the one for the amount knob, because a bulk load can
 * change LoFi without a send being wanted.
 */
#include "editor/controls/SwitchFollow.h"

#include "editor/controls/ParameterReads.h"
#include "processor/PluginProcessor.h"
#include "state/ParameterIds.h"

SwitchFollow::SwitchFollow (FerrovaneAudioProcessor& p, Controls c, std::function<void (juce::Component&)> repaint,
                            std::function<void()> repaintIndicator)
    : processor (p),
      controls (c),
      repaintControl (std::move (repaint)),
      repaintLofiIndicator (std::move (repaintIndicator))
{
}

// lofiPlusSent is not set here and starts false, so if LoFi is on at opening, the first sync still
// goes through the LoFi+ step.
void SwitchFollow::remember (bool lofiOn, bool pingpongOn)
{
    lastLofiOn = lofiOn;
    lastPingPong = pingpongOn;
    valuesAppliedSeen = processor.parameterValuesAppliedCount();
}

void SwitchFollow::applyOpeningState (bool lofiOn, bool pingpongOn)
{
    controls.lofiAmountKnob.setEnabled (lofiOn);
    controls.lofiAmountKnob.inlineEditEnabled = lofiOn;
    controls.offsetKnob.setEnabled (! pingpongOn);
    controls.offsetKnob.inlineEditEnabled = ! pingpongOn;

    if (auto* lofiPlus = processor.apvts.getParameter (ParamIds::lofiPlus))
        lofiPlus->setValue (lofiOn ? 1.0f : 0.0f);
}

void SwitchFollow::sync (bool powerOn)
{
    auto& c = controls;
    const bool lofiOn = parameterReads::isOn (processor.apvts, ParamIds::lofiOn, false);

    if (lofiOn != lastLofiOn)
    {
        lastLofiOn = lofiOn;
        if (! lofiOn)
            c.lofiAmountKnob.closeInlineEditor();
        // Power takes part in enabling but not in dimming, and is looked at only when LoFi
        // changes; a power change alone does nothing here.
        c.lofiAmountKnob.setEnabled (lofiOn && powerOn);
        c.lofiAmountKnob.inlineEditEnabled = lofiOn && powerOn;
        c.lofiAmountLook.dimmed = ! lofiOn;
        repaintControl (c.lofiAmountKnob);
    }

    const auto valuesApplied = processor.parameterValuesAppliedCount();
    const bool loadedSinceLastPass = valuesApplied != valuesAppliedSeen;
    // Stored on every pass, even when LoFi is unchanged, so that an earlier load cannot hold back
    // a later send.
    valuesAppliedSeen = valuesApplied;

    if (lofiOn != lofiPlusSent)
    {
        lofiPlusSent = lofiOn;
        // If the count goes from 4 to 5 in the pass where LoFi turns on, nothing is sent, yet
        // lofiPlusSent becomes true. Turning LoFi off later, with the count still 5, sends 0.
        if (auto* lofiPlus = processor.apvts.getParameter (ParamIds::lofiPlus); lofiPlus != nullptr && ! loadedSinceLastPass)
            lofiPlus->setValueNotifyingHost (lofiOn ? 1.0f : 0.0f);
        c.lofiPlusButton.setImages (lofiOn ? c.lofiPlusOn : c.lofiPlusOff, c.lofiPlusOn, c.lofiPlusOn);
        c.lofiPlusButton.showToggleState (lofiOn, juce::dontSendNotification);
        repaintControl (c.lofiPlusButton);
        repaintLofiIndicator();
    }

    const bool pingpongOn = parameterReads::isOn (processor.apvts, ParamIds::pingpong, false);
    if (pingpongOn != lastPingPong)
    {
        lastPingPong = pingpongOn;
        const bool enabled = powerOn && parameterReads::isStereoOutput (processor) && ! pingpongOn;
        if (! enabled)
            c.offsetKnob.closeInlineEditor();
        c.offsetKnob.setEnabled (enabled);
        c.offsetKnob.inlineEditEnabled = enabled;
        c.offsetLook.dimmed = ! enabled;
        repaintControl (c.offsetKnob);
    }
}
