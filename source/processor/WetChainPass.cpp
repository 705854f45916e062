/*
 * Turns one chunk of delay taps into the finished wet signal and mixes it with the dry input into
 * the block's output. The taps are processed in place: filters, optional lo-fi, stereo width,
 * ducking, a treble shelf, fade, soft clip and, offline, a trace of noise. Filter, lo-fi,
 * envelope, shelf and noise states live in the processor object and carry over from chunk to
 * chunk, so chunks must be run once each and in time order. Chunk buffers are indexed from 0,
 * while ramps and output pointers are indexed from the start of the block, hence the c.start
 * offsets.
 */
#include "EngineChunk.h"

#include "AudioMath.h"
#include "EngineNoise.h"
#include "FastTanh.h"

#include <algorithm>
#include <cmath>

namespace ferrovane::engine
{
namespace
{
// Equal-power dry and wet gains; the ends are exact so that 0 is all dry and 1 all wet.
inline void equalPowerGains (float mix, float& dry, float& wet) noexcept
{
    // The ends skip the trigonometry because the cosine of a float half pi is not exactly 0 and
    // would leak some dry signal. In between, the squares of the gains sum to 1: a mix of 0.5
    // gives about 0.707 for both.
    if (mix <= 0.0f)
    {
        dry = 1.0f;
        wet = 0.0f;
    }
    else if (mix >= 1.0f)
    {
        dry = 0.0f;
        wet = 1.0f;
    }
    else
    {
        dry = std::cos (mix * juce::MathConstants<float>::halfPi);
        wet = std::sin (mix * juce::MathConstants<float>::halfPi);
    }
}

// Offset so that 0 passes as exactly 0, and scaled by 1 / tanh(1.08).
const float softClipOffset = fastTanh (1.08f * 0.06f);
const float softClipScale = 1.0f / fastTanh (1.08f);

// The 0.06 bias makes the curve asymmetric, so positive and negative peaks bend differently. The
// drive and bias here must match those in softClipOffset, or silence would come out as a constant
// offset.
void softClip (float* x, int n) noexcept
{
    for (int i = 0; i < n; ++i)
        x[i] = 1.08f * (x[i] + 0.06f);
    fastTanhBlock (x, n);
    for (int i = 0; i < n; ++i)
        x[i] = (x[i] - softClipOffset) * softClipScale;
}

void filterTaps (FerrovaneAudioProcessor& e, const BlockSettings& s, Chunk& c) noexcept
{
    const int n = c.length;
    if (s.highPassOn && s.lowPassOn)
    {
        // The loop works on local copies of the filter states; without the write-back below, the
        // next chunk would resume from stale states and click.
        auto hpL = e.highPassL, hpR = e.highPassR, lpL = e.lowPassL, lpR = e.lowPassR;
        for (int i = 0; i < n; ++i)
        {
            c.tapL[i] = lpL.process (hpL.process (c.tapL[i], s.highPass), s.lowPass);
            c.tapR[i] = lpR.process (hpR.process (c.tapR[i], s.highPass), s.lowPass);
        }
        e.highPassL = hpL;
        e.highPassR = hpR;
        e.lowPassL = lpL;
        e.lowPassR = lpR;
    }
    else if (s.highPassOn || s.lowPassOn)
    {
        // With just one filter on, these references pick its states, so one loop serves either
        // case and the other filter's states stay untouched.
        auto& filterL = s.highPassOn ? e.highPassL : e.lowPassL;
        auto& filterR = s.highPassOn ? e.highPassR : e.lowPassR;
        const auto coefficients = s.highPassOn ? s.highPass : s.lowPass;
        auto fL = filterL, fR = filterR;
        for (int i = 0; i < n; ++i)
        {
            c.tapL[i] = fL.process (c.tapL[i], coefficients);
            c.tapR[i] = fR.process (c.tapR[i], coefficients);
        }
        filterL = fL;
        filterR = fR;
    }

    // Runs even when both filters are off, ahead of the later stages that keep state.
    sanitise (c.tapL, n);
    sanitise (c.tapR, n);
}

void degrade (FerrovaneAudioProcessor& e, const BlockSettings& s, Chunk& c) noexcept
{
    // A steady amount lets the whole chunk use the one shape already computed for the block.
    if (s.lofiRamp.isSteady())
    {
        if (s.lofiPlus)
            lofi::applyLofiPlusBlock (e.lofiStateL, e.lofiStateR, c.tapL, c.tapR, c.length, s.lofiShape);
        else
            lofi::applyLofiBlock (e.lofiStateL, e.lofiStateR, c.tapL, c.tapR, c.length, s.lofiShape);
        return;
    }

    // While the amount moves, the shape follows it sample by sample.
    for (int i = 0; i < c.length; ++i)
    {
        const auto shape = lofi::makeShape (s.lofiRamp.at (c.start + i));
        if (s.lofiPlus)
            lofi::applyLofiPlus (e.lofiStateL, e.lofiStateR, c.tapL[i], c.tapR[i], shape);
        else
            lofi::applyLofi (e.lofiStateL, e.lofiStateR, c.tapL[i], c.tapR[i], shape);
    }
}

// Follows the louder channel of the dry input, not the echoes, and applies one gain to both sides
// so the stereo image does not shift. The envelope moves by the attack coefficient when rising and
// the release coefficient when falling.
void duckUnderInput (FerrovaneAudioProcessor& e, const BlockSettings& s, Chunk& c) noexcept
{
    float gain[chunkSize];
    float envelope = e.duckEnvelope;
    const float attack = e.duckAttackCoef, release = e.duckReleaseCoef;
    for (int i = 0; i < c.length; ++i)
    {
        const float level = std::min (1.0f, std::max (std::abs (c.inL[i]), std::abs (c.inR[i])));
        envelope += (level - envelope) * (level > envelope ? attack : release);
        gain[i] = envelope;
    }
    e.duckEnvelope = envelope;

    // gain holds the envelope until this loop converts it. Silence gives exp(0) = 1, no ducking;
    // an envelope of 0.5 with an exponent of -2 gives about 0.37.
    for (int i = 0; i < c.length; ++i)
        gain[i] = std::exp (s.duckExponent * gain[i]);
    for (int i = 0; i < c.length; ++i)
    {
        c.tapL[i] *= gain[i];
        c.tapR[i] *= gain[i];
    }
}
} // namespace

void runWetChain (FerrovaneAudioProcessor& e, const BlockSettings& s, Chunk& c, float* outL, float* outR) noexcept
{
    const int n = c.length;
    float* wetL = c.tapL;
    float* wetR = c.tapR;

    filterTaps (e, s, c);

    if (s.lofi)
        degrade (e, s, c);

    // Scales only the difference between the channels, so their sum is kept. Width 0 is mono and 1
    // changes nothing; at width 2, 0.8 and 0.2 become 1.1 and -0.1.
    for (int i = 0; i < n; ++i)
    {
        const float mid = 0.5f * (wetL[i] + wetR[i]);
        const float side = 0.5f * (wetL[i] - wetR[i]) * s.width;
        wetL[i] = mid + side;
        wetR[i] = mid - side;
    }

    if (s.duck)
        duckUnderInput (e, s, c);

    // A gentle lift of the top end.
    float shelfL = e.airShelfStateL, shelfR = e.airShelfStateR;
    // The one-pole state tracks the lows, so the difference from it is the treble. Adding 0.0715
    // of that lifts the highs by at most about 0.6 dB and leaves a constant level alone once the
    // state has settled.
    for (int i = 0; i < n; ++i)
    {
        shelfL += (wetL[i] - shelfL) * s.shelfCoef;
        shelfR += (wetR[i] - shelfR) * s.shelfCoef;
        wetL[i] += 0.071519256f * (wetL[i] - shelfL);
        wetR[i] += 0.071519256f * (wetR[i] - shelfR);
    }
    e.airShelfStateL = shelfL;
    e.airShelfStateR = shelfR;

    // Fades the wet signal alone, ahead of the clipper; the dry signal is not faded.
    if (c.fading)
    {
        for (int i = 0; i < n; ++i)
        {
            wetL[i] *= c.fade[i];
            wetR[i] *= c.fade[i];
        }
    }

    softClip (wetL, n);
    softClip (wetR, n);

    if (s.offline)
    {
        // Offline, the wet carries a faint high-passed noise (the first difference of white noise).
        juce::uint32 seed = e.noiseSeed;
        // Left takes the first draw and right the next, which also seeds the following sample, so
        // the channels get different noise. The scale of 3.0e-8 is about -150 dB.
        for (int i = 0; i < n; ++i)
        {
            const auto a = noise::xorshift (seed);
            const auto b = noise::xorshift (a);
            seed = b;
            const float nL = noise::bipolarFromBits (a);
            const float nR = noise::bipolarFromBits (b);
            wetL[i] += (nL - e.zN_L) * 3.0e-8f;
            wetR[i] += (nR - e.zN_R) * 3.0e-8f;
            e.zN_L = nL;
            e.zN_R = nR;
        }
        e.noiseSeed = seed;
    }

    float dry[chunkSize], wet[chunkSize];
    if (s.mixRamp.isSteady())
    {
        equalPowerGains (s.mixRamp.start, dry[0], wet[0]);
        // Filling from index 1 relies on a chunk of at least one sample.
        std::fill (dry + 1, dry + n, dry[0]);
        std::fill (wet + 1, wet + n, wet[0]);
    }
    else
    {
        for (int i = 0; i < n; ++i)
            equalPowerGains (s.mixRamp.at (c.start + i), dry[i], wet[i]);
    }

    float* left = outL + c.start;
    for (int i = 0; i < n; ++i)
        left[i] = sanitise (dry[i] * c.inL[i] + wet[i] * wetL[i]);
    // outR is null when there is no right output; the right wet channel has still been processed,
    // so its states stay current.
    if (outR != nullptr)
    {
        float* right = outR + c.start;
        for (int i = 0; i < n; ++i)
            right[i] = sanitise (dry[i] * c.inR[i] + wet[i] * wetR[i]);
    }
}
} // namespace ferrovane::engine
