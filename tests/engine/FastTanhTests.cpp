/*
 * Checks the fast tanh in its single, pair and block forms. The single form is measured against
 * the double-precision result, and the other forms are then compared with the single one, so its
 * accuracy carries over to them. Separate tests cover signed zeros, subnormals, saturation, NaN,
 * symmetry and monotonicity.
 */
#include "BlockFunctionTestSupport.h"
#include "engine/FastTanh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

// The engine's tanh against the correctly rounded float of the double-precision tanh.
using namespace block_function_test;

namespace
{
float reference (float x) { return (float) std::tanh ((double) x); }

std::vector<BlockFunction> tanhVersions()
{
    return versions (ferrovane::fastTanhBlock, ferrovane::tanh_detail::tanhBlockPortable, ferrovane::tanh_detail::tanhBlockAvx2);
}
} // namespace

// Every float from 1e-30 to 12 in steps of 64 ulp (about 2.5 million values), both signs,
// singly, two at once and in blocks of odd and even lengths.
TEST (FastTanh, WithinOneUlpOverADenseSweep)
{
    std::int64_t worst = 0, pairMismatches = 0, blockMismatches = 0;
    std::vector<float> block;
    // The chosen block version, and each version this processor can run.
    const auto blockVersions = tanhVersions();

    // Empties the block that the sweep fills. Each version overwrites its data, so each gets a
    // fresh copy of the inputs.
    auto checkBlock = [&block, &blockMismatches, &blockVersions]
    {
        for (auto* version : blockVersions)
        {
            auto result = block;
            version (result.data(), (int) result.size());
            for (size_t i = 0; i < block.size(); ++i)
                blockMismatches += juce::exactlyEqual (result[i], ferrovane::fastTanh (block[i])) ? 0 : 1;
        }
        block.clear();
    };
    float worstAt = 0.0f;
    std::uint32_t first, last;
    const float from = 1.0e-30f, to = 12.0f;
    // Positive floats sort in the same order as their bit patterns, so adding 64 to the integer
    // moves the value up by 64 ulp.
    std::memcpy (&first, &from, sizeof first);
    std::memcpy (&last, &to, sizeof last);

    for (std::uint32_t bits = first; bits <= last; bits += 64)
    {
        float x;
        std::memcpy (&x, &bits, sizeof x);
        // Opposite signs give different results, so swapped halves would count as a mismatch.
        const auto [left, right] = ferrovane::fastTanhPair (x, -x);
        if (! juce::exactlyEqual (left, ferrovane::fastTanh (x)) || ! juce::exactlyEqual (right, ferrovane::fastTanh (-x)))
            ++pairMismatches;

        for (const float v : { x, -x })
        {
            block.push_back (v);
            // The limit cycles from 1 to 64, rising by one per step while the block gains two
            // values. From an empty block at limit 1 the checked lengths are 1, 1, 2, 4, 8 and so
            // on up to 64.
            if (block.size() >= 1 + (bits / 64) % 64)
                checkBlock();
        }

        for (const float v : { x, -x })
        {
            const auto error = ulpDistance (ferrovane::fastTanh (v), reference (v));
            if (error > worst)
            {
                worst = error;
                worstAt = v;
            }
        }
    }

    EXPECT_LE (worst, 1) << "worst at " << worstAt;
    // Checks the values left over from the sweep; this has to come before blockMismatches is
    // judged.
    checkBlock();
    EXPECT_EQ (pairMismatches, 0) << "the two-at-once form matches the single one bit for bit";
    EXPECT_EQ (blockMismatches, 0) << "every block version matches the single form bit for bit";
}

TEST (FastTanh, ExactValuesAndLimits)
{
    constexpr float inf = std::numeric_limits<float>::infinity();
    EXPECT_EQ (ferrovane::fastTanh (0.0f), 0.0f);
    // -0.0f compares equal to 0.0f, so only the sign bit can show the difference.
    EXPECT_TRUE (std::signbit (ferrovane::fastTanh (-0.0f))) << "odd at -0 too";
    EXPECT_EQ (ferrovane::fastTanh (1.0e-40f), 1.0e-40f) << "subnormals pass unchanged";

    // At 9.5 tanh is about 1.1e-8 short of 1, less than half the float spacing just below 1, so
    // the rounded result is exactly 1.
    for (const float big : { 9.5f, 20.0f, 1.0e10f, std::numeric_limits<float>::max(), inf })
    {
        EXPECT_EQ (ferrovane::fastTanh (big), 1.0f) << big;
        EXPECT_EQ (ferrovane::fastTanh (-big), -1.0f) << big;
    }

    EXPECT_TRUE (std::isnan (ferrovane::fastTanh (std::numeric_limits<float>::quiet_NaN())));
    EXPECT_TRUE (std::isnan (ferrovane::fastTanh (-std::numeric_limits<float>::quiet_NaN())));
}

// Odd: the negative sweep mirrors the positive one bit for bit.
TEST (FastTanh, IsOddAndMonotonic)
{
    // tanh is never below -1, so the first comparison holds for any correct result.
    float previous = -1.0f;
    for (float x = -10.0f; x <= 10.0f; x += 1.0e-3f)
    {
        const float y = ferrovane::fastTanh (x);
        EXPECT_EQ (ferrovane::fastTanh (-x), -y);
        ASSERT_GE (y, previous) << x;
        previous = y;
    }
}

// The special values through every block version, at each place in a group of four.
TEST (FastTanh, BlockVersionsKeepTheSpecialValues)
{
    constexpr float inf = std::numeric_limits<float>::infinity();
    const std::vector<float> specials { 0.0f, -0.0f, 1.0e-40f, -1.0e-40f, 9.5f, -20.0f, std::numeric_limits<float>::max(),
                                        inf, -inf, std::numeric_limits<float>::quiet_NaN(), 0.5f };

    for (auto* version : tanhVersions())
    {
        for (size_t shift = 0; shift < 4; ++shift)
        {
            // The 0 to 3 leading values move each special through the four places. Total lengths
            // run from 11 to 14, so the remainder after whole groups of four varies too: 3, 0, 1,
            // 2.
            std::vector<float> data (shift, 0.25f);
            data.insert (data.end(), specials.begin(), specials.end());
            auto result = data;
            version (result.data(), (int) result.size());

            for (size_t i = 0; i < data.size(); ++i)
            {
                const float expected = ferrovane::fastTanh (data[i]);
                // NaNs may differ in their bits, so only being NaN is required. Other results are
                // compared as bytes, which also tells -0 from 0.
                if (std::isnan (expected))
                    EXPECT_TRUE (std::isnan (result[i]));
                else
                    EXPECT_EQ (std::memcmp (&result[i], &expected, sizeof expected), 0) << data[i];
            }
        }
    }
}
