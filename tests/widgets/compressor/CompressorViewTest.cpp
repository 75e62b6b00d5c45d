#include "widgets/compressor/CompressorTestSupport.h"

#include "engine/parameters/Parameter.h"
#include "builder/ContainerType.h"
#include "toolkit/style/UIColours.h"
#include "widgets/compressor/CompressorViewContainer.h"

#include <cmath>
#include <limits>
#include <vector>

namespace
{
using namespace widgettest;
using namespace testsupport;
using namespace compressortest;
using Kind = HostRecorder::Kind;

const juce::Colour transparent = juce::Colours::transparentBlack;

// A 185 x 213 control holds a square 180 x 180 window at (2, 28).
constexpr int controlWidth = 185;
constexpr int controlHeight = 213;
constexpr int side = 180;
const juce::Rectangle<int> windowArea { 2, 28, side, side };

struct Compressor
{
    explicit Compressor (WidgetBench& bench, const char* display = "DisplayFive",
                         std::vector<std::string> edited = { "MixAmount", "DepthAmount" })
        : control (bench.make (ContainerType::compressorView, display, edited, controlWidth, controlHeight, "comp")),
          container (dynamic_cast<CompressorViewContainer*> (control.get())),
          window (container != nullptr ? container->window.get() : nullptr)
    {
    }

    // A point of the window (its own pixels), in the control's coordinates.
    juce::Point<float> at (int x, int y) const { return windowArea.getPosition().toFloat() + juce::Point<float> ((float) x, (float) y); }

    std::unique_ptr<UIContainer> control;
    CompressorViewContainer* container;
    CompressorWindow* window;
};

// The middle row of the curve in a column of the window, from how green the pixels are (the
// diagonal and the frame are white, the level bar is off); -1 without any.
double curveRow (const juce::Image& image, int column)
{
    double weight = 0.0, sum = 0.0;
    for (int y = 1; y < side - 1; ++y)
    {
        const auto c = image.getPixelAt (windowArea.getX() + column, windowArea.getY() + y);
        const double g = (c.getGreen() - c.getRed()) * c.getFloatAlpha();
        if (g > 5.0)
        {
            weight += g;
            sum += g * (y + 0.5);
        }
    }
    return weight > 0.0 ? sum / weight : -1.0;
}

//==============================================================================
TEST_F (CompressorTest, TheBuilderMakesATimerPolledWindowOnTheDisplayValuesAndTheTwoEditedParameters)
{
    Compressor c (bench);
    ASSERT_NE (c.window, nullptr);

    EXPECT_TRUE (c.control->updateOnTimer);
    EXPECT_EQ (c.control->title, "COMP");
    EXPECT_EQ (c.control->parameter, bench.base ("DisplayFive"));
    EXPECT_EQ (c.container->firstParameter, bench.parameter ("MixAmount"));
    EXPECT_EQ (c.container->secondParameter, bench.parameter ("DepthAmount"));
    EXPECT_EQ (c.window->getBounds(), windowArea);
    EXPECT_EQ (c.window->state, &bench.state());
    EXPECT_EQ (c.window->firstStateParameter, &bench.host ("MixAmount"));
    EXPECT_EQ (c.window->secondStateParameter, &bench.host ("DepthAmount"));

    c.control->setColour (UIColours::green);
    EXPECT_EQ (c.window->colour, UIColours::green);

    // A right-click anywhere is the base's single request, and moves nothing.
    bench.startUndoHistory();
    {
        WindowHarness window (*c.control);
        window.rightClick (c.at (90, 90));
    }
    ASSERT_EQ (bench.delegate.requests.size(), 1u);
    EXPECT_EQ (bench.delegate.requests[0].front().name, "COMP");
    EXPECT_EQ (bench.valueOf ("MixAmount"), 0.25f);
    EXPECT_FALSE (bench.processor.undoManager.canUndo());
}

//==============================================================================
struct LiveCase
{
    const char* display;
    bool live;
};

class CompressorLiveValues : public CompressorTest, public ::testing::WithParamInterface<LiveCase>
{
};

TEST_P (CompressorLiveValues, ComeOnlyFromAParameterKeepingAllFiveAndChangeTheCurveOnTheNextTick)
{
    const auto& p = GetParam();
    Compressor c (bench, p.display);
    for (auto* value : c.window->liveValues)
        EXPECT_EQ (value != nullptr, p.live) << p.display;

    // Whatever the kernel keeps for the parameter is written; only a full set is read.
    const auto count = static_cast<size_t> (bench.base (p.display)->numDisplayValues);
    const std::vector<float> written { -20.0f, 0.25f, 6.0f, 80.0f, 3.0f, 42.0f };
    for (size_t i = 0; i < count; ++i)
        bench.kernel().displayValues[static_cast<size_t> (bench.base (p.display)->id)][i].store (written[i]);

    c.control->update();
    for (size_t i = 0; i < CompressorWindow::numLiveValues; ++i)
        EXPECT_EQ (c.window->cachedValues[i], p.live ? written[i] : 0.0f) << p.display << " value " << i;

    const auto image = renderAndKeep (*c.control, testImageName());
    EXPECT_TRUE (hasInk (image, windowArea.reduced (2), transparent, 100));

    if (p.live)
    {
        // A value that is not finite leaves the one last drawn.
        setLive (p.display, { std::nanf (""), 0.25f, 6.0f, INFINITY, 3.0f });
        c.control->update();
        EXPECT_EQ (c.window->cachedValues[CompressorWindow::thresholdDb], -20.0f);
        EXPECT_EQ (c.window->cachedValues[CompressorWindow::level], 80.0f);
    }
}

INSTANTIATE_TEST_SUITE_P (Parameters, CompressorLiveValues,
                          ::testing::Values (LiveCase { "DisplayTwo", false }, LiveCase { "DisplayFour", false },
                                             LiveCase { "DisplayFive", true }, LiveCase { "DisplaySix", true }),
                          [] (const ::testing::TestParamInfo<LiveCase>& info) { return std::string (info.param.display); });

//==============================================================================
struct CurveCase
{
    const char* what;
    float threshold, slope, knee, makeUp;
    std::vector<std::pair<double, double>> points;  // (x / W, y / H) on the curve
};

void PrintTo (const CurveCase& c, std::ostream* os) { *os << c.what; }

class CompressorCurve : public CompressorTest, public ::testing::WithParamInterface<CurveCase>
{
};

TEST_P (CompressorCurve, PassesThroughThePointsOfTheTransferFunction)
{
    const auto& p = GetParam();
    Compressor c (bench);
    c.control->setColour (UIColours::green);
    // Level 0: no bar.
    setLive ("DisplayFive", { p.threshold, p.slope, p.knee, 0.0f, p.makeUp });
    c.control->update();

    const auto image = renderAndKeep (*c.control, testImageName());
    for (const auto& [fx, fy] : p.points)
    {
        const int column = static_cast<int> (fx * side);
        const double expected = fy * side;
        EXPECT_NEAR (curveRow (image, column), expected, 1.0) << "column " << column;
    }
}

INSTANTIATE_TEST_SUITE_P (
    Curves, CompressorCurve,
    ::testing::Values (
        // Threshold at the bottom and a slope of 1: the diagonal itself.
        CurveCase { "unity", -60.0f, 1.0f, 0.0f, 0.0f, { { 0.25, 0.75 }, { 0.5, 0.5 }, { 0.75, 0.25 } } },
        // 12 dB of make-up gain lift it by a fifth of the height.
        CurveCase { "lifted", -60.0f, 1.0f, 0.0f, 12.0f, { { 0.1, 0.7 }, { 0.3, 0.5 }, { 0.6, 0.2 } } },
        // A corner at (2/3, 1/3), then a quarter of the slope to (1, 1/4).
        CurveCase { "corner", -20.0f, 0.25f, 0.0f, 0.0f,
                    { { 1.0 / 3.0, 2.0 / 3.0 }, { 2.0 / 3.0, 1.0 / 3.0 }, { 5.0 / 6.0, 1.0 / 3.0 - 1.0 / 24.0 }, { 0.95, 0.2625 } } },
        // A 6 dB knee around -30 dB: straight to (0.4, 0.6), the bend's middle at (0.5, 0.5125), then
        // from (0.6, 0.45) at half the slope to (1, 0.25).
        CurveCase { "knee", -30.0f, 0.5f, 6.0f, 0.0f, { { 0.2, 0.8 }, { 0.5, 0.5125 }, { 0.8, 0.35 } } }),
    [] (const ::testing::TestParamInfo<CurveCase>& info) { return std::string (info.param.what); });

//==============================================================================
// Live values far beyond any a compressor has: the curve is placed at most 10,000 px beyond the
// window, so a paint takes as long as a normal one, and what shows is the curve's part on view.
struct HugeCase
{
    const char* what;
    float threshold, slope, knee, makeUp;
    std::vector<std::pair<double, double>> points;  // (x / W, y / H) on the curve; y < 0: no curve in that column
};

void PrintTo (const HugeCase& c, std::ostream* os) { *os << c.what; }

class CompressorHugeValues : public CompressorTest, public ::testing::WithParamInterface<HugeCase>
{
};

TEST_P (CompressorHugeValues, DrawTheCurvesPartOnViewWithinTheWindowsReach)
{
    const auto& p = GetParam();
    Compressor c (bench);
    c.control->setColour (UIColours::green);
    setLive ("DisplayFive", { p.threshold, p.slope, p.knee, 0.0f, p.makeUp });
    c.control->update();
    ASSERT_EQ (c.window->cachedValues[CompressorWindow::slope], p.slope);

    const auto image = renderAndKeep (*c.control, testImageName());
    for (const auto& [fx, fy] : p.points)
    {
        const int column = static_cast<int> (fx * side);
        if (fy < 0.0)
        {
            EXPECT_EQ (curveRow (image, column), -1.0) << "column " << column;
        }
        else
        {
            EXPECT_NEAR (curveRow (image, column), fy * side, 1.0) << "column " << column;
        }
    }
}

constexpr float huge = 1.0e30f;
constexpr float largest = std::numeric_limits<float>::max();

INSTANTIATE_TEST_SUITE_P (
    Values, CompressorHugeValues,
    ::testing::Values (
        // The threshold far to the right: the diagonal all the way.
        HugeCase { "thresholdFarRight", huge, 0.25f, 0.0f, 0.0f, { { 0.25, 0.75 }, { 0.5, 0.5 }, { 0.75, 0.25 } } },
        // Far to the left: the slope's line lies far below.
        HugeCase { "thresholdFarLeft", -huge, 0.25f, 0.0f, 0.0f, { { 0.25, -1.0 }, { 0.5, -1.0 }, { 0.75, -1.0 } } },
        // Straight up from the corner at (1/2, 1/2): nothing to the right of it.
        HugeCase { "slopeStraightUp", -30.0f, huge, 0.0f, 0.0f, { { 0.25, 0.75 }, { 0.6, -1.0 }, { 0.75, -1.0 }, { 0.95, -1.0 } } },
        // The knee times the slope beyond a float's range.
        HugeCase { "kneeTimesSlopeBeyondFloats", -30.0f, largest, 6.0f, 0.0f, { { 0.25, 0.75 }, { 0.75, -1.0 }, { 0.95, -1.0 } } },
        HugeCase { "slopeStraightDown", -30.0f, -huge, 0.0f, 0.0f, { { 0.25, 0.75 }, { 0.6, -1.0 }, { 0.95, -1.0 } } },
        // A knee wider than everything: its bend lies on the diagonal wherever it is on view.
        HugeCase { "kneeWide", -30.0f, 0.25f, huge, 0.0f, { { 0.25, 0.75 }, { 0.5, 0.5 }, { 0.75, 0.25 } } },
        HugeCase { "liftedFarAbove", -20.0f, 0.25f, 0.0f, huge, { { 0.25, -1.0 }, { 0.5, -1.0 }, { 0.95, -1.0 } } },
        HugeCase { "loweredFarBelow", -20.0f, 0.25f, 0.0f, -largest, { { 0.25, -1.0 }, { 0.5, -1.0 }, { 0.95, -1.0 } } }),
    [] (const ::testing::TestParamInfo<HugeCase>& info) { return std::string (info.param.what); });

TEST_F (CompressorTest, ASlopeBeyondAnyCompressorsRisesStraightUpFromTheCorner)
{
    Compressor c (bench);
    c.control->setColour (UIColours::green);
    setLive ("DisplayFive", { -30.0f, huge, 0.0f, 0.0f, 0.0f });
    c.control->update();
    const auto image = renderAndKeep (*c.control, testImageName());

    // The curve is 2 px wide, centred on column 90, from the corner at row 90 to the top.
    auto isCurve = [&] (int x, int y)
    {
        const auto p = image.getPixelAt (windowArea.getX() + x, windowArea.getY() + y);
        return (p.getGreen() - p.getRed()) * p.getFloatAlpha() > 60.0;
    };
    for (int y = 4; y < 86; y += 9)
    {
        EXPECT_TRUE (isCurve (89, y) && isCurve (90, y)) << "row " << y;
        EXPECT_FALSE (isCurve (87, y) || isCurve (92, y)) << "row " << y;
    }
}

//==============================================================================
TEST_F (CompressorTest, TheLevelBarFillsFromTheLeftUnderTheCurveOnly)
{
    struct Case
    {
        float level;
        double fraction;  // of the width
    };
    Compressor c (bench);
    c.control->setColour (UIColours::green);
    const auto fill = UIColours::green.withAlpha (static_cast<juce::uint8> (0x33));

    for (const auto& k : { Case { 100.0f, 1.0 }, Case { 80.0f, 0.625 }, Case { 47.2f, 0.0 } })
    {
        setLive ("DisplayFive", { -60.0f, 1.0f, 0.0f, k.level, 0.0f });
        c.control->update();
        const auto image = renderAndKeep (*c.control, testImageName ("-" + juce::String (k.level)));
        auto at = [&] (int x, int y) { return pixel (image, windowArea.getX() + x, windowArea.getY() + y); };

        const int edge = static_cast<int> (k.fraction * side);
        for (const int x : { 20, 60, 100, 108, 117, 150, 170 })
        {
            // Below the diagonal, away from the frame.
            const bool filled = x < edge - 3;
            const bool empty = x > edge + 3;
            if (filled)
            {
                EXPECT_TRUE (coloursMatch (fill, at (x, side - 4), 6)) << "level " << k.level << ", column " << x;
            }
            if (empty)
            {
                EXPECT_TRUE (coloursMatch (transparent, at (x, side - 4), 0)) << "level " << k.level << ", column " << x;
            }
            // Above the curve nothing, whatever the level.
            if (x > 10)
            {
                EXPECT_TRUE (coloursMatch (transparent, at (x, side - x - 6), 0)) << "level " << k.level << ", column " << x;
            }
        }
    }
}

//==============================================================================
struct DragCase
{
    const char* what;
    int dx, dy;
    float first, second;  // after the drag, from 0.25 and 0.5
};

void PrintTo (const DragCase& c, std::ostream* os) { *os << c.what; }

class CompressorDrag : public CompressorTest, public ::testing::WithParamInterface<DragCase>
{
};

TEST_P (CompressorDrag, MovesTheParametersRelativeToThePressInOneGestureAndOneUndoStep)
{
    const auto& p = GetParam();
    Compressor c (bench);
    bench.startUndoHistory();
    HostRecorder host (bench.processor);
    {
        WindowHarness window (*c.control);
        // Relative to the press: no jump at the press, wherever it lands.
        window.press (c.at (70, 110));
        EXPECT_EQ (bench.valueOf ("MixAmount"), 0.25f);
        EXPECT_EQ (bench.valueOf ("DepthAmount"), 0.5f);
        window.dragTo (c.at (70 + p.dx / 2, 110 + p.dy / 2));
        window.dragTo (c.at (70 + p.dx, 110 + p.dy));
        window.release (c.at (70 + p.dx, 110 + p.dy));
    }

    EXPECT_NEAR (bench.valueOf ("MixAmount"), p.first, 1.0e-3f);
    EXPECT_NEAR (bench.valueOf ("DepthAmount"), p.second, 1.0e-3f);
    for (const char* name : { "MixAmount", "DepthAmount" })
    {
        const int index = bench.indexOf (name);
        EXPECT_EQ (host.count (Kind::begin, index), 1) << name;
        EXPECT_EQ (host.count (Kind::end, index), 1) << name;
    }
    // A parameter the drag does not move is not written at all.
    if (p.first == 0.25f)
    {
        EXPECT_EQ (host.count (Kind::change, bench.indexOf ("MixAmount")), 0);
    }
    if (p.second == 0.5f)
    {
        EXPECT_EQ (host.count (Kind::change, bench.indexOf ("DepthAmount")), 0);
    }

    expectOneUndoStepBackTo ({ { "MixAmount", 0.25f }, { "DepthAmount", 0.5f } });
}

// The window is 180 px square: its diagonal is 254.56 px. 60 px of 45 degree travel are a sixth of
// a diagonal along it and a third (of half a diagonal) across it.
INSTANTIATE_TEST_SUITE_P (
    Drags, CompressorDrag,
    ::testing::Values (DragCase { "down and right along the falling diagonal", 30, 30, 0.25f, 0.5f + 1.0f / 3.0f },
                       DragCase { "up and right along the rising diagonal", 30, -30, 0.25f + 1.0f / 6.0f, 0.5f },
                       DragCase { "up and left against the falling diagonal", -30, -30, 0.25f, 0.5f - 1.0f / 3.0f },
                       DragCase { "right: half of each", 60, 0, 0.25f + 1.0f / 6.0f, 0.5f + 1.0f / 3.0f },
                       DragCase { "far down, a little left: clamped at both ends", -20, 200, 0.0f, 1.0f }),
    [] (const ::testing::TestParamInfo<DragCase>& info) { return "case" + std::to_string (info.index); });

TEST_F (CompressorTest, APressWritesOnlyTheParametersTheStateHas)
{
    ParameterDescriptor unit;
    Parameter orphan (99, "NotInTheState", unit, 0.5f);

    struct Case
    {
        Parameter* first;
        Parameter* second;
        bool secondMoves;
    };
    for (const auto& k : { Case { &orphan, bench.parameter ("DepthAmount"), true }, Case { &orphan, nullptr, false } })
    {
        bench.set ("DepthAmount", 0.5f);
        CompressorViewContainer control (dynamic_cast<ParameterUI*> (bench.base ("DisplayFive")), k.first, k.second, "comp");
        control.setSize (controlWidth, controlHeight);

        WindowHarness window (control);
        // Before attach the window has no state: nothing.
        window.drag (windowArea.getCentre().toFloat(), windowArea.getCentre().toFloat() + juce::Point<float> (30.0f, 30.0f));
        EXPECT_EQ (bench.valueOf ("DepthAmount"), 0.5f);

        control.attach (bench.state());
        EXPECT_EQ (control.window->firstStateParameter, nullptr);
        bench.startUndoHistory();
        HostRecorder host (bench.processor);
        window.drag (windowArea.getCentre().toFloat(), windowArea.getCentre().toFloat() + juce::Point<float> (30.0f, 30.0f));

        EXPECT_NEAR (bench.valueOf ("DepthAmount"), k.secondMoves ? 0.5f + 1.0f / 3.0f : 0.5f, 1.0e-3f);
        EXPECT_EQ (host.events().empty(), ! k.secondMoves);
        bench.flushState();
        EXPECT_EQ (bench.processor.undoManager.canUndo(), k.secondMoves);
    }
}
} // namespace
