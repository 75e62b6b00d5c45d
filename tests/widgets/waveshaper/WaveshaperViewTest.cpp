/*
 * Checks the waveshaper view container made by the widget builder: how it wires its two edited
 * parameters, where its window sits, what curve and grid it draws, how drags move its parameters
 * and when it ignores input. The Waveshaper helper builds a 322 x 164 control through the bench
 * and keeps pointers to the container and its window. Tests set the window's fields directly,
 * render the control, and read pixels back through curveYAt, which maps a curve input to a window
 * column. Each curve check compares against the row that the fixed 100 px and 50 px per unit
 * mapping predicts.
 */
#include "widgets/WidgetTestFixture.h"
#include "widgets/phaser/ViewChecks.h"

#include "engine/parameters/Parameter.h"
#include "builder/ContainerType.h"
#include "toolkit/style/UIColours.h"
#include "widgets/waveshaper/WaveshaperViewContainer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace
{
using namespace widgettest;
using namespace testsupport;
using Kind = HostRecorder::Kind;

// Used as the background colour in the ink checks, so any pixel that differs from it counts as
// drawn.
const juce::Colour transparent = juce::Colours::transparentBlack;
// Used as a display range that is not a number, one of the cases where no curve may appear.
const float notANumber = std::numeric_limits<float>::quiet_NaN();

// With the metrics at their start values (insets 1 px, paddings 2 px) a 322 x 164 control holds a
// 320 x 160 window at (1, 2). At the default range of 1.6 curve units each way that is 100 px per
// unit across and 50 px per unit upwards: input x at 160 + 100 x, output v at 80 - 50 v.
constexpr int controlWidth = 322;
constexpr int controlHeight = 164;
// Every pixel check in control coordinates adds this origin, so a window-relative row 80 is
// control row 82.
const juce::Rectangle<int> windowArea { 1, 2, 320, 160 };

// Bundles the built control with its downcast container and window. Both pointers are null when
// the builder returns another container type, so tests assert on window before they touch it.
struct Waveshaper
{
    // The initialisers read each other in declaration order: container is cast from the
    // already-built control, and window is read only when that cast succeeded.
    Waveshaper (WidgetBench& bench, const std::vector<std::string>& extras)
        : control (bench.make (ContainerType::waveshaperView, "MixAmount", extras, controlWidth, controlHeight)),
          container (dynamic_cast<WaveshaperViewContainer*> (control.get())),
          window (container != nullptr ? container->window.get() : nullptr)
    {
    }

    // The curve's middle (in window pixels) in the window column whose centre is input x; NaN
    // where the column holds no curve.
    static float curveYAt (const juce::Image& image, double x)
    {
        // Inputs are chosen so that a column centre falls exactly on them. For example, 0.495
        // gives 160 + 49.5 = 209.5, and the floor selects column 209, whose centre is 209.5.
        // Likewise -0.005 gives column 159.
        const int column = static_cast<int> (std::floor (160.0 + 100.0 * x));
        // The scan covers only the window's rows, and the window's top is then subtracted, so the
        // result is in window rows. A NaN from an empty column passes through the subtraction
        // unchanged.
        return colouredMiddleOfColumn (image, windowArea.getX() + column, windowArea.getY(), windowArea.getBottom())
               - static_cast<float> (windowArea.getY());
    }

    // A point of the window in the control's coordinates.
    static juce::Point<float> at (float x, float y) { return windowArea.getPosition().toFloat() + juce::Point<float> (x, y); }

    // Owns the control; container and window point into it and die with it.
    std::unique_ptr<UIContainer> control;
    WaveshaperViewContainer* container;
    WaveshaperWindow* window;
};

// The first name becomes the vertical parameter and the second the horizontal one, as the builder
// test below asserts.
const std::vector<std::string> edited { "CutoffFrequency", "PitchSteps" };

//==============================================================================
TEST_F (WidgetTest, TheBuilderMakesTheWaveshaperWithNoneOrBothEditedParameters)
{
    Waveshaper shaper (bench, edited);
    ASSERT_NE (shaper.window, nullptr);
    // The waveshaper is not driven by the editor timer, unlike the wavetable view.
    EXPECT_FALSE (shaper.control->updateOnTimer);
    EXPECT_EQ (shaper.control->parameter, bench.base ("MixAmount"));
    EXPECT_EQ (shaper.window->getParentComponent(), shaper.control.get());
    EXPECT_TRUE (shaper.window->isVisible());
    EXPECT_EQ (shaper.window->getBounds(), windowArea);
    EXPECT_EQ (shaper.window->state, &bench.state());
    EXPECT_EQ (shaper.window->verticalParameter, bench.parameter ("CutoffFrequency"));
    EXPECT_EQ (shaper.window->horizontalParameter, bench.parameter ("PitchSteps"));
    EXPECT_EQ (shaper.window->verticalHostParameter, &bench.host ("CutoffFrequency"));
    EXPECT_EQ (shaper.window->horizontalHostParameter, &bench.host ("PitchSteps"));

    // With no extra names the window only draws: every edited-parameter pointer stays null, so
    // drags have nothing to write.
    Waveshaper drawOnly (bench, {});
    ASSERT_NE (drawOnly.window, nullptr);
    EXPECT_EQ (drawOnly.window->verticalParameter, nullptr);
    EXPECT_EQ (drawOnly.window->horizontalParameter, nullptr);
    EXPECT_EQ (drawOnly.window->verticalHostParameter, nullptr);

    // One parameter cannot be edited on both axes: refused before anything is made.
    EXPECT_THROW (bench.build (ContainerType::waveshaperView, "MixAmount", { "CutoffFrequency" }), std::out_of_range);
}

TEST_F (WidgetTest, TheWaveshaperWindowCoversTheTitleStripInsideTheInsets)
{
    ScopedUIMetrics metrics { controlMetrics() };
    Waveshaper shaper (bench, edited);
    shaper.control->setTitle ("shape");
    shaper.control->resized();
    // A title taller than 20 px exists, yet the window's top below stays at the padding, so the
    // window lies over the title strip rather than under it.
    ASSERT_GT (shaper.control->getTitleHeight(), 20.0f);

    // Insets of 2.2 px across and paddings of 4.4 px, truncated.
    EXPECT_EQ (shaper.window->getBounds(), juce::Rectangle<int> (2, 4, 317, 155));
    // Switching off the left and top padding drops those insets only. The width becomes 322 - 2.2
    // = 319.8, truncated to 319, and the height 164 - 4.4 = 159.6, truncated to 159, with the
    // window at the origin.
    shaper.control->padLeft = false;
    shaper.control->padTop = false;
    shaper.control->resized();
    EXPECT_EQ (shaper.window->getBounds(), juce::Rectangle<int> (0, 0, 319, 159));
    renderAndKeep (*shaper.control, testImageName());
}

//==============================================================================
TEST_F (WidgetTest, TheDefaultWaveshaperCurveIsTheDiagonalRunningFlatBeyondTheOneLines)
{
    Waveshaper shaper (bench, edited);
    const auto image = renderAndKeep (*shaper.control, testImageName());

    struct Point
    {
        double x, y;
    };
    // Expected rows follow 80 - 50 v. Input 0.495 on the diagonal gives 80 - 24.75 = 55.25, while
    // inputs beyond ±1 stay at 30 or 130.
    for (const auto& p : { Point { -1.595, 130.0 }, Point { -1.295, 130.0 }, Point { -0.505, 105.25 }, Point { -0.005, 80.25 },
                           Point { 0.495, 55.25 }, Point { 1.395, 30.0 }, Point { 1.595, 30.0 } })
        EXPECT_NEAR (Waveshaper::curveYAt (image, p.x), p.y, 0.3) << "input " << p.x;

    // The grid: grey lines (0.5 px, a quarter on each of two pixels) at the centre and at -1 and +1
    // on both axes, nowhere else, under a white outline.
    auto strongestAlpha = [&] (int x0, int y0, int x1, int y1)
    {
        // Both neighbouring pixels must be grey, meaning no colour weight. The stronger alpha is
        // returned because a half-pixel line on a pixel boundary shares its ink between them.
        const auto a = pixel (image, windowArea.getX() + x0, windowArea.getY() + y0);
        const auto b = pixel (image, windowArea.getX() + x1, windowArea.getY() + y1);
        EXPECT_EQ (colourWeight (a) + colourWeight (b), 0.0f) << "grey";
        return std::max (a.getAlpha(), b.getAlpha());
    };
    // Columns 60, 160 and 260 are inputs -1, 0 and +1.
    for (const int x : { 60, 160, 260 })
        EXPECT_GT (strongestAlpha (x - 1, 10, x, 10), 40) << "vertical at " << x;
    // Rows 30, 80 and 130 are outputs +1, 0 and -1.
    for (const int y : { 30, 80, 130 })
        EXPECT_GT (strongestAlpha (80, y - 1, 80, y), 40) << "horizontal at " << y;
    // Column 110 is input -0.5 and row 55 is output +0.5; neither has a grid line.
    EXPECT_EQ (strongestAlpha (109, 10, 110, 10), 0);
    EXPECT_EQ (strongestAlpha (20, 54, 20, 55), 0);
    // This patch lies between the grid lines and above the curve, which is flat at row 130 for
    // inputs between -1.4 and -1.2.
    EXPECT_TRUE (hasNoInk (image, { windowArea.getX() + 20, windowArea.getY() + 40, 20, 20 }, transparent));
    EXPECT_TRUE (hasInk (image, { windowArea.getX(), windowArea.getY(), windowArea.getWidth(), 1 }, transparent, 300));
}

// One curve setting: shape picks the formula, and the three factors are written straight into the
// window.
struct ShapeCase
{
    const char* what;
    int shape;
    float shapeFactor, foldAmount, foldFrequency;
    std::vector<std::pair<double, double>> points;  // input, output
};

// Lets googletest name a failing case by its description instead of dumping bytes.
void PrintTo (const ShapeCase& c, std::ostream* os) { *os << c.what; }

class WaveshaperShapes : public WidgetTest, public ::testing::WithParamInterface<ShapeCase>
{
};

TEST_P (WaveshaperShapes, DrawTheirTransferCurve)
{
    const auto& c = GetParam();
    Waveshaper shaper (bench, {});
    // The shape fields are set after building, with no parameters edited, so only the drawing is
    // under test.
    shaper.window->shape = c.shape;
    shaper.window->shapeFactor = c.shapeFactor;
    shaper.window->foldAmount = c.foldAmount;
    shaper.window->foldFrequency = c.foldFrequency;
    const auto image = renderAndKeep (*shaper.control, testImageName());

    for (const auto& [x, v] : c.points)
        EXPECT_NEAR (Waveshaper::curveYAt (image, x), 80.0 - 50.0 * v, 0.5) << "input " << x << ", output " << v;
}

// Outputs worked out from the shapes' formulas at the columns' centres.
INSTANTIATE_TEST_SUITE_P (
    Shapes, WaveshaperShapes,
    ::testing::Values (
        ShapeCase { "cubic soft clip", 1, 1.0f, 0.0f, 0.0f, { { -1.295, -1.0 }, { 0.495, 0.6819 }, { 1.205, 1.0 } } },
        ShapeCase { "tanh, k = 1.5", 2, 0.1f, 0.0f, 0.0f, { { -1.205, -1.0469 }, { 0.495, 0.6967 } } },
        ShapeCase { "exponential, k = 1.5", 3, 0.1f, 0.0f, 0.0f, { { -0.505, -0.5312 }, { 0.495, 0.5241 }, { 1.495, 0.8938 } } },
        ShapeCase { "sine, beyond one as well", 4, 1.0f, 0.0f, 0.0f, { { -0.505, -0.7126 }, { 1.495, 0.7126 } } },
        ShapeCase { "T2: -1 at 0, +1 at one and beyond", 5, 1.0f, 0.0f, 0.0f,
                    { { -1.205, 1.0 }, { -0.995, 0.98 }, { -0.005, -1.0 }, { 0.495, -0.51 }, { 1.205, 1.0 } } },
        ShapeCase { "T3", 6, 1.0f, 0.0f, 0.0f, { { -1.295, -1.0 }, { 0.495, -0.9999 } } },
        ShapeCase { "T4: +1 at 0", 7, 1.0f, 0.0f, 0.0f, { { -0.005, 0.9998 }, { 0.695, -0.9977 }, { 1.295, 1.0 } } },
        ShapeCase { "T5", 8, 1.0f, 0.0f, 0.0f, { { 0.495, 0.5247 }, { -1.395, -1.0 } } },
        ShapeCase { "rational, q = -0.49", 9, 0.5f, 0.0f, 0.0f, { { 0.495, 0.7412 }, { 1.205, 1.0618 } } },
        // Poles at |x| = 1.0102 give values far outside the view; the curve comes back beyond them.
        ShapeCase { "rational, q = 0.98, with poles", 9, -1.0f, 0.0f, 0.0f, { { -1.295, 0.0464 }, { 0.205, 0.0026 } } },
        ShapeCase { "diagonal with a sine fold", 0, 1.0f, 1.0f, 0.2f, { { 0.095, 0.3943 }, { -0.405, -0.6016 } } }),
    [] (const ::testing::TestParamInfo<ShapeCase>& info) { return "case" + std::to_string (info.index); });

//==============================================================================
TEST_F (WidgetTest, AWaveshaperPointThatIsNoNumberIsLeftOutAndTheCurveBreaksThere)
{
    Waveshaper shaper (bench, {});
    // q = -1 exactly: 0 / 0 at input 0, -1 left of it and +1 right of it.
    shaper.window->shape = 9;
    // The factor scales q as q = -0.98 × factor, as the case labels above show. Dividing by 0.98
    // aims at q = -1, and the assertion confirms the float product really lands on -1.
    shaper.window->shapeFactor = 1.0f / 0.98f;
    ASSERT_EQ (-0.98f * shaper.window->shapeFactor, -1.0f);
    const auto image = renderAndKeep (*shaper.control, testImageName());

    // Left of zero the curve sits at -1 (row 130), and right of it at +1 (row 30).
    EXPECT_NEAR (Waveshaper::curveYAt (image, -0.505), 130.0, 0.3);
    EXPECT_NEAR (Waveshaper::curveYAt (image, 0.495), 30.0, 0.3);
    // No line joins -0.016 to +0.016 across the gap.
    EXPECT_EQ (countColoured (image, { windowArea.getX() + 157, windowArea.getY() + 36, 6, 88 }), 0);
}

// A setting that must leave the window without any curve; displayRange replaces the default 1.6.
struct NoCurveCase
{
    const char* what;
    int shape;
    float shapeFactor;
    float displayRange;
};

void PrintTo (const NoCurveCase& c, std::ostream* os) { *os << c.what; }

class WaveshaperWithoutCurve : public WidgetTest, public ::testing::WithParamInterface<NoCurveCase>
{
};

// The edited parameters are present, so the grid and level line have their parameters while the
// curve is still absent.
TEST_P (WaveshaperWithoutCurve, DrawsTheGridAndOutlineOnly)
{
    const auto& c = GetParam();
    Waveshaper shaper (bench, edited);
    shaper.window->shape = c.shape;
    shaper.window->shapeFactor = c.shapeFactor;
    shaper.window->displayRange = c.displayRange;
    const auto image = renderAndKeep (*shaper.control, testImageName());

    // Leaving the two end points aside (a path of one point draws nothing anyway).
    EXPECT_EQ (countColoured (image, windowArea.reduced (4, 0)), 0);
    EXPECT_TRUE (hasInk (image, { windowArea.getX(), windowArea.getY(), windowArea.getWidth(), 1 }, transparent, 300));
    // The centre lines stand whatever the range.
    EXPECT_GT (pixel (image, windowArea.getX() + 160, windowArea.getY() + 20).getAlpha(), 40);
}

// Covers shape numbers outside 0 to 9, a tanh whose factor makes its k zero, and ranges that are
// zero, negative or NaN.
INSTANTIATE_TEST_SUITE_P (Cases, WaveshaperWithoutCurve,
                          ::testing::Values (NoCurveCase { "a shape beyond 9", 10, 1.0f, 1.6f },
                                             NoCurveCase { "a negative shape", -1, 1.0f, 1.6f },
                                             NoCurveCase { "tanh with k = 0: 0 / 0 everywhere", 2, -0.05f, 1.6f },
                                             NoCurveCase { "a range of 0", 0, 1.0f, 0.0f },
                                             NoCurveCase { "a negative range", 0, 1.0f, -1.0f },
                                             NoCurveCase { "a range that is no number", 0, 1.0f, notANumber }),
                          [] (const ::testing::TestParamInfo<NoCurveCase>& info) { return "case" + std::to_string (info.index); });

TEST_F (WidgetTest, TheWaveshaperLevelLineShowsOnlyWithAVerticalParameter)
{
    // 0.49 curve units up: the 1 px line fills row 55 of the window.
    Waveshaper withParameters (bench, edited);
    // The level maps to 80 - 50 × 0.49 = 55.5, so the 1 px line spans rows 55 to 56 exactly.
    withParameters.window->level = 0.49f;
    const auto image = renderAndKeep (*withParameters.control, testImageName ("-edited"));
    for (const int x : { 20, 120, 300 })
        EXPECT_TRUE (pixelIs (image, windowArea.getX() + x, windowArea.getY() + 55, juce::Colours::white)) << x;

    Waveshaper drawOnly (bench, {});
    drawOnly.window->level = 0.49f;
    const auto bare = renderAndKeep (*drawOnly.control, testImageName ("-draw-only"));
    // Without a vertical parameter the same level draws nothing at that row.
    EXPECT_TRUE (pixelIs (bare, windowArea.getX() + 20, windowArea.getY() + 55, transparent));
}

TEST_F (WidgetTest, AnInactiveWaveshaperDrawsItsCurveInItsColourAtAlpha0x66)
{
    Waveshaper shaper (bench, {});
    // Setting the container's colour passes it on to the window.
    shaper.control->setColour (UIColours::orange);
    EXPECT_EQ (shaper.window->colour, UIColours::orange);
    // Flat at +1 beyond x = 1: the 1.5 px stroke covers rows 29.25 .. 30.75 over the grey +1 line.
    const int x = windowArea.getX() + 290;
    const auto active = renderAndKeep (*shaper.control, testImageName ("-active"));
    shaper.control->setInactive (true);
    EXPECT_TRUE (shaper.window->inactive);
    const auto dimmed = renderAndKeep (*shaper.control, testImageName ("-inactive"));

    const float activeWeight = colourWeight (pixel (active, x, windowArea.getY() + 29));
    const float dimmedWeight = colourWeight (pixel (dimmed, x, windowArea.getY() + 29));
    EXPECT_GT (activeWeight, 0.4f);
    // Dimming scales the stroke's colour weight to about 0x66 / 255 ≈ 0.4 of the active weight,
    // with room for the grey line beneath.
    EXPECT_NEAR (dimmedWeight / activeWeight, 0x66 / 255.0f, 0.08f);
    // A high red channel confirms that the active stroke is the orange colour, not the white of
    // the grid.
    EXPECT_GT (pixel (active, x, windowArea.getY() + 29).getRed(), 0xE0) << "orange";
}

//==============================================================================
TEST_F (WidgetTest, DraggingTheWaveshaperMovesBothParametersFromTheirValuesAtThePress)
{
    Waveshaper shaper (bench, edited);
    const float frequencyBefore = bench.valueOf ("CutoffFrequency");
    bench.startUndoHistory();
    // Records every begin, change and end the host receives, so gesture shape can be checked.
    HostRecorder host (bench.processor);
    {
        WindowHarness window (*shaper.control);
        window.watchRepaints (*shaper.control);
        window.press (Waveshaper::at (100.0f, 100.0f));
        EXPECT_EQ (host.count (Kind::change, bench.indexOf ("CutoffFrequency")), 0) << "a press writes nothing";

        // h / 3.2 = 50 px up is one curve unit: +100; w / 1.6 = 200 px right is two: +1.
        window.dragTo (Waveshaper::at (200.0f, 75.0f));
        // Offsets are measured from the press, not from the previous drag point. Going from 100 to
        // 50 is 50 px up, giving +100, and from 100 to 300 is 200 px right, giving +1 step.
        window.dragTo (Waveshaper::at (300.0f, 50.0f));
        // The host exchanges the frequency on a grid of 0.12 semitones: 4 Hz here.
        EXPECT_NEAR (bench.valueOf ("CutoffFrequency") - frequencyBefore, 100.0f, 4.0f);
        EXPECT_EQ (bench.valueOf ("PitchSteps"), 1.0f);
        bench.flushState();
        window.release (Waveshaper::at (300.0f, 50.0f));
        // Dragging changes parameters only; the control itself is never asked to repaint.
        EXPECT_EQ (window.getRepaintCount (*shaper.control), 0) << "dragging does not repaint it";
    }

    EXPECT_TRUE (isOneGestureWithChanges (host, bench.indexOf ("CutoffFrequency")));
    EXPECT_TRUE (isOneGestureWithChanges (host, bench.indexOf ("PitchSteps")));

    auto& undo = bench.processor.undoManager;
    // A single undo restores both parameters at once.
    ASSERT_TRUE (undo.undo());
    EXPECT_EQ (bench.valueOf ("CutoffFrequency"), frequencyBefore);
    EXPECT_EQ (bench.valueOf ("PitchSteps"), 0.0f);
    EXPECT_FALSE (undo.canUndo()) << "one step for the whole press";
}

TEST_F (WidgetTest, ASecondWaveshaperDragCarriesOnFromWhereTheFirstLeftTheParameters)
{
    Waveshaper shaper (bench, edited);
    // A non-zero start shows that the horizontal drag adds to the current steps.
    bench.set ("PitchSteps", 5.0f);
    const float frequencyBefore = bench.valueOf ("CutoffFrequency");
    {
        WindowHarness window (*shaper.control);
        // 50 px down over four drag steps is one unit down, -100.
        window.drag (Waveshaper::at (100.0f, 100.0f), Waveshaper::at (100.0f, 150.0f), 4);
        const float afterFirst = bench.valueOf ("CutoffFrequency");
        EXPECT_NEAR (afterFirst - frequencyBefore, -100.0f, 4.0f);

        // Elsewhere in the window: no jump at the press, then 25 px up and 400 px left.
        window.press (Waveshaper::at (300.0f, 20.0f));
        EXPECT_EQ (bench.valueOf ("CutoffFrequency"), afterFirst);
        // From (300, 20) to (-100, -5) is 25 px up, giving +50, and 400 px left, which is two
        // units, so 5 becomes 3.
        window.dragTo (Waveshaper::at (-100.0f, -5.0f));
        EXPECT_NEAR (bench.valueOf ("CutoffFrequency") - afterFirst, 50.0f, 4.0f);
        EXPECT_EQ (bench.valueOf ("PitchSteps"), 3.0f);
        window.release (Waveshaper::at (-100.0f, -5.0f));
    }
}

struct IdleCase
{
    const char* what;
    std::vector<std::string> extras;
    bool attach;
};

void PrintTo (const IdleCase& c, std::ostream* os) { *os << c.what; }

class WaveshaperIgnoringDrags : public WidgetTest, public ::testing::WithParamInterface<IdleCase>
{
};

TEST_P (WaveshaperIgnoringDrags, DrawsItsCurveAndWritesNothing)
{
    const auto& c = GetParam();
    // Built without the bench's make helper, so attaching the state is left to the case.
    auto control = bench.build (ContainerType::waveshaperView, "MixAmount", c.extras);
    control->setSize (controlWidth, controlHeight);
    if (c.attach)
        control->attach (bench.state());

    bench.startUndoHistory();
    HostRecorder host (bench.processor);
    const auto image = dragKeepingPicture (*control, Waveshaper::at (100.0f, 100.0f), Waveshaper::at (300.0f, 20.0f),
                                           testImageName ("-dragged"));
    EXPECT_TRUE (host.events().empty());
    EXPECT_FALSE (bench.processor.undoManager.canUndo());
    // The default diagonal is still drawn, at 80 - 24.75 = 55.25.
    EXPECT_NEAR (Waveshaper::curveYAt (image, 0.495), 55.25, 0.3);
}

// Three reasons to write nothing: no edited parameters, no state yet, or a vertical parameter the
// builder marks display-only.
INSTANTIATE_TEST_SUITE_P (Cases, WaveshaperIgnoringDrags,
                          ::testing::Values (IdleCase { "without extra parameters", {}, true },
                                             IdleCase { "before attach", edited, false },
                                             IdleCase { "with a display-only vertical parameter", { "DisplayTwo", "PitchSteps" }, true }),
                          [] (const ::testing::TestParamInfo<IdleCase>& info) { return "case" + std::to_string (info.index); });

TEST_F (WidgetTest, AWaveshaperOnParametersTheStateLacksIgnoresDrags)
{
    ParameterDescriptor unit;
    // Made outside the bench, so the state has no host parameter for either name.
    Parameter strangerV { 0, "StrangerVertical", unit, 0.5f };
    Parameter strangerH { 1, "StrangerHorizontal", unit, 0.5f };
    // Built directly, bypassing the builder, so the unknown parameters reach the window.
    WaveshaperViewContainer control (bench.parameter ("MixAmount"), &strangerV, &strangerH, "");
    control.setSize (controlWidth, controlHeight);
    control.attach (bench.state());
    // Attaching cannot find these parameters in the state, so the window stays without host
    // targets.
    EXPECT_EQ (control.window->verticalHostParameter, nullptr);

    HostRecorder host (bench.processor);
    {
        WindowHarness window (control);
        window.drag (Waveshaper::at (100.0f, 100.0f), Waveshaper::at (300.0f, 20.0f));
    }
    EXPECT_TRUE (host.events().empty());
}

TEST_F (WidgetTest, ARightClickOnTheWaveshaperOpensTheValueEditorAndMovesNothing)
{
    Waveshaper shaper (bench, edited);
    HostRecorder host (bench.processor);
    {
        WindowHarness window (*shaper.control);
        // A right-button press starts no edit, even when a drag follows.
        window.press (Waveshaper::at (100.0f, 100.0f), juce::ModifierKeys::rightButtonModifier);
        window.dragTo (Waveshaper::at (300.0f, 20.0f));
        window.release (Waveshaper::at (300.0f, 20.0f));
    }
    ASSERT_EQ (bench.delegate.requests.size(), 1u);
    // The value editor is requested for the base parameter, not for either edited one.
    EXPECT_EQ (bench.delegate.requests.front().front().parameter, bench.parameter ("MixAmount"));
    EXPECT_TRUE (host.events().empty());
}
} // namespace
