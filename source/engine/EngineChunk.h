#pragma once

#include "Biquad.h"
#include "LofiDegradation.h"

#include <juce_audio_basics/juce_audio_basics.h>

// The engine runs a block in chunks of up to chunkSize samples. Each chunk goes through
// two passes: the delay loop (read positions, taps, feedback writes and pushes), then the
// wet chain and the mix. Each pass is a series of short loops over the chunk, so the
// recursive steps run sample by sample while everything else runs over the whole chunk.
namespace ferrovane::engine
{
constexpr int chunkSize = lofi::maxBlockLength;

using LinearSmoother = juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>;

// A linear ramp across the block, evaluated per sample.
struct BlockRamp
{
    float start = 0.0f, step = 0.0f;

    BlockRamp() = default;
    BlockRamp (LinearSmoother& smoother, int numSamples)
    {
        start = smoother.getCurrentValue();
        const float end = smoother.skip (numSamples);
        step = numSamples > 1 ? (end - start) / (float) (numSamples - 1) : 0.0f;
    }

    bool isSteady() const noexcept { return juce::exactlyEqual (step, 0.0f); }
    float at (int i) const noexcept { return start + step * (float) i; }
};

// Everything that stays constant over one block.
struct BlockSettings
{
    bool offline = false;

    // Delay loop
    int mode = 0; // 0 HOST, 1 ms
    bool pingpong = false;
    float loopGain = 0.0f;   // gs
    float drive = 1.0f;      // into the runaway limiter
    float maxPosition = 1.0f;
    bool modulate = false;
    float wowDepth = 0.0f, flutterDepth = 0.0f; // in samples

    // Wet chain
    bool highPassOn = false, lowPassOn = false;
    BiquadCoefficients highPass, lowPass;
    bool lofi = false, lofiPlus = false;
    BlockRamp lofiRamp;
    lofi::Shape lofiShape; // at the ramp's start
    float width = 1.0f;
    bool duck = false;
    float duckExponent = 0.0f;
    float shelfCoef = 0.0f;
    BlockRamp mixRamp;
};

// The working buffers of one chunk. Indices run from 0; `start` is the chunk's place in
// the host's block.
struct Chunk
{
    int start = 0, length = 0;
    alignas (16) float inL[chunkSize];       // the dry input, made finite
    alignas (16) float inR[chunkSize];
    alignas (16) float positionL[chunkSize]; // read positions after the glide
    alignas (16) float positionR[chunkSize];
    alignas (16) float loopGain[chunkSize];  // gs with the glide's boost
    alignas (16) float tapL[chunkSize];      // the taps, then the wet signal in place
    alignas (16) float tapR[chunkSize];
    alignas (16) float writeL[chunkSize];    // what goes back into the lines
    alignas (16) float writeR[chunkSize];
    alignas (16) float fade[chunkSize];      // the wet fade after a note-value jump
    alignas (16) float duckLevel[chunkSize]; // the duck's envelope of the input
    bool restart[chunkSize];                 // the loop fell silent here: lines cleared
    bool wetShaped = false;                  // the loop ran the width, air shelf and fade
    bool wetFiltered = false;                // the loop ran the wet filters and the duck's envelope
};

} // namespace ferrovane::engine
