#include "FloatExp.h"

#include "CpuFeatures.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace ferrovane::float_exp_detail
{
namespace
{
using Float4 = float __attribute__ ((vector_size (16)));
using Int4 = std::int32_t __attribute__ ((vector_size (16)));
using Float8 = float __attribute__ ((vector_size (32)));
using Int8 = std::int32_t __attribute__ ((vector_size (32)));

// e^x = 2^k e^g with k whole and |g| <= ln 2 / 2; e^g from its Taylor series to g^7 (relative
// error below 3e-9 on that range). ln 2 is split in two; the first part has few enough bits
// that k times it is exact.
template <typename Float, typename Int>
__attribute__ ((always_inline)) inline void expOf (Float& x) noexcept
{
    // A NaN fails the first test and reads as the low end, where the result is 0.
    const Int inRange = (Int) (x >= -87.0f);
    x = x >= -87.0f ? x : Float {} - 87.0f;
    x = x <= 88.0f ? x : Float {} + 88.0f;

    // k = round(x / ln 2), in the low bits of x / ln 2 + 1.5 * 2^23 (-126 <= k <= 127).
    const Float shifted = x * 1.44269502f + 12582912.0f;
    const Float k = shifted - 12582912.0f;
    Int bits;
    std::memcpy (&bits, &shifted, sizeof bits);
    const Int scaleBits = (((bits - 0x4B400000) + 127) << 23) & inRange;
    Float scale;
    std::memcpy (&scale, &scaleBits, sizeof scale);

    const Float g = (x - k * 0.693359375f) - k * -2.12194440e-4f;
    const Float p = g + g * g * (0.5f + g * (1.0f / 6.0f + g * (1.0f / 24.0f + g * (1.0f / 120.0f + g * (1.0f / 720.0f + g * (1.0f / 5040.0f))))));
    x = scale * p + scale;
}

// Always inlined, so that each caller compiles it for its own instruction set. A last group
// shorter than a register is padded with zeros.
template <typename Float, typename Int>
__attribute__ ((always_inline)) inline void expInRegisters (float* data, int n, float scale) noexcept
{
    constexpr std::size_t lanes = sizeof (Float) / sizeof (float);
    auto group = [scale] (float* values) __attribute__ ((always_inline))
    {
        Float x;
        std::memcpy (&x, values, sizeof x);
        x *= scale;
        expOf<Float, Int> (x);
        std::memcpy (values, &x, sizeof x);
    };

    int i = 0;
    for (; i + (int) lanes <= n; i += (int) lanes)
        group (data + i);

    if (i < n)
    {
        float rest[lanes] = {};
        std::copy (data + i, data + n, rest + 0);
        group (rest);
        std::copy (rest, rest + (n - i), data + i);
    }
}
} // namespace

void expBlockPortable (float* data, int n, float scale) noexcept { expInRegisters<Float4, Int4> (data, n, scale); }

FERROVANE_TARGET_AVX2 void expBlockAvx2 (float* data, int n, float scale) noexcept { expInRegisters<Float8, Int8> (data, n, scale); }
} // namespace ferrovane::float_exp_detail

void ferrovane::floatExpBlock (float* data, int n, float scale) noexcept
{
    (cpu::hasAvx2() ? float_exp_detail::expBlockAvx2 : float_exp_detail::expBlockPortable) (data, n, scale);
}
