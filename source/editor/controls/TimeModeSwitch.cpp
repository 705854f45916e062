#include "editor/controls/TimeModeSwitch.h"

#include "editor/controls/ParameterReads.h"
#include "editor/controls/UndoableAttachments.h"
#include "editor/widgets/TimeMsText.h"
#include "processor/PluginProcessor.h"
#include "state/ParameterIds.h"

namespace
{
constexpr int timeKnobPopupHideDelayMs = 2000;
constexpr double msGridInterval = 1.0 / 1999.0;
} // namespace

TimeModeSwitch::TimeModeSwitch (FerrovaneAudioProcessor& p, ImageToggleButton& host, ImageToggleButton& ms,
                                SmartKnob& knob, std::function<void (int)> pressedWhileOff)
    : processor (p),
      hostButton (host),
      msButton (ms),
      timeKnob (knob),
      pressedWhilePowerOff (std::move (pressedWhileOff))
{
}

//==============================================================================
void TimeModeSwitch::attach()
{
    parameter = dynamic_cast<juce::AudioParameterChoice*> (processor.apvts.getParameter (ParamIds::timeMode));
    if (parameter != nullptr)
    {
        attachment = std::make_unique<juce::ParameterAttachment> (
            *parameter, [this] (float newValue) { parameterChanged (newValue); }, nullptr);
        attachment->sendInitialUpdate();
    }

    hostButton.onClick = [this] { buttonClicked (0, hostMode); };
    msButton.onClick = [this] { buttonClicked (1, msMode); };
}

// Follows a mode change made anywhere: host, preset load, A/B, undo or this window. JUCE calls
// it on the message thread; the widgets follow through the message queue.
void TimeModeSwitch::parameterChanged (float newValue)
{
    if (parameter == nullptr)
        return;

    const int index = juce::roundToInt (newValue);
    shownMode.exchange (index);

    juce::MessageManager::callAsync ([weakThis = juce::WeakReference<TimeModeSwitch> (this), index]
                                     {
                                         if (weakThis == nullptr)
                                             return;
                                         weakThis->syncFromParameter();
                                         weakThis->applyKnobSettings (index);
                                     });
}

//==============================================================================
void TimeModeSwitch::setButtonStates (int m)
{
    updatingButtons = true;
    hostButton.showToggleState (m == hostMode, juce::dontSendNotification);
    msButton.showToggleState (m == msMode, juce::dontSendNotification);
    updatingButtons = false;
}

// The time knob in ms mode steps by whole milliseconds and takes a typed four-digit value;
// in HOST mode it is continuous and a double-click returns it to its default.
void TimeModeSwitch::applyKnobRange (int m)
{
    timeKnob.setPopupDisplayEnabled (false, false, nullptr, timeKnobPopupHideDelayMs);
    timeKnob.setRange (0.0, 1.0, m == msMode ? msGridInterval : 0.0);
    timeKnob.inlineEditEnabled = (m == msMode);

    if (m == msMode)
    {
        timeKnob.inlineAllowedChars = "0123456789";
        timeKnob.inlineMaxChars = 4;
    }
    else
    {
        timeKnob.inlineMaxChars = 0;
        timeKnob.inlineAllowedChars = {};
    }
}

void TimeModeSwitch::applyKnobSettings (int m)
{
    applyKnobRange (m);

    if (m == msMode)
        timeKnob.setInlineEditTextFunctions (ferrovane::text::formatTimeMs, ferrovane::text::parseTimeMs);
    else
        timeKnob.setInlineEditTextFunctions ({}, {});
}

void TimeModeSwitch::syncFromParameter()
{
    const int m = shownMode.load();
    setButtonStates (m);
    applyKnobRange (m);
}

void TimeModeSwitch::setFromUI (int m)
{
    if (parameter == nullptr)
        return;

    openUndoStep (processor, undoStepName);
    switchTo (m);
}

// The mode change itself, in the undo step the caller has opened.
void TimeModeSwitch::switchTo (int requested)
{
    if (parameter == nullptr)
        return;

    const int lastIndex = parameter->choices.size() - 1;
    const int m = (requested < 0 || requested > lastIndex) ? lastIndex : requested;

    setButtonStates (m);

    parameter->beginChangeGesture();
    parameter->setValueNotifyingHost (parameter->convertTo0to1 ((float) m));
    parameter->endChangeGesture();

    shownMode.exchange (m);
    applyKnobSettings (m);
}

// While the power is off the two buttons feed the hidden game's unlock input and keep
// showing the current mode.
void TimeModeSwitch::buttonClicked (int step, int m)
{
    if (parameterReads::isPresentAndOff (processor.apvts, ParamIds::power))
    {
        if (pressedWhilePowerOff != nullptr)
            pressedWhilePowerOff (step);
        setButtonStates (shownMode.load());
        return;
    }

    if (! updatingButtons)
        setFromUI (m);
}
