#pragma once

#include <juce_core/juce_core.h>

// The engine's cheap noise: a 32-bit xorshift generator and its bits as a bipolar float.
namespace ferrovane::noise
{
inline juce::uint32 xorshift (juce::uint32 x) noexcept
{
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    return x;
}

// The low 24 bits as a value in -1 .. 1.
inline float bipolarFromBits (juce::uint32 x) noexcept
{
    return (float) (x & 0xFFFFFFu) * (1.0f / 16777216.0f) * 2.0f - 1.0f;
}
} // namespace ferrovane::noise
