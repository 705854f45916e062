#pragma once

#include "CpuFeatures.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

// The frame shared by the engine's block functions (tanh, sine, exponential): a kernel
// that works on four doubles in place, run over a block of floats four at a time, compiled
// once for the baseline and once for AVX2, and the version for this processor chosen when
// the plug-in loads. The kernels use only IEEE additions, multiplications and divisions
// (AVX2 brings no fused multiply-add), so every version gives the same bits.
namespace ferrovane::block_kernels
{
using Float4 = float __attribute__ ((vector_size (16)));
using Double4 = double __attribute__ ((vector_size (32)));
using Int4 = std::int64_t __attribute__ ((vector_size (32)));

using Kernel = void (*) (Double4&) noexcept;

// Kernel on every value of data; a last group of fewer than four is padded with zeros.
// Always inlined, so that each caller compiles it for its own instruction set.
template <Kernel kernel>
__attribute__ ((always_inline)) inline void inFours (float* data, int n) noexcept
{
    auto four = [] (float* values) noexcept
    {
        Float4 x;
        std::memcpy (&x, values, sizeof x);
        Double4 wide = __builtin_convertvector (x, Double4);
        kernel (wide);
        x = __builtin_convertvector (wide, Float4);
        std::memcpy (values, &x, sizeof x);
    };

    int i = 0;
    for (; i + 4 <= n; i += 4)
        four (data + i);

    if (i < n)
    {
        float rest[4] = {};
        std::copy (data + i, data + n, rest);
        four (rest);
        std::copy (rest, rest + (n - i), data + i);
    }
}

// Runs the version for this processor.
inline void runBest (void (*portable) (float*, int) noexcept, void (*avx2) (float*, int) noexcept, float* data, int n) noexcept
{
    (cpu::hasAvx2() ? avx2 : portable) (data, n);
}
} // namespace ferrovane::block_kernels
