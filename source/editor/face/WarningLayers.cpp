#include "editor/PluginEditor.h"

// The face's warning layers: the unlock cue (drawn between the display and the LoFi+
// indicator), the MONO WARNING badge and the DANGER label (drawn after the indicator, under
// the power veil) and the feedback overload rings (drawn over the controls). The UI loop
// repaints their areas; what they draw is their own.

void FerrovaneAudioProcessorEditor::paintUnlockCueLayer (juce::Graphics&)
{
}

void FerrovaneAudioProcessorEditor::paintWarningLayers (juce::Graphics&)
{
}

void FerrovaneAudioProcessorEditor::paintOverloadRings (juce::Graphics&)
{
}
