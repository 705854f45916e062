#include "editor/PluginEditor.h"

// The processor's window is made here, with the window's code, so that the processor's own
// files need not know the window.
juce::AudioProcessorEditor* FerrovaneAudioProcessor::createEditor()
{
    return new FerrovaneAudioProcessorEditor (*this);
}
