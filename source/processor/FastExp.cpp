#include "FastExp.h"

#include "BlockKernels.h"

namespace ferrovane::exp_detail
{
namespace
{
using block_kernels::Double4;
using block_kernels::Int4;

// e^x = 2^k e^g with k whole and |g| <= ln 2 / 2; e^g from its Taylor series to g^9
// (relative error below 1e-10). ln 2 is split in two so that g is exact to double
// precision for every k used here.
__attribute__ ((always_inline)) inline void expOf (Double4& x) noexcept
{
    constexpr double ln2High = 0.6931471803691238, ln2Low = 1.9082149292705877e-10;
    constexpr double roundingShift = 6755399441055744.0; // 1.5 * 2^52

    // Outside this range float results are 0 or infinity anyway. A NaN fails both tests.
    const Double4 low = Double4 {} - 104.0, high = Double4 {} + 89.0;
    x = x < low ? low : x;
    x = x > high ? high : x;

    const Double4 shifted = x * 1.4426950408889634 + roundingShift;
    const Double4 k = shifted - roundingShift;
    Int4 bits;
    std::memcpy (&bits, &shifted, sizeof bits);
    const Int4 scaleBits = (bits + 1023) << 52; // the low bits of shifted hold k
    Double4 scale;
    std::memcpy (&scale, &scaleBits, sizeof scale);

    const Double4 g = (x - k * ln2High) - k * ln2Low;
    Double4 p = g * (1.0 / 362880.0) + 1.0 / 40320.0;
    p = p * g + 1.0 / 5040.0;
    p = p * g + 1.0 / 720.0;
    p = p * g + 1.0 / 120.0;
    p = p * g + 1.0 / 24.0;
    p = p * g + 1.0 / 6.0;
    p = p * g + 0.5;
    const Double4 expm1g = g + g * g * p;
    x = scale * expm1g + scale;
}
} // namespace

void expBlockPortable (float* data, int n) noexcept { block_kernels::inFours<expOf> (data, n); }

FERROVANE_TARGET_AVX2 void expBlockAvx2 (float* data, int n) noexcept { block_kernels::inFours<expOf> (data, n); }
} // namespace ferrovane::exp_detail

void ferrovane::fastExpBlock (float* data, int n) noexcept
{
    block_kernels::runBest (exp_detail::expBlockPortable, exp_detail::expBlockAvx2, data, n);
}
