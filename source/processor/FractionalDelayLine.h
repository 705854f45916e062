#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

namespace ferrovane
{
// A mono delay line read at fractional positions with third-order Lagrange interpolation.
//
// Each sample reads first and then pushes, so a delay of d samples reaches back to the
// sample pushed d samples ago. The read at d, for d from 1 up to the maximum delay, takes
// the four samples pushed n - 1, n, n + 1 and n + 2 samples ago (n = floor d) and weighs
// them for the fraction d - n + 1, which sits between the middle two. A read at a whole
// delay returns the stored sample exactly.
//
// The ring is a power of two long, indexed with a mask. Memory is allocated and paged in
// by prepare() only. clear() takes constant time: the line counts the samples pushed since
// the last clear and reads anything older as 0, exactly as if the ring had been zeroed.
class FractionalDelayLine
{
public:
    // Allocates and zeroes the ring for delays up to maximumDelayInSamples (at least 1).
    // Not for the audio thread.
    void prepare (int maximumDelayInSamples)
    {
        maximumDelay = std::max (maximumDelayInSamples, 1);

        // Room for the four taps of the longest read.
        std::size_t size = 4;
        while (size < (std::size_t) maximumDelay + 3)
            size <<= 1;

        // Writing the zeros pages every part of the ring in now. A ring of another size is
        // freed before the new one is allocated, so the two never coexist.
        if (ring.size() != size)
        {
            ring = {};
            ring.resize (size);
        }
        else
        {
            std::fill (ring.begin(), ring.end(), 0.0f);
        }
        mask = size - 1;
        writeIndex = 0;
        pushedSinceClear = 0;
    }

    // Forgets every stored sample in constant time.
    void clear() noexcept { pushedSinceClear = 0; }

    int getMaximumDelay() const noexcept { return maximumDelay; }

    // The interpolated sample d samples back; d is kept within 1 .. the maximum delay.
    float read (float delayInSamples) const noexcept { return readAhead (delayInSamples, 0); }

    // The read that the sample `samplesAhead` places later would make, taken now, before
    // the pushes in between: the same value, as long as those pushes are not among the
    // taps (see canReadAhead). Lets a block read all its taps before it pushes.
    float readAhead (float delayInSamples, int samplesAhead) const noexcept
    {
        const float d = delayInSamples > 1.0f ? std::min (delayInSamples, (float) maximumDelay) : 1.0f;
        const int whole = (int) d;
        const float frac = (d - (float) whole) + 1.0f;

        // Ages counted from now: the taps sit samplesAhead further back than they will.
        const auto ahead = (std::uint64_t) samplesAhead;
        const auto newest = (std::uint64_t) whole - 1 - ahead;
        const auto oldest = newest + 3;
        float v1, v2, v3, v4;
        if (newest >= 1 && oldest <= pushedSinceClear)
        {
            v1 = ring[(writeIndex - newest) & mask];
            v2 = ring[(writeIndex - newest - 1) & mask];
            v3 = ring[(writeIndex - newest - 2) & mask];
            v4 = ring[(writeIndex - newest - 3) & mask];
        }
        else
        {
            v1 = sampleAged (newest, ahead);
            v2 = sampleAged (newest + 1, ahead);
            v3 = sampleAged (newest + 2, ahead);
            v4 = sampleAged (newest + 3, ahead);
        }

        const float d1 = frac - 1.0f;
        const float d2 = frac - 2.0f;
        const float d3 = frac - 3.0f;
        constexpr float sixth = 1.0f / 6.0f;
        const float c1 = -d1 * d2 * d3 * sixth;
        const float c2 = d2 * d3 * 0.5f;
        const float c3 = -d1 * d3 * 0.5f;
        const float c4 = d1 * d2 * sixth;
        return v1 * c1 + frac * (v2 * c2 + v3 * c3 + v4 * c4);
    }

    // True when a read at this delay, samplesAhead places later, takes none of the samples
    // pushed in between, so readAhead gives what read would give then.
    bool canReadAhead (float delayInSamples, int samplesAhead) const noexcept
    {
        return samplesAhead == 0 || std::min (delayInSamples, (float) maximumDelay) >= (float) (samplesAhead + 2);
    }

    void push (float sample) noexcept
    {
        ring[writeIndex] = sample;
        writeIndex = (writeIndex + 1) & mask;
        ++pushedSinceClear;
    }

    // Pushes n samples in order, as n calls of push would.
    void push (const float* samples, int n) noexcept
    {
        while (n > 0)
        {
            const auto run = (int) std::min ((std::uint64_t) n, mask + 1 - writeIndex);
            std::copy (samples, samples + run, ring.begin() + (std::ptrdiff_t) writeIndex);
            writeIndex = (writeIndex + (std::uint64_t) run) & mask;
            pushedSinceClear += (std::uint64_t) run;
            samples += run;
            n -= run;
        }
    }

private:
    // The sample pushed `age` samples ago, 0 when it was pushed before the last clear.
    // Age 0 is the slot the next push overwrites: the oldest sample in the ring. Ages are
    // judged as they will be `ahead` samples later, when that many more will have been
    // pushed; the sample itself is one that is stored now.
    float sampleAged (std::uint64_t age, std::uint64_t ahead) const noexcept
    {
        const auto pushed = pushedSinceClear + ahead;
        const auto laterAge = age + ahead;
        const bool stored = laterAge == 0 ? pushed > mask : laterAge <= pushed;
        return stored ? ring[(writeIndex - age) & mask] : 0.0f;
    }

    std::vector<float> ring;
    std::uint64_t mask = 0, writeIndex = 0, pushedSinceClear = 0;
    int maximumDelay = 1;
};
} // namespace ferrovane
