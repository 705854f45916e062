/*
 * Defines the parameters the host sees, with their ranges, defaults and, where given, the
 * functions that turn values into text and back. createParameterLayout() builds them through the
 * small helpers above it, and three subclasses change what the host is told about automation and
 * side effects. getAllParamIDs() lists the same 17 IDs in another order, so a parameter added to
 * or removed from the layout needs the same change there.
 */
#include "PluginProcessor.h"
#include "state/ParameterIds.h"

#include "ParameterText.h"

namespace
{
using Attributes = juce::AudioParameterFloatAttributes;

// LINK moves other parameters, so the host must not automate it.
class NonAutomatableFloat : public juce::AudioParameterFloat
{
public:
    using juce::AudioParameterFloat::AudioParameterFloat;
    bool isAutomatable() const override { return false; }
    // Tells the host that a change here changes other parameters too, in this case HPF and LPF.
    bool isMetaParameter() const override { return true; }
};

// The LoFi switches are driven by the window's coupling, not by automation.
class NonAutomatableBool : public juce::AudioParameterBool
{
public:
    using juce::AudioParameterBool::AudioParameterBool;
    bool isAutomatable() const override { return false; }
};

// Switching the time mode rewrites TIME, so it is a meta parameter.
class MetaChoiceParameter : public juce::AudioParameterChoice
{
public:
    using juce::AudioParameterChoice::AudioParameterChoice;
    bool isMetaParameter() const override { return true; }
};

// The 1 is JUCE's version hint, which Audio Unit builds need to be non-zero.
juce::ParameterID id (const char* name) { return { name, 1 }; }

// The lambdas copy the function pointers, so they stay usable after this call returns. toText
// receives the value in the parameter's own range, such as -24 to 24 for the gain, not the
// normalised 0 to 1. The length limit the host passes is ignored.
Attributes textFunctions (juce::String (*toText) (float), float (*fromText) (const juce::String&),
                          const juce::String& label = {})
{
    return Attributes()
        .withLabel (label)
        .withStringFromValueFunction ([toText] (float v, int) { return toText (v); })
        .withValueFromStringFunction ([fromText] (const juce::String& t) { return fromText (t); });
}

std::unique_ptr<juce::AudioParameterFloat> floatParameter (const char* paramId, const char* name,
                                                           juce::NormalisableRange<float> range, float defaultValue,
                                                           Attributes attributes = {})
{
    return std::make_unique<juce::AudioParameterFloat> (id (paramId), name, range, defaultValue, attributes);
}
} // namespace

juce::AudioProcessorValueTreeState::ParameterLayout FerrovaneAudioProcessor::createParameterLayout()
{
    namespace t = ferrovane::text;
    // An interval of 0 means no snapping, and a skew of 1 a linear range, so normalised and real
    // values are the same here.
    const juce::NormalisableRange<float> unit (0.0f, 1.0f, 0.0f, 1.0f);

    juce::AudioProcessorValueTreeState::ParameterLayout layout;

    layout.add (std::make_unique<juce::AudioParameterBool> (id (ParamIds::power), "POWER", true));
    layout.add (floatParameter (ParamIds::outGain, "OUT GAIN", { -24.0f, 24.0f, 0.1f, 1.0f }, 0.0f,
                                textFunctions (t::gainToText, t::gainFromText, "dB")));
    // The order of the choices matters: the time mode conversion treats index 1 as milliseconds
    // and anything else as host notes.
    layout.add (std::make_unique<MetaChoiceParameter> (id (ParamIds::timeMode), "TIME MODE", juce::StringArray { "HOST", "ms" }, 0));
    // Has no text functions, because the meaning of the number depends on TIME MODE: in ms mode
    // 0.25 stands for 1 + 1999 * 0.25, rounded to 501 ms.
    layout.add (floatParameter (ParamIds::time, "TIME", unit, 0.5f));
    // The skew of 0.65 gives low values more of the travel: the halfway position is a mix of about
    // 0.34, and the default of 0.5 sits at about 0.64.
    layout.add (floatParameter (ParamIds::mix, "MIX", { 0.0f, 1.0f, 0.0f, 0.65f }, 0.5f,
                                textFunctions (t::mixToText, t::mixFromText)));
    // Goes above unity, so code that takes this value cannot assume that it is at most 1.
    layout.add (floatParameter (ParamIds::feedback, "FEEDBACK", { 0.0f, 1.1f, 0.0f, 1.0f }, 0.35f,
                                textFunctions (t::feedbackToText, t::feedbackFromText)));
    layout.add (floatParameter (ParamIds::stereo, "STEREO", { 0.0f, 2.0f, 0.0f, 1.0f }, 1.0f,
                                textFunctions (t::widthToText, t::widthFromText)));
    layout.add (std::make_unique<juce::AudioParameterBool> (id (ParamIds::xWide), "X-WIDE", false));
    layout.add (std::make_unique<juce::AudioParameterBool> (id (ParamIds::pingpong), "PINGPONG", true));
    layout.add (floatParameter (ParamIds::lrOffset, "LR OFFSET", { -30.0f, 30.0f, 0.0f, 1.0f }, 12.0f,
                                textFunctions (t::offsetToText, t::offsetFromText, "ms")));
    layout.add (std::make_unique<NonAutomatableBool> (id (ParamIds::lofiOn), "LOFI", false));
    layout.add (std::make_unique<NonAutomatableBool> (id (ParamIds::lofiPlus), "LOFI+", false));
    layout.add (floatParameter (ParamIds::lofiAmt, "LOFI+ AMT", unit, 0.0f,
                                textFunctions (t::amountToText, t::amountFromText)));
    // The defaults of HPF at 0 and LPF at 1 are 20 Hz and 20 kHz on the scale LINK uses, the
    // widest band.
    layout.add (floatParameter (ParamIds::hpf, "HPF", unit, 0.0f, textFunctions (t::highPassToText, t::highPassFromText)));
    layout.add (floatParameter (ParamIds::lpf, "LPF", unit, 1.0f, textFunctions (t::lowPassToText, t::lowPassFromText)));
    layout.add (std::make_unique<NonAutomatableFloat> (id (ParamIds::link), "LINK", unit, 0.5f,
                                                       textFunctions (t::linkToText, t::linkFromText)));
    layout.add (std::make_unique<juce::AudioParameterBool> (id (ParamIds::duck), "DUCK", false));

    return layout;
}

const juce::StringArray& FerrovaneAudioProcessor::getAllParamIDs()
{
    // Built on the first call and kept, so the returned reference stays valid for later callers.
    static const juce::StringArray ids { ParamIds::power,    ParamIds::outGain, ParamIds::time,   ParamIds::feedback, ParamIds::mix,      ParamIds::stereo,
                                         ParamIds::lpf,      ParamIds::hpf,     ParamIds::lrOffset, ParamIds::link,   ParamIds::pingpong, ParamIds::lofiOn,
                                         ParamIds::lofiPlus, ParamIds::lofiAmt, ParamIds::xWide,  ParamIds::duck,     ParamIds::timeMode };
    return ids;
}
