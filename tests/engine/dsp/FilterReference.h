#pragma once

// Filter references computed in double precision, independent of the engine's code.

#include <cmath>
#include <complex>
#include <cstddef>
#include <vector>

namespace filterReference
{
constexpr double pi = 3.14159265358979323846;

// |H(e^jw)| of y = b0 x + b1 x1 + b2 x2 - a1 y1 - a2 y2 at frequency hz.
inline double magnitude (double b0, double b1, double b2, double a1, double a2, double hz, double sampleRate)
{
    const std::complex<double> z1 = std::polar (1.0, -2.0 * pi * hz / sampleRate);
    const auto z2 = z1 * z1;
    return std::abs ((b0 + b1 * z1 + b2 * z2) / (1.0 + a1 * z1 + a2 * z2));
}

inline double decibels (double linear) { return 20.0 * std::log10 (linear); }

// Direct form I in double precision: y[n] = b0 x[n] + b1 x[n-1] + b2 x[n-2] - a1 y[n-1] - a2 y[n-2].
struct DirectFormOne
{
    double b0 = 0, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;

    double next (double x)
    {
        const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

inline std::vector<float> sine (size_t n, double hz, double sampleRate, double amplitude = 0.5)
{
    std::vector<float> v (n);
    for (size_t i = 0; i < n; ++i)
        v[i] = static_cast<float> (amplitude * std::sin (2.0 * pi * hz * static_cast<double> (i) / sampleRate));
    return v;
}

// Deterministic white-ish noise in -0.5..0.5.
inline std::vector<float> noise (size_t n, unsigned seed = 12345u)
{
    std::vector<float> v (n);
    unsigned state = seed;
    for (auto& x : v)
    {
        state = state * 1664525u + 1013904223u;
        x = static_cast<float> ((state >> 8) & 0xFFFF) / 65535.0f - 0.5f;
    }
    return v;
}

inline double rms (const float* v, size_t n)
{
    double sum = 0;
    for (size_t i = 0; i < n; ++i)
        sum += static_cast<double> (v[i]) * v[i];
    return std::sqrt (sum / static_cast<double> (n));
}
} // namespace filterReference
