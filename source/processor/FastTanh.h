#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>

namespace ferrovane
{
// tanh for the engine's saturators, inline, in float and without a library call: within
// two ulp of the correctly rounded result over the whole float range, odd, exactly 0 at 0,
// exactly +-1 for large magnitudes and at the infinities, NaN in gives NaN out.
// fastTanhPair computes two at once (the left and right sides), bit for bit as fastTanh.
//
// With m = e^(2|x|) - 1, tanh |x| = m / (m + 2), taken as 1 - 2 / (m + 2) once m > 1 so
// that the result near 1 rounds from a small correction and stays monotonic.
// The exponential is split as 2^k * e^g with k whole and |g| <= ln 2 / 2, so that
//     m = 2^k * (e^g - 1) + (2^k - 1),
// where e^g - 1 comes from its Taylor series to g^7 (relative error below 2e-8 on that
// range). For small x (k = 0) this is e^g - 1 itself, with no cancellation near zero.
namespace tanh_detail
{
    using Float4 = float __attribute__ ((vector_size (16)));
    using Int4 = std::int32_t __attribute__ ((vector_size (16)));

    // tanh(y / 2) for y = 2|x|, per lane; Real is float or Float4, Int the matching integer.
    template <typename Real, typename Int>
    inline Real tanhOfHalf (Real y) noexcept
    {
        // Beyond 9.1, tanh rounds to 1 in float. A NaN fails the comparison and passes.
        const Real limit = Real {} + 18.2f;
        y = y > limit ? limit : y;

        // k = round(y / ln 2), taken from the low bits of y / ln 2 + 1.5 * 2^23 (0 <= k <= 27).
        const Real shifted = y * 1.44269504f + 12582912.0f;
        const Real k = shifted - 12582912.0f;
        Int bits;
        std::memcpy (&bits, &shifted, sizeof bits);
        const Int scaleBits = ((bits & 0xFF) + 127) << 23;
        Real scale;
        std::memcpy (&scale, &scaleBits, sizeof scale);

        // ln 2 in two parts; the first has few enough bits that k times it is exact.
        const Real g = (y - k * 0.693145752f) - k * 1.42860677e-6f;
        const Real g2 = g * g;
        const Real tail = (1.0f / 6.0f + g * (1.0f / 24.0f)) + g2 * (1.0f / 120.0f + g * (1.0f / 720.0f))
                          + g2 * g2 * (1.0f / 5040.0f);
        const Real expm1g = g + g2 * (0.5f + g * tail);

        const Real m = scale * expm1g + (scale - 1.0f);
        const Real one = Real {} + 1.0f;
        return m > one ? 1.0f - 2.0f / (m + 2.0f) : m / (m + 2.0f);
    }
} // namespace tanh_detail

inline float fastTanh (float x) noexcept
{
    return std::copysign (tanh_detail::tanhOfHalf<float, std::int32_t> (2.0f * std::fabs (x)), x);
}

inline std::pair<float, float> fastTanhPair (float a, float b) noexcept
{
    using namespace tanh_detail;
    const Float4 t = tanhOfHalf<Float4, Int4> (Float4 { 2.0f * std::fabs (a), 2.0f * std::fabs (b), 0.0f, 0.0f });
    return { std::copysign (t[0], a), std::copysign (t[1], b) };
}
} // namespace ferrovane
