/*
 * Runs two noisy channels through the LoFi stages twice, once one sample at a time and once in
 * blocks of changing length, and requires equal output and equal final state. Each route keeps its
 * own left and right state from the first sample to the last, so state lost or altered at a block
 * boundary shows up as a difference.
 */
#include "engine/LofiDegradation.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

// The LoFi stages over a block against the same stages one sample at a time.
namespace
{
using namespace ferrovane;
using State = ferrovane::lofi::State;

// Noise with runs of exact silence (where the stages reset) and a tiny tail (where they
// decide between silence and signal).
std::vector<float> testSignal (size_t n, juce::uint32 seed)
{
    std::vector<float> x (n);
    juce::Random random ((juce::int64) seed);
    for (size_t i = 0; i < n; ++i)
    {
        // A cycle is 500 samples of noise, 100 of zero and 100 at 1e-13; 5000 samples hold seven
        // cycles and 100 samples of an eighth.
        const size_t phase = i % 700;
        x[i] = phase < 500 ? 0.8f * (random.nextFloat() * 2.0f - 1.0f) : (phase < 600 ? 0.0f : 1.0e-13f);
    }
    return x;
}

// Compares the raw bytes, so 0 and -0 count as different, and so would differing padding bytes if
// State had any.
bool sameState (const State& a, const State& b)
{
    return std::memcmp (&a, &b, sizeof (State)) == 0;
}

struct LofiCase
{
    const char* name;
    float amount;
    bool plus;
};

const LofiCase lofiCases[] = {
    { "LoFi saturation only", 0.15f, false },
    { "LoFi with hold and crush", 0.55f, false },
    { "LoFi at full amount", 1.0f, false },
    { "LoFi+ smoothing only", 0.4f, true },
    { "LoFi+ with bit reduction", 0.85f, true },
    { "LoFi+ at full amount", 1.0f, true },
};
} // namespace

TEST (LofiBlock, MatchesTheSampleBySampleStagesBitForBit)
{
    for (const auto& c : lofiCases)
    {
        SCOPED_TRACE (c.name);
        const auto shape = lofi::makeShape (c.amount);
        auto left = testSignal (5000, 1), right = testSignal (5000, 2);
        // The sides fall silent at different times.
        std::fill (right.begin() + 1200, right.begin() + 1450, 0.0f);

        auto stepLeft = left, stepRight = right;
        State stepL, stepR;
        for (size_t i = 0; i < left.size(); ++i)
        {
            if (c.plus)
                lofi::applyLofiPlus (stepL, stepR, stepLeft[i], stepRight[i], shape);
            else
                lofi::applyLofi (stepL, stepR, stepLeft[i], stepRight[i], shape);
        }

        auto blockLeft = left, blockRight = right;
        State blockL, blockR;
        for (size_t start = 0, k = 0; start < left.size(); ++k)
        {
            // Lengths run 1, 8, 15 and so on, wrapping so that they never exceed maxBlockLength;
            // the last block is cut to what is left.
            const int n = (int) std::min<size_t> (1 + (k * 7) % lofi::maxBlockLength, left.size() - start);
            lofi::applyLofiBlock (blockL, blockR, blockLeft.data() + start, blockRight.data() + start, n, shape, c.plus);
            start += (size_t) n;
        }

        EXPECT_EQ (blockLeft, stepLeft);
        EXPECT_EQ (blockRight, stepRight);
        EXPECT_TRUE (sameState (blockL, stepL));
        EXPECT_TRUE (sameState (blockR, stepR));
    }
}
