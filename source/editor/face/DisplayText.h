#pragma once

#include <juce_core/juce_core.h>

// The texts of the face's central display.
namespace ferrovane::display
{
// ms mode: the whole milliseconds of a raw time value 0..1, "1" to "2000" (halves away from
// zero, in single precision: 0.5 shows "1001").
juce::String millisecondText (float timeValue);

// The host tempo with at most two decimals and no trailing zeros ("120", "128.5", "100" for
// 99.999); "0" when the host gives no usable tempo (0, negative, not finite).
juce::String tempoText (double bpm);

// HOST mode: "HOST", the synced note value and the tempo, e.g. "HOST 1/8D 128.5".
juce::String hostText (float timeValue, double bpm);
} // namespace ferrovane::display
