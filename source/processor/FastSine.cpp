#include "FastSine.h"

#include "CpuFeatures.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace ferrovane::sine_detail
{
namespace
{
using Float4 = float __attribute__ ((vector_size (16)));
using Double4 = double __attribute__ ((vector_size (32)));
using Int4 = std::int64_t __attribute__ ((vector_size (32)));

// x = k pi + r with k whole and |r| <= pi / 2, so sin x = (-1)^k sin r, and sin r from its
// Taylor series to r^17 (the first term left out is below 5e-14 on that range). pi is
// split in two so that r is exact to double precision for moderate k.
__attribute__ ((always_inline)) inline void sineOf (Double4& x) noexcept
{
    constexpr double piHigh = 3.141592653589793116, piLow = 1.2246467991473532e-16;
    constexpr double roundingShift = 6755399441055744.0; // 1.5 * 2^52

    const Double4 shifted = x * 0.31830988618379067 + roundingShift; // x / pi, rounded
    const Double4 k = shifted - roundingShift;
    const Double4 r = (x - k * piHigh) - k * piLow;
    const Double4 r2 = r * r;

    Double4 p = r2 * (1.0 / 355687428096000.0) - 1.0 / 1307674368000.0;
    p = p * r2 + 1.0 / 6227020800.0;
    p = p * r2 - 1.0 / 39916800.0;
    p = p * r2 + 1.0 / 362880.0;
    p = p * r2 - 1.0 / 5040.0;
    p = p * r2 + 1.0 / 120.0;
    p = p * r2 - 1.0 / 6.0;
    Double4 s = r * (1.0 + r2 * p); // keeps the sign of a zero

    // An odd k flips the sign.
    Int4 kBits, sBits;
    std::memcpy (&kBits, &shifted, sizeof kBits);
    std::memcpy (&sBits, &s, sizeof sBits);
    sBits ^= (kBits & 1) << 63;
    std::memcpy (&x, &sBits, sizeof x);
}

// Compiled once for each instruction set; the same IEEE operations in each (AVX2 brings no
// fused multiply-add), so every version gives the same bits.
__attribute__ ((always_inline)) inline void sineBlock (float* data, int n) noexcept
{
    auto sineOfFour = [] (float* four) noexcept
    {
        Float4 x;
        std::memcpy (&x, four, sizeof x);
        Double4 wide = __builtin_convertvector (x, Double4);
        sineOf (wide);
        x = __builtin_convertvector (wide, Float4);
        std::memcpy (four, &x, sizeof x);
    };

    int i = 0;
    for (; i + 4 <= n; i += 4)
        sineOfFour (data + i);

    if (i < n)
    {
        float rest[4] = {};
        std::copy (data + i, data + n, rest);
        sineOfFour (rest);
        std::copy (rest, rest + (n - i), data + i);
    }
}
} // namespace

void sineBlockPortable (float* data, int n) noexcept { sineBlock (data, n); }

FERROVANE_TARGET_AVX2 void sineBlockAvx2 (float* data, int n) noexcept { sineBlock (data, n); }
} // namespace ferrovane::sine_detail

void ferrovane::fastSineBlock (float* data, int n) noexcept
{
    if (cpu::hasAvx2())
        sine_detail::sineBlockAvx2 (data, n);
    else
        sine_detail::sineBlockPortable (data, n);
}
