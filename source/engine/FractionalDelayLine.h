#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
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
        int whole;
        float frac, c[4];
        weightsFor (delayInSamples, whole, frac, c);
        return interpolate (tapsAt (whole, samplesAhead), frac, c);
    }

    // readAhead (delays[i], i) for each i below n: the taps of a run of samples, read
    // before the run is pushed. The weights are worked out for the whole run first; while
    // the delay stands still they are worked out once, and the taps are consecutive.
    void readAheadRun (const float* delays, float* out, int n) const noexcept
    {
        if (n > 0 && std::all_of (delays + 1, delays + n, [first = delays[0]] (float d) { return std::equal_to<float>() (d, first); })
            && readSteadyRun (delays[0], out, n))
            return;

        if (n > 0 && readOneWholeRun (delays, out, n))
            return;

        // Soon after a clear, a run whose taps all reach back before it reads silence.
        if (n > 0 && readsOnlyCleared (delays, n))
        {
            std::fill (out, out + n, 0.0f);
            return;
        }

        for (int start = 0; start < n; start += maxRun)
        {
            const int count = std::min (maxRun, n - start);
            int whole[maxRun];
            float frac[maxRun], c[maxRun][4];
            for (int i = 0; i < count; ++i)
                weightsFor (delays[start + i], whole[i], frac[i], c[i]);
            for (int i = 0; i < count; ++i)
                out[start + i] = interpolate (tapsAt (whole[i], start + i), frac[i], c[i]);
        }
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
    static constexpr int maxRun = 64;

    // True when no tap of readAheadRun (delays, .., n) was pushed since the last clear: the
    // newest tap of sample i is aged whole - 1 - i, so the run's newest is the shortest
    // delay's whole part less n.
    bool readsOnlyCleared (const float* delays, int n) const noexcept
    {
        // Usually the first sample already has a tap pushed since then.
        const auto limit = (float) pushedSinceClear + (float) n + 2.0f;
        if (! (std::min (delays[0], (float) maximumDelay) >= limit))
            return false;

        float shortest = (float) maximumDelay;
        for (int i = 0; i < n; ++i)
            shortest = std::min (shortest, delays[i] > 1.0f ? delays[i] : 1.0f); // a NaN reads at 1
        const auto newest = (std::int64_t) (int) shortest - (std::int64_t) n;
        return newest > (std::int64_t) pushedSinceClear + 1;
    }

    // readAheadRun for a run at one delay whose taps are all stored and lie in one stretch
    // of the ring: the same weights and arithmetic on consecutive samples. False when the
    // run does not qualify.
    bool readSteadyRun (float delayInSamples, float* out, int n) const noexcept
    {
        int whole;
        float frac, c[4];
        weightsFor (delayInSamples, whole, frac, c);

        const float* r = stretchOf (whole, n);
        if (r == nullptr)
            return false;
        if (std::equal_to<float>() (frac, 1.0f))
        {
            // A whole delay: the weights are 0, 1, 0, 0.
            std::copy (r - 1, r - 1 + n, out);
            return true;
        }
        for (int i = 0; i < n; ++i)
            out[i] = r[i] * c[0] + frac * (r[i - 1] * c[1] + r[i - 2] * c[2] + r[i - 3] * c[3]);
        return true;
    }

    // For a run of n samples at one whole delay, whose sample i takes the four samples
    // aged whole - 1 - i .. whole + 2 - i: r with r[i - k] tap k of sample i, when the taps
    // are all stored and lie in one stretch of the ring; null otherwise.
    const float* stretchOf (int whole, int n) const noexcept
    {
        const auto first = (std::uint64_t) whole;
        if (first < (std::uint64_t) n + 1 || first + 2 > pushedSinceClear)
            return nullptr;
        const auto oldest = (writeIndex - (first + 2)) & mask;
        if (oldest + (std::uint64_t) n + 3 > mask + 1)
            return nullptr;
        return ring.data() + oldest + 3;
    }

    // readAheadRun for a run whose delays move within one whole sample, with its taps all
    // stored and in one stretch of the ring (as while the wow moves a steady delay): each
    // sample's own weights, on consecutive samples. False when the run does not qualify.
    bool readOneWholeRun (const float* delays, float* out, int n) const noexcept
    {
        if (n > maxRun)
            return false;

        float frac[maxRun], c0[maxRun], c1[maxRun], c2[maxRun], c3[maxRun];
        int whole[maxRun];
        for (int i = 0; i < n; ++i)
        {
            whole[i] = wholeAndFraction (delays[i], frac[i]);
            lagrangeWeights (frac[i], c0[i], c1[i], c2[i], c3[i]);
        }
        bool oneWhole = true;
        for (int i = 1; i < n; ++i)
            oneWhole &= whole[i] == whole[0];
        if (! oneWhole)
            return false;

        const float* r = stretchOf (whole[0], n);
        if (r == nullptr)
            return false;
        for (int i = 0; i < n; ++i)
            out[i] = r[i] * c0[i] + frac[i] * (r[i - 1] * c1[i] + r[i - 2] * c2[i] + r[i - 3] * c3[i]);
        return true;
    }

    // The whole part of a delay kept within 1 .. the maximum delay (a NaN reads at 1), and
    // the fraction of the weights, which sits between the middle two taps: 1 .. 2.
    int wholeAndFraction (float delayInSamples, float& frac) const noexcept
    {
        const float longest = std::min (delayInSamples, (float) maximumDelay);
        const float d = longest > 1.0f ? longest : 1.0f;
        const int whole = (int) d;
        frac = (d - (float) whole) + 1.0f;
        return whole;
    }

    static void lagrangeWeights (float frac, float& c0, float& c1, float& c2, float& c3) noexcept
    {
        const float d1 = frac - 1.0f;
        const float d2 = frac - 2.0f;
        const float d3 = frac - 3.0f;
        constexpr float sixth = 1.0f / 6.0f;
        c0 = -d1 * d2 * d3 * sixth;
        c1 = d2 * d3 * 0.5f;
        c2 = -d1 * d3 * 0.5f;
        c3 = d1 * d2 * sixth;
    }

    // Third-order Lagrange weights for a delay, kept within 1 .. the maximum delay.
    void weightsFor (float delayInSamples, int& whole, float& frac, float* c) const noexcept
    {
        whole = wholeAndFraction (delayInSamples, frac);
        lagrangeWeights (frac, c[0], c[1], c[2], c[3]);
    }

    static float interpolate (const std::array<float, 4>& v, float frac, const float* c) noexcept
    {
        return v[0] * c[0] + frac * (v[1] * c[1] + v[2] * c[2] + v[3] * c[3]);
    }

    // The four samples around a whole delay, samplesAhead places later.
    std::array<float, 4> tapsAt (int whole, int samplesAhead) const noexcept
    {
        // Ages counted from now: the taps sit samplesAhead further back than they will.
        const auto ahead = (std::uint64_t) samplesAhead;
        const auto newest = (std::uint64_t) whole - 1 - ahead;
        if (newest >= 1 && newest + 3 <= pushedSinceClear)
            return { ring[(writeIndex - newest) & mask], ring[(writeIndex - newest - 1) & mask],
                     ring[(writeIndex - newest - 2) & mask], ring[(writeIndex - newest - 3) & mask] };

        return { sampleAged (newest, ahead), sampleAged (newest + 1, ahead), sampleAged (newest + 2, ahead),
                 sampleAged (newest + 3, ahead) };
    }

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
