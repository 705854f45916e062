/*
 * Keeps the stereo controls in step with the output layout and the parameters. syncMonoOut decides
 * what is enabled and which look is used, while syncFromParameters copies the stereo parameter to
 * the knob, lowering it to 1.5 when X-Wide is off, and works out the warning flag. Between syncs,
 * the knob's own callback applies the same cap during a drag. Knob values are set here without
 * notification, so a sync does not set off that callback.
 */
#include "editor/controls/StereoControls.h"

#include "editor/controls/ParameterReads.h"
#include "processor/PluginProcessor.h"
#include "state/ParameterIds.h"

#include <cmath>

namespace
{
constexpr double stereoCapWithoutXWide = 1.5;
} // namespace

StereoControls::StereoControls (FerrovaneAudioProcessor& p, Controls c, std::function<void()> repaintWarning)
    : processor (p),
      controls (c),
      repaintMonoWarning (std::move (repaintWarning))
{
}

void StereoControls::attach()
{
    // Both callbacks capture this, so this object must outlive any use of them by the knob and the
    // button.
    controls.stereoKnob.onValueChange = [this] { capStereoKnobWhileDragging(); };
    controls.xWideButton.onClick = [this] { xWideClicked(); };
}

//==============================================================================
void StereoControls::hideMonoWarning()
{
    if (! monoWarningShown)
        return;

    monoWarningShown = false;
    repaintMonoWarning();
}

void StereoControls::syncMonoOut (bool force)
{
    const auto& tree = processor.apvts;
    const bool stereoOut = parameterReads::isStereoOutput (processor);
    const bool mono = ! stereoOut;

    // Power and ping-pong are not part of this test: a change of either alone is applied here only
    // when forced.
    if (! force && mono == lastMonoOut)
        return;

    lastMonoOut = mono;

    const bool powerOn = parameterReads::isOn (tree, ParamIds::power, true);
    const bool pingpongOn = parameterReads::isOn (tree, ParamIds::pingpong, false);

    for (auto* button : { &controls.pingPongButton, &controls.xWideButton })
    {
        button->setEnabled (stereoOut && powerOn);
        button->repaint();
    }

    auto& stereoKnob = controls.stereoKnob;
    if (mono)
        stereoKnob.closeInlineEditor();
    stereoKnob.setLookAndFeel (mono ? &controls.stereoLookDimmed : &controls.stereoLook);
    stereoKnob.setEnabled (stereoOut && powerOn);
    stereoKnob.inlineEditEnabled = stereoOut && powerOn;
    stereoKnob.repaint();

    auto& offsetKnob = controls.offsetKnob;
    // Power is left out so that it affects only whether the knob can be used, not its look: on a
    // stereo output with ping-pong and power both off, the knob is disabled but not dimmed.
    const bool offsetUsable = stereoOut && ! pingpongOn;
    if (! (offsetUsable && powerOn))
        offsetKnob.closeInlineEditor();
    offsetKnob.setEnabled (offsetUsable && powerOn);
    offsetKnob.inlineEditEnabled = offsetUsable && powerOn;
    controls.smallKnobPictures.dress (controls.offsetLook, offsetUsable);
    offsetKnob.repaint();

    if (mono)
        hideMonoWarning();
}

void StereoControls::syncFromParameters (bool force)
{
    // On a mono output the parameter and the knob are left as they are, so a width above 1.5 is
    // not lowered here.
    if (! parameterReads::isStereoOutput (processor))
    {
        hideMonoWarning();
        return;
    }

    auto& stereoKnob = controls.stereoKnob;
    const bool xWideOn = parameterReads::isOn (processor.apvts, ParamIds::xWide, false);

    if (force || xWideOn != lastXWide)
    {
        lastXWide = xWideOn;
        stereoKnob.setRange (0.0, 2.0, 0.0);
        // The small margin keeps a value that is 1.5 apart from rounding from counting as above
        // the cap.
        if (! xWideOn && stereoKnob.getValue() > 1.500000001)
            stereoKnob.setValue (stereoCapWithoutXWide, juce::dontSendNotification);
    }

    double v = parameterReads::raw (processor.apvts, ParamIds::stereo, 1.0f);

    if (! xWideOn)
    {
        // A stored 1.8 is written back to the host as 1.5. A value within the margin, such as
        // 1.5000005, is only trimmed for the knob below, so rounding in the parameter does not
        // cause a write on each pass.
        if (v > 1.500001)
        {
            if (auto* stereo = processor.apvts.getParameter (ParamIds::stereo))
                stereo->setValueNotifyingHost (stereo->convertTo0to1 ((float) stereoCapWithoutXWide));
            v = stereoCapWithoutXWide;
        }
        v = std::min (v, stereoCapWithoutXWide);
    }

    // Differences up to 0.0005 are ignored unless forced, which spares the knob needless updates.
    if (force || std::abs (stereoKnob.getValue() - v) > 5.0e-4)
        stereoKnob.setValue (v, juce::dontSendNotification);

    const bool warn = (float) stereoKnob.getValue() > 1.5f;
    if (warn != monoWarningShown)
    {
        monoWarningShown = warn;
        repaintMonoWarning();
    }
}

void StereoControls::capStereoKnobWhileDragging()
{
    auto& stereoKnob = controls.stereoKnob;

    // Writing the parameter below can lead back to the knob's value callback; the flag makes such
    // a nested call return at once.
    if (clamping || parameterReads::isOn (processor.apvts, ParamIds::xWide, false))
        return;

    if (stereoKnob.getValue() <= 1.500000001)
        return;

    clamping = true;
    if (auto* stereo = processor.apvts.getParameter (ParamIds::stereo))
        stereo->setValueNotifyingHost (stereo->convertTo0to1 ((float) stereoCapWithoutXWide));
    stereoKnob.setValue (stereoCapWithoutXWide, juce::dontSendNotification);
    clamping = false;
}

void StereoControls::xWideClicked()
{
    syncRequested.exchange (true);

    // Runs once the click has been dealt with. The weak reference covers the editor closing before
    // the message arrives.
    juce::MessageManager::callAsync ([weakThis = juce::WeakReference<StereoControls> (this)]
                                     {
                                         if (weakThis != nullptr)
                                             weakThis->syncFromParameters (true);
                                     });
}
