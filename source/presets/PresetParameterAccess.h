#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// Private to presets/: how preset loads, locks and A/B read and write the parameters.
namespace ferrovane::presets
{
// The parameter's normalised value, or 0 when the tree has no such parameter.
float getNormalised (juce::AudioProcessorValueTreeState& state, const juce::String& paramId);

// Sets the parameter to value clamped to 0..1, with host notification; a missing
// parameter is skipped.
void setNormalised (juce::AudioProcessorValueTreeState& state, const juce::String& paramId, float value);

// Converts a plain value with the parameter's own range and sets it like setNormalised.
void setPlain (juce::AudioProcessorValueTreeState& state, const juce::String& paramId, float plainValue);
} // namespace ferrovane::presets
