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
    float step1 = 2.0f / 65535.0f, step2 = 2.0f / 65535.0f; // 2 / levels: the bipolar step
};

inline Quantiser makeQuantiser (float bits) noexcept
{
    const float r = std::floor (bits);
    const int whole = (int) r;
    Quantiser q;
    q.levels1 = whole < 4 ? 15.0f : (float) ((1 << std::min (whole, 16)) - 1);
    q.levels2 = whole < 3 ? 15.0f : (float) ((1 << std::min (whole + 1, 16)) - 1);
    q.blend = bits - r;
    q.step1 = 2.0f / q.levels1;
    q.step2 = 2.0f / q.levels2;
    return q;
}

struct Shape
{
    float amount = 0.0f;
    // LoFi
    float softDrive = 1.0f;     // 1 + 0.6 e, below the decimation threshold
    float softMix = 0.0f;       // a^1.35
    float holdFactor = 1.0f;    // 1 + 15 f
    float holdStep = 1.0f;      // 1 / holdFactor, the hold phase advance per sample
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
    s.holdStep = 1.0f / s.holdFactor;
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
    const float q1 = roundNonNegative (u * q.levels1) * q.step1 - 1.0f;
    const float q2 = roundNonNegative (u * q.levels2) * q.step2 - 1.0f;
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

// Both algorithms run on the left and right sides together, so that the two saturators
// share one paired tanh. A side that has fallen silent is reset and outputs 0, untouched
// by the rest of the step.

// Saturation, then sample-rate decimation and bit reduction as the amount rises past 0.22.
inline void applyLofi (State& stateL, State& stateR, float& left, float& right, const Shape& shape) noexcept
{
    const bool silentL = resetOnSilence (stateL, left);
    const bool silentR = resetOnSilence (stateR, right);

    if (shape.holdFactor <= 1.001f)
    {
        auto settle = [&shape] (State& state, bool silent)
        {
            if (! silent)
            {
                state.holdFactor = shape.holdFactor;
                state.holdPhase = 0.0f;
            }
        };
        settle (stateL, silentL);
        settle (stateR, silentR);

        const auto [yL, yR] = ferrovane::fastTanhPair (shape.softDrive * left, shape.softDrive * right);
        left = silentL ? 0.0f : left + shape.softMix * (yL - left);
        right = silentR ? 0.0f : right + shape.softMix * (yR - right);
        return;
    }

    auto hold = [&shape] (State& state, float x, bool silent)
    {
        if (silent)
            return;
        state.holdFactor = shape.holdFactor;
        state.holdPhase += shape.holdStep;
        if (state.holdPhase >= 1.0f)
        {
            state.holdPhase -= 1.0f;
            state.heldSample = x;
        }
    };
    hold (stateL, left, silentL);
    hold (stateR, right, silentR);

    const auto [sL, sR] = ferrovane::fastTanhPair (shape.crushDrive * stateL.heldSample, shape.crushDrive * stateR.heldSample);
    auto crush = [&shape] (State& state, float x, float s, bool silent)
    {
        if (silent)
            return 0.0f;
        const float z = blockDc (state, quantise (unipolar (s), shape.crush));
        return x + shape.crushMix * (z - x);
    };
    left = crush (stateL, left, sL, silentL);
    right = crush (stateR, right, sR, silentR);
}

// Saturation and smoothing, with bit reduction only above an amount of 0.6.
inline void applyLofiPlus (State& stateL, State& stateR, float& left, float& right, const Shape& shape) noexcept
{
    const auto [yL, yR] = ferrovane::fastTanhPair (shape.plusDrive * left, shape.plusDrive * right);

    auto step = [&shape] (State& state, float x, float y)
    {
        if (resetOnSilence (state, x))
            return 0.0f;

        state.heldSample += (y - state.heldSample) * shape.plusSmoothing;
        state.holdPhase = 0.0f;
        state.holdFactor = 1.0f;

        float q = quantise (unipolar (state.heldSample), shape.plusCrush);
        q = state.heldSample + (q - state.heldSample) * shape.plusQuantiseMix;
        const float z = blockDc (state, q);
        return x + shape.plusMix * (z - x);
    };
    left = step (stateL, left, yL);
    right = step (stateR, right, yR);
}

//==============================================================================
// The same two algorithms over a block of up to maxBlockLength samples with one shape,
// bit for bit as the per-sample functions above. They run in passes: the recursive parts
// (silence resets, the hold, the smoothing, the DC blockers) sample by sample with both
// sides in the same loop, the saturators and quantisers over the whole block.
constexpr int maxBlockLength = 64;

namespace detail
{
    inline bool isSilentStep (float x, float held) noexcept { return std::abs (x) < 1.0e-12f && std::abs (held) < 1.0e-9f; }

    // One side's per-sample results of the recursive pass.
    struct Side
    {
        State& state;
        float* x;
        bool reset[maxBlockLength];
        float held[maxBlockLength];
        float work[maxBlockLength];
    };

    // The DC blocker and the mix back into the input, both sides; a reset sample restarts
    // the blocker and outputs 0. q is in each side's work buffer.
    inline void blockDcAndMix (Side& left, Side& right, float mix, int n) noexcept
    {
        float inL = left.state.dcLastIn, outL = left.state.dcLastOut;
        float inR = right.state.dcLastIn, outR = right.state.dcLastOut;
        auto step = [mix] (Side& side, int i, float& dcIn, float& dcOut)
        {
            const float q = side.work[i];
            const float z = 0.995f * dcOut + (q - dcIn);
            const bool reset = side.reset[i];
            dcIn = reset ? 0.0f : q;
            dcOut = reset ? 0.0f : z;
            side.x[i] = reset ? 0.0f : side.x[i] + mix * (z - side.x[i]);
        };
        for (int i = 0; i < n; ++i)
        {
            step (left, i, inL, outL);
            step (right, i, inR, outR);
        }
        left.state.dcLastIn = inL;
        left.state.dcLastOut = outL;
        right.state.dcLastIn = inR;
        right.state.dcLastOut = outR;
    }
} // namespace detail

inline void applyLofiPlusBlock (State& stateL, State& stateR, float* left, float* right, int n, const Shape& shape) noexcept
{
    detail::Side sides[] = { { stateL, left, {}, {}, {} }, { stateR, right, {}, {}, {} } };

    for (auto& side : sides)
    {
        for (int i = 0; i < n; ++i)
            side.work[i] = shape.plusDrive * side.x[i];
        fastTanhBlock (side.work, n);
    }

    float heldL = stateL.heldSample, heldR = stateR.heldSample;
    auto smooth = [&shape] (detail::Side& side, int i, float& held)
    {
        side.reset[i] = detail::isSilentStep (side.x[i], held);
        held = side.reset[i] ? 0.0f : held + (side.work[i] - held) * shape.plusSmoothing;
        side.held[i] = held;
    };
    for (int i = 0; i < n; ++i)
    {
        smooth (sides[0], i, heldL);
        smooth (sides[1], i, heldR);
    }
    stateL.heldSample = heldL;
    stateR.heldSample = heldR;

    for (auto& side : sides)
    {
        if (n > 0)
        {
            side.state.holdPhase = 0.0f;
            side.state.holdFactor = 1.0f;
        }
        for (int i = 0; i < n; ++i)
        {
            const float h = side.held[i];
            side.work[i] = h + (quantise (unipolar (h), shape.plusCrush) - h) * shape.plusQuantiseMix;
        }
    }

    detail::blockDcAndMix (sides[0], sides[1], shape.plusMix, n);
}

inline void applyLofiBlock (State& stateL, State& stateR, float* left, float* right, int n, const Shape& shape) noexcept
{
    detail::Side sides[] = { { stateL, left, {}, {}, {} }, { stateR, right, {}, {}, {} } };

    if (shape.holdFactor <= 1.001f)
    {
        // Saturation only: the hold stands still and the DC blocker is not used.
        for (auto& side : sides)
        {
            bool lastReset = false;
            for (int i = 0; i < n; ++i)
            {
                side.reset[i] = detail::isSilentStep (side.x[i], side.state.heldSample);
                if (side.reset[i])
                    side.state = State {};
                lastReset = side.reset[i];
            }
            if (n > 0)
            {
                side.state.holdPhase = 0.0f;
                side.state.holdFactor = lastReset ? 1.0f : shape.holdFactor;
            }

            for (int i = 0; i < n; ++i)
                side.work[i] = shape.softDrive * side.x[i];
            fastTanhBlock (side.work, n);
            for (int i = 0; i < n; ++i)
                side.x[i] = side.reset[i] ? 0.0f : side.x[i] + shape.softMix * (side.work[i] - side.x[i]);
        }
        return;
    }

    for (auto& side : sides)
    {
        float held = side.state.heldSample, phase = side.state.holdPhase, factor = side.state.holdFactor;
        for (int i = 0; i < n; ++i)
        {
            side.reset[i] = detail::isSilentStep (side.x[i], held);
            if (side.reset[i])
            {
                held = phase = 0.0f;
                factor = 1.0f;
            }
            else
            {
                factor = shape.holdFactor;
                phase += shape.holdStep;
                if (phase >= 1.0f)
                {
                    phase -= 1.0f;
                    held = side.x[i];
                }
            }
            side.work[i] = shape.crushDrive * held;
        }
        side.state.heldSample = held;
        side.state.holdPhase = phase;
        side.state.holdFactor = factor;

        fastTanhBlock (side.work, n);
        for (int i = 0; i < n; ++i)
            side.work[i] = quantise (unipolar (side.work[i]), shape.crush);
    }

    detail::blockDcAndMix (sides[0], sides[1], shape.crushMix, n);
}
} // namespace ferrovane::lofi
