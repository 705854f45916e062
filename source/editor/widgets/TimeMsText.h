#pragma once

#include <juce_core/juce_core.h>

// The time knob's typed entry in ms mode: whole milliseconds from 1 to 2000, on a
// normalised time value where 0 is 1 ms and 1 is 2000 ms.
namespace ferrovane::text
{
// "1" .. "2000" for a value 0..1 (clamped), rounded half away from zero.
juce::String formatTimeMs (double value);

// Accepts 1 to 4 digits (leading zeros allowed) naming 1..2000 ms, blanks around them
// ignored; anything else is rejected and leaves value unchanged.
bool parseTimeMs (const juce::String& text, double& value);
} // namespace ferrovane::text
