#pragma once

#include "AudioMath.h"
#include "Biquad.h"
#include "EngineChunk.h"

#include <algorithm>
#include <cmath>

namespace ferrovane::engine
{
// The wet chain's recursive steps before LoFi, one sample at a time: the high- and
// low-pass pairs on the taps and the duck's envelope of the input. Whoever runs a chunk's
// sample loop (the wet chain, or the delay loop alongside its feedback filter, so that
// the recursions run side by side) copies the state into a local, steps it and stores it
// back.
struct WetFilters
{
    BiquadPair highPass, lowPass;
    float envelope = 0.0f;
    float attackCoef = 0.0f, releaseCoef = 0.0f;

    void prepare (double sampleRate) noexcept
    {
        attackCoef = (float) (1.0 - std::exp (-1.0 / (0.005 * sampleRate)));
        releaseCoef = (float) (1.0 - std::exp (-1.0 / (0.2 * sampleRate)));
        reset();
    }

    void reset() noexcept
    {
        highPass.reset();
        lowPass.reset();
        envelope = 0.0f;
    }

    // Before the sample loop of a run from..to with the duck on: the level each sample's
    // envelope follows, over the whole run, into c.duckLevel.
    static void levelsForDuck (Chunk& c, int from, int to) noexcept
    {
        for (int i = from; i < to; ++i)
            c.duckLevel[i] = std::min (1.0f, std::max (std::abs (c.inL[i]), std::abs (c.inR[i])));
    }

    // Sample i of the chunk: its taps filtered in place, its envelope stored in
    // c.duckLevel in place of its level.
    template <bool highPassOn, bool lowPassOn, bool duckOn>
    void step (const BlockSettings& s, Chunk& c, int i) noexcept
    {
        if constexpr (highPassOn || lowPassOn)
        {
            BiquadPair::Lanes x { c.tapL[i], c.tapR[i], 0.0f, 0.0f };
            if constexpr (highPassOn)
                x = highPass.process (x, s.highPass);
            if constexpr (lowPassOn)
                x = lowPass.process (x, s.lowPass);
            c.tapL[i] = x[0];
            c.tapR[i] = x[1];
        }
        if constexpr (duckOn)
        {
            const float level = c.duckLevel[i];
            envelope += (level - envelope) * (level > envelope ? attackCoef : releaseCoef);
            c.duckLevel[i] = envelope;
        }
    }
};
} // namespace ferrovane::engine
