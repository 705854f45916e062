#pragma once

#include "processor/PluginProcessor.h"

#include <juce_events/juce_events.h>

#include <map>
#include <vector>

// A processor as a host holds it: JUCE initialised (the parameter tree runs a timer), the
// buses in a chosen layout, parameters set by plain value with host notification.
namespace processor_test
{
struct Session
{
    juce::ScopedJuceInitialiser_GUI juce;
};

// Sets the main buses to the given channel counts (0 disables a bus). Returns false when the
// processor refuses the layout.
bool useLayout (FerrovaneAudioProcessor& processor, int inputChannels, int outputChannels);

void setPlain (FerrovaneAudioProcessor& processor, const char* parameterId, float plainValue);
float plain (const FerrovaneAudioProcessor& processor, const char* parameterId);

// Everything a state restore may change.
struct Snapshot
{
    std::map<juce::String, float> values;
    juce::String presetName;
    int presetCategory = 0;
    bool presetModified = false;
    bool canUndo = false;

    bool operator== (const Snapshot& other) const;
};

Snapshot snapshot (FerrovaneAudioProcessor& processor);
std::ostream& operator<< (std::ostream& os, const Snapshot& s);

juce::MemoryBlock saveState (FerrovaneAudioProcessor& processor);
void restoreState (FerrovaneAudioProcessor& processor, const juce::MemoryBlock& blob);

// A state blob in the host's format for any XML text (JUCE's binary XML: magic, length,
// text, terminating zero).
juce::MemoryBlock blobFromXmlText (const juce::String& xmlText);

// Puts a change into the undo history, as a knob turn that the tree has flushed would.
void makeUndoableChange (FerrovaneAudioProcessor& processor);
} // namespace processor_test
