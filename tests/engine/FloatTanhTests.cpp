#include "BlockFunctionTestSupport.h"
#include "engine/FloatTanh.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

// The single-precision tanh of the soft clip against the correctly rounded float of the
// double-precision tanh, and its paired and block forms against the single one.
using namespace block_function_test;

namespace
{
float correctlyRoundedTanh (float x) { return (float) std::tanh ((double) x); }

std::vector<BlockFunction> floatTanhVersions()
{
    return versions (ferrovane::floatTanhBlock, ferrovane::float_tanh_detail::tanhBlockPortable,
                     ferrovane::float_tanh_detail::tanhBlockAvx2);
}

// Identical bits, NaNs included.
bool sameFloatBits (float a, float b) { return std::memcmp (&a, &b, sizeof a) == 0; }
} // namespace

// Every float from 1e-30 to 12 in steps of 64 ulp, both signs: within 2 ulp singly, and the
// paired form and every block version give the single form's bits.
TEST (FloatTanh, WithinTwoUlpAndTheSameBitsInEveryForm)
{
    const auto values = sweepBothSigns (1.0e-30f, 12.0f, 64);

    Worst worst;
    std::int64_t pairMismatches = 0;
    for (size_t i = 0; i + 1 < values.size(); i += 2)
    {
        for (const float v : { values[i], values[i + 1] })
        {
            const auto error = ulpDistance (ferrovane::floatTanh (v), correctlyRoundedTanh (v));
            if (error > worst.ulps)
                worst = { error, v };
        }
        const auto [a, b] = ferrovane::floatTanhPair (values[i], values[i + 1]);
        pairMismatches += sameFloatBits (a, ferrovane::floatTanh (values[i])) && sameFloatBits (b, ferrovane::floatTanh (values[i + 1])) ? 0 : 1;
    }
    EXPECT_LE (worst.ulps, 2) << "worst at " << worst.at;
    EXPECT_EQ (pairMismatches, 0);

    for (auto* version : floatTanhVersions())
    {
        const auto blockWorst = worstInBlocks (version, values, [] (float x) { return ferrovane::floatTanh (x); });
        EXPECT_EQ (blockWorst.ulps, 0) << "a block version differs from the single form at " << blockWorst.at;
    }
}

TEST (FloatTanh, ExactValuesLimitsAndSymmetry)
{
    constexpr float inf = std::numeric_limits<float>::infinity();
    const std::vector<float> specials { 0.0f, -0.0f, 9.5f, -20.0f, std::numeric_limits<float>::max(), inf, -inf,
                                        std::numeric_limits<float>::quiet_NaN(), 0.5f, -1.08f };

    EXPECT_TRUE (sameFloatBits (ferrovane::floatTanh (0.0f), 0.0f));
    EXPECT_TRUE (sameFloatBits (ferrovane::floatTanh (-0.0f), -0.0f)) << "odd at -0 too";
    for (const float big : { 9.5f, 20.0f, 1.0e10f, std::numeric_limits<float>::max(), inf })
    {
        EXPECT_EQ (ferrovane::floatTanh (big), 1.0f) << big;
        EXPECT_EQ (ferrovane::floatTanh (-big), -1.0f) << big;
    }
    EXPECT_TRUE (std::isnan (ferrovane::floatTanh (std::numeric_limits<float>::quiet_NaN())));

    float previous = -1.0f;
    for (float x = -10.0f; x <= 10.0f; x += 1.0e-3f)
    {
        const float y = ferrovane::floatTanh (x);
        EXPECT_EQ (ferrovane::floatTanh (-x), -y);
        ASSERT_GE (y, previous) << x;
        previous = y;
    }

    // The special values through every block version, at each place in a register.
    for (auto* version : floatTanhVersions())
        for (size_t shift = 0; shift < 8; ++shift)
        {
            std::vector<float> data (shift, 0.25f);
            data.insert (data.end(), specials.begin(), specials.end());
            auto result = data;
            version (result.data(), (int) result.size());
            for (size_t i = 0; i < data.size(); ++i)
                EXPECT_TRUE (sameFloatBits (result[i], ferrovane::floatTanh (data[i]))) << data[i];
        }
}

// The moved and scaled curve in one pass gives the bits of its three steps taken in turn
// (the drive and bias, the tanh, the offset and scale), in every version and at every place
// in a register: the soft clip's curve and one with every part away from its neutral value.
TEST (FloatTanh, ScaledCurveGivesTheBitsOfItsStepsInTurn)
{
    using ScaledVersion = void (*) (float*, int, const ferrovane::ScaledTanh&) noexcept;
    std::vector<ScaledVersion> scaledVersions { ferrovane::floatTanhBlock, ferrovane::float_tanh_detail::scaledTanhBlockPortable };
    if (ferrovane::cpu::hasAvx2())
        scaledVersions.push_back (ferrovane::float_tanh_detail::scaledTanhBlockAvx2);

    const auto values = sweepBothSigns (1.0e-6f, 20.0f, 4096);
    const ferrovane::ScaledTanh softClip { 1.08f, 0.06f, ferrovane::floatTanh (1.08f * 0.06f), 1.0f / ferrovane::floatTanh (1.08f) };
    for (const auto& curve : { softClip, ferrovane::ScaledTanh { 3.5f, -0.25f, 0.125f, 0.8f } })
    {
        std::vector<float> expected = values;
        for (auto& x : expected)
            x = (ferrovane::floatTanh (curve.drive * (x + curve.bias)) - curve.offset) * curve.scale;

        for (auto* version : scaledVersions)
        {
            std::int64_t mismatches = 0;
            for (size_t start = 0, length = 1; start < values.size(); start += length, length = length % 64 + 1)
            {
                const size_t end = std::min (values.size(), start + length);
                std::vector<float> block (values.begin() + (std::ptrdiff_t) start, values.begin() + (std::ptrdiff_t) end);
                version (block.data(), (int) block.size(), curve);
                for (size_t i = 0; i < block.size(); ++i)
                    mismatches += sameFloatBits (block[i], expected[start + i]) ? 0 : 1;
            }
            EXPECT_EQ (mismatches, 0);
        }
    }
}
