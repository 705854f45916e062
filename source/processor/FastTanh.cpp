#include "FastTanh.h"

#include "CpuFeatures.h"

#include <cstdint>
#include <cstring>

namespace ferrovane::tanh_detail
{
namespace
{
// Compiled once for each instruction set. Only IEEE additions, multiplications and one
// division per lane (AVX2 brings no fused multiply-add), so every version gives the same bits.
__attribute__ ((always_inline)) inline void tanhBlock (float* data, int n) noexcept
{
    using Float4 = float __attribute__ ((vector_size (16)));
    using Int4x32 = std::int32_t __attribute__ ((vector_size (16)));

    int i = 0;
    for (; i + 4 <= n; i += 4)
    {
        Float4 x;
        std::memcpy (&x, data + i, sizeof x);
        Int4x32 bits;
        std::memcpy (&bits, &x, sizeof bits);
        const Int4x32 sign = bits & (std::int32_t) 0x80000000;
        bits &= 0x7FFFFFFF;
        std::memcpy (&x, &bits, sizeof x);

        Double4 t = __builtin_convertvector (x, Double4) * 2.0;
        tanhOfHalf<Double4, Int4> (t);

        // The sign of the input goes back on, as copysign would.
        x = __builtin_convertvector (t, Float4);
        std::memcpy (&bits, &x, sizeof bits);
        bits |= sign;
        std::memcpy (data + i, &bits, sizeof bits);
    }
    for (; i < n; ++i)
        data[i] = fastTanh (data[i]);
}
} // namespace

void tanhBlockPortable (float* data, int n) noexcept { tanhBlock (data, n); }

FERROVANE_TARGET_AVX2 void tanhBlockAvx2 (float* data, int n) noexcept { tanhBlock (data, n); }
} // namespace ferrovane::tanh_detail

void ferrovane::fastTanhBlock (float* data, int n) noexcept
{
    if (cpu::hasAvx2())
        tanh_detail::tanhBlockAvx2 (data, n);
    else
        tanh_detail::tanhBlockPortable (data, n);
}
