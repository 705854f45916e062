/*
 * Turns block peaks into input and output meter readings: a peak that rises at once and falls with
 * time, and a countdown that holds a clip. prepare() has to come first, since update() relies on
 * the fall rate and hold length it derives from the sample rate. The input peak comes from the
 * caller, while the output is measured here.
 */
#include "LevelMeters.h"

#include "AudioMath.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace ferrovane
{
void LevelMeters::prepare (double sampleRate) noexcept
{
    // Amounts to a fall of 120 dB per second: 480 samples at 48 kHz take off 1.2 dB.
    decayPerSample = (float) std::pow (10.0, -6.0 / sampleRate);
    clipHoldSamples = roundHalfAway (1.5 * sampleRate);
    // The stored power is looked up by block length alone, so one from the old rate would pass for
    // current.
    decayFor.forget();
    clear();
}

void LevelMeters::clear() noexcept
{
    inputPeakHold = outputPeakHold = 0.0f;
    current = Readings {};
}

void LevelMeters::update (float inputPeak, const juce::AudioBuffer<float>& output, int numSamples) noexcept
{
    const float outputPeak = bufferPeak (output, numSamples);
    const float decay = decayFor.get ((float) numSamples, [this] (float n) { return std::pow (decayPerSample, n); });

    inputPeakHold = std::max (inputPeakHold * decay, inputPeak);
    outputPeakHold = std::max (outputPeakHold * decay, outputPeak);

    auto toDb = [] (float peak) { return std::max (-100.0f, 20.0f * std::log10 (std::max (peak, 1.0e-6f))); };
    current.inputDb = toDb (inputPeakHold);
    current.outputDb = toDb (outputPeakHold);

    // Tests the block's own peak, not the decaying one, so a past clip does not keep restarting
    // the hold.
    auto hold = [this, numSamples] (float peak, int held) { return peak >= 0.9999f ? clipHoldSamples : std::max (0, held - numSamples); };
    current.inputClipHold = hold (inputPeak, current.inputClipHold);
    current.outputClipHold = hold (outputPeak, current.outputClipHold);
}

// Worked on the bit patterns, four at a time: with the sign bit cleared the integer order
// is the float order, and infinities and NaNs are the patterns from 0x7F800000 up.
float LevelMeters::bufferPeak (const juce::AudioBuffer<float>& buffer, int numSamples, int firstChannel) noexcept
{
    using Int4 = std::int32_t __attribute__ ((vector_size (16)));
    constexpr std::int32_t magnitudeMask = 0x7FFFFFFF, firstNonFinite = 0x7F800000;

    Int4 peaks {};
    std::int32_t peak = 0;
    for (int c = std::max (firstChannel, 0); c < buffer.getNumChannels(); ++c)
    {
        const auto* data = buffer.getReadPointer (c);
        int i = 0;
        for (; i + 4 <= numSamples; i += 4)
        {
            Int4 bits;
            std::memcpy (&bits, data + i, sizeof bits);
            bits &= magnitudeMask;
            // The comparison yields all ones or all zeros per lane, so an infinity or NaN turns
            // into 0 and cannot win.
            bits &= (Int4) (bits < firstNonFinite);
            const Int4 greater = (Int4) (bits > peaks);
            peaks = (bits & greater) | (peaks & ~greater);
        }
        // Picks up the remainder: of 10 samples, the vectors cover 8 and this loop 2.
        for (; i < numSamples; ++i)
        {
            std::int32_t bits;
            std::memcpy (&bits, data + i, sizeof bits);
            bits &= magnitudeMask;
            peak = std::max (peak, bits < firstNonFinite ? bits : 0);
        }
    }

    for (int k = 0; k < 4; ++k)
        peak = std::max (peak, (std::int32_t) peaks[k]);

    float result;
    std::memcpy (&result, &peak, sizeof result);
    return sanitise (result);
}
} // namespace ferrovane
