/*
 * Judges typed text by its shape alone, without converting or range-checking the number; the form
 * picked by parameter ID supplies the accepted units and words.
 */
#include "TypedValueText.h"

#include "state/ParameterIds.h"

bool TypedValueForm::namesAValue (const juce::String& text) const
{
    const auto t = text.trim().toLowerCase();
    for (const auto& word : words)
        if (t == word.toLowerCase())
            return true;

    auto p = t.getCharPointer();
    if (*p == '+' || *p == '-')
        ++p;

    int digits = 0, points = 0;
    for (;; ++p)
    {
        if (juce::CharacterFunctions::isDigit (*p))
            ++digits;
        else if (*p == '.' && points == 0)
            ++points;
        else
            break;
    }
    // A sign or point alone ("-", ".") stops here, while "5." and ".5" pass.
    if (digits == 0)
        return false;

    // A second point also ends the scan: "1.2.3" leaves ".3", which is no unit in the forms below.
    const auto rest = juce::String (p).trim();
    if (rest.isEmpty())
        return true;
    for (const auto& unit : units)
        if (rest == unit.toLowerCase())
            return true;
    return false;
}

TypedValueForm typedValueFormFor (const juce::String& parameterId)
{
    if (parameterId == ParamIds::outGain)
        return { { "dB" }, {} };
    if (parameterId == ParamIds::lrOffset)
        return { { "ms" }, {} };
    if (parameterId == ParamIds::hpf || parameterId == ParamIds::lpf)
        return { { "Hz", "kHz", "k" }, { "OFF" } };
    if (parameterId == ParamIds::time)
        return {}; // whole milliseconds, in ms mode only
    // Any ID not matched above takes a percentage.
    return { { "%" }, {} };
}
