#include "BlockFunctionTestSupport.h"
#include "engine/FastSine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

// The oscillators' sine against the correctly rounded float of the double-precision sine.
using namespace block_function_test;

namespace
{
std::vector<BlockFunction> sineVersions()
{
    return versions (ferrovane::fastSineBlock, ferrovane::sine_detail::sineBlockPortable, ferrovane::sine_detail::sineBlockAvx2);
}
} // namespace

// Every float from 1e-30 to 8 in steps of 1024 ulp (about a million values), both signs,
// in blocks of every length from 1 to 64 so that each place in a group of four is used.
TEST (FastSine, WithinOneUlpOverTheOscillatorsRange)
{
    const auto values = sweepBothSigns (1.0e-30f, 8.0f, 1024);
    for (auto* version : sineVersions())
    {
        const auto worst = worstInBlocks (version, values, [] (float x) { return (float) std::sin ((double) x); });
        EXPECT_LE (worst.ulps, 1) << "worst at " << worst.at;
    }
}

TEST (FastSine, SpecialValues)
{
    constexpr float inf = std::numeric_limits<float>::infinity();
    for (auto* version : sineVersions())
    {
        std::vector<float> data { 0.0f, -0.0f, 1.0e-30f, inf, -inf, std::numeric_limits<float>::quiet_NaN(), 1000.0f };
        version (data.data(), (int) data.size());
        EXPECT_EQ (data[0], 0.0f);
        EXPECT_TRUE (std::signbit (data[1])) << "odd at -0";
        EXPECT_EQ (data[2], 1.0e-30f);
        EXPECT_TRUE (std::isnan (data[3]) && std::isnan (data[4]) && std::isnan (data[5]));
        EXPECT_LE (ulpDistance (data[6], (float) std::sin (1000.0)), 1) << "still right at a thousand radians";
    }
}
