#pragma once

#include "engine/CpuFeatures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <vector>

// Helpers for testing the engine's block functions (tanh, sine, exponential) against a
// reference, in every version this processor can run.
namespace block_function_test
{
using BlockFunction = void (*) (float*, int) noexcept;

// The distance in floats between a and b, counted across zero as well.
inline std::int64_t ulpDistance (float a, float b)
{
    auto ordered = [] (float x)
    {
        std::int32_t i;
        std::memcpy (&i, &x, sizeof i);
        return i < 0 ? (std::int64_t) std::numeric_limits<std::int32_t>::min() - i : (std::int64_t) i;
    };
    return std::abs (ordered (a) - ordered (b));
}

// The version the engine uses, the portable one and, where the processor has AVX2, that one.
inline std::vector<BlockFunction> versions (BlockFunction chosen, BlockFunction portable, BlockFunction avx2)
{
    std::vector<BlockFunction> all { chosen, portable };
    if (ferrovane::cpu::hasAvx2())
        all.push_back (avx2);
    return all;
}

// Every float from `from` to `to` (both positive) in steps of stepUlps, each with both signs.
inline std::vector<float> sweepBothSigns (float from, float to, std::uint32_t stepUlps)
{
    std::uint32_t first, last;
    std::memcpy (&first, &from, sizeof first);
    std::memcpy (&last, &to, sizeof last);

    std::vector<float> values;
    for (std::uint32_t bits = first; bits <= last; bits += stepUlps)
    {
        float x;
        std::memcpy (&x, &bits, sizeof x);
        values.push_back (x);
        values.push_back (-x);
    }
    return values;
}

struct Worst
{
    std::int64_t ulps = 0;
    float at = 0.0f;
};

// The largest distance from the reference over all values, run through the function in
// blocks of every length from 1 to 64 in turn, so that each place in a group of four is used.
inline Worst worstInBlocks (BlockFunction function, const std::vector<float>& values, const std::function<float (float)>& reference)
{
    Worst worst;
    for (size_t start = 0, length = 1; start < values.size(); start += length, length = length % 64 + 1)
    {
        std::vector<float> block (values.begin() + (std::ptrdiff_t) start,
                                  values.begin() + (std::ptrdiff_t) std::min (values.size(), start + length));
        auto result = block;
        function (result.data(), (int) result.size());
        for (size_t i = 0; i < block.size(); ++i)
        {
            const auto error = ulpDistance (result[i], reference (block[i]));
            if (error > worst.ulps)
                worst = { error, block[i] };
        }
    }
    return worst;
}
} // namespace block_function_test
