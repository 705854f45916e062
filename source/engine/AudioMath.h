#pragma once

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace ferrovane
{
// Rounds to the nearest integer with halves away from zero (0.5 -> 1, -2.5 -> -3).
// JUCE's roundToInt rounds halves to even, which is not what the value texts and
// the engine's sample counts expect.
inline int roundHalfAway (double x) noexcept { return (int) std::lround (x); }

// Every value that leaves a delay tap, the wet chain, the feedback write or the mix:
// not finite becomes 0, magnitudes above 16 are clamped.
// Written without a branch (a NaN fails the magnitude test), so loops over blocks vectorise.
// The clamp is a minimum and a maximum and the test a mask, so that a single sample in a
// recursive loop takes no branch either.
inline float sanitise (float x) noexcept
{
    const float clamped = std::min (std::max (x, -16.0f), 16.0f);
    std::uint32_t bits, mask = std::fabs (x) <= FLT_MAX ? 0xFFFFFFFFu : 0u;
    std::memcpy (&bits, &clamped, sizeof bits);
    bits &= mask;
    float result;
    std::memcpy (&result, &bits, sizeof result);
    return result;
}

inline void sanitise (float* data, int n) noexcept
{
    for (int i = 0; i < n; ++i)
        data[i] = sanitise (data[i]);
}

// Keeps a recursive state finite: anything not finite restarts it from 0.
inline float finiteOrZero (float x) noexcept { return std::isfinite (x) ? x : 0.0f; }
} // namespace ferrovane
