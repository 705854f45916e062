#include "FastSine.h"

#include "BlockKernels.h"

namespace ferrovane::sine_detail
{
namespace
{
using block_kernels::Double4;
using block_kernels::Int4;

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
} // namespace

void sineBlockPortable (float* data, int n) noexcept { block_kernels::inFours<sineOf> (data, n); }

FERROVANE_TARGET_AVX2 void sineBlockAvx2 (float* data, int n) noexcept { block_kernels::inFours<sineOf> (data, n); }
} // namespace ferrovane::sine_detail

void ferrovane::fastSineBlock (float* data, int n) noexcept
{
    block_kernels::runBest (sine_detail::sineBlockPortable, sine_detail::sineBlockAvx2, data, n);
}
