/*
 * Reads knob icon names and builds the polylines a knob strokes for them. parseIconName sorts a
 * name into a kind and, for waveforms, gathers shape tokens and the duty flag. The three builders
 * then turn the knob's value into points, drawing NaN as 0, one point per step of a fixed loop,
 * with addPoint starting the sub-path at the first. createWaveformIcon blends five base curves
 * point by point, using weights from waveformWeights.
 */
#include "toolkit/looks/KnobIcons.h"

#include <algorithm>
#include <cmath>

namespace KnobIcons
{
namespace
{
constexpr double pi = 3.14159265358979323846;
constexpr int lastPoint = 40;  // every icon is 41 points

void addPoint (juce::Path& path, bool first, double px, double py)
{
    const auto fx = static_cast<float> (px);
    const auto fy = static_cast<float> (py);
    if (first)
        path.startNewSubPath (fx, fy);
    else
        path.lineTo (fx, fy);
}

// A token not in the table leaves shape untouched and returns false. Matching is case-sensitive.
bool parseShape (const juce::String& token, WaveformIconShape& shape)
{
    static const std::pair<const char*, WaveformIconShape> names[] = {
        { "cos", WaveformIconShape::cos }, { "sin", WaveformIconShape::sin }, { "tri", WaveformIconShape::tri },
        { "saw", WaveformIconShape::saw }, { "sqr", WaveformIconShape::sqr },
    };

    for (const auto& [text, code] : names)
    {
        if (token == text)
        {
            shape = code;
            return true;
        }
    }
    return false;
}
} // namespace

ParsedIconName parseIconName (const std::string& name)
{
    ParsedIconName icon;

    if (name == "shape")
    {
        icon.kind = ParsedIconName::Kind::shape;
        return icon;
    }
    if (name == "warmth")
    {
        icon.kind = ParsedIconName::Kind::warmth;
        return icon;
    }
    if (name.rfind ("waveform", 0) != 0)
        return icon;

    icon.kind = ParsedIconName::Kind::waveform;

    juce::StringArray tokens;
    // A quoted token keeps any "|" inside it and loses the quotes through unquoted(). Example:
    // "waveform|saw|duty" gives shapes {saw} and showDuty; a repeated shape token is added twice.
    tokens.addTokens (juce::String::fromUTF8 (name.data(), static_cast<int> (name.size())), "|", "\"");

    // Token 0 is the word that starts with "waveform".
    for (int i = 1; i < tokens.size(); ++i)
    {
        const auto token = tokens[i].unquoted();
        WaveformIconShape shape;

        if (token == "duty")
            icon.showDuty = true;
        else if (parseShape (token, shape))
            icon.shapes.push_back (shape);
    }

    if (icon.shapes.empty())
        icon.shapes = { WaveformIconShape::sin, WaveformIconShape::tri, WaveformIconShape::saw, WaveformIconShape::sqr };

    return icon;
}

juce::Path createShapeIcon (float v, int x, int y, int width, int height)
{
    v = std::isnan (v) ? 0.0f : v;
    const auto w = static_cast<float> (width);
    const auto h = static_cast<float> (height);
    const auto cx = static_cast<float> (x + width / 2);

    // v 0 gives t 10 and half 0: one cosine bell spanning cx ± w / 6. v 100 gives t ≈ 1.67 and
    // half ≈ 0.417, which pushes the flanks out to the sides and splits the top into a flat run: a
    // square pulse of the same width. Heights go from base up to base - h / 4.
    const float t = 20.0f / ((v / 100.0f * 5.0f + 1.0f) * 2.0f);
    const float half = (1.0f - 2.0f * t / 20.0f) * 0.5f;
    const double base = y + 0.6 * height;

    juce::Path path;
    for (int j = -20; j <= 20; ++j)
    {
        const double b = j / 40.0;
        const double s = 2.0 * b * t / 20.0;
        const double shifted = j < 0 ? s - half : s + half;
        const double px = cx + (w * shifted * 0.5 * 2.0) / 3.0;
        const double py = base - (std::cos (2.0 * pi * b) + 1.0) * 0.5 * h * 0.25;
        addPoint (path, j == -20, px, py);
    }
    return path;
}

juce::Path createWarmthIcon (float v, int x, int y, int width, int height)
{
    v = std::isnan (v) ? 0.0f : v;
    const auto w = static_cast<float> (width);
    const auto h = static_cast<float> (height);
    const auto cx = static_cast<float> (x + width / 2);
    const auto cy = static_cast<float> (y + height / 2);

    // At least 0.01, so the division by tanh (m) stays defined.
    const float m = (v / 100.0f) * 0.5f * 10.0f + 0.01f;

    juce::Path path;
    for (int c = -20; c <= 20; ++c)
    {
        const double k = c / 20.0;
        const double px = cx + w * k * 0.15;
        // Dividing by tanh (m) pins the ends to cy ∓ 0.15 h for every m. At v 0 (m 0.01) the curve
        // is almost a straight line; at v 100 (m 5.01) it is an S that flattens at both ends.
        const double py = cy - std::tanh (k * m) / std::tanh (static_cast<double> (m)) * h * 0.15;
        addPoint (path, c == -20, px, py);
    }
    return path;
}

std::array<float, 5> waveformWeights (float f, const std::vector<WaveformIconShape>& shapes)
{
    std::array<float, 5> weights {};
    const auto n = static_cast<int> (shapes.size());

    if (n == 1)
    {
        // No neighbour to morph to: the one shape, whole.
        weights[static_cast<size_t> (shapes[0])] = 1.0f;
        return weights;
    }

    // Shape t sits at place t / (n - 1). Example for sin, tri and saw at f 0.25: places 0, 0.5 and
    // 1 give weights 0.5, 0.5 and 0. An empty list leaves every weight at 0.
    const auto o = static_cast<float> (n - 1);
    for (int t = 0; t < n; ++t)
    {
        const float place = static_cast<float> (t) / o;
        const float rising = std::min ((f - place + 1.0f / o) * o, 1.0f);
        const float falling = 1.0f - std::min ((f - place) * o, 1.0f);
        weights[static_cast<size_t> (shapes[static_cast<size_t> (t)])] = std::max (0.0f, std::min (falling, rising));
    }
    return weights;
}

juce::Path createWaveformIcon (float v, int width, int height, const std::vector<WaveformIconShape>& shapes,
                               bool showDuty)
{
    juce::Path path;
    if (shapes.empty())
        return path;

    float f = std::isnan (v) ? 0.0f : v;
    const auto n = static_cast<float> (shapes.size());
    float threshold = 0.5f;

    if (showDuty)
    {
        // The first n / (n + 1) of the travel morphs through the shapes; the rest narrows the
        // square's high part from half the period to 0.15 of it.
        const float m = n / (n + 1.0f);
        // Example with four shapes, so m is 0.8: v 0.4 keeps the threshold at 0.5 and morphs at f
        // 0.5; v 0.9 gives f 1 (square) and threshold 0.5 - 0.5 x 0.35 = 0.325.
        threshold = 0.5f - ((std::min (std::max (f, m), 1.0f) - m) / (1.0f - m)) * 0.35f;
        f = std::min (std::max (f / m, 0.0f), 1.0f);
    }

    const auto weights = waveformWeights (f, shapes);

    const double x0 = 0.34 * width;
    const double x1 = 0.66 * width;
    const double d = 0.5 * height;
    const double amplitude = 0.5 * (0.34 * height - 0.66 * height);  // negative: positive values go up

    for (int i = 0; i <= lastPoint; ++i)
    {
        const double a = static_cast<double> (i) / lastPoint;
        const double px = x0 + i * (x1 - x0) / lastPoint;

        // All curves span d ± 0.16 h. Cosine starts at the top, while sine, triangle and sawtooth
        // start at d and rise first.
        const double cosine = d + std::cos (2.0 * pi * a) * amplitude;
        const double sine = d + std::sin (2.0 * pi * a) * amplitude;

        double j = a + 0.25;
        if (j > 1.0)
            j -= 1.0;
        const double triangle = d + (std::min (j, 1.0 - j) * 4.0 - 1.0) * amplitude;

        double p = a + 0.5;
        if (p > 1.0)
            p -= 1.0;
        const double sawtooth = d + (2.0 * p - 1.0) * amplitude;

        // The square is pinned to d at both ends and stays up while a is at most threshold, so a
        // lower threshold narrows its high part.
        const double square = (i == 0 || i == lastPoint) ? d : d + (a > threshold ? -1.0 : 1.0) * amplitude;

        const double py = sine * weights[1] + cosine * weights[0] + triangle * weights[2] + sawtooth * weights[3]
                          + square * weights[4];
        addPoint (path, i == 0, px, py);
    }
    return path;
}
} // namespace KnobIcons
