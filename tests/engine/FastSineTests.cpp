#include "processor/CpuFeatures.h"
#include "processor/FastSine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

// The oscillators' sine against the correctly rounded float of the double-precision sine.
namespace
{
std::int64_t ulpDistance (float a, float b)
{
    std::int32_t ia, ib;
    std::memcpy (&ia, &a, sizeof ia);
    std::memcpy (&ib, &b, sizeof ib);
    // Across zero the patterns of the two signs are far apart; compare them as ordered values.
    auto ordered = [] (std::int32_t i) { return i < 0 ? (std::int64_t) std::numeric_limits<std::int32_t>::min() - i : (std::int64_t) i; };
    return std::abs (ordered (ia) - ordered (ib));
}

std::vector<void (*) (float*, int) noexcept> sineVersions()
{
    std::vector<void (*) (float*, int) noexcept> versions { ferrovane::fastSineBlock, ferrovane::sine_detail::sineBlockPortable };
    if (ferrovane::cpu::hasAvx2())
        versions.push_back (ferrovane::sine_detail::sineBlockAvx2);
    return versions;
}
} // namespace

// Every float from 1e-30 to 8 in steps of 1024 ulp (about a million values), both signs,
// in blocks of every length from 1 to 64 so that each place in a group of four is used.
TEST (FastSine, WithinOneUlpOverTheOscillatorsRange)
{
    std::uint32_t first, last;
    const float from = 1.0e-30f, to = 8.0f;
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

    for (auto* version : sineVersions())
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
                const auto error = ulpDistance (result[i], (float) std::sin ((double) block[i]));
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
