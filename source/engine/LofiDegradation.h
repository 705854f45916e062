#pragma once

#include "FastTanh.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <tuple>

// The two degradation algorithms of the LoFi stage. Everything that depends only on the
// amount is gathered in a shape, so a block with a steady amount computes it once.
namespace ferrovane::lofi
{
// One side's memory: the hold of the decimator (or LoFi+'s smoothing) and the DC blocker.
struct State
{
    float holdPhase = 0.0f;
    float holdFactor = 1.0f;
    float heldSample = 0.0f;
    float dcLastIn = 0.0f;
    float dcLastOut = 0.0f;
};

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
// bit for bit as the per-sample functions above. prepare...Block runs everything up to the
// DC blocker in passes: the recursive parts (silence resets, the hold, the smoothing)
// sample by sample with both sides in the same loop, the saturators and quantisers over
// the whole block. The DC blocker and the mix back into the input are left to the caller's
// own sample loop, one BlockPass::finish per sample, so that recursion runs alongside the
// caller's.
constexpr int maxBlockLength = 64;

// One block's work between the passes, both sides.
class BlockPass
{
public:
    // False when the block needs no finishing (LoFi's saturation-only range, which has
    // already written its output).
    bool needsFinish() const noexcept { return finishing; }

    // The DC blockers' memory while the block is finished. The finishing loop keeps it in
    // a local of its own, so that it stays in registers from sample to sample instead of
    // going through memory the loop's stores might share.
    struct Blockers
    {
        float inL = 0.0f, outL = 0.0f, inR = 0.0f, outR = 0.0f;
    };
    Blockers blockers() const noexcept { return start; }

    // The DC blocker and the mix for sample i; a reset sample restarts the blocker and
    // outputs 0.
    void finish (int i, float& left, float& right, Blockers& dc) const noexcept
    {
        finishSide (i, left, quantisedL, resetL, dc.inL, dc.outL);
        finishSide (i, right, quantisedR, resetR, dc.inR, dc.outR);
    }

    // Stores the DC blockers' state once the block is finished.
    void end (State& stateL, State& stateR, const Blockers& dc) const noexcept
    {
        if (! finishing)
            return;
        stateL.dcLastIn = dc.inL;
        stateL.dcLastOut = dc.outL;
        stateR.dcLastIn = dc.inR;
        stateR.dcLastOut = dc.outR;
    }

private:
    friend void prepareLofiPlusBlock (State&, State&, float*, float*, int, const Shape&, BlockPass&) noexcept;
    friend void prepareLofiBlock (State&, State&, float*, float*, int, const Shape&, BlockPass&) noexcept;

    // Each side's state, signal, work buffer and reset flags, for a loop over both sides.
    std::array<std::tuple<State*, float*, float*, bool*>, 2> sides (State& stateL, State& stateR, float* left, float* right) noexcept
    {
        return { std::tuple { &stateL, left, quantisedL, resetL }, std::tuple { &stateR, right, quantisedR, resetR } };
    }

    void begin (const State& stateL, const State& stateR, float mixAmount) noexcept
    {
        finishing = true;
        mix = mixAmount;
        start = { stateL.dcLastIn, stateL.dcLastOut, stateR.dcLastIn, stateR.dcLastOut };
    }

    void finishSide (int i, float& x, const float* q, const bool* reset, float& dcIn, float& dcOut) const noexcept
    {
        const float z = 0.995f * dcOut + (q[i] - dcIn);
        dcIn = reset[i] ? 0.0f : q[i];
        dcOut = reset[i] ? 0.0f : z;
        x = reset[i] ? 0.0f : x + mix * (z - x);
    }

    bool finishing = false;
    float mix = 0.0f;
    Blockers start;
    bool resetL[maxBlockLength], resetR[maxBlockLength];
    float quantisedL[maxBlockLength], quantisedR[maxBlockLength];
};

namespace detail
{
    inline bool isSilentStep (float x, float held) noexcept { return std::abs (x) < 1.0e-12f && std::abs (held) < 1.0e-9f; }
} // namespace detail

// LoFi+: saturation, smoothing and, above 0.6, bit reduction.
inline void prepareLofiPlusBlock (State& stateL, State& stateR, float* left, float* right, int n, const Shape& shape,
                                  BlockPass& pass) noexcept
{
    pass.begin (stateL, stateR, shape.plusMix);
    float* yL = pass.quantisedL;
    float* yR = pass.quantisedR;

    for (int i = 0; i < n; ++i)
    {
        yL[i] = shape.plusDrive * left[i];
        yR[i] = shape.plusDrive * right[i];
    }
    fastTanhBlock (yL, n);
    fastTanhBlock (yR, n);

    // The smoothing, in place: y becomes the held sample.
    float heldL = stateL.heldSample, heldR = stateR.heldSample;
    auto smooth = [&shape] (float x, float y, bool& reset, float& held)
    {
        reset = detail::isSilentStep (x, held);
        held = reset ? 0.0f : held + (y - held) * shape.plusSmoothing;
        return held;
    };
    for (int i = 0; i < n; ++i)
    {
        yL[i] = smooth (left[i], yL[i], pass.resetL[i], heldL);
        yR[i] = smooth (right[i], yR[i], pass.resetR[i], heldR);
    }
    stateL.heldSample = heldL;
    stateR.heldSample = heldR;
    if (n > 0)
    {
        stateL.holdPhase = stateR.holdPhase = 0.0f;
        stateL.holdFactor = stateR.holdFactor = 1.0f;
    }

    for (float* q : { yL, yR })
        for (int i = 0; i < n; ++i)
            q[i] = q[i] + (quantise (unipolar (q[i]), shape.plusCrush) - q[i]) * shape.plusQuantiseMix;
}

// LoFi: saturation, then sample-rate decimation and bit reduction as the amount rises
// past 0.22. In the saturation-only range the output is written here and nothing is left
// to finish.
inline void prepareLofiBlock (State& stateL, State& stateR, float* left, float* right, int n, const Shape& shape,
                              BlockPass& pass) noexcept
{
    if (shape.holdFactor <= 1.001f)
    {
        pass.finishing = false;
        for (auto [state, x, y, reset] : pass.sides (stateL, stateR, left, right))
        {
            bool lastReset = false;
            for (int i = 0; i < n; ++i)
            {
                reset[i] = detail::isSilentStep (x[i], state->heldSample);
                if (reset[i])
                    *state = State {};
                lastReset = reset[i];
            }
            if (n > 0)
            {
                state->holdPhase = 0.0f;
                state->holdFactor = lastReset ? 1.0f : shape.holdFactor;
            }

            for (int i = 0; i < n; ++i)
                y[i] = shape.softDrive * x[i];
            fastTanhBlock (y, n);
            for (int i = 0; i < n; ++i)
                x[i] = reset[i] ? 0.0f : x[i] + shape.softMix * (y[i] - x[i]);
        }
        return;
    }

    pass.begin (stateL, stateR, shape.crushMix);
    for (auto [state, x, q, reset] : pass.sides (stateL, stateR, left, right))
    {
        float held = state->heldSample, phase = state->holdPhase, factor = state->holdFactor;
        for (int i = 0; i < n; ++i)
        {
            reset[i] = detail::isSilentStep (x[i], held);
            if (reset[i])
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
                    held = x[i];
                }
            }
            q[i] = shape.crushDrive * held;
        }
        state->heldSample = held;
        state->holdPhase = phase;
        state->holdFactor = factor;

        fastTanhBlock (q, n);
        for (int i = 0; i < n; ++i)
            q[i] = quantise (unipolar (q[i]), shape.crush);
    }
}

// Either algorithm over a whole block, finished here.
inline void applyLofiBlock (State& stateL, State& stateR, float* left, float* right, int n, const Shape& shape, bool plus) noexcept
{
    BlockPass pass;
    if (plus)
        prepareLofiPlusBlock (stateL, stateR, left, right, n, shape, pass);
    else
        prepareLofiBlock (stateL, stateR, left, right, n, shape, pass);

    if (pass.needsFinish())
    {
        auto dc = pass.blockers();
        for (int i = 0; i < n; ++i)
            pass.finish (i, left[i], right[i], dc);
        pass.end (stateL, stateR, dc);
    }
}
} // namespace ferrovane::lofi
