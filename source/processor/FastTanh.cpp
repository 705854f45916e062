#include "FastTanh.h"

namespace ferrovane::tanh_detail
{
namespace
{
#if defined(__x86_64__) && defined(__GNUC__)
#define FERROVANE_AVX2_TANH 1
#define FERROVANE_AVX2 __attribute__ ((target ("avx2")))
#else
#define FERROVANE_AVX2_TANH 0
#define FERROVANE_AVX2
#endif

// Compiled once for each instruction set. Only IEEE additions, multiplications and one
// division per lane (AVX2 brings no fused multiply-add), so every version gives the same bits.
__attribute__ ((always_inline)) inline void tanhBlock (float* data, int n) noexcept
{
    int i = 0;
    for (; i + 3 < n; i += 4)
    {
        Double4 t { 2.0 * (double) std::fabs (data[i]), 2.0 * (double) std::fabs (data[i + 1]),
                    2.0 * (double) std::fabs (data[i + 2]), 2.0 * (double) std::fabs (data[i + 3]) };
        tanhOfHalf<Double4, Int4> (t);
        for (int k = 0; k < 4; ++k)
            data[i + k] = std::copysign ((float) t[k], data[i + k]);
    }
    for (; i < n; ++i)
        data[i] = fastTanh (data[i]);
}

// Decided when the library loads, so the audio thread never waits on a first-use guard.
const bool processorHasAvx2 = []
{
#if FERROVANE_AVX2_TANH
    __builtin_cpu_init();
    return __builtin_cpu_supports ("avx2") != 0;
#else
    return false;
#endif
}();
} // namespace

void tanhBlockPortable (float* data, int n) noexcept { tanhBlock (data, n); }

FERROVANE_AVX2 void tanhBlockAvx2 (float* data, int n) noexcept { tanhBlock (data, n); }

bool canUseAvx2() noexcept { return processorHasAvx2; }
} // namespace ferrovane::tanh_detail

void ferrovane::fastTanhBlock (float* data, int n) noexcept
{
    if (tanh_detail::processorHasAvx2)
        tanh_detail::tanhBlockAvx2 (data, n);
    else
        tanh_detail::tanhBlockPortable (data, n);
}
