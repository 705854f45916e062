#pragma once

#include <algorithm>
#include <atomic>
#include <cmath>

namespace ferrovane
{
// A parameter's raw value as the engine reads it. A host's automation may set NaN, and a
// NaN that reaches the engine stays there: it makes the read position NaN for good, is cast
// to an integer by the quantiser, and silences the dry signal through the mix and output
// gain. So every read is finite and inside the parameter's range: a value outside the range
// takes the nearest end, a NaN the last good value (the default before there was one).
// No allocation, no lock.
class GuardedParameterValue
{
public:
    void attach (const std::atomic<float>* valueToRead, float minimum, float maximum, float defaultValue) noexcept
    {
        source = valueToRead;
        low = minimum;
        high = maximum;
        fallback = lastGood = std::clamp (defaultValue, minimum, maximum);
    }

    // For the audio thread (and prepareToPlay, which the host never runs beside it): a NaN
    // takes the last value this read gave.
    float read() noexcept
    {
        const float value = source->load (std::memory_order_relaxed);
        if (! std::isnan (value))
            lastGood = std::clamp (value, low, high);
        return lastGood;
    }

    // For any other thread: a NaN takes the default.
    float peek() const noexcept
    {
        const float value = source->load (std::memory_order_relaxed);
        return std::isnan (value) ? fallback : std::clamp (value, low, high);
    }

private:
    const std::atomic<float>* source = nullptr;
    float low = 0.0f, high = 1.0f, fallback = 0.0f, lastGood = 0.0f;
};
} // namespace ferrovane
