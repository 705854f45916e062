#include "FastTanh.h"

#include "BlockKernels.h"

#include <limits>

namespace ferrovane::tanh_detail
{
namespace
{
using block_kernels::Double4;
using block_kernels::Int4;

// tanh of each lane: the magnitude through tanhOfHalf, then the sign put back, as
// copysign does in fastTanh.
__attribute__ ((always_inline)) inline void tanhOf (Double4& x) noexcept
{
    Int4 bits;
    std::memcpy (&bits, &x, sizeof bits);
    const Int4 sign = bits & std::numeric_limits<std::int64_t>::min();
    bits ^= sign;
    std::memcpy (&x, &bits, sizeof x);

    x *= 2.0;
    tanhOfHalf<Double4, Int4> (x);

    std::memcpy (&bits, &x, sizeof bits);
    bits |= sign;
    std::memcpy (&x, &bits, sizeof x);
}
} // namespace

void tanhBlockPortable (float* data, int n) noexcept { block_kernels::inFours<tanhOf> (data, n); }

FERROVANE_TARGET_AVX2 void tanhBlockAvx2 (float* data, int n) noexcept { block_kernels::inFours<tanhOf> (data, n); }
} // namespace ferrovane::tanh_detail

void ferrovane::fastTanhBlock (float* data, int n) noexcept
{
    block_kernels::runBest (tanh_detail::tanhBlockPortable, tanh_detail::tanhBlockAvx2, data, n);
}
