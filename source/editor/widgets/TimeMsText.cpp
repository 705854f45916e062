/*
 * Converts between a 0..1 value and whole milliseconds on a linear scale; formatting a parsed
 * value gives the same millisecond back.
 */
#include "TimeMsText.h"

#include "engine/AudioMath.h"

#include <algorithm>

namespace ferrovane::text
{
juce::String formatTimeMs (double value)
{
    return juce::String (roundHalfAway (std::clamp (value, 0.0, 1.0) * 1999.0 + 1.0));
}

bool parseTimeMs (const juce::String& text, double& value)
{
    const auto digits = text.trim();
    if (digits.isEmpty() || ! digits.containsOnly ("0123456789"))
        return false;

    // Guard the integer conversion against long runs of digits.
    const auto significant = digits.trimCharactersAtStart ("0");
    // Counted after the zeros are stripped, so "0002000" passes as 2000, while "000" becomes
    // empty, reads as 0 and fails the range check.
    if (significant.length() > 4)
        return false;

    const int ms = significant.getIntValue();
    if (ms < 1 || ms > 2000)
        return false;

    value = (ms - 1) / 1999.0;
    return true;
}
} // namespace ferrovane::text
