#include <gtest/gtest.h>

#include "toolkit/looks/KnobIcons.h"

#include <cmath>
#include <limits>

namespace
{
using namespace KnobIcons;
using Shape = WaveformIconShape;
constexpr double pi = 3.14159265358979323846;

std::vector<juce::Point<float>> pointsOf (const juce::Path& path)
{
    std::vector<juce::Point<float>> points;
    for (juce::Path::Iterator it (path); it.next();)
        points.push_back ({ it.x1, it.y1 });
    return points;
}

// The basic shapes as values of -1..1 over one period, written out piece by piece.
double sine (double a) { return std::sin (2.0 * pi * a); }
double cosine (double a) { return std::cos (2.0 * pi * a); }
double triangle (double a) { return a <= 0.25 ? 4.0 * a : (a <= 0.75 ? 2.0 - 4.0 * a : 4.0 * a - 4.0); }
double sawtooth (double a) { return a <= 0.5 ? 2.0 * a : 2.0 * a - 2.0; }
double square (double a, double highPart) { return (a == 0.0 || a == 1.0) ? 0.0 : (a <= highPart ? 1.0 : -1.0); }

// A 100 x 100 knob: 41 points from x = 34 to 66, around y = 50, a value of 1 at y = 34.
constexpr int size = 100;

void expectWaveform (const juce::Path& path, const std::function<double (double)>& expected, const std::string& what)
{
    const auto points = pointsOf (path);
    ASSERT_EQ (points.size(), 41u) << what;
    for (size_t i = 0; i < points.size(); ++i)
    {
        const double a = static_cast<double> (i) / 40.0;
        EXPECT_NEAR (points[i].x, 34.0 + 32.0 * a, 1.0e-3) << what << " point " << i;
        EXPECT_NEAR (points[i].y, 50.0 - 16.0 * expected (a), 2.0e-3) << what << " point " << i;
    }
}

TEST (WaveformIcon, MorphsFromTheFirstListedShapeToTheLast)
{
    const auto icon = parseIconName ("waveform|sin|tri");
    ASSERT_EQ (icon.kind, ParsedIconName::Kind::waveform);
    ASSERT_EQ (icon.shapes, (std::vector<Shape> { Shape::sin, Shape::tri }));
    EXPECT_FALSE (icon.showDuty);

    expectWaveform (createWaveformIcon (0.0f, size, size, icon.shapes, false), sine, "v = 0");
    expectWaveform (createWaveformIcon (0.5f, size, size, icon.shapes, false),
                    [] (double a) { return 0.5 * sine (a) + 0.5 * triangle (a); }, "v = 0.5");
    expectWaveform (createWaveformIcon (1.0f, size, size, icon.shapes, false), triangle, "v = 1");
}

TEST (WaveformIcon, WithoutShapesUsesSineTriangleSawAndSquare)
{
    for (const auto* name : { "waveform", "waveform|duty", "waveform|bogus", "waveformX" })
    {
        const auto icon = parseIconName (name);
        EXPECT_EQ (icon.kind, ParsedIconName::Kind::waveform) << name;
        EXPECT_EQ (icon.shapes, (std::vector<Shape> { Shape::sin, Shape::tri, Shape::saw, Shape::sqr })) << name;
    }
    EXPECT_TRUE (parseIconName ("waveform|duty").showDuty);

    const auto shapes = parseIconName ("waveform").shapes;
    expectWaveform (createWaveformIcon (1.0f / 3.0f, size, size, shapes, false), triangle, "v = 1/3");
    expectWaveform (createWaveformIcon (2.0f / 3.0f, size, size, shapes, false), sawtooth, "v = 2/3");
    expectWaveform (createWaveformIcon (1.0f, size, size, shapes, false), [] (double a) { return square (a, 0.5); }, "v = 1");
}

TEST (WaveformIcon, WithTheDutyStageNarrowsTheSquaresHighPartToThe015OfThePeriod)
{
    const auto icon = parseIconName ("waveform|sin|sqr|duty");
    ASSERT_EQ (icon.shapes, (std::vector<Shape> { Shape::sin, Shape::sqr }));
    ASSERT_TRUE (icon.showDuty);

    // The first two thirds of the travel morph from sine to a symmetric square.
    expectWaveform (createWaveformIcon (0.0f, size, size, icon.shapes, true), sine, "v = 0");
    expectWaveform (createWaveformIcon (1.0f / 3.0f, size, size, icon.shapes, true),
                    [] (double a) { return 0.5 * sine (a) + 0.5 * square (a, 0.5); }, "v = 1/3");
    expectWaveform (createWaveformIcon (2.0f / 3.0f, size, size, icon.shapes, true),
                    [] (double a) { return square (a, 0.5); }, "v = 2/3");
    // The last third narrows the high part: 0.325 of the period halfway, 0.15 at the end.
    expectWaveform (createWaveformIcon (5.0f / 6.0f, size, size, icon.shapes, true),
                    [] (double a) { return square (a, 0.325); }, "v = 5/6");
    expectWaveform (createWaveformIcon (1.0f, size, size, icon.shapes, true),
                    [] (double a) { return square (a, 0.15); }, "v = 1");
}

TEST (WaveformIcon, QuotesProtectATokenAndEachShapeCodeKeepsItsLaterPlace)
{
    EXPECT_EQ (parseIconName ("waveform|\"saw\"|cos").shapes, (std::vector<Shape> { Shape::saw, Shape::cos }));
    EXPECT_EQ (parseIconName ("waveform|\"sin|tri\"|cos").shapes, (std::vector<Shape> { Shape::cos }));

    // sin, tri, sin: at v = 0 the first sine's place has weight 1, but the later sine (at 1)
    // has weight 0 and wins.
    const std::vector<Shape> twice { Shape::sin, Shape::tri, Shape::sin };
    const auto weights = waveformWeights (0.0f, twice);
    EXPECT_EQ (weights[static_cast<size_t> (Shape::sin)], 0.0f);
    EXPECT_EQ (weights[static_cast<size_t> (Shape::tri)], 0.0f);
    expectWaveform (createWaveformIcon (1.0f, size, size, twice, false), sine, "v = 1");
}

TEST (WaveformIcon, OfOneShapeDrawsThatShapeWithFinitePointsForAnyValue)
{
    const float values[] = { 0.0f, 0.3f, 1.0f, -2.0f, 5.0f, std::numeric_limits<float>::quiet_NaN() };

    for (const auto* name : { "waveform|sin", "waveform|sqr|duty", "waveform|cos" })
    {
        const auto icon = parseIconName (name);
        ASSERT_EQ (icon.shapes.size(), 1u) << name;
        for (float v : values)
            for (const auto& point : pointsOf (createWaveformIcon (v, size, size, icon.shapes, icon.showDuty)))
                ASSERT_TRUE (std::isfinite (point.x) && std::isfinite (point.y)) << name << " at " << v;
    }

    const auto sineOnly = parseIconName ("waveform|sin").shapes;
    expectWaveform (createWaveformIcon (0.7f, size, size, sineOnly, false), sine, "one sine");
    const auto cosineOnly = parseIconName ("waveform|cos").shapes;
    expectWaveform (createWaveformIcon (0.0f, size, size, cosineOnly, false), cosine, "one cosine");
}

//==============================================================================
TEST (ShapeIcon, IsABellAtZeroAndASquarePulseAtTheTopOfTheSameWidth)
{
    // In a 90 x 120 area at (10, 20): centre x 55, base 20 + 72 = 92, height 120 / 4 = 30,
    // width 90 / 3 = 30.
    for (float v : { 0.0f, 100.0f })
    {
        const auto path = createShapeIcon (v, 10, 20, 90, 120);
        const auto bounds = path.getBounds();
        EXPECT_NEAR (bounds.getX(), 40.0f, 1.0e-3f) << v;
        EXPECT_NEAR (bounds.getRight(), 70.0f, 1.0e-3f) << v;
        EXPECT_NEAR (bounds.getY(), 62.0f, 1.0e-3f) << v;
        EXPECT_NEAR (bounds.getBottom(), 92.0f, 1.0e-3f) << v;
    }

    // At 0 the middle point is the bell's top; at 100 a third of the way across is already at
    // the top (a flat top between the flanks).
    const auto bell = pointsOf (createShapeIcon (0.0f, 10, 20, 90, 120));
    const auto pulse = pointsOf (createShapeIcon (100.0f, 10, 20, 90, 120));
    ASSERT_EQ (bell.size(), 41u);
    ASSERT_EQ (pulse.size(), 41u);
    EXPECT_NEAR (bell[20].y, 62.0f, 1.0e-3f);
    EXPECT_NEAR (bell[20].x, 55.0f, 1.0e-3f);
    EXPECT_GT (bell[10].x, 45.0f);
    EXPECT_LT (pulse[10].x, 45.0f) << "the pulse's flank has moved out to the edge";
    // t = 20 / 12, half = 5 / 12: the flanks end at x = 55 -+ 90 x (5/12 + s) / 3 with s 1/240 at
    // point 19, 0 at point 20; a straight top joins them.
    EXPECT_NEAR (pulse[20].x - pulse[19].x, 90.0 * (5.0 / 12.0 + 5.0 / 12.0 + 1.0 / 240.0) / 3.0, 1.0e-3)
        << "the flat top joins the flanks";
    EXPECT_NEAR (pulse[20].y, pulse[19].y, 0.5f);
}

TEST (WarmthIcon, IsNearlyStraightAtZeroAndAHardSAtTheTop)
{
    // In a 100 x 100 area at (0, 0): 0.3 of the width by 0.3 of the height around (50, 50).
    for (float v : { 0.0f, 50.0f, 100.0f })
    {
        const auto bounds = createWarmthIcon (v, 0, 0, 100, 100).getBounds();
        EXPECT_NEAR (bounds.getX(), 35.0f, 1.0e-3f) << v;
        EXPECT_NEAR (bounds.getWidth(), 30.0f, 1.0e-3f) << v;
        EXPECT_NEAR (bounds.getY(), 35.0f, 1.0e-3f) << v;
        EXPECT_NEAR (bounds.getHeight(), 30.0f, 1.0e-3f) << v;
    }

    // Halfway along (point 30, C = 10): tanh (0.5 m) / tanh (m) of the half height 15.
    const auto straight = pointsOf (createWarmthIcon (0.0f, 0, 0, 100, 100));
    const auto bent = pointsOf (createWarmthIcon (100.0f, 0, 0, 100, 100));
    EXPECT_NEAR (50.0f - straight[30].y, 15.0 * std::tanh (0.005) / std::tanh (0.01), 1.0e-3);
    EXPECT_NEAR (50.0f - bent[30].y, 15.0 * std::tanh (0.5 * 5.01) / std::tanh (5.01), 1.0e-3);
}

TEST (KnobIconNames, OtherThanTheThreeFormsNameNoIcon)
{
    for (const auto* name : { "", "Shape", "shape ", "warmth|x", "wave", "Waveform", "sin" })
        EXPECT_EQ (parseIconName (name).kind, ParsedIconName::Kind::none) << name;

    EXPECT_EQ (parseIconName ("shape").kind, ParsedIconName::Kind::shape);
    EXPECT_EQ (parseIconName ("warmth").kind, ParsedIconName::Kind::warmth);
}
} // namespace
