#include "UndoableAttachments.h"

#include <atomic>

// The attachments get no undo manager of their own: the steps open here.

namespace
{
std::atomic<juce::uint64> stepsOpened { 0 };
} // namespace

void takePendingValuesIntoHistory (FerrovaneAudioProcessor& processor)
{
    processor.apvts.copyState(); // copying the state flushes the parameters into the tree
}

void openUndoStep (FerrovaneAudioProcessor& processor, const juce::String& name)
{
    takePendingValuesIntoHistory (processor);
    processor.beginUndoTransaction (name);
    ++stepsOpened;
}

juce::uint64 undoStepsOpenedSoFar() { return stepsOpened.load(); }

UndoableSliderAttachment::UndoableSliderAttachment (FerrovaneAudioProcessor& processorToUse,
                                                    juce::RangedAudioParameter& parameter, juce::Slider& sliderToUse)
    : processor (processorToUse), slider (sliderToUse)
{
    slider.addListener (this);
    attachment = std::make_unique<juce::SliderParameterAttachment> (parameter, slider, nullptr);
}

UndoableSliderAttachment::~UndoableSliderAttachment()
{
    attachment.reset();
    slider.removeListener (this);
}

void UndoableSliderAttachment::sliderDragStarted (juce::Slider*)
{
    openUndoStep (processor, {});
}

UndoableButtonAttachment::UndoableButtonAttachment (FerrovaneAudioProcessor& processorToUse,
                                                    juce::RangedAudioParameter& parameterToUse,
                                                    ImageToggleButton& buttonToUse)
    : processor (processorToUse), parameter (parameterToUse), button (buttonToUse)
{
    button.addListener (this);
    attachment = std::make_unique<juce::ParameterAttachment> (parameter, [this] (float value) { showParameterValue (value); },
                                                              nullptr);
    attachment->sendInitialUpdate();
}

// The parameter's value reaches the switch here, on the message thread, enabled or not.
void UndoableButtonAttachment::showParameterValue (float value)
{
    const juce::ScopedValueSetter<bool> showing (showingParameterValue, true);
    button.showToggleState (value >= 0.5f, juce::sendNotificationSync);
}

UndoableButtonAttachment::~UndoableButtonAttachment()
{
    attachment.reset();
    button.removeListener (this);
}

// A click that the attachment makes itself, so that the switch follows its parameter, is no
// gesture: it opens no step and sets nothing. It may come from inside the
// parameter's listener lock, which a restore takes while holding the undo history's lock, so
// it must not wait for that lock. A user's click opens the step, then sets the parameter.
void UndoableButtonAttachment::buttonClicked (juce::Button*)
{
    if (showingParameterValue || button.getToggleState() == (parameter.getValue() >= 0.5f))
        return;

    openUndoStep (processor, {});
    attachment->setValueAsCompleteGesture (button.getToggleState() ? 1.0f : 0.0f);
}
