/*
 * Works out each control's usable state and fade from the power flag, the output layout and two
 * switches read at the start of the call. Nothing is remembered between calls, so apply has to run
 * again whenever one of these inputs changes.
 */
#include "editor/controls/ControlEnableRule.h"

#include "editor/controls/ParameterReads.h"
#include "processor/PluginProcessor.h"
#include "state/ParameterIds.h"

namespace
{
constexpr float dimmedAlpha = 0.35f;
} // namespace

ControlEnableRule::ControlEnableRule (FerrovaneAudioProcessor& p, const WindowControls& c, ImageKnobLookAndFeel& look,
                                      ImageKnobLookAndFeel& lookDimmed, std::function<void()> closeEditors)
    : processor (p),
      controls (c),
      stereoLook (look),
      stereoLookDimmed (lookDimmed),
      closeInlineEditors (std::move (closeEditors))
{
}

void ControlEnableRule::apply (bool powerOn, Pass pass)
{
    const auto& c = controls;
    const float alpha = powerOn ? 1.0f : dimmedAlpha;
    const bool stereoOut = parameterReads::isStereoOutput (processor);
    const bool lofiOn = parameterReads::isOn (processor.apvts, ParamIds::lofiOn, false);
    const bool pingpongOn = parameterReads::isOn (processor.apvts, ParamIds::pingpong, false);

    // The power switch stays usable at full strength, as it is the way back from the faded state.
    c.power.setEnabled (true);
    c.power.setAlpha (1.0f);

    // Hides the member function of the same name for the rest of this body. The fade depends on
    // the power alone: a control that is unusable while the power is on keeps full strength.
    auto apply = [alpha] (juce::Component& control, bool enabled)
    {
        control.setAlpha (alpha);
        control.setEnabled (enabled);
    };

    auto applyKnob = [&apply] (SmartKnob& knob, bool enabled)
    {
        // The open entry is closed while the knob is still enabled, before its state changes.
        if (! enabled)
            knob.closeInlineEditor();
        apply (knob, enabled);
        knob.inlineEditEnabled = enabled;
    };

    apply (c.hostMode, true);
    apply (c.msMode, true);

    for (auto* knob : { &c.time, &c.feedback, &c.mix, &c.lpf, &c.hpf, &c.outGain, &c.filterLink })
        apply (*knob, powerOn);

    applyKnob (c.stereo, powerOn && stereoOut);
    // On a mono output the other look marks the stereo knob, since its alpha stays 1 while the
    // power is on.
    if (pass == Pass::full)
        c.stereo.setLookAndFeel (stereoOut ? &stereoLook : &stereoLookDimmed);
    c.stereo.repaint();

    // The LoFi amount knob's entry follows its enabled state; an open entry is closed by the
    // power-off step below or by the UI loop when LoFi goes off.
    apply (c.lofiAmount, powerOn && lofiOn);
    c.lofiAmount.inlineEditEnabled = powerOn && lofiOn;

    // With power on, a stereo output and ping-pong on, the offset knob is disabled but not faded.
    applyKnob (c.offset, powerOn && stereoOut && ! pingpongOn);

    for (auto* button : { &c.pingPong, &c.xWide })
    {
        apply (*button, powerOn && stereoOut);
        button->repaint();
    }

    for (auto* button : { &c.lofi, &c.lofiPlus, &c.duck, &c.tap })
        apply (*button, powerOn);

    if (pass == Pass::full)
    {
        apply (c.inputMeter, powerOn);
        apply (c.outputMeter, powerOn);
    }

    if (! powerOn)
        closeInlineEditors();
}
