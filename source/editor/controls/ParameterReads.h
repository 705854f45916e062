#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// Reads of the processor's parameters and output layout that the window's parts share. A
// parameter missing from the tree gives the caller's stated value instead.
namespace parameterReads
{
// The tree's raw value is above 0.5.
inline bool isOn (const juce::AudioProcessorValueTreeState& tree, const char* parameterId, bool whenMissing)
{
    if (auto* value = tree.getRawParameterValue (parameterId))
        return value->load() > 0.5f;
    return whenMissing;
}

inline float raw (const juce::AudioProcessorValueTreeState& tree, const char* parameterId, float whenMissing)
{
    if (auto* value = tree.getRawParameterValue (parameterId))
        return value->load();
    return whenMissing;
}

inline bool exists (const juce::AudioProcessorValueTreeState& tree, const char* parameterId)
{
    return tree.getParameter (parameterId) != nullptr;
}

// The parameter exists and is off: the power switch's test for "the power is off".
inline bool isPresentAndOff (const juce::AudioProcessorValueTreeState& tree, const char* parameterId)
{
    return exists (tree, parameterId) && ! isOn (tree, parameterId, true);
}

// The processor has a main output bus with more than one channel.
inline bool isStereoOutput (const juce::AudioProcessor& processor)
{
    auto* bus = processor.getBus (false, 0);
    return bus != nullptr && bus->getNumberOfChannels() > 1;
}
} // namespace parameterReads
