#pragma once

#include "FastTanh.h"
#include "PluginProcessor.h"

#include <algorithm>
#include <cmath>

// The two degradation algorithms of the LoFi stage. Everything that depends only on the
// amount is gathered in a shape, so a block with a steady amount computes it once.
namespace ferrovane::lofi
{
using State = FerrovaneAudioProcessor::LofiState;

// A fractional bit depth, resolved into the level counts of its two neighbouring whole
// depths and the blend between them.
struct Quantiser
{
    float levels1 = 65535.0f, levels2 = 65535.0f, blend = 0.0f;
};

inline Quantiser makeQuantiser (float bits) noexcept
{
    const float r = std::floor (bits);
    const int whole = (int) r;
    Quantiser q;
    q.levels1 = whole < 4 ? 15.0f : (float) ((1 << std::min (whole, 16)) - 1);
    q.levels2 = whole < 3 ? 15.0f : (float) ((1 << std::min (whole + 1, 16)) - 1);
    q.blend = bits - r;
    return q;
}

struct Shape
{
    float amount = 0.0f;
    // LoFi
    float softDrive = 1.0f;     // 1 + 0.6 e, below the decimation threshold
    float softMix = 0.0f;       // a^1.35
    float holdFactor = 1.0f;    // 1 + 15 f
    float crushDrive = 1.0f;    // 1 + 4 e
    Quantiser crush;            // 16 - 10 f bits
    float crushMix = 0.0f;      // a^1.25
    // LoFi+
    float plusDrive = 1.0f;     // 1 + 3.5 c
    float plusSmoothing = 0.92f;
    Quantiser plusCrush;        // 16 - 6 p bits
    float plusQuantiseMix = 0.0f; // p^2
    float plusMix = 0.0f;       // c = a^1.2
};

inline Shape makeShape (float amount) noexcept
{
    Shape s;
    const float a = std::clamp (amount, 0.0f, 1.0f);
    s.amount = a;

    const float e = std::pow (a, 1.1f);
    const float f = juce::square (std::clamp ((a - 0.22f) / 0.78f, 0.0f, 1.0f));
    s.softDrive = 1.0f + 0.6f * e;
    s.softMix = std::pow (a, 1.35f);
    s.holdFactor = 1.0f + 15.0f * f;
    s.crushDrive = 1.0f + 4.0f * e;
    s.crush = makeQuantiser (16.0f - 10.0f * f);
    s.crushMix = std::pow (a, 1.25f);

    const float c = std::pow (a, 1.2f);
    const float p = std::clamp ((a - 0.6f) / 0.4f, 0.0f, 1.0f);
    s.plusDrive = 1.0f + 3.5f * c;
    s.plusSmoothing = std::clamp (0.92f - 0.8f * a, 0.1f, 0.98f);
    s.plusCrush = makeQuantiser (16.0f - 6.0f * p);
    s.plusQuantiseMix = p * p;
    s.plusMix = c;
    return s;
}

// std::round for 0 <= x < 2^23 (halves away from zero), without the library call:
// x minus its truncation is exact, so the comparison decides as std::round does. The
// comparison is added as 0 or 1 rather than branched on, since noise makes it a coin toss.
inline float roundNonNegative (float x) noexcept
{
    const float t = (float) (int) x;
    return t + (float) (x - t >= 0.5f);
}

// Quantises u in 0..1 to a bipolar value with a fractional bit depth, blending the two
// neighbouring whole depths.
inline float quantise (float u, const Quantiser& q) noexcept
{
    const float q1 = 2.0f * roundNonNegative (u * q.levels1) / q.levels1 - 1.0f;
    const float q2 = 2.0f * roundNonNegative (u * q.levels2) / q.levels2 - 1.0f;
    return q1 + (q2 - q1) * q.blend;
}

inline float unipolar (float s) noexcept { return s < -1.0f ? 0.0f : (std::min (s, 1.0f) + 1.0f) * 0.5f; }

inline float blockDc (State& state, float q) noexcept
{
    const float z = 0.995f * state.dcLastOut + (q - state.dcLastIn);
    state.dcLastIn = q;
    state.dcLastOut = z;
    return z;
}

inline bool resetOnSilence (State& state, float x) noexcept
{
    if (std::abs (x) < 1.0e-12f && std::abs (state.heldSample) < 1.0e-9f)
    {
        state = State {};
        return true;
    }
    return false;
}

// Saturation, then sample-rate decimation and bit reduction as the amount rises past 0.22.
inline float applyLofi (State& state, float x, const Shape& shape) noexcept
{
    if (resetOnSilence (state, x))
        return 0.0f;

    state.holdFactor = shape.holdFactor;

    if (shape.holdFactor <= 1.001f)
    {
        state.holdPhase = 0.0f;
        const float y = ferrovane::fastTanh (shape.softDrive * x);
        return x + shape.softMix * (y - x);
    }

    state.holdPhase += 1.0f / shape.holdFactor;
    if (state.holdPhase >= 1.0f)
    {
        state.holdPhase -= 1.0f;
        state.heldSample = x;
    }

    const float s = ferrovane::fastTanh (shape.crushDrive * state.heldSample);
    const float z = blockDc (state, quantise (unipolar (s), shape.crush));
    return x + shape.crushMix * (z - x);
}

// Saturation and smoothing, with bit reduction only above an amount of 0.6.
inline float applyLofiPlus (State& state, float x, const Shape& shape) noexcept
{
    if (resetOnSilence (state, x))
        return 0.0f;

    const float y = ferrovane::fastTanh (shape.plusDrive * x);
    state.heldSample += (y - state.heldSample) * shape.plusSmoothing;
    state.holdPhase = 0.0f;
    state.holdFactor = 1.0f;

    float q = quantise (unipolar (state.heldSample), shape.plusCrush);
    q = state.heldSample + (q - state.heldSample) * shape.plusQuantiseMix;
    const float z = blockDc (state, q);
    return x + shape.plusMix * (z - x);
}
} // namespace ferrovane::lofi
