#include "processor/CpuFeatures.h"
#include "processor/FastExp.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

// The engine's exponential against the correctly rounded float of the double-precision one.
namespace
{
std::int64_t ulpDistance (float a, float b)
{
    std::int32_t ia, ib;
    std::memcpy (&ia, &a, sizeof ia);
    std::memcpy (&ib, &b, sizeof ib);
    return std::abs ((std::int64_t) ia - (std::int64_t) ib);
}

std::vector<void (*) (float*, int) noexcept> expVersions()
{
    std::vector<void (*) (float*, int) noexcept> versions { ferrovane::fastExpBlock, ferrovane::exp_detail::expBlockPortable };
    if (ferrovane::cpu::hasAvx2())
        versions.push_back (ferrovane::exp_detail::expBlockAvx2);
    return versions;
}
} // namespace

// Every float from 1e-30 to 110 in steps of 1024 ulp, both signs (about 1.7 million values,
// down into the subnormal results), in blocks of every length from 1 to 64.
TEST (FastExp, WithinOneUlpOverTheFloatRange)
{
    std::uint32_t first, last;
    const float from = 1.0e-30f, to = 110.0f;
    std::memcpy (&first, &from, sizeof first);
    std::memcpy (&last, &to, sizeof last);

    std::vector<float> values;
    for (std::uint32_t bits = first; bits <= last; bits += 1024)
    {
        float x;
        std::memcpy (&x, &bits, sizeof x);
        values.push_back (x);
        values.push_back (-x);
    }

    for (auto* version : expVersions())
    {
        std::int64_t worst = 0;
        float worstAt = 0.0f;
        for (size_t start = 0, length = 1; start < values.size(); start += length, length = length % 64 + 1)
        {
            std::vector<float> block (values.begin() + (std::ptrdiff_t) start,
                                      values.begin() + (std::ptrdiff_t) std::min (values.size(), start + length));
            auto result = block;
            version (result.data(), (int) result.size());
            for (size_t i = 0; i < block.size(); ++i)
            {
                const auto error = ulpDistance (result[i], (float) std::exp ((double) block[i]));
                if (error > worst)
                {
                    worst = error;
                    worstAt = block[i];
                }
            }
        }
        EXPECT_LE (worst, 1) << "worst at " << worstAt;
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
