#pragma once

#include <cmath>

namespace ferrovane
{
// Rounds to the nearest integer with halves away from zero (0.5 -> 1, -2.5 -> -3).
// JUCE's roundToInt rounds halves to even, which is not what the value texts and
// the engine's sample counts expect.
inline int roundHalfAway (double x) noexcept { return (int) std::lround (x); }

// Every value that leaves a delay tap, the wet chain, the feedback write or the mix:
// not finite becomes 0, magnitudes above 16 are clamped.
inline float sanitise (float x) noexcept
{
    if (! std::isfinite (x))
        return 0.0f;
    return x > 16.0f ? 16.0f : (x < -16.0f ? -16.0f : x);
}

// Keeps a recursive state finite: anything not finite restarts it from 0.
inline float finiteOrZero (float x) noexcept { return std::isfinite (x) ? x : 0.0f; }
} // namespace ferrovane
