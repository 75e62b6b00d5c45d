#include "widgets/WidgetTestFixture.h"
#include "widgets/StrokeProbe.h"

#include "builder/ContainerType.h"
#include "toolkit/style/UIColours.h"
#include "widgets/mpe/MPECurveContainer.h"

#include <cmath>
#include <limits>

namespace
{
using namespace widgettest;
using namespace testsupport;
using strokeprobe::strokeCentres;
using Kind = HostRecorder::Kind;

const juce::Colour transparent = juce::Colours::transparentBlack;

// With the metrics at their start values (title strip 1.2 px, insets 1 px, paddings 2 px, line
// width 1) a 202 x 206 control holds a square 200 x 200 view at (1, 3); the mode toggle covers
// its lower-right corner.
constexpr int controlWidth = 202;
constexpr int controlHeight = 206;
const juce::Rectangle<int> viewArea { 1, 3, 200, 200 };
constexpr double side = 200.0;

// The curve worked out here in double precision.
double curveOf (double u, double k)
{
    return u * (1.0 - k) / (1.0 + k - 2.0 * k * std::abs (u));
}

struct Curve
{
    explicit Curve (WidgetBench& bench, std::vector<std::string> extras = { "HoldSwitch" })
        : control (bench.make (ContainerType::mpeCurve, "CurveAmount", extras, controlWidth, controlHeight, "response")),
          container (dynamic_cast<MPECurveContainer*> (control.get())),
          view (container != nullptr ? container->view.get() : nullptr)
    {
        if (container != nullptr)
            container->setColour (UIColours::green);
    }

    void setLive (float value)
    {
        live.store (value);
        view->liveValue = &live;
    }

    juce::Image render (const juce::String& suffix = {})
    {
        control->update();
        return renderAndKeep (*control, testImageName (suffix));
    }

    // The middle of the curve's stroke in a column of the view, in view rows (the only stroke
    // there: columns clear of the dot).
    double strokeRow (const juce::Image& image, int column) const
    {
        const auto centres = strokeCentres (image, viewArea.reduced (0, 1), column);
        return centres.size() == 1 ? centres.front() + 1.0 : -1.0;
    }

    // A point of the view in the control's coordinates.
    juce::Point<float> at (float x, float y) const { return viewArea.getPosition().toFloat() + juce::Point<float> (x, y); }

    std::unique_ptr<UIContainer> control;
    MPECurveContainer* container;
    MPECurveView* view;
    std::atomic<float> live { 0.0f };
};

// Where the curve crosses the middle of a column: the row of input (column + 0.5) / w.
double expectedRow (int column, double k, bool relative)
{
    const double g = (column + 0.5) / side;
    const double u = relative ? 2.0 * g - 1.0 : g;
    return (1.0 - curveOf (u, k)) * (relative ? 0.5 : 1.0) * side;
}

//==============================================================================
TEST_F (WidgetTest, TheBuilderMakesTheCurveViewWithTheModeToggleOverItsLowerRightCorner)
{
    Curve curve (bench);
    ASSERT_NE (curve.container, nullptr);
    auto& c = *curve.container;
    EXPECT_TRUE (c.updateOnTimer);
    EXPECT_EQ (c.title, "RESPONSE");
    EXPECT_EQ (c.parameter, bench.base ("CurveAmount"));
    EXPECT_EQ (curve.view->getBounds(), viewArea);
    EXPECT_EQ (curve.view->hostParameter, &bench.host ("CurveAmount"));
    EXPECT_EQ (curve.view->liveValue, nullptr) << "the kernel keeps no live value for a host parameter";
    EXPECT_EQ (curve.view->colour, UIColours::green);

    ASSERT_NE (c.modeToggle, nullptr);
    EXPECT_EQ (c.modeToggle->getBounds(), juce::Rectangle<int> (161, 143, 40, 60));
    EXPECT_EQ (c.modeToggle->getParentComponent(), &c);
    EXPECT_GT (c.getIndexOfChildComponent (c.modeToggle.get()), c.getIndexOfChildComponent (curve.view)) << "above the view";
    EXPECT_FALSE (c.modeToggle->showTitle);
    EXPECT_EQ (c.modeToggle->lookAndFeel.onText, "Rel.");
    EXPECT_EQ (c.modeToggle->lookAndFeel.offText, "Abs.");
    EXPECT_EQ (c.modeToggle->colour, UIColours::green);

    // The toggle is bound to the mode parameter.
    bench.set ("HoldSwitch", 1.0f);
    EXPECT_TRUE (c.modeToggle->button->getToggleState());

    // Without an extra parameter there is no toggle and the view stays absolute.
    Curve plain (bench, {});
    ASSERT_NE (plain.container, nullptr);
    EXPECT_EQ (plain.container->modeToggle, nullptr);
    EXPECT_FALSE (plain.view->relative.load());
    EXPECT_EQ (plain.view->getBounds(), viewArea);
}

//==============================================================================
struct ShapeCase
{
    const char* what;
    float k;
    bool relative;
    std::vector<int> columns;  // clear of the dot and the toggle
};

void PrintTo (const ShapeCase& c, std::ostream* os) { *os << c.what; }

class CurveShape : public WidgetTest, public ::testing::WithParamInterface<ShapeCase>
{
};

TEST_P (CurveShape, LiesWhereTheCurveMapsEachInput)
{
    const auto& c = GetParam();
    bench.set ("CurveAmount", c.k);
    bench.set ("HoldSwitch", c.relative ? 1.0f : 0.0f);
    Curve curve (bench);
    const auto image = curve.render();

    for (const int column : c.columns)
        EXPECT_NEAR (curve.strokeRow (image, column), expectedRow (column, c.k, c.relative), 0.5) << "column " << column;

    // The stroke at alpha 0x80 of the colour, 1.8 line widths across away from the mouse.
    const int column = c.columns.front();
    const int row = viewArea.getY() + static_cast<int> (expectedRow (column, c.k, c.relative));
    const auto strokePixel = pixel (image, viewArea.getX() + column, row);
    EXPECT_NEAR (strokePixel.getAlpha(), 0x80, 40);
    EXPECT_TRUE (coloursMatch (UIColours::green.withAlpha (strokePixel.getAlpha()), strokePixel, 3));
}

INSTANTIATE_TEST_SUITE_P (
    Curves, CurveShape,
    ::testing::Values (ShapeCase { "k 0, absolute: the diagonal", 0.0f, false, { 30, 100, 150 } },
                       ShapeCase { "k 0, relative: the same diagonal", 0.0f, true, { 30, 70, 130, 150 } },
                       // Input 0.5 at output 0.25: column 100 near row 150.
                       ShapeCase { "k 0.5, absolute", 0.5f, false, { 100, 40, 160 } },
                       // Input -0.5 at output -0.25: column 50 near row 125.
                       ShapeCase { "k 0.5, relative", 0.5f, true, { 50, 150, 20 } },
                       ShapeCase { "k -0.6, absolute: bulging to the top left", -0.6f, false, { 60, 20, 140 } }),
    [] (const ::testing::TestParamInfo<ShapeCase>& info) { return "case" + std::to_string (info.index); });

//==============================================================================
TEST_F (WidgetTest, TheDotMarksTheLiveValueOnTheCurve)
{
    bench.set ("CurveAmount", 0.5f);
    Curve curve (bench);
    curve.setLive (0.25f);
    const auto image = curve.render();

    // u(0.25) = 0.5 at k = 0.5: half the width, a quarter of the height above the bottom.
    EXPECT_EQ (curve.view->getDotCentre(), juce::Point<float> (100.0f, 150.0f));
    for (const auto& p : { juce::Point<int> (99, 149), juce::Point<int> (100, 149), juce::Point<int> (99, 150), juce::Point<int> (100, 150) })
        EXPECT_TRUE (pixelIs (image, viewArea.getX() + p.x, viewArea.getY() + p.y, UIColours::green)) << p.toString();
    // Five line widths across: a few pixels off, only the half-transparent curve.
    EXPECT_LT (pixel (image, viewArea.getX() + 104, viewArea.getY() + 152).getAlpha(), 0xA0);

    // In relative display the same value sits a quarter above the centre.
    bench.set ("HoldSwitch", 1.0f);
    curve.render ("-relative");
    const float u = 0.25f * 1.5f / (0.5f + 0.5f * 0.25f * 2.0f);
    EXPECT_NEAR (curve.view->getDotCentre().x, side * (0.5 * u + 0.5), 1.0e-3);
    EXPECT_NEAR (curve.view->getDotCentre().y, side * 0.375, 1.0e-3);
}

// At k = +-1 the formulas are 0/0 at one point; a live value beyond the display zeroes the
// inverse's denominator. Both draw the limit shape and the dot at the display's edge.
TEST_F (WidgetTest, TheCurveStaysFiniteAtTheEndsOfItsRangeAndWithALiveValueBeyondTheDisplay)
{
    struct Case
    {
        float k;
        bool relative;
        float live;
        juce::Point<float> dot;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (const auto& c : { Case { 1.0f, false, 5.0f, { 200.0f, 0.0f } }, Case { -1.0f, false, 5.0f, { 200.0f, 0.0f } },
                           Case { 1.0f, true, 5.0f, { 200.0f, 0.0f } }, Case { -1.0f, true, -5.0f, { 0.0f, 200.0f } },
                           Case { 1.0f, false, 0.0f, { 0.0f, 200.0f } }, Case { -1.0f, true, 0.0f, { 100.0f, 100.0f } },
                           Case { 0.5f, false, nan, { 0.0f, 200.0f } } })
    {
        bench.set ("CurveAmount", c.k);
        bench.set ("HoldSwitch", c.relative ? 1.0f : 0.0f);
        Curve curve (bench);
        curve.setLive (c.live);
        const auto name = juce::String (c.k) + (c.relative ? "-relative" : "-absolute") + "-live" + juce::String (c.live);
        const auto image = curve.render ("-" + name);

        const auto bounds = curve.view->createCurvePath().getBounds();
        EXPECT_TRUE (std::isfinite (bounds.getX()) && std::isfinite (bounds.getBottom())) << name;
        EXPECT_EQ (bounds, juce::Rectangle<float> (0.0f, 0.0f, 200.0f, 200.0f)) << name;
        EXPECT_NEAR (curve.view->getDotCentre().x, c.dot.x, 1.0e-3) << name;
        EXPECT_NEAR (curve.view->getDotCentre().y, c.dot.y, 1.0e-3) << name;
    }

    // The limit shapes: in relative display at k = 1 flat through the centre; in absolute display
    // at k = 1 along the bottom and up the right edge, at k = -1 up the left edge and along the
    // top, so nothing inside.
    bench.set ("CurveAmount", 1.0f);
    bench.set ("HoldSwitch", 1.0f);
    Curve limit (bench);
    auto image = limit.render ("-limit-relative");
    for (const int column : { 30, 70, 130, 150 })
        EXPECT_NEAR (limit.strokeRow (image, column), 100.0, 0.5) << "column " << column;

    const juce::Rectangle<int> inside { viewArea.getX() + 10, viewArea.getY() + 10, 140, 120 };
    bench.set ("HoldSwitch", 0.0f);
    image = limit.render ("-limit-sagging");
    EXPECT_TRUE (hasNoInk (image, inside, transparent));
    bench.set ("CurveAmount", -1.0f);
    image = limit.render ("-limit-bulging");
    EXPECT_TRUE (hasNoInk (image, inside, transparent));
    EXPECT_TRUE (hasInk (image, { viewArea.getX() + 1, viewArea.getY() + 20, 3, 160 }, transparent, 200)) << "the left edge";
}

//==============================================================================
TEST_F (WidgetTest, TheCurveAndTheModeAreReadAtAttachAndFollowNotificationsAtTheNextTick)
{
    bench.set ("CurveAmount", 0.5f);
    bench.set ("HoldSwitch", 1.0f);
    Curve curve (bench);
    EXPECT_EQ (curve.view->curveAmount.load(), 0.5f);
    EXPECT_TRUE (curve.view->relative.load());
    auto image = curve.render ("-attached");
    EXPECT_NEAR (curve.strokeRow (image, 50), expectedRow (50, 0.5, true), 0.5);

    WindowHarness harness (*curve.control);
    curve.control->update();
    harness.watchRepaints (*curve.view);

    // The notification stores the mode; the view repaints at the tick, not before.
    bench.set ("HoldSwitch", 0.0f);
    EXPECT_FALSE (curve.view->relative.load());
    EXPECT_EQ (harness.getRepaintCount (*curve.view), 0);
    curve.control->update();
    EXPECT_EQ (harness.getRepaintCount (*curve.view), 1);
    curve.control->update();
    EXPECT_EQ (harness.getRepaintCount (*curve.view), 1) << "nothing new, no repaint";

    bench.set ("CurveAmount", -0.25f);
    EXPECT_EQ (curve.view->curveAmount.load(), -0.25f);
    image = curve.render ("-absolute");
    EXPECT_NEAR (curve.strokeRow (image, 50), expectedRow (50, -0.25, false), 0.5);

    // Another parameter's change is nothing to the view.
    curve.control->update();
    harness.resetRepaintCounts();
    bench.set ("MixAmount", 0.75f);
    curve.control->update();
    EXPECT_EQ (harness.getRepaintCount (*curve.view), 0);
}

//==============================================================================
struct CurveDragCase
{
    const char* what;
    juce::Point<float> from, to;  // in the view
    float before, change;
};

void PrintTo (const CurveDragCase& c, std::ostream* os) { *os << c.what; }

class CurveDrag : public WidgetTest, public ::testing::WithParamInterface<CurveDragCase>
{
};

TEST_P (CurveDrag, MovesTheCurveByTheDiagonalComponentInOneGestureAndOneUndoStep)
{
    const auto& c = GetParam();
    bench.set ("CurveAmount", c.before);
    Curve curve (bench);
    const float before = bench.valueOf ("CurveAmount");
    bench.startUndoHistory();
    HostRecorder host (bench.processor);
    {
        WindowHarness harness (*curve.control);
        harness.press (curve.at (c.from.x, c.from.y));
        harness.dragTo (curve.at (0.5f * (c.from.x + c.to.x), 0.5f * (c.from.y + c.to.y)));
        harness.dragTo (curve.at (c.to.x, c.to.y));
        bench.flushState();
        harness.release (curve.at (c.to.x, c.to.y));
    }
    EXPECT_NEAR (bench.valueOf ("CurveAmount"), before + c.change, 2.0e-5f);
    // The notification brought the new value to the view.
    EXPECT_EQ (curve.view->curveAmount.load(), bench.valueOf ("CurveAmount"));

    if (c.change == 0.0f)
        return;

    const int index = bench.indexOf ("CurveAmount");
    EXPECT_EQ (host.count (Kind::begin, index), 1);
    EXPECT_EQ (host.count (Kind::end, index), 1);
    EXPECT_EQ (host.kindsFor (index).back(), Kind::end);

    bench.flushState();
    auto& undo = bench.processor.undoManager;
    ASSERT_TRUE (undo.undo());
    EXPECT_EQ (bench.valueOf ("CurveAmount"), before);
    EXPECT_FALSE (undo.canUndo()) << "one step for the whole press";
}

// Half the diagonal of the square view is one unit: 0.7071 x 200 / (0.5 x sqrt (80000)) = 0.99999.
INSTANTIATE_TEST_SUITE_P (
    Drags, CurveDrag,
    ::testing::Values (CurveDragCase { "full width to the right", { 0.0f, 100.0f }, { 200.0f, 100.0f }, -0.5f, 0.99999f },
                       CurveDragCase { "full height downwards", { 100.0f, 0.0f }, { 100.0f, 200.0f }, -0.5f, 0.99999f },
                       CurveDragCase { "as far right as up", { 50.0f, 150.0f }, { 150.0f, 50.0f }, 0.25f, 0.0f },
                       CurveDragCase { "towards the top left", { 150.0f, 150.0f }, { 100.0f, 100.0f }, 0.25f, -0.49999f },
                       CurveDragCase { "beyond the range", { 0.0f, 0.0f }, { 200.0f, 200.0f }, 0.5f, 0.5f }),
    [] (const ::testing::TestParamInfo<CurveDragCase>& info) { return "case" + std::to_string (info.index); });

TEST_F (WidgetTest, ARightClickOnTheCurveOpensTheValueEditorAndChangesNoValue)
{
    bench.set ("CurveAmount", 0.25f);
    Curve curve (bench);
    HostRecorder host (bench.processor);
    {
        WindowHarness harness (*curve.control);
        harness.rightClick (curve.at (60.0f, 60.0f));
        // A right drag moves nothing either.
        harness.press (curve.at (60.0f, 60.0f), juce::ModifierKeys::rightButtonModifier);
        harness.dragTo (curve.at (190.0f, 190.0f));
        harness.release (curve.at (190.0f, 190.0f));
    }
    EXPECT_FLOAT_EQ (bench.valueOf ("CurveAmount"), 0.25f);
    EXPECT_TRUE (host.events().empty());
    ASSERT_EQ (bench.delegate.requests.size(), 2u);
    ASSERT_EQ (bench.delegate.requests.front().size(), 1u);
    EXPECT_EQ (bench.delegate.requests.front().front().parameter, bench.parameter ("CurveAmount"));
    EXPECT_EQ (bench.delegate.requests.front().front().name, "RESPONSE");
}

// Not bound: before attach, or on a curve parameter the state does not hold.
TEST_F (WidgetTest, DragsOnAnUnboundCurveWriteNothing)
{
    struct Case
    {
        const char* what;
        const char* curve;
        bool attach;
    };
    for (const auto& c : { Case { "before attach", "CurveAmount", false }, Case { "display-only curve", "DisplayTwo", true } })
    {
        auto control = bench.build (ContainerType::mpeCurve, c.curve, {});
        ASSERT_NE (control, nullptr) << c.what;
        control->setSize (controlWidth, controlHeight);
        if (c.attach)
            control->attach (bench.state());
        auto& view = *dynamic_cast<MPECurveContainer&> (*control).view;
        EXPECT_EQ (view.hostParameter, nullptr) << c.what;

        bench.set ("CurveAmount", 0.25f);
        HostRecorder host (bench.processor);
        {
            WindowHarness harness (*control);
            harness.drag (viewArea.getCentre().toFloat(), viewArea.getBottomRight().toFloat() - juce::Point<float> (5.0f, 5.0f));
        }
        EXPECT_FLOAT_EQ (bench.valueOf ("CurveAmount"), 0.25f) << c.what;
        EXPECT_TRUE (host.events().empty()) << c.what;

        // It still draws its straight curve.
        control->update();
        EXPECT_TRUE (hasInk (renderAndKeep (*control, testImageName (juce::String ("-") + (c.attach ? "display" : "unattached"))),
                             viewArea.reduced (4), transparent, 150))
            << c.what;
    }
}
} // namespace
