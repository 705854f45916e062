#pragma once

#include "editor/widgets/ImageToggleButton.h"
#include "processor/PluginProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// A knob or a switch bound to its parameter as JUCE's own attachments bind them, except that
// each gesture opens its undo step through the processor. The processor keeps its undo
// history under a lock because a host may restore or save the state on a thread of its own;
// JUCE's attachments would open the step on the undo manager directly, racing that thread.
//
// The step opens before the attachment moves the parameter: this listener is added to the
// widget first, and a widget calls its listeners in the order they were added.

// Opens a new undo step in the processor's history. The parameter tree takes changed values
// into the history on a timer of its own; a value it has not taken yet belongs to the step
// before (the last tap of a tap sequence, a switch clicked a moment ago), so the tree takes
// it first, and undoing the new step returns exactly what the one before left.
void openUndoStep (FerrovaneAudioProcessor& processor, const juce::String& name);
// The tree takes the values it has not taken yet into the present step: before a new step
// opens, and before the window's undo, which must take back the latest edit whole.
void takePendingValuesIntoHistory (FerrovaneAudioProcessor& processor);
// How many steps openUndoStep has opened in this process: an edit that spans several events
// (a run of taps) adds to its own step only while no other step has opened since.
juce::uint64 undoStepsOpenedSoFar();

// A knob: a drag, a wheel turn, a key or a typed value is one gesture (the slider's drag
// notification) and one undo step.
class UndoableSliderAttachment : private juce::Slider::Listener
{
public:
    UndoableSliderAttachment (FerrovaneAudioProcessor& processor, juce::RangedAudioParameter& parameter,
                              juce::Slider& slider);
    ~UndoableSliderAttachment() override;

    UndoableSliderAttachment (const UndoableSliderAttachment&) = delete;
    UndoableSliderAttachment& operator= (const UndoableSliderAttachment&) = delete;

private:
    void sliderValueChanged (juce::Slider*) override {}
    void sliderDragStarted (juce::Slider*) override;

    FerrovaneAudioProcessor& processor;
    juce::Slider& slider;
    std::unique_ptr<juce::SliderParameterAttachment> attachment;
};

// A switch: each click of the user's is one undo step. The switch shows its parameter's
// value whether or not it is enabled (JUCE's own button attachment loses a value that reaches
// a disabled button).
class UndoableButtonAttachment : private juce::Button::Listener
{
public:
    UndoableButtonAttachment (FerrovaneAudioProcessor& processor, juce::RangedAudioParameter& parameter,
                              ImageToggleButton& button);
    ~UndoableButtonAttachment() override;

    UndoableButtonAttachment (const UndoableButtonAttachment&) = delete;
    UndoableButtonAttachment& operator= (const UndoableButtonAttachment&) = delete;

private:
    void buttonClicked (juce::Button*) override;
    void showParameterValue (float value);

    FerrovaneAudioProcessor& processor;
    juce::RangedAudioParameter& parameter;
    ImageToggleButton& button;
    std::unique_ptr<juce::ParameterAttachment> attachment;
    bool showingParameterValue = false;
};
