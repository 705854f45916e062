/*
 * Loads a factory preset by resetting the parameters to their defaults and writing the preset's
 * values over them. A name leads to a table row, the row selects an order of ids, and each id is
 * written in the form its field holds, plain or normalised. A lock snapshot is taken before the
 * reset and applied after the last value. Side effects stay silenced during all of this, and the
 * host is notified once at the end.
 */
#include "presets/PresetLibrary.h"
#include "state/ParameterIds.h"

#include "presets/FactoryPresetTable.h"
#include "presets/PresetLocks.h"
#include "presets/PresetParameterAccess.h"

// Factory presets: compiled-in settings, loaded by name from the browser and previous/next.

namespace
{
using namespace ferrovane::presets;
using Values = FactoryPresetValues;

// The match is exact, including case. "Default" has no row and gives nullptr like an unknown name,
// so the caller has to tell the two apart.
const Values* findFactoryPreset (const juce::String& name)
{
    for (const auto& preset : getFactoryPresetTable())
        if (name == preset.name)
            return &preset;

    return nullptr;
}

// Each case lists the same fifteen ids, so the cases differ in order alone. An id missing from a
// case would keep its default even though the row holds a value for it.
juce::StringArray valueOrderFor (const Values& preset)
{
    juce::StringArray order;

    // Rows without this flag leave both parameters at the defaults set by the reset.
    if (preset.setsPowerAndGain)
        order.addArray ({ ParamIds::power, ParamIds::outGain });

    switch (preset.order)
    {
        case Values::Order::widthFirst:
            order.addArray ({ ParamIds::timeMode, ParamIds::time, ParamIds::feedback, ParamIds::mix, ParamIds::stereo, ParamIds::xWide, ParamIds::pingpong, ParamIds::lrOffset,
                              ParamIds::lofiOn, ParamIds::lofiPlus, ParamIds::lofiAmt, ParamIds::duck, ParamIds::hpf, ParamIds::lpf, ParamIds::link });
            break;
        case Values::Order::pingpongFirst:
            order.addArray ({ ParamIds::timeMode, ParamIds::time, ParamIds::pingpong, ParamIds::feedback, ParamIds::mix, ParamIds::lofiOn, ParamIds::lofiPlus, ParamIds::lofiAmt,
                              ParamIds::duck, ParamIds::hpf, ParamIds::lpf, ParamIds::stereo, ParamIds::xWide, ParamIds::lrOffset, ParamIds::link });
            break;
        case Values::Order::standard:
            order.addArray ({ ParamIds::timeMode, ParamIds::time, ParamIds::feedback, ParamIds::mix, ParamIds::lofiOn, ParamIds::lofiPlus, ParamIds::lofiAmt, ParamIds::duck,
                              ParamIds::hpf, ParamIds::lpf, ParamIds::stereo, ParamIds::xWide, ParamIds::pingpong, ParamIds::lrOffset, ParamIds::link });
            break;
    }

    return order;
}

// Every id from valueOrderFor needs a branch here; an id without one stops at the assertion in a
// debug build and sets nothing in a release build. Time is converted in ms mode only: 189 becomes
// about 0.094, while a HOST value of 0.5 passes unchanged. A filter that is off goes to the end of
// its range, 0 for hpf and 1 for lpf.
void setPresetValue (juce::AudioProcessorValueTreeState& state, const Values& preset, const juce::String& id)
{
    const auto flag = [] (bool on) { return on ? 1.0f : 0.0f; };

    if (id == ParamIds::power)           setNormalised (state, id, 1.0f);
    else if (id == ParamIds::outGain)    setPlain (state, id, 0.0f);
    else if (id == ParamIds::timeMode)   setPlain (state, id, (float) preset.timeMode);
    else if (id == ParamIds::time)       setNormalised (state, id, preset.timeMode == 1 ? timeNormFromMs (preset.time) : preset.time);
    else if (id == ParamIds::feedback)   preset.feedbackIsPlain ? setPlain (state, id, preset.feedback) : setNormalised (state, id, preset.feedback);
    else if (id == ParamIds::mix)        setPlain (state, id, preset.mix);
    else if (id == ParamIds::link)       setNormalised (state, id, preset.link);
    else if (id == ParamIds::stereo)     setPlain (state, id, preset.stereo);
    else if (id == ParamIds::xWide)      setNormalised (state, id, flag (preset.xWide));
    else if (id == ParamIds::pingpong)   setNormalised (state, id, flag (preset.pingpong));
    else if (id == ParamIds::lrOffset)   setPlain (state, id, preset.lrOffset);
    else if (id == ParamIds::lofiOn)     setNormalised (state, id, flag (preset.lofiOn));
    else if (id == ParamIds::lofiPlus)   setNormalised (state, id, flag (preset.lofiPlus));
    else if (id == ParamIds::lofiAmt)    setNormalised (state, id, preset.lofiAmt);
    else if (id == ParamIds::duck)       setNormalised (state, id, flag (preset.duck));
    else if (id == ParamIds::hpf)        setNormalised (state, id, preset.hpfHz > 0.0 ? filterNormFromHz (preset.hpfHz) : 0.0f);
    else if (id == ParamIds::lpf)        setNormalised (state, id, preset.lpfHz > 0.0 ? filterNormFromHz (preset.lpfHz) : 1.0f);
    else                         jassertfalse;
}
} // namespace

namespace ferrovane
{
// "Default" comes first, then the rows in table order. These are the names loadFactoryPreset
// accepts.
juce::StringArray PresetLibrary::makeFactoryPresetNames()
{
    juce::StringArray names { "Default" };

    for (const auto& preset : getFactoryPresetTable())
        names.add (preset.name);

    return names;
}

void PresetLibrary::loadFactoryPreset (const juce::String& name)
{
    if (name.isEmpty())
        return;

    // An unknown name changes nothing: it is checked before any parameter is reset.
    const auto* preset = findFactoryPreset (name);
    // "Default" passes with a null preset and then runs the reset alone.
    if (preset == nullptr && name != "Default")
        return;

    // Taken while the parameters still hold the values from before the load; after the reset those
    // would be gone.
    const auto locks = mgaMakePresetLockSnapshot (*this, parameters);

    host.silenceParameterSideEffects (true);

    // Resetting first keeps settings of the previous preset from surviving in parameters the new
    // one doesn't set. Ids without a parameter are skipped.
    for (const auto& paramId : parameterIds)
        if (auto* parameter = parameters.getParameter (paramId))
            parameter->setValueNotifyingHost (parameter->getDefaultValue());

    if (preset != nullptr)
        for (const auto& paramId : valueOrderFor (*preset))
            setPresetValue (parameters, *preset, paramId);

    // Has to follow the preset's values, which would otherwise overwrite what it puts back.
    mgaApplyPresetLockSnapshot (parameters, locks);
    host.silenceParameterSideEffects (false);

    host.parameterValuesApplied();

    setCurrentPreset (Factory, name, true);
}
} // namespace ferrovane
