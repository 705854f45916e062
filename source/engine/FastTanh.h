#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>

namespace ferrovane
{
// tanh for the engine's saturators, inline and without a library call, within one ulp of
// the correctly rounded float result over the whole float range: odd, exactly 0 at 0,
// exactly +-1 for large magnitudes and at the infinities, NaN in gives NaN out.
// fastTanhPair computes two at once (the left and right sides), bit for bit as fastTanh.
//
// tanh |x| = m / (m + 2) with m = e^(2|x|) - 1, evaluated in double. The exponential is
// split as 2^k * e^g with k whole and |g| <= ln 2 / 2, so that
//     m = 2^k * (e^g - 1) + (2^k - 1),
// where e^g - 1 comes from its Taylor series (relative error below 1e-9 on that range).
// For small x (k = 0) this is e^g - 1 itself, with no cancellation near zero.
namespace tanh_detail
{
    using Double2 = double __attribute__ ((vector_size (16)));
    using Int2 = std::int64_t __attribute__ ((vector_size (16)));

    // m / (m + 2) for y = 2|x|, per lane, in place; Real is double or a vector of doubles,
    // Int the matching integer.
    template <typename Real, typename Int>
    inline void tanhOfHalf (Real& y) noexcept
    {
        // Beyond 9.1, tanh rounds to 1 in float. A NaN fails the comparison and passes.
        const Real limit = Real {} + 18.2;
        y = y > limit ? limit : y;

        // k = round(y / ln 2), taken from the low bits of y / ln 2 + 1.5 * 2^52 (0 <= k <= 27).
        const Real shifted = y * 1.4426950408889634 + 6755399441055744.0;
        const Real k = shifted - 6755399441055744.0;
        Int bits;
        std::memcpy (&bits, &shifted, sizeof bits);
        const Int scaleBits = ((bits & 0xFF) + 1023) << 52;
        Real scale;
        std::memcpy (&scale, &scaleBits, sizeof scale);

        const Real g = y - k * 0.6931471805599453;
        const Real g2 = g * g;
        const Real tail = (1.0 / 6.0 + g * (1.0 / 24.0)) + g2 * (1.0 / 120.0 + g * (1.0 / 720.0))
                          + g2 * g2 * (1.0 / 5040.0 + g * (1.0 / 40320.0));
        const Real expm1g = g + g2 * (0.5 + g * tail);

        const Real m = scale * expm1g + (scale - 1.0);
        y = m / (m + 2.0);
    }
} // namespace tanh_detail

inline float fastTanh (float x) noexcept
{
    double t = 2.0 * (double) std::fabs (x);
    tanh_detail::tanhOfHalf<double, std::int64_t> (t);
    return std::copysign ((float) t, x);
}

// fastTanh of every value in place, bit for bit as fastTanh, four at a time. On processors
// with AVX2 a version for its wider registers is chosen when the plug-in loads.
void fastTanhBlock (float* data, int n) noexcept;

namespace tanh_detail
{
    // The two versions behind fastTanhBlock, for the tests.
    void tanhBlockPortable (float* data, int n) noexcept;
    void tanhBlockAvx2 (float* data, int n) noexcept; // only where cpu::hasAvx2()
} // namespace tanh_detail

inline std::pair<float, float> fastTanhPair (float a, float b) noexcept
{
    using namespace tanh_detail;
    Double2 t { 2.0 * (double) std::fabs (a), 2.0 * (double) std::fabs (b) };
    tanhOfHalf<Double2, Int2> (t);
    return { std::copysign ((float) t[0], a), std::copysign ((float) t[1], b) };
}
} // namespace ferrovane
