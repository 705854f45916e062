#include "presets/PresetParameterAccess.h"
#include "processor/ParameterIds.h"

#include "processor/AudioMath.h"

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
    if (auto* parameter = state.getParameter (paramId))
        parameter->setValueNotifyingHost (juce::jlimit (0.0f, 1.0f, parameter->convertTo0to1 (plainValue)));
}

void syncLastTimeModeIndex (FerrovaneAudioProcessor& processor)
{
    if (const auto* timeMode = processor.apvts.getRawParameterValue (ParamIds::timeMode))
        processor.lastTimeModeIndex = ferrovane::roundHalfAway (timeMode->load());
}
} // namespace ferrovane::presets
