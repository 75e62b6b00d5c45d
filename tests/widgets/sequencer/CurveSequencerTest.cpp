/*
 * Tests the curve sequencer container and two helpers it relies on: the step group size and the
 * trigger fade. The layout tests cover sixteen steps under a grid, with a shape footer only when
 * thirty-two parameters are given. The input tests cover value drags and footer clicks, which
 * write step parameters inside host gestures and undo steps, and right-clicks, which open a
 * parameter. The drawing tests cover ramps, the playhead dot, markers and dimming. Each fixture
 * test makes a control, drives it through a WindowHarness, and calls update() to run one timer
 * tick before it reads parameters, HostRecorder events or snapshot pixels.
 */
#include "widgets/sequencer/SequencerTestSupport.h"

#include "engine/parameters/Parameter.h"
#include "builder/ContainerType.h"
#include "toolkit/style/UIColours.h"
#include "widgets/sequencer/TriggerFade.h"

#include <array>
#include <atomic>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace
{
using namespace widgettest;
using namespace testsupport;
using Kind = HostRecorder::Kind;

// Used both as the background for the ink checks and as the expected pixel wherever nothing may be
// drawn.
const juce::Colour transparent = juce::Colours::transparentBlack;

// 32 parameters: the curve area is the grid's top 176 px, the footer band the 24 below.
constexpr float valueArea = 176.0f;
// 176 + 12: the vertical middle of the 24 px footer band, in grid coordinates, because onColumn
// adds the grid's top.
constexpr float footerMiddle = 188.0f;

// With shapes the builder gets 31 extras (32 parameters), which turns the footer on; without
// shapes it gets the 15 other step values.
std::unique_ptr<UIContainer> makeCurve (WidgetBench& bench, bool withShapes)
{
    return bench.make (ContainerType::curveSequencer, stepValueName (0), curveExtras (withShapes), sequencerWidth,
                       sequencerHeight, "curve");
}

// The first row from the top whose pixel in `column` carries ink (alpha above a quarter), or -1.
int topInkRow (const juce::Image& image, int column)
{
    // Scans from the top down; an alpha above 64 of 255 counts as ink, so faint antialiased edges
    // above a line are skipped.
    for (int y = 0; y < image.getHeight(); ++y)
        if (pixel (image, column, y).getAlpha() > 64)
            return y;
    return -1;
}

//==============================================================================
TEST_F (WidgetTest, TheBuilderMakesSixteenStepsUnderTheGridWithAFooterBandOnlyForThirtyTwoParameters)
{
    struct Case
    {
        int parameters;
        float valueAreaFraction;
        bool shapes;
    };
    // Only 32 parameters shrink the value area to 0.88 (176 of the 200 px) and attach shapes; 20
    // parameters, padded with an unrelated name, still lay out exactly like 16.
    for (const auto& c : { Case { 16, 1.0f, false }, Case { 20, 1.0f, false }, Case { 32, 0.88f, true } })
    {
        std::vector<std::string> extras = curveExtras (c.parameters == 32);
        // StepValue0 is the main parameter, so a case of N parameters needs N - 1 extras.
        while (static_cast<int> (extras.size()) < c.parameters - 1)
            extras.push_back ("MixAmount");
        auto control = bench.make (ContainerType::curveSequencer, stepValueName (0), extras, sequencerWidth, sequencerHeight);
        ASSERT_NE (control, nullptr) << c.parameters;
        auto& curve = curveOf (*control);

        EXPECT_TRUE (curve.updateOnTimer);
        EXPECT_EQ (curve.valueAreaFraction, c.valueAreaFraction) << c.parameters;
        EXPECT_EQ (curve.grid->valueAreaFraction, c.valueAreaFraction);
        ASSERT_EQ (curve.steps.size(), 16u);
        EXPECT_EQ (curve.getIndexOfChildComponent (curve.grid.get()), curve.getNumChildComponents() - 1) << "the grid lies on top";
        EXPECT_EQ (curve.grid->getBounds(), juce::Rectangle<int> (1, 3, 320, 200));
        for (int i = 0; i < 16; ++i)
        {
            const auto& step = *curve.steps[static_cast<size_t> (i)];
            // 320 px shared by sixteen columns gives 20 px each, offset by the grid's origin (1,
            // 3).
            EXPECT_EQ (step.getBounds(), juce::Rectangle<int> (1 + 20 * i, 3, 20, 200)) << i;
            EXPECT_EQ (step.valueStateParameter, &bench.host (stepValueName (i))) << i;
            EXPECT_EQ (step.shapeStateParameter, c.shapes ? &bench.host (stepShapeName (i)) : nullptr) << i;
            // The footer bounds are local to the step: with shapes it fills rows 176..200, and
            // without them it collapses to zero height at the bottom.
            EXPECT_EQ (step.footer->getBounds(), c.shapes ? juce::Rectangle<int> (0, 176, 20, 24) : juce::Rectangle<int> (0, 200, 20, 0));
        }
    }

    // Fifteen extras at least: fewer is refused before anything is made.
    std::vector<std::string> short_ = curveExtras (false);
    // Dropping StepValue15 leaves fourteen extras, which the builder refuses with
    // std::out_of_range.
    short_.pop_back();
    EXPECT_THROW (bench.build (ContainerType::curveSequencer, stepValueName (0), short_), std::out_of_range);
}

TEST_F (WidgetTest, TheCurveSequencerShowsOneToSixteenStepsWhateverStepCountAsks)
{
    auto control = makeCurve (bench, false);
    auto& curve = curveOf (*control);
    // Zero and negative counts are raised to one step, and 40 is cut to sixteen.
    for (const auto& [asked, shown] : { std::pair { 0, 1 }, std::pair { -5, 1 }, std::pair { 4, 4 }, std::pair { 40, 16 } })
    {
        curve.stepCount = asked;
        curve.resized();
        int visible = 0;
        for (auto& step : curve.steps)
            visible += step->isVisible() ? 1 : 0;
        EXPECT_EQ (visible, shown) << asked;
        // A point far right of the grid still maps to the last visible step, not past it.
        EXPECT_EQ (curve.grid->stepIndexAt ({ 10000, 5 }), shown - 1) << asked;
        // For example, one step takes the full 320 px, four take 80 px each, and sixteen take 20
        // px each.
        EXPECT_EQ (curve.steps[0]->getWidth(), static_cast<int> (std::ceil (320.0 / shown))) << asked;
    }
}

//==============================================================================
TEST_F (WidgetTest, ADragAcrossTheGridWritesEachCrossedStepClampedInOneUndoStep)
{
    auto control = makeCurve (bench, false);
    auto& curve = curveOf (*control);
    // The undo history starts here, so the single undo below has only the drag to reverse.
    bench.startUndoHistory();
    HostRecorder host (bench.processor);
    {
        WindowHarness window (*control);
        // 50 px below the top of 200: 0.75. Pressed left of the column's middle, so that the
        // first move reaches step 0 as a drag.
        window.press (onColumn (curve, 0, 50.0f) - juce::Point<float> (5.0f, 0.0f));
        // At y 50 of 200 each crossed step gets 1 - 50/200 = 0.75.
        for (int step = 0; step <= 12; ++step)
            window.dragTo (onColumn (curve, step, 50.0f));
        // Below the grid: 0; beyond its right edge and above it: step 15 at 1.
        window.dragTo (onColumn (curve, 13, 260.0f));
        // This jump goes from step 13 straight past the right edge, so step 14 is never crossed
        // and keeps its default.
        window.dragTo ({ static_cast<float> (curve.grid->getRight() + 50), -40.0f });
        window.release ({ static_cast<float> (curve.grid->getRight() + 50), -40.0f });
    }

    for (int step = 0; step < 16; ++step)
    {
        // Steps 0..12 get 0.75 from the sweep and step 13 gets 0 from below the grid; step 14
        // keeps the default 0.5; step 15 is clamped to 1 from above the grid.
        const float expected = step <= 12 ? 0.75f : step == 13 ? 0.0f : step == 14 ? 0.5f : 1.0f;
        EXPECT_EQ (bench.valueOf (stepValueName (step)), expected) << step;
        EXPECT_EQ (curve.steps[static_cast<size_t> (step)]->value.load(), expected) << step;

        const int index = bench.indexOf (stepValueName (step));
        // A step that is never written gets no begin/end pair; every written step gets exactly
        // one, even though the press spans many steps.
        const int gestures = step == 14 ? 0 : 1;
        EXPECT_EQ (host.count (Kind::begin, index), gestures) << step;
        EXPECT_EQ (host.count (Kind::end, index), gestures) << step;
    }

    control->update();
    renderAndKeep (*control, testImageName());

    // The recorded state is flushed before undoing; one undo then returns every step to the
    // default 0.5.
    bench.flushState();
    auto& undo = bench.processor.undoManager;
    ASSERT_TRUE (undo.undo());
    for (int step = 0; step < 16; ++step)
        EXPECT_EQ (bench.valueOf (stepValueName (step)), 0.5f) << step;
    EXPECT_FALSE (undo.canUndo()) << "one step for the whole press";
}

TEST_F (WidgetTest, FiveFooterClicksBringAShapeBackEachInItsOwnGesture)
{
    auto control = makeCurve (bench, true);
    auto& curve = curveOf (*control);
    // Starting at shape 2, five clicks run 3, 4, wrap to 0, then 1 and 2, which shows the cycle
    // has five shapes.
    bench.set (stepShapeName (3), 2.0f);
    HostRecorder host (bench.processor);

    WindowHarness window (*control);
    for (const float expected : { 3.0f, 4.0f, 0.0f, 1.0f, 2.0f })
    {
        window.click (onColumn (curve, 3, footerMiddle));
        EXPECT_EQ (bench.valueOf (stepShapeName (3)), expected);
        EXPECT_EQ (curve.steps[3]->shape.load(), static_cast<int> (expected));
        // The step's shape and its footer's copy must both follow the parameter after each click.
        EXPECT_EQ (curve.steps[3]->footer->shape.load(), static_cast<int> (expected));
    }
    const int index = bench.indexOf (stepShapeName (3));
    // Five clicks give five separate begin/end pairs, one gesture per click.
    EXPECT_EQ (host.count (Kind::begin, index), 5);
    EXPECT_EQ (host.count (Kind::end, index), 5);
    for (int step = 0; step < 16; ++step)
        if (step != 3)
        {
            EXPECT_EQ (bench.valueOf (stepShapeName (step)), 0.0f) << step;
        }
}

TEST_F (WidgetTest, AFooterClickReleasedOverAnotherStepChangesNoShape)
{
    // Every shape alike: the move to the other step copies nothing, so only a wrong cycle on
    // release (of the pressed step or of the one under the pointer) would write.
    auto control = makeCurve (bench, true);
    auto& curve = curveOf (*control);
    HostRecorder host (bench.processor);
    {
        WindowHarness window (*control);
        window.press (onColumn (curve, 3, footerMiddle));
        // The press is on step 3's footer and the release is on step 6's footer.
        window.release (onColumn (curve, 6, footerMiddle));
    }
    for (int step = 0; step < 16; ++step)
        EXPECT_EQ (bench.valueOf (stepShapeName (step)), 0.0f) << step;
    // Not even an empty begin/end pair may reach the host.
    EXPECT_TRUE (host.events().empty());
}

TEST_F (WidgetTest, AFooterDragCopiesThePressedShapeToTheCrossedStepsOnly)
{
    auto control = makeCurve (bench, true);
    auto& curve = curveOf (*control);
    // Step 2 holds shape 4, and the drag crosses steps 3..5, so those four steps end at 4 and
    // every other step stays at 0.
    bench.set (stepShapeName (2), 4.0f);
    bench.startUndoHistory();
    {
        WindowHarness window (*control);
        window.press (onColumn (curve, 2, footerMiddle));
        for (int step = 3; step <= 5; ++step)
            window.dragTo (onColumn (curve, step, footerMiddle));
        window.release (onColumn (curve, 5, footerMiddle));
    }
    for (int step = 0; step < 16; ++step)
        EXPECT_EQ (bench.valueOf (stepShapeName (step)), step >= 2 && step <= 5 ? 4.0f : 0.0f) << step;

    // No value moved, and the whole drag undoes as one.
    for (int step = 0; step < 16; ++step)
        EXPECT_EQ (bench.valueOf (stepValueName (step)), 0.5f) << step;
    bench.flushState();
    // One undo clears the copied shapes on all three crossed steps.
    ASSERT_TRUE (bench.processor.undoManager.undo());
    for (int step = 3; step <= 5; ++step)
        EXPECT_EQ (bench.valueOf (stepShapeName (step)), 0.0f) << step;
}

//==============================================================================
TEST_F (WidgetTest, EachStepEndsWhereTheNextStepStartsAndAFallStartsAtTheTop)
{
    auto control = makeCurve (bench, true);
    auto& curve = curveOf (*control);
    control->setColour (UIColours::orange);
    // Step 4 is a ramp (shape 1) from 0.5, which must end at step 5's value of 0.25; step 15 is
    // also a ramp and must wrap round to step 0's 0.75.
    bench.set (stepShapeName (4), 1.0f);
    bench.set (stepValueName (4), 0.5f);
    bench.set (stepValueName (5), 0.25f);
    bench.set (stepShapeName (15), 1.0f);
    bench.set (stepValueName (15), 0.5f);
    bench.set (stepValueName (0), 0.75f);

    // Where the ramp meets the right edge of its step (a ramp is drawn 1.5 px wide).
    auto endRow = [&] (int step)
    {
        const auto image = snapshot (*curve.steps[static_cast<size_t> (step)]);
        // The step's rightmost pixel column is where the ramp meets the next step.
        return topInkRow (image, image.getWidth() - 1);
    };
    // Maps a value to its row in the 176 px value area: 0.25 gives row 132, and 0.75 gives row 44.
    auto rowOf = [] (float value) { return (1.0f - value) * valueArea; };

    control->update();
    // Three pixels of tolerance absorb the 1.5 px stroke and its antialiasing.
    EXPECT_NEAR (endRow (4), rowOf (0.25f), 3.0f) << "step 5's value";
    EXPECT_NEAR (endRow (15), rowOf (0.75f), 3.0f) << "step 0's value";

    // Shape 3 makes step 5 a fall, which starts at the top, so step 4's ramp must now end at row
    // 0.
    bench.set (stepShapeName (5), 3.0f);
    control->update();
    EXPECT_NEAR (endRow (4), 0.0f, 3.0f) << "a fall from the top";
    renderAndKeep (*control, testImageName ("-fall"));

    bench.set (stepShapeName (5), 0.0f);
    control->update();
    EXPECT_NEAR (endRow (4), rowOf (0.25f), 3.0f) << "back at step 5's value";

    // Changing step 0 must move step 15's end on the next update, which shows the wrap is read on
    // every tick.
    bench.set (stepValueName (0), 0.25f);
    control->update();
    EXPECT_NEAR (endRow (15), rowOf (0.25f), 3.0f) << "step 0's new value";
}

TEST_F (WidgetTest, ARightClickOpensTheParameterUnderThePointerNamedByItsID)
{
    struct Case
    {
        bool shapes;
        int step;
        float y;
        const char* expected;
    };
    // Without shapes, y 195 is still curve area, so it opens the value. With shapes, the rows from
    // 176 down belong to the footer, so 195 and 180 open the shape, while 170 above it opens the
    // value.
    for (const auto& c : { Case { false, 7, 195.0f, "StepValue7" }, Case { false, 0, 10.0f, "StepValue0" },
                           Case { true, 7, 195.0f, "StepShape7" }, Case { true, 7, 170.0f, "StepValue7" },
                           Case { true, 15, 180.0f, "StepShape15" } })
    {
        // The bench is shared by every case, so requests from the previous case must be cleared
        // first.
        bench.delegate.requests.clear();
        auto control = makeCurve (bench, c.shapes);
        auto& curve = curveOf (*control);
        {
            WindowHarness window (*control);
            window.rightClick (onColumn (curve, c.step, c.y));
        }
        ASSERT_EQ (bench.delegate.requests.size(), 1u) << c.expected;
        ASSERT_EQ (bench.delegate.requests[0].size(), 1u);
        EXPECT_EQ (bench.delegate.requests[0][0].name, c.expected);
        EXPECT_EQ (bench.delegate.requests[0][0].parameter, bench.parameter (c.expected));
        // The right button edits nothing.
        EXPECT_EQ (bench.valueOf (stepValueName (c.step)), 0.5f);
    }
}

//==============================================================================
TEST_F (WidgetTest, ThePlayheadMovesToTheNextStepInOneTickAndIgnoresPositionsThatAreNotNumbers)
{
    for (int step = 0; step < 16; ++step)
        bench.set (stepValueName (step), 0.1f);
    auto control = makeCurve (bench, false);
    auto& curve = curveOf (*control);
    // live[0] is the play position in steps: 3.5 is halfway through step 3. live[1] is the value
    // the dot is drawn at.
    std::array<std::atomic<float>, 2> live { { { 3.5f }, { 0.25f } } };
    curve.liveValues = live.data();
    auto& three = *curve.steps[3];
    auto& four = *curve.steps[4];

    // The dot's centre, 8 px across, in the step (the grid's 200 px are all curve area here).
    auto dotPixel = [] (CurveSequencerStep& step, float position, float value)
    {
        const auto image = snapshot (step);
        // With no footer the dot's row comes from the full 200 px: value 0.25 is row 150, and
        // position 0.5 is column 10.
        return pixel (image, static_cast<int> (20.0f * position), static_cast<int> ((1.0f - value) * 200.0f));
    };

    control->update();
    // The step keeps only the fractional part of the position, here 3.5 - 3 = 0.5.
    EXPECT_EQ (three.playPosition, 0.5f);
    EXPECT_EQ (three.liveValue, 0.25f);
    EXPECT_TRUE (coloursMatch (UIColours::blue, dotPixel (three, 0.5f, 0.25f), 3));

    // 4.25 moves the playhead to step 4 at a quarter of its width; step 3's playPosition drops to
    // -1 on the same update.
    live[0] = 4.25f;
    live[1] = 0.5f;
    control->update();
    EXPECT_EQ (three.playPosition, -1.0f) << "gone on the same tick";
    EXPECT_EQ (four.playPosition, 0.25f);
    EXPECT_EQ (curve.highlightedStep, &four);
    EXPECT_TRUE (coloursMatch (transparent, dotPixel (three, 0.5f, 0.25f), 0));
    EXPECT_TRUE (coloursMatch (UIColours::blue, dotPixel (four, 0.25f, 0.5f), 3));
    renderAndKeep (*control, testImageName());

    // NaN, infinity, negative positions and positions of 16 or more, the last step index being 15,
    // all leave the highlight and its position untouched.
    for (const float ignored : { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), -1.0f, 16.0f, 1.0e30f })
    {
        live[0] = ignored;
        control->update();
        EXPECT_EQ (curve.highlightedStep, &four) << ignored;
        EXPECT_EQ (four.playPosition, 0.25f) << ignored;
    }
}

TEST_F (WidgetTest, AnInactiveCurveSequencerShowsNoDotsOrMarkersAndDimsItsCurves)
{
    auto control = makeCurve (bench, true);
    auto& curve = curveOf (*control);
    // Position 2.5 puts the playhead on step 2, with the dot at value 0.9.
    std::array<std::atomic<float>, 2> live { { { 2.5f }, { 0.9f } } };
    curve.liveValues = live.data();
    control->update();

    auto& two = *curve.steps[2];
    // 3 px above the value's line, inside the marker's 8 px dot but clear of the 1.5 px curve.
    const int markerY = static_cast<int> (0.5f * valueArea) - 3;
    // Row 17, where (1 - 0.9) * 176 = 17.6 truncates: the dot's centre for live value 0.9.
    const int dotY = static_cast<int> (0.1f * valueArea);
    // The marker is the step colour brightened by 0.3 at alpha 0xB2.
    const auto marker = UIColours::blue.brighter (0.3f).withAlpha (static_cast<juce::uint8> (0xB2));

    auto active = snapshot (two);
    EXPECT_TRUE (coloursMatch (marker, pixel (active, 10, markerY), 3));
    EXPECT_TRUE (coloursMatch (UIColours::blue, pixel (active, 10, dotY), 3));

    control->setInactive (true);
    control->update();
    auto inactive = snapshot (two);
    EXPECT_TRUE (coloursMatch (transparent, pixel (inactive, 10, markerY), 0)) << "no marker";
    EXPECT_TRUE (coloursMatch (transparent, pixel (inactive, 10, dotY), 0)) << "no playhead";
    // Under the curve the fill is fainter; the footer is dimmed.
    EXPECT_LT (pixel (inactive, 10, 150).getAlpha(), pixel (active, 10, 150).getAlpha());
    // Pixel (1, 178) is inside the footer band from row 176 on; when inactive the footer shows
    // blue at alpha 0x33.
    EXPECT_TRUE (coloursMatch (UIColours::blue.withAlpha (static_cast<juce::uint8> (0x33)), pixel (inactive, 1, 178), 4));
    renderAndKeep (*control, testImageName());
}

//==============================================================================
TEST_F (WidgetTest, TheCurveSequencerDoesNothingBeforeAttachAndLeavesAMissingStepEmpty)
{
    auto extras = curveExtras (false);
    extras[4] = "NoSuchParameter";  // step 5
    // build returns the control without attaching it, unlike make, so no step has a parameter or a
    // delegate yet.
    auto unattached = bench.build (ContainerType::curveSequencer, stepValueName (0), extras);
    ASSERT_NE (unattached, nullptr);
    unattached->setSize (sequencerWidth, sequencerHeight);
    HostRecorder host (bench.processor);
    {
        WindowHarness window (*unattached);
        auto& curve = curveOf (*unattached);
        // Neither a drag across eleven columns nor a right-click may start a gesture or a request.
        window.drag (onColumn (curve, 0, 20.0f), onColumn (curve, 10, 20.0f), 20);
        window.rightClick (onColumn (curve, 3, 20.0f));
    }
    EXPECT_TRUE (host.events().empty());
    EXPECT_TRUE (bench.delegate.requests.empty());

    // The unattached control is destroyed before a second control is made from the same names.
    unattached.reset();
    auto control = bench.make (ContainerType::curveSequencer, stepValueName (0), extras, sequencerWidth, sequencerHeight);
    auto& curve = curveOf (*control);
    auto& missing = *curve.steps[5];
    EXPECT_EQ (missing.valueStateParameter, nullptr);
    control->update();
    // The step whose name matched no parameter draws nothing at all, while its attached neighbour
    // still draws.
    EXPECT_TRUE (hasNoInk (snapshot (missing), missing.getLocalBounds(), transparent));
    EXPECT_TRUE (hasInk (snapshot (*curve.steps[4]), curve.steps[4]->getLocalBounds(), transparent, 100));
    {
        WindowHarness window (*control);
        // The drag at y 20 writes 1 - 20/200 = 0.9 into steps 4 and 6 and skips the missing step
        // 5; the right-click on step 5 opens nothing.
        window.drag (onColumn (curve, 4, 20.0f), onColumn (curve, 6, 20.0f), 8);
        window.rightClick (onColumn (curve, 5, 20.0f));
    }
    EXPECT_EQ (bench.valueOf (stepValueName (4)), 0.9f);
    EXPECT_EQ (bench.valueOf (stepValueName (6)), 0.9f);
    EXPECT_TRUE (bench.delegate.requests.empty());
    renderAndKeep (*control, testImageName());
}

//==============================================================================
TEST (CurveSequencerColours, GroupsAreAtLeastOneStepWhateverTheGrouping)
{
    struct Case
    {
        float grouping;
        int size;
    };
    // Whole groupings of one or more keep their whole part, capped at 16 (for example 2.5 gives 2
    // and 100 gives 16). The fractional, zero, negative and non-finite inputs fix the rest of the
    // mapping, and every result lies between 1 and 16.
    for (const auto& c : { Case { 1.0f, 1 }, Case { 2.5f, 2 }, Case { 4.0f, 4 }, Case { 0.5f, 2 }, Case { 0.25f, 1 },
                           Case { 0.1f, 1 }, Case { 0.05f, 16 }, Case { 0.0f, 16 }, Case { -0.5f, 1 }, Case { -3.0f, 1 },
                           Case { 100.0f, 16 }, Case { std::numeric_limits<float>::quiet_NaN(), 1 },
                           Case { std::numeric_limits<float>::infinity(), 1 } })
        EXPECT_EQ (curveSequencerGroupSize (c.grouping), c.size) << c.grouping;
}

TEST_F (WidgetTest, StepsTakeTheColourAndItsDarkerAlternateByGroup)
{
    auto control = makeCurve (bench, true);
    auto& curve = curveOf (*control);
    curve.stepGrouping = 2.0f;
    control->setColour (UIColours::green);
    const auto alternate = UIColours::green.darker (0.3f);
    for (int step = 0; step < 16; ++step)
    {
        // With a grouping of 2, steps 0-1 take the colour, steps 2-3 take the darker alternate,
        // and so on: (step / 2) % 2 picks the colour.
        const auto expected = (step / 2) % 2 == 0 ? UIColours::green : alternate;
        EXPECT_EQ (curve.steps[static_cast<size_t> (step)]->colour, expected) << step;
        EXPECT_EQ (curve.steps[static_cast<size_t> (step)]->footer->colour, expected) << step;
    }
    const auto image = renderAndKeep (*control, testImageName());
    // The footer band, left of each icon.
    EXPECT_TRUE (coloursMatch (UIColours::green, pixel (image, 1 + 20 * 1 + 2, 3 + 195), 2));
    EXPECT_TRUE (coloursMatch (alternate, pixel (image, 1 + 20 * 2 + 2, 3 + 195), 2));
}

TEST (SequencerTrigger, AFadeFallsFromPointEightToZeroAndEndsAtOnceWithoutALength)
{
    struct Case
    {
        float frames;
        std::vector<float> alphas;  // after each tick while the fade runs; it ends on the next
    };
    // A length of 4 gives alphas of 0.8 * (4 - (frame - 1)) / 4, so 0.8, 0.6, 0.4, 0.2, 0. The
    // fade ends on the tick after it reaches 0. Zero, negative and NaN lengths end on the very
    // first call.
    for (const auto& c : { Case { 4.0f, { 0.8f, 0.6f, 0.4f, 0.2f, 0.0f } }, Case { 1.0f, { 0.8f, 0.0f } },
                           Case { 0.0f, {} }, Case { -2.0f, {} }, Case { std::numeric_limits<float>::quiet_NaN(), {} } })
    {
        bool active = true;
        int frame = 0;
        // The starting alpha of 0.5 must be overwritten by the first tick, not faded from.
        float alpha = 0.5f;
        for (const float expected : c.alphas)
        {
            advanceTriggerFade (active, frame, alpha, c.frames);
            EXPECT_TRUE (active) << c.frames;
            EXPECT_NEAR (alpha, expected, 1.0e-6f) << c.frames;
        }
        advanceTriggerFade (active, frame, alpha, c.frames);
        EXPECT_FALSE (active) << c.frames;
        EXPECT_EQ (alpha, 0.0f);
        // Ending the fade resets both the alpha and the frame counter, so the next trigger starts
        // fresh.
        EXPECT_EQ (frame, 0);
    }
}

TEST_F (WidgetTest, ACurveStepTriggerFadesOnTicksAndStopsWhileInactive)
{
    auto control = makeCurve (bench, false);
    auto& curve = curveOf (*control);
    control->update();
    auto& step = *curve.steps[6];
    step.triggerActive = true;
    // With a length of 2, the first tick gives 0.8 * 2/2 = 0.8.
    step.triggerFrames = 2.0f;

    control->update();
    EXPECT_NEAR (step.triggerAlpha, 0.8f, 1.0e-6f);
    EXPECT_TRUE (coloursMatch (juce::Colours::white.withAlpha (0.8f), pixel (snapshot (step), 10, 10), 3));

    control->setInactive (true);
    control->update();
    EXPECT_EQ (step.triggerFrame, 1) << "held while inactive";
    control->setInactive (false);
    // After the held frame, the next tick reaches alpha 0 and the one after that ends the fade;
    // the third tick leaves the fade inactive.
    for (int tick = 0; tick < 3; ++tick)
        control->update();
    EXPECT_FALSE (step.triggerActive);

    step.triggerActive = true;
    step.triggerFrames = 0.0f;
    control->update();
    EXPECT_FALSE (step.triggerActive) << "no length: over at once";
}
} // namespace
