/*
 * Applies the single-precision tanh to a buffer in place, plain or with a drive, bias, offset and
 * scale around it. Both forms go through one loop that loads a register, runs a curve on it and
 * stores it back, built once for four lanes and once for eight. The public calls choose between
 * the two builds by processor, and nothing is kept from one call to the next.
 */
#include "FloatTanh.h"

#include "BlockKernels.h"

#include <algorithm>

namespace ferrovane::float_tanh_detail
{
namespace
{
// tanh over a block, a register of Float at a time; a last group shorter than a register
// is padded with zeros. Always inlined, so that each caller compiles it for its own
// instruction set.
template <typename Float, typename Int, typename Curve>
__attribute__ ((always_inline)) inline void curveInRegisters (float* data, int n, Curve curve) noexcept
{
    constexpr std::size_t lanes = sizeof (Float) / sizeof (float);
    constexpr int width = (int) lanes;
    int i = 0;
    for (; i + width <= n; i += width)
    {
        Float x;
        // Copying through memcpy lets data start at any float; a direct vector access would need
        // 16 or 32 byte alignment.
        std::memcpy (&x, data + i, sizeof x);
        curve (x);
        std::memcpy (data + i, &x, sizeof x);
    }

    // With n = 10 and four lanes, the loop ends at i = 8 and two values remain. Only those two are
    // copied back, so nothing past data + n is read or written.
    if (i < n)
    {
        float rest[lanes] = {};
        std::copy (data + i, data + n, rest + 0);
        Float x;
        std::memcpy (&x, rest, sizeof x);
        curve (x);
        std::memcpy (rest, &x, sizeof x);
        std::copy (rest, rest + (n - i), data + i);
    }
}

template <typename Float, typename Int>
__attribute__ ((always_inline)) inline void tanhInRegisters (float* data, int n) noexcept
{
    curveInRegisters<Float, Int> (data, n, [] (Float& x) __attribute__ ((always_inline)) { tanhOf<Float, Int> (x); });
}

template <typename Float, typename Int>
__attribute__ ((always_inline)) inline void scaledTanhInRegisters (float* data, int n, const ScaledTanh& c) noexcept
{
    curveInRegisters<Float, Int> (data, n, [c] (Float& x) __attribute__ ((always_inline))
                                  {
                                      // The bias is added before the drive multiplies. With drive
                                      // 2 and bias 0.5, an input of 0 reaches tanh as 1 and gives
                                      // about 0.7616, so an offset of floatTanh (drive * bias)
                                      // brings silence back to 0.
                                      x = c.drive * (x + c.bias);
                                      tanhOf<Float, Int> (x);
                                      x = (x - c.offset) * c.scale;
                                  });
}

using Float4 = float __attribute__ ((vector_size (16)));
using Int4 = std::int32_t __attribute__ ((vector_size (16)));
using Float8 = float __attribute__ ((vector_size (32)));
using Int8 = std::int32_t __attribute__ ((vector_size (32)));
} // namespace

void tanhBlockPortable (float* data, int n) noexcept { tanhInRegisters<Float4, Int4> (data, n); }

FERROVANE_TARGET_AVX2 void tanhBlockAvx2 (float* data, int n) noexcept { tanhInRegisters<Float8, Int8> (data, n); }

void scaledTanhBlockPortable (float* data, int n, const ScaledTanh& curve) noexcept
{
    scaledTanhInRegisters<Float4, Int4> (data, n, curve);
}

FERROVANE_TARGET_AVX2 void scaledTanhBlockAvx2 (float* data, int n, const ScaledTanh& curve) noexcept
{
    scaledTanhInRegisters<Float8, Int8> (data, n, curve);
}
} // namespace ferrovane::float_tanh_detail

void ferrovane::floatTanhBlock (float* data, int n) noexcept
{
    block_kernels::runBest (float_tanh_detail::tanhBlockPortable, float_tanh_detail::tanhBlockAvx2, data, n);
}

// A default curve gives the plain tanh, except that adding the zero bias turns -0 into +0.
void ferrovane::floatTanhBlock (float* data, int n, const ScaledTanh& curve) noexcept
{
    (cpu::hasAvx2() ? float_tanh_detail::scaledTanhBlockAvx2 : float_tanh_detail::scaledTanhBlockPortable) (data, n, curve);
}
