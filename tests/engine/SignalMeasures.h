#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

// Measurements of rendered audio, shared by the engine tests and the host harness.
namespace engine_test
{
// Sum of x[start .. start + length).
inline double area (const std::vector<float>& x, size_t start, size_t length)
{
    double sum = 0.0;
    for (size_t i = start; i < std::min (x.size(), start + length); ++i)
        sum += x[i];
    return sum;
}

// Centre of mass of x[start .. start + length), as a sample index.
inline double centroid (const std::vector<float>& x, size_t start, size_t length)
{
    double moment = 0.0, sum = 0.0;
    for (size_t i = start; i < std::min (x.size(), start + length); ++i)
    {
        moment += (double) i * x[i];
        sum += x[i];
    }
    return moment / sum;
}

inline float peak (const std::vector<float>& x, size_t start, size_t length)
{
    float p = 0.0f;
    for (size_t i = start; i < std::min (x.size(), start + length); ++i)
        p = std::max (p, std::abs (x[i]));
    return p;
}

inline double rms (const std::vector<float>& x, size_t start, size_t length)
{
    double sum = 0.0;
    const size_t end = std::min (x.size(), start + length);
    for (size_t i = start; i < end; ++i)
        sum += (double) x[i] * x[i];
    return end > start ? std::sqrt (sum / (double) (end - start)) : 0.0;
}

// Magnitude of the discrete-time Fourier transform of x[start .. start + length) at hz.
inline double magnitudeAt (const std::vector<float>& x, size_t start, size_t length, double hz, double sampleRate)
{
    double re = 0.0, im = 0.0;
    const double w = 2.0 * 3.141592653589793 * hz / sampleRate;
    for (size_t i = 0; i < length && start + i < x.size(); ++i)
    {
        re += x[start + i] * std::cos (w * (double) i);
        im -= x[start + i] * std::sin (w * (double) i);
    }
    return std::hypot (re, im);
}

inline double toDb (double gain) { return 20.0 * std::log10 (gain); }
} // namespace engine_test
