#pragma once

#include "LastResult.h"

#include <juce_audio_basics/juce_audio_basics.h>

namespace ferrovane
{
// The input and output meters: peak holds that fall 6 dB per second, read in dB, and the
// clip lamps, held for 1.5 s after a peak at full scale.
class LevelMeters
{
public:
    struct Readings
    {
        float inputDb = -100.0f, outputDb = -100.0f;
        int inputClipHold = 0, outputClipHold = 0;
    };

    void prepare (double sampleRate) noexcept;
    void clear() noexcept;

    // One block: the input's peak (taken before the block was processed) and the output.
    void update (float inputPeak, const juce::AudioBuffer<float>& output, int numSamples) noexcept;

    const Readings& readings() const noexcept { return current; }

    // The largest magnitude in the buffer's channels from firstChannel on, with values that
    // are not finite read as silence.
    static float bufferPeak (const juce::AudioBuffer<float>& buffer, int numSamples, int firstChannel = 0) noexcept;

private:
    float inputPeakHold = 0.0f, outputPeakHold = 0.0f;
    float decayPerSample = 1.0f;
    int clipHoldSamples = 0;
    LastResult<float> decayFor; // the fall over a block of a given length
    Readings current;
};
} // namespace ferrovane
