#include "PluginEditor.h"
#include "processor/ParameterIds.h"

#include "editor/TimeMsText.h"

#include <cmath>

namespace
{
constexpr int hostMode = 0;
constexpr int msMode = 1;
} // namespace

//==============================================================================
void FerrovaneAudioProcessorEditor::createTimeModeAttachment()
{
    timeModeParam = dynamic_cast<juce::AudioParameterChoice*> (audioProcessor.apvts.getParameter (ParamIds::timeMode));
    if (timeModeParam == nullptr)
        return;

    timeModeAttachment = std::make_unique<juce::ParameterAttachment> (
        *timeModeParam, [this] (float newValue) { timeModeParameterChanged (newValue); }, nullptr);
    timeModeAttachment->sendInitialUpdate();
}

// Follows a mode change made anywhere: host, preset load, A/B, undo or this window. JUCE calls
// it on the message thread; the widgets follow through the message queue.
void FerrovaneAudioProcessorEditor::timeModeParameterChanged (float newValue)
{
    if (timeModeParam == nullptr)
        return;

    const int index = juce::roundToInt (newValue);
    uiTimeMode.exchange (index);

    juce::MessageManager::callAsync ([safeThis = juce::Component::SafePointer<FerrovaneAudioProcessorEditor> (this), index]
                                     {
                                         if (safeThis == nullptr)
                                             return;
                                         safeThis->syncTimeModeButtonsFromParam();
                                         safeThis->applyTimeKnobModeSettings (index);
                                     });
}

//==============================================================================
void FerrovaneAudioProcessorEditor::setTimeModeButtonStates (int mode)
{
    updatingTimeModeButtons = true;
    hostModeButton.showToggleState (mode == hostMode, juce::dontSendNotification);
    msModeButton.showToggleState (mode == msMode, juce::dontSendNotification);
    updatingTimeModeButtons = false;
}

// The time knob in ms mode steps by whole milliseconds and takes a typed four-digit value;
// in HOST mode it is continuous and a double-click returns it to its default.
void FerrovaneAudioProcessorEditor::applyTimeKnobModeRange (int mode)
{
    timeKnob.setPopupDisplayEnabled (false, false, nullptr, 2000);
    timeKnob.setRange (0.0, 1.0, mode == msMode ? 1.0 / 1999.0 : 0.0);
    timeKnob.inlineEditEnabled = (mode == msMode);

    if (mode == msMode)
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

void FerrovaneAudioProcessorEditor::applyTimeKnobModeSettings (int mode)
{
    applyTimeKnobModeRange (mode);

    if (mode == msMode)
        timeKnob.setInlineEditTextFunctions (ferrovane::text::formatTimeMs, ferrovane::text::parseTimeMs);
    else
        timeKnob.setInlineEditTextFunctions ({}, {});
}

void FerrovaneAudioProcessorEditor::syncTimeModeButtonsFromParam()
{
    const int mode = uiTimeMode.load();
    setTimeModeButtonStates (mode);
    applyTimeKnobModeRange (mode);
}

void FerrovaneAudioProcessorEditor::setTimeModeFromUI (int mode)
{
    if (timeModeParam == nullptr)
        return;

    openUndoStep (audioProcessor, "TIME MODE");
    switchTimeMode (mode);
}

// The mode change itself, in the undo step the caller has opened.
void FerrovaneAudioProcessorEditor::switchTimeMode (int mode)
{
    if (timeModeParam == nullptr)
        return;

    const int lastIndex = timeModeParam->choices.size() - 1;
    const int m = (mode < 0 || mode > lastIndex) ? lastIndex : mode;

    setTimeModeButtonStates (m);

    timeModeParam->beginChangeGesture();
    timeModeParam->setValueNotifyingHost (timeModeParam->convertTo0to1 ((float) m));
    timeModeParam->endChangeGesture();

    uiTimeMode.exchange (m);
    applyTimeKnobModeSettings (m);
}

// While the power is off the two buttons feed the hidden game's unlock input and keep
// showing the current mode.
void FerrovaneAudioProcessorEditor::handleTimeModeButtonClick (int step, int mode)
{
    if (audioProcessor.apvts.getParameter (ParamIds::power) != nullptr && ! isParameterOn (ParamIds::power, true))
    {
        pushSecretInputStep (step);
        setTimeModeButtonStates (uiTimeMode.load());
        return;
    }

    if (! updatingTimeModeButtons)
        setTimeModeFromUI (mode);
}
