#include "PluginProcessor.h"
#include "state/ParameterIds.h"

#include "engine/AudioMath.h"

juce::AudioProcessor::BusesProperties FerrovaneAudioProcessor::makeBusesProperties()
{
    // The buses start disabled until the host enables them, except in three wrappers:
    // - Standalone never enables a bus on its own and would open with no channels.
    // - VST3 tells the host that an inactive bus need not be activated (no kDefaultActive), and
    //   hosts that honour that, JUCE's own hosting among them, then run the plug-in silent.
    // - LV2 marks the ports of an inactive bus lv2:connectionOptional, yet JUCE's LV2 wrapper
    //   reads every audio port unchecked, so a host that leaves them unconnected crashes.
    const auto wrapper = juce::PluginHostType::getPluginLoadedAs();
    const bool activeByDefault = wrapper == juce::AudioProcessor::wrapperType_Standalone
                                 || wrapper == juce::AudioProcessor::wrapperType_VST3
                                 || wrapper == juce::AudioProcessor::wrapperType_LV2;

    return juce::AudioProcessor::BusesProperties()
        .withInput ("Input", juce::AudioChannelSet::stereo(), activeByDefault)
        .withOutput ("Output", juce::AudioChannelSet::stereo(), activeByDefault);
}

FerrovaneAudioProcessor::FerrovaneAudioProcessor()
    : juce::AudioProcessor (makeBusesProperties()),
      apvts (*this, &undoManager, ParamIds::stateType, createParameterLayout())
{
    cacheRawParameters();

    presetLibrary.setCurrentPreset (PresetCategory::Factory, "Default", false);

    lastTimeModeIndex = ferrovane::roundHalfAway (raw.timeMode.peek());
    hostBpm = 120.0;

    for (const auto& paramId : getAllParamIDs())
        apvts.addParameterListener (paramId, this);

    warmUpParameterListeners();
}

// JUCE's listener lists allocate their bookkeeping the first time they call their listeners.
// Each parameter calls its listeners once here, on the thread that builds the plug-in, so that
// the first host automation of a parameter on the audio thread allocates nothing. The values
// do not change and the side effects ignore these calls.
void FerrovaneAudioProcessor::warmUpParameterListeners()
{
    silenceParameterSideEffects (true);
    for (auto* parameter : getParameters())
        parameter->sendValueChangedMessageToListeners (parameter->getValue());
    silenceParameterSideEffects (false);
}

FerrovaneAudioProcessor::~FerrovaneAudioProcessor()
{
    for (const auto& paramId : getAllParamIDs())
        apvts.removeParameterListener (paramId, this);
}

void FerrovaneAudioProcessor::cacheRawParameters()
{
    auto attach = [this] (ferrovane::GuardedParameterValue& value, const char* paramId)
    {
        auto* parameter = apvts.getParameter (paramId);
        jassert (parameter != nullptr);
        const auto& range = parameter->getNormalisableRange();
        value.attach (apvts.getRawParameterValue (paramId), range.start, range.end,
                      parameter->convertFrom0to1 (parameter->getDefaultValue()));
    };

    attach (raw.power, ParamIds::power);
    attach (raw.outGain, ParamIds::outGain);
    attach (raw.timeMode, ParamIds::timeMode);
    attach (raw.time, ParamIds::time);
    attach (raw.mix, ParamIds::mix);
    attach (raw.feedback, ParamIds::feedback);
    attach (raw.stereo, ParamIds::stereo);
    attach (raw.xWide, ParamIds::xWide);
    attach (raw.pingpong, ParamIds::pingpong);
    attach (raw.lrOffset, ParamIds::lrOffset);
    attach (raw.lofiOn, ParamIds::lofiOn);
    attach (raw.lofiPlus, ParamIds::lofiPlus);
    attach (raw.lofiAmt, ParamIds::lofiAmt);
    attach (raw.hpf, ParamIds::hpf);
    attach (raw.lpf, ParamIds::lpf);
    attach (raw.link, ParamIds::link);
    attach (raw.duck, ParamIds::duck);
    timeParameter = apvts.getParameter (ParamIds::time);
    hpfParameter = apvts.getParameter (ParamIds::hpf);
    lpfParameter = apvts.getParameter (ParamIds::lpf);
}

//==============================================================================
const juce::String FerrovaneAudioProcessor::getName() const { return "MGA Ferrovane"; }
double FerrovaneAudioProcessor::getTailLengthSeconds() const { return 12.0; }
bool FerrovaneAudioProcessor::acceptsMidi() const { return false; }
bool FerrovaneAudioProcessor::producesMidi() const { return false; }
bool FerrovaneAudioProcessor::isMidiEffect() const { return false; }
bool FerrovaneAudioProcessor::hasEditor() const { return true; }
int FerrovaneAudioProcessor::getNumPrograms() { return 1; }
int FerrovaneAudioProcessor::getCurrentProgram() { return 0; }
void FerrovaneAudioProcessor::setCurrentProgram (int) {}
void FerrovaneAudioProcessor::changeProgramName (int, const juce::String&) {}

const juce::String FerrovaneAudioProcessor::getProgramName (int)
{
    // VST3 validators refuse a program without a name; other formats get none.
    if (wrapperType == wrapperType_VST3)
        return presetLibrary.getCurrentName();

    return {};
}

bool FerrovaneAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const int in = layouts.inputBuses.isEmpty() ? 0 : layouts.getMainInputChannels();
    const int out = layouts.outputBuses.isEmpty() ? 0 : layouts.getMainOutputChannels();

    if (in == 0)
        return out >= 0 && out <= 2;
    if (in == 1 && out == 1)
        return true;
    return (in == 1 || in == 2) && out == 2;
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new FerrovaneAudioProcessor();
}

