/*
 * Looks the parameter up by its ID on every call and works in normalised values, so an unknown ID
 * reads as 0 and writes nothing.
 */
#include "presets/PresetParameterAccess.h"

namespace ferrovane::presets
{
float getNormalised (juce::AudioProcessorValueTreeState& state, const juce::String& paramId)
{
    if (auto* parameter = state.getParameter (paramId))
        return parameter->getValue();
    return 0.0f;
}

void setNormalised (juce::AudioProcessorValueTreeState& state, const juce::String& paramId, float value)
{
    if (auto* parameter = state.getParameter (paramId))
        parameter->setValueNotifyingHost (juce::jlimit (0.0f, 1.0f, value));
}

void setPlain (juce::AudioProcessorValueTreeState& state, const juce::String& paramId, float plainValue)
{
    // The clamp comes after the conversion: in a linear range of 0 to 200, a plain 50 is set as
    // 0.25.
    if (auto* parameter = state.getParameter (paramId))
        parameter->setValueNotifyingHost (juce::jlimit (0.0f, 1.0f, parameter->convertTo0to1 (plainValue)));
}
} // namespace ferrovane::presets
