#include "BlockFunctionTestSupport.h"
#include "processor/FastExp.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

// The engine's exponential against the correctly rounded float of the double-precision one.
using namespace block_function_test;

namespace
{
std::vector<BlockFunction> expVersions()
{
    return versions (ferrovane::fastExpBlock, ferrovane::exp_detail::expBlockPortable, ferrovane::exp_detail::expBlockAvx2);
}
} // namespace

// Every float from 1e-30 to 110 in steps of 1024 ulp, both signs (about 1.7 million values,
// down into the subnormal results), in blocks of every length from 1 to 64.
TEST (FastExp, WithinOneUlpOverTheFloatRange)
{
    const auto values = sweepBothSigns (1.0e-30f, 110.0f, 1024);
    for (auto* version : expVersions())
    {
        const auto worst = worstInBlocks (version, values, [] (float x) { return (float) std::exp ((double) x); });
        EXPECT_LE (worst.ulps, 1) << "worst at " << worst.at;
    }
}

TEST (FastExp, SpecialValues)
{
    constexpr float inf = std::numeric_limits<float>::infinity();
    for (auto* version : expVersions())
    {
        std::vector<float> data { 0.0f, -0.0f, 1.0f, -inf, inf, std::numeric_limits<float>::quiet_NaN(), -200.0f, 200.0f };
        version (data.data(), (int) data.size());
        EXPECT_EQ (data[0], 1.0f);
        EXPECT_EQ (data[1], 1.0f);
        EXPECT_LE (ulpDistance (data[2], (float) std::exp (1.0)), 1);
        EXPECT_EQ (data[3], 0.0f);
        EXPECT_EQ (data[4], inf);
        EXPECT_TRUE (std::isnan (data[5]));
        EXPECT_EQ (data[6], 0.0f);
        EXPECT_EQ (data[7], inf);
    }
}
