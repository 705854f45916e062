/*
 * Converts parameter values to display text and typed text back to values, in matching pairs.
 * Parsing lowers the case, strips the units and reads the number that is left; text without a
 * number falls back to a default chosen per parameter, and results are clamped to range instead of
 * being rejected. The percent parameters share one parser, and the two filters share a logarithmic
 * scale on which one end means off: 0 for the high-pass, 1 for the low-pass.
 */
#include "ParameterText.h"

#include "engine/AudioMath.h"

#include <algorithm>
#include <cmath>

namespace ferrovane::text
{
namespace
{
juce::String normalise (const juce::String& text) { return text.trim().toLowerCase(); }

juce::String keepNumberCharacters (const juce::String& text)
{
    return text.retainCharacters ("0123456789.-+");
}

// Both fallback and the result are fractions of scale, not percentages; callers with a wider range
// multiply the result back up. With scale 200, "150%" gives 0.75, which widthFromText doubles to
// 1.5.
float parsePercent01 (const juce::String& text, float fallback, float scale)
{
    const auto rest = keepNumberCharacters (normalise (text).removeCharacters ("%"));
    const double p = rest.isEmpty() ? (double) fallback * scale : rest.getDoubleValue();
    return (float) (std::clamp (p, 0.0, (double) scale) / scale);
}

bool isOffToken (const juce::String& text)
{
    const auto t = normalise (text);
    return t == "off" || t == "0" || t == "0hz" || t == "0 hz";
}

double parseHz (const juce::String& text, double fallback)
{
    auto t = normalise (text).removeCharacters (" \t\r\n").removeCharacters ("hz");
    // The k has to be noticed before it is stripped: "1.5 kHz" is "1.5k" by now, then 1.5, then
    // 1500.
    const bool kilo = t.containsChar ('k');
    t = keepNumberCharacters (t.removeCharacters ("k"));
    double hz = t.isEmpty() ? fallback : t.getDoubleValue();
    if (kilo)
        hz *= 1000.0;
    // These limits keep filterNormFromHz between 0 and 1.
    return std::clamp (hz, 20.0, 20000.0);
}

// Inverse of filterHzFromNorm: 200 Hz gives log(10) / log(1000), one third.
float filterNormFromHz (double hz) { return (float) (std::log (hz / 20.0) / std::log (1000.0)); }

juce::String percentText (double fraction, double scale)
{
    return juce::String (roundHalfAway (fraction * scale)) + "%";
}
} // namespace

double filterHzFromNorm (double value) { return 20.0 * std::pow (1000.0, value); }

juce::String formatHzNoDecimals (double hz)
{
    // Written as a negation so that NaN also ends here and is never rounded.
    if (! (hz > 0.0))
        return "OFF";

    // Rounding comes before the kilohertz test, so 999.6 shows as "1kHz" while 1500 stays
    // "1500Hz".
    const int n = roundHalfAway (hz);
    if (n >= 1000 && n % 1000 == 0)
        return juce::String (n / 1000) + "kHz";
    return juce::String (n) + "Hz";
}

juce::String gainToText (float dB)
{
    // The sign is chosen from the rounded value, so -0.04 counts as zero and takes the plus.
    const double x = roundHalfAway (10.0 * dB) / 10.0;
    return (x >= 0.0 ? "+" : "") + juce::String (x, 1) + " dB";
}

float gainFromText (const juce::String& text)
{
    const auto rest = keepNumberCharacters (normalise (text).removeCharacters ("db +"));
    const double value = rest.isEmpty() ? 0.0 : rest.getDoubleValue();
    return (float) std::clamp (value, -24.0, 24.0);
}

juce::String mixToText (float value)
{
    return juce::String (std::clamp ((double) value, 0.0, 1.0) * 100.0, 1) + "%";
}

float mixFromText (const juce::String& text) { return parsePercent01 (text, 0.5f, 100.0f); }

juce::String feedbackToText (float value)
{
    // Full feedback is 1.1, shown as 110%: 0.55 becomes the fraction 0.5 and prints "55%".
    return percentText (std::clamp (value / 1.1, 0.0, 1.0), 110.0);
}

float feedbackFromText (const juce::String& text)
{
    // Dividing the default by 1.1 cancels the final multiplication, so text without a number gives
    // 0.35.
    return parsePercent01 (text, 0.35f / 1.1f, 110.0f) * 1.1f;
}

juce::String widthToText (float value) { return percentText (std::clamp ((double) value, 0.0, 2.0), 100.0); }

float widthFromText (const juce::String& text) { return parsePercent01 (text, 0.5f, 200.0f) * 2.0f; }

juce::String offsetToText (float ms)
{
    const int n = roundHalfAway (ms);
    return (n >= 0 ? "+" : "") + juce::String (n) + " ms";
}

float offsetFromText (const juce::String& text)
{
    const auto rest = normalise (text).removeCharacters ("ms \t\r\n");
    const double value = rest.isEmpty() ? 0.0 : rest.getDoubleValue();
    return (float) std::clamp (value, -30.0, 30.0);
}

juce::String amountToText (float value) { return percentText (std::clamp ((double) value, 0.0, 1.0), 100.0); }

float amountFromText (const juce::String& text) { return parsePercent01 (text, 0.0f, 100.0f); }

juce::String highPassToText (float value)
{
    // 0 would otherwise read as 20 Hz. Typing "20 Hz" therefore gives 0 and shows as OFF.
    if (value <= 0.0f)
        return "OFF";
    return formatHzNoDecimals (filterHzFromNorm (std::min ((double) value, 1.0)));
}

float highPassFromText (const juce::String& text)
{
    if (isOffToken (text))
        return 0.0f;
    return filterNormFromHz (parseHz (text, 200.0));
}

juce::String lowPassToText (float value)
{
    // Off sits at the open end of the range; the threshold is about 19.93 kHz.
    if (value >= 0.9995f)
        return "OFF";
    return formatHzNoDecimals (filterHzFromNorm (std::clamp ((double) value, 0.0, 1.0)));
}

float lowPassFromText (const juce::String& text)
{
    // A typed 0 also means off, so it must give the top of the range, not the 20 Hz that parseHz
    // would clamp it to.
    if (isOffToken (text))
        return 1.0f;
    return filterNormFromHz (parseHz (text, 12000.0));
}

juce::String linkToText (float value) { return percentText (std::clamp ((double) value, 0.0, 1.0), 100.0); }

float linkFromText (const juce::String& text) { return parsePercent01 (text, 0.5f, 100.0f); }
} // namespace ferrovane::text
