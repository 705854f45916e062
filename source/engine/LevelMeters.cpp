/*
 * Finds a block's largest sample magnitude and turns it into falling peak levels in dB and clip
 * countdowns. The decay and the clip hold come from the sample rate, so prepare has to run before
 * update. Each update scans the output itself, while the input's peak arrives ready-made. The scan
 * compares integer bit patterns, 4 lanes at a time or 8 with AVX2.
 */
#include "LevelMeters.h"

#include "AudioMath.h"
#include "CpuFeatures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace ferrovane
{
void LevelMeters::prepare (double sampleRate) noexcept
{
    decayPerSample = (float) std::pow (10.0, -6.0 / sampleRate);
    // Counted in samples: 72000 at 48 kHz.
    clipHoldSamples = roundHalfAway (1.5 * sampleRate);
    // The remembered power is keyed by block length alone, so an unchanged length would still
    // return the old rate's decay.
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

    // The old hold falls before the comparison, so a new peak registers at its full height.
    inputPeakHold = std::max (inputPeakHold * decay, inputPeak);
    outputPeakHold = std::max (outputPeakHold * decay, outputPeak);

    // The inner floor keeps log10 away from 0; it alone would give -120 dB, which the outer limit
    // raises to -100.
    auto toDb = [] (float peak) { return std::max (-100.0f, 20.0f * std::log10 (std::max (peak, 1.0e-6f))); };
    current.inputDb = toDb (inputPeakHold);
    current.outputDb = toDb (outputPeakHold);

    // Tests the block's own peak, since the falling hold would keep relighting the lamp. Below the
    // threshold the count drops by the block length: 72000 becomes 71488 after 512 samples.
    auto hold = [this, numSamples] (float peak, int held) { return peak >= 0.9999f ? clipHoldSamples : std::max (0, held - numSamples); };
    current.inputClipHold = hold (inputPeak, current.inputClipHold);
    current.outputClipHold = hold (outputPeak, current.outputClipHold);
}

namespace
{
// The largest magnitude's bit pattern in the channels from firstChannel on, a register of
// Int at a time: with the sign bit cleared the integer order is the float order, and
// infinities and NaNs are the patterns from 0x7F800000 up. Always inlined, so that each
// version below compiles it for its own instruction set.
template <typename Int>
__attribute__ ((always_inline)) inline std::int32_t peakBits (const juce::AudioBuffer<float>& buffer, int numSamples, int firstChannel) noexcept
{
    constexpr int lanes = (int) (sizeof (Int) / sizeof (std::int32_t));
    constexpr std::int32_t magnitudeMask = 0x7FFFFFFF, firstNonFinite = 0x7F800000;

    Int peaks {};
    std::int32_t peak = 0;
    for (int c = std::max (firstChannel, 0); c < buffer.getNumChannels(); ++c)
    {
        const auto* data = buffer.getReadPointer (c);
        int i = 0;
        for (; i + lanes <= numSamples; i += lanes)
        {
            Int bits;
            std::memcpy (&bits, data + i, sizeof bits);
            bits &= magnitudeMask;
            // A vector comparison yields all ones or all zeros per lane, so this mask turns
            // non-finite lanes into 0.
            bits &= (Int) (bits < firstNonFinite);
            const Int greater = (Int) (bits > peaks);
            peaks = (bits & greater) | (peaks & ~greater);
        }
        // The remainder: with 10 samples and 4 lanes, samples 8 and 9 are read here.
        for (; i < numSamples; ++i)
        {
            std::int32_t bits;
            std::memcpy (&bits, data + i, sizeof bits);
            bits &= magnitudeMask;
            peak = std::max (peak, bits < firstNonFinite ? bits : 0);
        }
    }

    for (int k = 0; k < lanes; ++k)
        peak = std::max (peak, (std::int32_t) peaks[k]);
    return peak;
}

using Int4 = std::int32_t __attribute__ ((vector_size (16)));
using Int8 = std::int32_t __attribute__ ((vector_size (32)));

std::int32_t peakBitsPortable (const juce::AudioBuffer<float>& buffer, int numSamples, int firstChannel) noexcept
{
    return peakBits<Int4> (buffer, numSamples, firstChannel);
}

#if FERROVANE_HAS_AVX2_VERSIONS
FERROVANE_TARGET_AVX2 std::int32_t peakBitsAvx2 (const juce::AudioBuffer<float>& buffer, int numSamples, int firstChannel) noexcept
{
    return peakBits<Int8> (buffer, numSamples, firstChannel);
}
#endif
} // namespace

float LevelMeters::bufferPeak (const juce::AudioBuffer<float>& buffer, int numSamples, int firstChannel) noexcept
{
#if FERROVANE_HAS_AVX2_VERSIONS
    // Both versions return the same bits, since an integer maximum does not depend on the lane
    // count.
    const std::int32_t peak = cpu::hasAvx2() ? peakBitsAvx2 (buffer, numSamples, firstChannel)
                                             : peakBitsPortable (buffer, numSamples, firstChannel);
#else
    const std::int32_t peak = peakBitsPortable (buffer, numSamples, firstChannel);
#endif
    float result;
    std::memcpy (&result, &peak, sizeof result);
    return sanitise (result);
}
} // namespace ferrovane
