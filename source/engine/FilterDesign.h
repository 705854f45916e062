#pragma once

#include <array>
#include <cmath>

namespace ferrovane
{
// Second-order Butterworth sections by the bilinear transform, with the damping term the
// repeats' filters have always used (1.4144272, a hair above the square root of two).
// Returned as { b0, b1, b2, a0, a1, a2 } for BiquadCoefficients::fromDesign.
constexpr double filterDamping = 1.4144272;

inline std::array<float, 6> highPassCoefficients (double cutoffHz, double sampleRate)
{
    const double k = std::tan (3.141592653589793 * cutoffHz / sampleRate);
    const double n = 1.0 / (1.0 + filterDamping * k + k * k);
    return { (float) n, (float) (-2.0 * n), (float) n, 1.0f, (float) (2.0 * n * (k * k - 1.0)),
             (float) (n * (1.0 - filterDamping * k + k * k)) };
}

inline std::array<float, 6> lowPassCoefficients (double cutoffHz, double sampleRate)
{
    const double k = 1.0 / std::tan (3.141592653589793 * cutoffHz / sampleRate);
    const double n = 1.0 / (1.0 + filterDamping * k + k * k);
    return { (float) n, (float) (2.0 * n), (float) n, 1.0f, (float) (2.0 * n * (1.0 - k * k)),
             (float) (n * (1.0 - filterDamping * k + k * k)) };
}
} // namespace ferrovane
