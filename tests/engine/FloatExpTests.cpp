#include "BlockFunctionTestSupport.h"
#include "engine/FloatExp.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

// The single-precision exponential of the duck's gain against the correctly rounded float of
// the double-precision one.
using namespace block_function_test;

namespace
{
using ScaledBlockFunction = void (*) (float*, int, float) noexcept;

std::vector<ScaledBlockFunction> scaledExpVersions()
{
    std::vector<ScaledBlockFunction> all { ferrovane::floatExpBlock, ferrovane::float_exp_detail::expBlockPortable };
    if (ferrovane::cpu::hasAvx2())
        all.push_back (ferrovane::float_exp_detail::expBlockAvx2);
    return all;
}

// Each version with a scale of 1, as a plain block function.
std::vector<BlockFunction> unscaledExpVersions()
{
    std::vector<BlockFunction> all {
        [] (float* data, int n) noexcept { ferrovane::floatExpBlock (data, n, 1.0f); },
        [] (float* data, int n) noexcept { ferrovane::float_exp_detail::expBlockPortable (data, n, 1.0f); },
    };
    if (ferrovane::cpu::hasAvx2())
        all.push_back ([] (float* data, int n) noexcept { ferrovane::float_exp_detail::expBlockAvx2 (data, n, 1.0f); });
    return all;
}
} // namespace

// Every float from 1e-30 to 87 in steps of 256 ulp, both signs, in blocks of every length
// from 1 to 64.
TEST (FloatExp, WithinOneUlpWhereItsResultsAreNormal)
{
    const auto values = sweepBothSigns (1.0e-30f, 87.0f, 256);
    for (auto* version : unscaledExpVersions())
    {
        const auto worst = worstInBlocks (version, values, [] (float x) { return (float) std::exp ((double) x); });
        EXPECT_LE (worst.ulps, 1) << "worst at " << worst.at;
    }
}

// The scale is a float multiplication before the exponential, and every version gives the
// same bits: over the duck's range (its exponent times envelopes from 0 to 16).
TEST (FloatExp, ScaledAsAMultiplicationFirstAndTheSameInEveryVersion)
{
    const float duckExponent = -18.0f / 20.0f * 2.30258509f;
    std::vector<float> envelopes;
    for (int i = 0; i <= 100000; ++i)
        envelopes.push_back (16.0f * (float) i / 100000.0f);

    std::vector<float> expected = envelopes;
    for (auto& x : expected)
        x *= duckExponent;
    ferrovane::float_exp_detail::expBlockPortable (expected.data(), (int) expected.size(), 1.0f);

    for (auto* version : scaledExpVersions())
    {
        for (int length : { 1, 3, 7, 8, 9, 64 })
        {
            SCOPED_TRACE (length);
            auto result = envelopes;
            for (size_t start = 0; start < result.size(); start += (size_t) length)
                version (result.data() + start, (int) std::min ((size_t) length, result.size() - start), duckExponent);
            for (size_t i = 0; i < result.size(); ++i)
                ASSERT_EQ (result[i], expected[i]) << "at envelope " << envelopes[i];
        }
    }
}

TEST (FloatExp, EndsOfTheRangeAndSpecialValues)
{
    constexpr float inf = std::numeric_limits<float>::infinity();
    const float top = (float) std::exp (88.0);
    for (auto* version : scaledExpVersions())
    {
        std::vector<float> data { 0.0f, -0.0f, 1.0f, -inf, inf, std::numeric_limits<float>::quiet_NaN(), -87.5f, -200.0f, 88.5f, 200.0f };
        version (data.data(), (int) data.size(), 1.0f);
        EXPECT_EQ (data[0], 1.0f);
        EXPECT_EQ (data[1], 1.0f);
        EXPECT_LE (ulpDistance (data[2], (float) std::exp (1.0)), 1);
        EXPECT_EQ (data[3], 0.0f);
        EXPECT_LE (ulpDistance (data[4], top), 1);
        EXPECT_EQ (data[5], 0.0f) << "a NaN reads as below the range";
        EXPECT_EQ (data[6], 0.0f);
        EXPECT_EQ (data[7], 0.0f);
        EXPECT_LE (ulpDistance (data[8], top), 1);
        EXPECT_LE (ulpDistance (data[9], top), 1);
    }
}
