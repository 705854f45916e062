#pragma once

#include "AirShelf.h"
#include "Biquad.h"
#include "EngineChunk.h"
#include "LastResult.h"
#include "LofiDegradation.h"
#include "WetFilters.h"

namespace ferrovane::engine
{
// What the taps go through on their way out: the high- and low-pass pair, the duck, LoFi
// or LoFi+, the width, the air shelf, the wet fade and the soft clip, and then the
// equal-power mix with the dry signal.
class WetChain
{
public:
    void prepare (double sampleRate) noexcept;
    // Forgets the filters', LoFi's, the shelf's and the duck's memory.
    void reset() noexcept;

    // Redesigns a filter when its cutoff moved by 2 Hz or more; 0 leaves it as it is.
    void updateFilters (float highPassHz, float lowPassHz) noexcept;

    // In the common case (no filter, duck or LoFi) the width, air shelf and fade need
    // nothing but the taps, so the delay loop may run them alongside its own recursion:
    // the shelf it may use, or null. A chunk it shaped is marked wetShaped.
    AirShelf* shelfAlongsideLoop (const BlockSettings& s) noexcept
    {
        return s.highPassOn || s.lowPassOn || s.duck || s.lofi ? nullptr : &airShelf;
    }
    // Otherwise the loop may run the filters and the duck's envelope alongside its own
    // recursion, and marks the chunk wetFiltered.
    WetFilters* filtersAlongsideLoop (const BlockSettings& s) noexcept
    {
        return s.highPassOn || s.lowPassOn || s.duck ? &filters : nullptr;
    }

    // Turns the chunk's taps into the wet signal and writes the mix to the outputs (outR
    // may be null). Offline, the faint noise draws on the engine's generator.
    void process (const BlockSettings& settings, Chunk& chunk, float* outL, float* outR, juce::uint32& noiseSeed) noexcept;

    // After the block's last chunk: the recursive states are kept finite.
    void endBlock() noexcept;

    // Read-only views for the engine and its tests.
    const BiquadCoefficients& highPass() const noexcept { return highPassCoefficients; }
    const BiquadCoefficients& lowPass() const noexcept { return lowPassCoefficients; }
    float highPassHz() const noexcept { return lastHighPassHz; }
    float airShelfState (int side) const noexcept { return side == 0 ? airShelf.stateL : airShelf.stateR; }
    float duckLevel() const noexcept { return filters.envelope; }

private:
    template <bool highPassOn, bool lowPassOn, bool duckOn>
    void filterAndFollow (const BlockSettings& s, Chunk& c) noexcept;
    void filterAndFollow (const BlockSettings& s, Chunk& c) noexcept;
    template <bool finishLofi, bool duckOn>
    void shapeWet (const BlockSettings& s, Chunk& c, const lofi::BlockPass& lofiPass, const float* duckGain) noexcept;
    void shape (const BlockSettings& s, Chunk& c) noexcept;
    void degrade (const BlockSettings& s, Chunk& c, lofi::BlockPass& pass) noexcept;

    double sampleRate = 44100.0;
    BiquadCoefficients highPassCoefficients, lowPassCoefficients; // one set per pair
    WetFilters filters;
    float lastHighPassHz = -1.0f, lastLowPassHz = -1.0f;
    lofi::State lofiStateL, lofiStateR;
    AirShelf airShelf;
    float offlineNoiseL = 0.0f, offlineNoiseR = 0.0f;

    struct MixGains
    {
        float dry = 1.0f, wet = 0.0f;
    };
    LastResult<MixGains> mixGainsFor; // the equal-power gains of a steady mix
};
} // namespace ferrovane::engine
