#pragma once

#include <juce_core/juce_core.h>

#include <array>

namespace ferrovane
{
// Coefficients of a second-order section, normalised so that a0 = 1.
struct BiquadCoefficients
{
    float b0 = 1.0f, b1 = 0.0f, b2 = 0.0f, a1 = 0.0f, a2 = 0.0f;

    // From { b0, b1, b2, a0, a1, a2 }, as the filter designs return them.
    static BiquadCoefficients fromDesign (const std::array<float, 6>& c) noexcept
    {
        const float a0Inverse = juce::exactlyEqual (c[3], 0.0f) ? 0.0f : 1.0f / c[3];
        return { c[0] * a0Inverse, c[1] * a0Inverse, c[2] * a0Inverse, c[4] * a0Inverse, c[5] * a0Inverse };
    }

    bool operator== (const BiquadCoefficients& o) const noexcept
    {
        // Exactly the same numbers: a change of any size counts.
        return juce::exactlyEqual (b0, o.b0) && juce::exactlyEqual (b1, o.b1) && juce::exactlyEqual (b2, o.b2)
               && juce::exactlyEqual (a1, o.a1) && juce::exactlyEqual (a2, o.a2);
    }
    bool operator!= (const BiquadCoefficients& o) const noexcept { return ! (*this == o); }
};

// The left and right states of a second-order section in transposed direct form II, as
// the first two lanes of one register, so that both sides take one instruction per step.
// The coefficients are passed in, so the two sides share one set.
class BiquadPair
{
public:
    using Lanes = float __attribute__ ((vector_size (16))); // left, right, unused, unused

    Lanes process (Lanes x, const BiquadCoefficients& c) noexcept
    {
        const Lanes y = c.b0 * x + s1;
        s1 = c.b1 * x - c.a1 * y + s2;
        s2 = c.b2 * x - c.a2 * y;
        return y;
    }

    void reset() noexcept { s1 = s2 = Lanes {}; }

private:
    Lanes s1 {}, s2 {};
};
} // namespace ferrovane
