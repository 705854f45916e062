#pragma once

#include <cstdint>
#include <cstring>
#include <utility>

namespace ferrovane
{
// tanh in single precision for the wet chain's saturators (LoFi, LoFi+ and the soft clip),
// which sit outside the feedback loop: within 2 ulp of the correctly rounded result, so a
// difference from the exact curve stays some 130 dB below the signal, at about a third of
// the cost of fastTanh over a block. Odd (the sign of a zero is kept), exactly +-1 for
// large magnitudes and the infinities, NaN in gives NaN out. The single, paired and block
// forms give the same bits.
//
// tanh |x| = m / (m + 2) = 1 - 2 / (m + 2) with m = e^(2|x|) - 1, the exponential split as 2^k * e^g with k
// whole and |g| <= ln 2 / 2:  m = 2^k * (e^g - 1) + (2^k - 1), e^g - 1 from its Taylor
// series to g^7. For small x (k = 0) this is e^g - 1 itself, with no cancellation near zero.
namespace float_tanh_detail
{
    // tanh of a magnitude x >= 0 (or NaN), per lane in place; Float is float or a vector of floats,
    // Int the matching 32-bit integer.
    template <typename Float, typename Int>
    __attribute__ ((always_inline)) inline void tanhOfMagnitude (Float& x) noexcept
    {
        // Beyond 9, tanh rounds to 1 in float; the limit sits past that. A NaN fails the
        // comparison and passes.
        Float y = x + x;
        y = y > 20.0f ? Float {} + 20.0f : y;

        // k = round(y / ln 2), in the low bits of y / ln 2 + 1.5 * 2^23 (0 <= k <= 29).
        const Float shifted = y * 1.44269502f + 12582912.0f;
        const Float k = shifted - 12582912.0f;
        Int bits;
        std::memcpy (&bits, &shifted, sizeof bits);
        const Int scaleBits = ((bits & 0xFF) + 127) << 23;
        Float scale;
        std::memcpy (&scale, &scaleBits, sizeof scale);

        // ln 2 in two parts; the first has few enough bits that k times it is exact.
        const Float g = (y - k * 0.693359375f) - k * -2.12194440e-4f;
        const Float expm1g = g + g * g * (0.5f + g * (1.0f / 6.0f + g * (1.0f / 24.0f + g * (1.0f / 120.0f + g * (1.0f / 720.0f + g * (1.0f / 5040.0f))))));

        // Past tanh = 1/3 (m = 1) as 1 - 2 / (m + 2), so that the results close to 1 keep
        // their precision and climb to 1 steadily.
        const Float m = scale * expm1g + (scale - 1.0f);
        const Float q = (m < 1.0f ? m : Float {} + 2.0f) / (m + 2.0f);
        x = m < 1.0f ? q : 1.0f - q;
    }

    // tanh of each lane in place: the magnitude, then the sign put back.
    template <typename Float, typename Int>
    __attribute__ ((always_inline)) inline void tanhOf (Float& x) noexcept
    {
        Int bits;
        std::memcpy (&bits, &x, sizeof bits);
        const Int sign = bits & (Int {} + (std::int32_t) 0x80000000u);
        bits ^= sign;
        std::memcpy (&x, &bits, sizeof x);

        tanhOfMagnitude<Float, Int> (x);
        std::memcpy (&bits, &x, sizeof bits);
        bits |= sign;
        std::memcpy (&x, &bits, sizeof x);
    }

    using Float2 = float __attribute__ ((vector_size (8)));
    using Int2 = std::int32_t __attribute__ ((vector_size (8)));

    // The two versions behind floatTanhBlock, for the tests.
    void tanhBlockPortable (float* data, int n) noexcept;
    void tanhBlockAvx2 (float* data, int n) noexcept; // only where cpu::hasAvx2()
} // namespace float_tanh_detail

inline float floatTanh (float x) noexcept
{
    float_tanh_detail::tanhOf<float, std::int32_t> (x);
    return x;
}

inline std::pair<float, float> floatTanhPair (float a, float b) noexcept
{
    using namespace float_tanh_detail;
    Float2 t { a, b };
    tanhOf<Float2, Int2> (t);
    return { float (t[0]), float (t[1]) };
}

// floatTanh of every value in place, bit for bit as floatTanh. On processors with AVX2 a
// version for its wider registers is chosen when the plug-in loads.
void floatTanhBlock (float* data, int n) noexcept;

// A tanh curve moved and scaled: x becomes (floatTanh (drive * (x + bias)) - offset) * scale,
// each step rounded to float in that order, in one pass (bit for bit as the three passes).
struct ScaledTanh
{
    float drive = 1.0f, bias = 0.0f, offset = 0.0f, scale = 1.0f;
};
void floatTanhBlock (float* data, int n, const ScaledTanh& curve) noexcept;

namespace float_tanh_detail
{
    void scaledTanhBlockPortable (float* data, int n, const ScaledTanh& curve) noexcept;
    void scaledTanhBlockAvx2 (float* data, int n, const ScaledTanh& curve) noexcept; // only where cpu::hasAvx2()
} // namespace float_tanh_detail
} // namespace ferrovane
