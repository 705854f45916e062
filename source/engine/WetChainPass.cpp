#include "WetChain.h"

#include "FilterDesign.h"

#include "AudioMath.h"
#include "CpuFeatures.h"
#include "EngineNoise.h"
#include "FloatExp.h"
#include "FloatTanh.h"

#include <algorithm>
#include <cmath>

namespace ferrovane::engine
{
namespace
{
// Equal-power dry and wet gains; the ends are exact so that 0 is all dry and 1 all wet.
inline void equalPowerGains (float mix, float& dry, float& wet) noexcept
{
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

// tanh (1.08 (x + 0.06)), offset so that 0 passes as exactly 0, and scaled by 1 / tanh(1.08).
const ScaledTanh softClipCurve { 1.08f, 0.06f, floatTanh (1.08f * 0.06f), 1.0f / floatTanh (1.08f) };

void softClip (float* x, int n) noexcept { floatTanhBlock (x, n, softClipCurve); }

// LoFi or LoFi+ up to its DC blockers at a steady amount. Always inlined, so that each
// version below compiles it for its own instruction set; the stage's arithmetic is plain
// IEEE operations (no fused multiply-add in AVX2), so both versions give the same bits.
__attribute__ ((always_inline)) inline void prepareSteadyLofiIn (bool plus, lofi::State& stateL, lofi::State& stateR, Chunk& c,
                                                                 const lofi::Shape& shape, lofi::BlockPass& pass) noexcept
{
    if (plus)
        lofi::prepareLofiPlusBlock (stateL, stateR, c.tapL, c.tapR, c.length, shape, pass);
    else
        lofi::prepareLofiBlock (stateL, stateR, c.tapL, c.tapR, c.length, shape, pass);
}

__attribute__ ((flatten)) void prepareSteadyLofiPortable (bool plus, lofi::State& stateL, lofi::State& stateR, Chunk& c,
                                                          const lofi::Shape& shape, lofi::BlockPass& pass) noexcept
{
    prepareSteadyLofiIn (plus, stateL, stateR, c, shape, pass);
}

#if FERROVANE_HAS_AVX2_VERSIONS
FERROVANE_TARGET_AVX2 __attribute__ ((flatten)) void prepareSteadyLofiAvx2 (bool plus, lofi::State& stateL, lofi::State& stateR, Chunk& c,
                                                                            const lofi::Shape& shape, lofi::BlockPass& pass) noexcept
{
    prepareSteadyLofiIn (plus, stateL, stateR, c, shape, pass);
}
#endif
} // namespace

void WetChain::prepare (double rate) noexcept
{
    sampleRate = rate;

    // Each filter pair shares one coefficient set, updated in place by the audio thread.
    highPassCoefficients = BiquadCoefficients::fromDesign (ferrovane::highPassCoefficients (20.0, rate));
    lowPassCoefficients = BiquadCoefficients::fromDesign (ferrovane::lowPassCoefficients (std::min (std::max (rate / 2.0 - 10.0, 20.0), 20000.0), rate));
    lastHighPassHz = lastLowPassHz = -1.0f;

    filters.prepare (rate);
    reset();
}

void WetChain::reset() noexcept
{
    filters.reset();
    lofiStateL = lofiStateR = lofi::State {};
    airShelf = AirShelf {};
}

void WetChain::updateFilters (float highPassHz, float lowPassHz) noexcept
{
    const float sr = (float) sampleRate;
    const float maxHz = std::max (sr / 2.0f - 10.0f, 20.0f);

    if (highPassHz > 0.0f)
    {
        const float c = highPassHz < 20.0f ? 20.0f : std::min (highPassHz, maxHz);
        if (std::abs (c - lastHighPassHz) >= 2.0f)
        {
            lastHighPassHz = c;
            highPassCoefficients = BiquadCoefficients::fromDesign (ferrovane::highPassCoefficients (c, sr));
        }
    }

    if (lowPassHz > 0.0f)
    {
        const float c = lowPassHz < 20.0f ? 20.0f : std::min (lowPassHz, maxHz);
        if (std::abs (c - lastLowPassHz) >= 2.0f)
        {
            lastLowPassHz = c;
            lowPassCoefficients = BiquadCoefficients::fromDesign (ferrovane::lowPassCoefficients (c, sr));
        }
    }
}

void WetChain::endBlock() noexcept
{
    airShelf.stateL = finiteOrZero (airShelf.stateL);
    airShelf.stateR = finiteOrZero (airShelf.stateR);
    filters.envelope = finiteOrZero (filters.envelope);
}

// The recursive steps before the LoFi stage in one loop, so they run alongside each other:
// the high- and low-pass filters on the taps, and the duck's envelope of the input.
template <bool highPassOn, bool lowPassOn, bool duckOn>
void WetChain::filterAndFollow (const BlockSettings& s, Chunk& c) noexcept
{
    if constexpr (duckOn)
        WetFilters::levelsForDuck (c, 0, c.length);
    auto f = filters;
    for (int i = 0; i < c.length; ++i)
        f.step<highPassOn, lowPassOn, duckOn> (s, c, i);
    filters = f;
}

void WetChain::filterAndFollow (const BlockSettings& s, Chunk& c) noexcept
{
    using Pass = void (WetChain::*) (const BlockSettings&, Chunk&) noexcept;
    static constexpr Pass passes[8] = {
        &WetChain::filterAndFollow<false, false, false>, &WetChain::filterAndFollow<false, false, true>,
        &WetChain::filterAndFollow<false, true, false>,  &WetChain::filterAndFollow<false, true, true>,
        &WetChain::filterAndFollow<true, false, false>,  &WetChain::filterAndFollow<true, false, true>,
        &WetChain::filterAndFollow<true, true, false>,   &WetChain::filterAndFollow<true, true, true>,
    };
    (this->*passes[(s.highPassOn ? 4 : 0) + (s.lowPassOn ? 2 : 0) + (s.duck ? 1 : 0)]) (s, c);
}

// The recursive steps after the LoFi stage in one loop: LoFi's DC blockers (when the
// block's LoFi pass left them), the width, the duck's gain (when it is on: otherwise 1),
// the air shelf and the fade.
template <bool finishLofi, bool duckOn>
void WetChain::shapeWet (const BlockSettings& s, Chunk& c, const lofi::BlockPass& lofiPass, const float* duckGain) noexcept
{
    AirShelf shelf = airShelf;
    auto blockers = lofiPass.blockers();
    for (int i = 0; i < c.length; ++i)
    {
        float left = c.tapL[i], right = c.tapR[i];
        if constexpr (finishLofi)
            lofiPass.finish (i, left, right, blockers);

        applyWidth (left, right, s.width);
        if constexpr (duckOn)
        {
            left *= duckGain[i];
            right *= duckGain[i];
        }

        shelf.process (left, right, s.shelfCoef);

        c.tapL[i] = left * c.fade[i];
        c.tapR[i] = right * c.fade[i];
    }
    airShelf = shelf;

    if constexpr (finishLofi)
        lofiPass.end (lofiStateL, lofiStateR, blockers);
}

// LoFi or LoFi+ up to its DC blockers, over the whole chunk while the amount stands still.
// While the amount moves, the shape follows it sample by sample and the stage runs whole.
void WetChain::degrade (const BlockSettings& s, Chunk& c, lofi::BlockPass& pass) noexcept
{
    if (s.lofiRamp.isSteady())
    {
#if FERROVANE_HAS_AVX2_VERSIONS
        if (cpu::hasAvx2())
        {
            prepareSteadyLofiAvx2 (s.lofiPlus, lofiStateL, lofiStateR, c, s.lofiShape, pass);
            return;
        }
#endif
        prepareSteadyLofiPortable (s.lofiPlus, lofiStateL, lofiStateR, c, s.lofiShape, pass);
        return;
    }

    for (int i = 0; i < c.length; ++i)
    {
        const auto shape = lofi::makeShape (s.lofiRamp.at (c.start + i));
        if (s.lofiPlus)
            lofi::applyLofiPlus (lofiStateL, lofiStateR, c.tapL[i], c.tapR[i], shape);
        else
            lofi::applyLofi (lofiStateL, lofiStateR, c.tapL[i], c.tapR[i], shape);
    }
}

// The wet before its soft clip: the filters and the duck, LoFi or LoFi+, the width, the
// air shelf and the fade.
void WetChain::shape (const BlockSettings& s, Chunk& c) noexcept
{
    const int n = c.length;
    float* wetL = c.tapL;
    float* wetR = c.tapR;

    // The duck's gain, 10^(-18 envelope / 20), from the envelope of the input.
    float* duckGain = c.duckLevel;
    if (! c.wetFiltered)
        filterAndFollow (s, c);
    if (s.highPassOn || s.lowPassOn)
    {
        // The taps arrive finite and within bounds; the filters may take them out.
        sanitise (wetL, n);
        sanitise (wetR, n);
    }
    if (s.duck)
        floatExpBlock (duckGain, n, s.duckExponent);

    lofi::BlockPass lofiPass;
    if (s.lofi)
        degrade (s, c, lofiPass);

    using Shaper = void (WetChain::*) (const BlockSettings&, Chunk&, const lofi::BlockPass&, const float*) noexcept;
    static constexpr Shaper shapers[4] = { &WetChain::shapeWet<false, false>, &WetChain::shapeWet<false, true>,
                                           &WetChain::shapeWet<true, false>, &WetChain::shapeWet<true, true> };
    (this->*shapers[(lofiPass.needsFinish() ? 2 : 0) + (s.duck ? 1 : 0)]) (s, c, lofiPass, duckGain);
}

void WetChain::process (const BlockSettings& s, Chunk& c, float* outL, float* outR, juce::uint32& noiseSeed) noexcept
{
    const int n = c.length;
    float* wetL = c.tapL;
    float* wetR = c.tapR;

    if (! c.wetShaped)
        shape (s, c);

    softClip (wetL, n);
    softClip (wetR, n);

    if (s.offline)
    {
        // Offline, the wet carries a faint high-passed noise (the first difference of white noise).
        juce::uint32 seed = noiseSeed;
        for (int i = 0; i < n; ++i)
        {
            const auto a = noise::xorshift (seed);
            const auto b = noise::xorshift (a);
            seed = b;
            const float nL = noise::bipolarFromBits (a);
            const float nR = noise::bipolarFromBits (b);
            wetL[i] += (nL - offlineNoiseL) * 3.0e-8f;
            wetR[i] += (nR - offlineNoiseR) * 3.0e-8f;
            offlineNoiseL = nL;
            offlineNoiseR = nR;
        }
        noiseSeed = seed;
    }

    float dry[chunkSize], wet[chunkSize];
    if (s.mixRamp.isSteady())
    {
        const auto& gains = mixGainsFor.get (s.mixRamp.start, [] (float mix)
                                             {
                                                 MixGains g;
                                                 equalPowerGains (mix, g.dry, g.wet);
                                                 return g;
                                             });
        dry[0] = gains.dry;
        wet[0] = gains.wet;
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
    if (outR != nullptr)
    {
        float* right = outR + c.start;
        for (int i = 0; i < n; ++i)
            right[i] = sanitise (dry[i] * c.inR[i] + wet[i] * wetR[i]);
    }
}
} // namespace ferrovane::engine
