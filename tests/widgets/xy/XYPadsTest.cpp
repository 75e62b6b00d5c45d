/*
 * Tests for the three XY pad controls the bench builds: how each binds its parameters and lays
 * out, how a press and drag write both axes, how release, right-click, unbound or display-only
 * parameters and foreign notifications behave, and what each pad draws. Each test makes a control
 * through the fixture's bench, sets starting values, starts undo history and a HostRecorder where
 * it checks gestures, drives the mouse through a WindowHarness, then inspects parameter values,
 * recorded host events, undo steps or rendered pixels. Pixel checks locate the pad with the
 * helpers from XYPadTestSupport.h and assume the layout stated beside controlWidth.
 */
#include "widgets/xy/XYPadTestSupport.h"

#include "builder/ContainerType.h"
#include "toolkit/style/UIColours.h"

#include <cmath>

namespace
{
using namespace widgettest;
using namespace testsupport;
using Kind = HostRecorder::Kind;

const juce::Colour transparent = juce::Colours::transparentBlack;
const juce::Colour white = juce::Colours::white;

// With the metrics at their start values the title strip is 1.2 px and every inset 1 px, so in a
// 202 x 156 control the pad is (1, 3) 200 x 150; the thumb is 12 px across (14 under the mouse).
constexpr int controlWidth = 202;
// The width is 1 + 200 + 1 and the height 3 + 150 + 3, so the pad's 200 x 150 area sits 3 px above
// the bottom edge; the pixel coordinates used below depend on these two numbers.
constexpr int controlHeight = 156;

// Builds the extra-parameter list in the order make takes it: the y name first, then the stop name
// only when one is given. ("DepthAmount", nullptr) yields one entry; ("DepthAmount", "HoldSwitch")
// yields two.
std::vector<std::string> extrasOf (const char* y, const char* stop)
{
    std::vector<std::string> extras { y };
    if (stop != nullptr)
        extras.emplace_back (stop);
    return extras;
}

//==============================================================================
TEST_F (WidgetTest, TheBuilderMakesEachPadOnItsParametersLaidOutBelowTheTitle)
{
    // Per pad type, the flags its view is expected to carry after building.
    struct Case
    {
        int code;
        bool latched, tinted, thumb;
    };
    for (const auto& c : { Case { ContainerType::xyControl, false, true, true }, Case { ContainerType::timeStopXYControl, false, true, false },
                           Case { ContainerType::xyMidi, true, false, true } })
    {
        // The title is given in lower case so the check below shows the control upper-cases it.
        auto control = bench.make (c.code, "MixAmount", { "DepthAmount", "HoldSwitch" }, controlWidth, controlHeight, "pad");
        ASSERT_NE (control, nullptr) << c.code;
        auto* pad = padOf (*control);
        ASSERT_NE (pad, nullptr) << c.code;

        EXPECT_EQ (control->title, "PAD");
        EXPECT_TRUE (control->updateOnTimer);
        // The control's own parameter is the x one; the pad then holds x and y separately.
        EXPECT_EQ (control->parameter, bench.base ("MixAmount"));
        EXPECT_EQ (pad->xParameter, bench.parameter ("MixAmount"));
        EXPECT_EQ (pad->yParameter, bench.parameter ("DepthAmount"));
        ASSERT_NE (pad->xRange, nullptr);
        EXPECT_EQ (pad->xRange->parameterID, "MixAmount");
        EXPECT_EQ (pad->getBounds(), control->getContentArea());
        EXPECT_EQ (pad->getBounds(), juce::Rectangle<int> (1, 3, 200, 150)) << c.code;
        EXPECT_EQ (pad->latched, c.latched);
        EXPECT_EQ (pad->tintBackground, c.tinted);
        EXPECT_EQ (pad->showThumb, c.thumb);
        EXPECT_EQ (pad->xHostParameter, &bench.host ("MixAmount"));

        // Only the time-stop view reads the second extra name as its stop parameter; the other two
        // views are given HoldSwitch but must not bind it.
        if (auto* timeStop = dynamic_cast<TimeStopXYControlView*> (pad))
        {
            EXPECT_EQ (timeStop->stopParameter, bench.parameter ("HoldSwitch"));
            ASSERT_NE (timeStop->stopRange, nullptr);
            EXPECT_EQ (timeStop->stopRange->parameterID, "HoldSwitch");
            EXPECT_EQ (timeStop->stopHostParameter, &bench.host ("HoldSwitch"));
        }
    }
}

//==============================================================================
struct DragCase
{
    const char* what;
    int code;
    const char* x;
    const char* y;
    const char* stop;
    // Values written before the press; the test reads them back after setting, so any snapping by
    // the parameter is already applied when undo is checked.
    float xBefore, yBefore;
    // The y axis grows upward, so a pointer a quarter of the way down reads three quarters of the
    // y range: for DepthAmount over 0..1 that is 0.75.
    float xAtMiddle, yAtThreeQuarters;  // after a drag to (w / 2, h / 4)
    float tolerance;
    // True where letting go writes both range minimums instead of leaving the dragged values.
    bool releaseWritesMinimums;
};

// Lets gtest print a case by its description in failure messages; the test names themselves are
// "case" plus the index.
void PrintTo (const DragCase& c, std::ostream* os) { *os << c.what; }

class PadDrag : public WidgetTest, public ::testing::WithParamInterface<DragCase>
{
};

TEST_P (PadDrag, WritesBothParametersFromThePointerInOneGestureAndOneUndoStep)
{
    const auto& c = GetParam();
    auto control = bench.make (c.code, c.x, extrasOf (c.y, c.stop), controlWidth, controlHeight);
    ASSERT_NE (control, nullptr);
    auto& pad = *padOf (*control);
    control->setColour (UIColours::orange);

    // Set and then read back, since the stored value may differ from the requested one after
    // quantising.
    bench.set (c.x, c.xBefore);
    bench.set (c.y, c.yBefore);
    const float xBefore = bench.valueOf (c.x);
    const float yBefore = bench.valueOf (c.y);
    // Undo history starts after the setup writes, so the single undo below can only reach the
    // gesture.
    bench.startUndoHistory();
    // Created after the setup writes so only events from the mouse gesture are recorded.
    HostRecorder host (bench.processor);
    {
        // The harness lives in this block; its destruction after release happens before the
        // gesture and undo checks.
        WindowHarness window (*control);
        // The press lands away from the drag target, so the values checked next come from the
        // drag, not the press.
        window.press (onPad (pad, 0.3f, 0.6f));
        window.dragTo (onPad (pad, 0.5f, 0.25f));

        EXPECT_NEAR (bench.valueOf (c.x), c.xAtMiddle, c.tolerance);
        EXPECT_NEAR (bench.valueOf (c.y), c.yAtThreeQuarters, c.tolerance);
        // The point stands where the parameters took the values (a snapped axis included).
        EXPECT_NEAR (pad.positionX.load(), (bench.valueOf (c.x) - pad.xRange->min) / (pad.xRange->max - pad.xRange->min), 1.0e-4f);
        EXPECT_NEAR (pad.positionY.load(), (bench.valueOf (c.y) - pad.yRange->min) / (pad.yRange->max - pad.yRange->min), 1.0e-4f);
        if (c.stop != nullptr)
        {
            EXPECT_EQ (bench.valueOf (c.stop), 1.0f) << "held while pressed";
        }

        // Takes pending values into the view before the picture is made.
        control->update();
        const auto image = renderAndKeep (*control, testImageName ("-mid-drag"));
        // The area is shrunk by 2 px to leave out the outline, so the ink found is the tint or
        // thumb drawn during the drag.
        EXPECT_TRUE (hasInk (image, pad.getBounds().reduced (2), transparent, 100));

        // The state's timer would record this much of the drag while it goes on.
        bench.flushState();
        // Released at the drag point so the release itself moves no axis in the cases that keep
        // the dragged values.
        window.release (onPad (pad, 0.5f, 0.25f));
    }

    EXPECT_FALSE (pad.dragging);
    // Plain pads drop both parameters to their minimums on release; the time-stop and MIDI pads
    // keep what the drag wrote.
    if (c.releaseWritesMinimums)
    {
        EXPECT_EQ (bench.valueOf (c.x), pad.xRange->min);
        EXPECT_EQ (bench.valueOf (c.y), pad.yRange->min);
    }
    else
    {
        EXPECT_NEAR (bench.valueOf (c.x), c.xAtMiddle, c.tolerance);
        EXPECT_NEAR (bench.valueOf (c.y), c.yAtThreeQuarters, c.tolerance);
    }
    if (c.stop != nullptr)
    {
        EXPECT_EQ (bench.valueOf (c.stop), 0.0f) << "let go on release";
    }

    // Every parameter the gesture touched, the stop included, must show exactly one begin and one
    // end.
    std::vector<const char*> moved { c.x, c.y };
    if (c.stop != nullptr)
        moved.push_back (c.stop);
    for (const char* name : moved)
    {
        const auto kinds = host.kindsFor (bench.indexOf (name));
        // Three is the least a begin, one change and an end can make.
        ASSERT_GE (kinds.size(), 3u) << name;
        EXPECT_EQ (kinds.front(), Kind::begin) << name;
        EXPECT_EQ (kinds.back(), Kind::end) << name;
        EXPECT_EQ (host.count (Kind::begin, bench.indexOf (name)), 1) << name;
        EXPECT_EQ (host.count (Kind::end, bench.indexOf (name)), 1) << name;
    }

    // Records the release writes too, so the undo below covers the whole press rather than only
    // the part flushed mid-drag.
    bench.flushState();
    auto& undo = bench.processor.undoManager;
    ASSERT_TRUE (undo.undo());
    EXPECT_EQ (bench.valueOf (c.x), xBefore);
    EXPECT_EQ (bench.valueOf (c.y), yBefore);
    if (c.stop != nullptr)
    {
        EXPECT_EQ (bench.valueOf (c.stop), 0.0f);
    }
    // Nothing left to undo means press, drag and release formed one undo transaction.
    EXPECT_FALSE (undo.canUndo()) << "one step for the whole press";
}

INSTANTIATE_TEST_SUITE_P (
    Pads, PadDrag,
    ::testing::Values (
        DragCase { "plain pad over two 0..1 parameters", ContainerType::xyControl, "MixAmount", "DepthAmount", nullptr,
                   0.1f, 0.2f, 0.5f, 0.75f, 1.0e-4f, true },
        // 1.5 of 0 .. 2 snaps to the choice 2.
        DragCase { "plain pad over decibels and choices", ContainerType::xyControl, "CutoffResonance", "FilterMode", nullptr,
                   -12.0f, 1.0f, 0.0f, 2.0f, 1.0e-4f, true },
        DragCase { "time-stop pad", ContainerType::timeStopXYControl, "MixAmount", "DepthAmount", "HoldSwitch",
                   0.1f, 0.2f, 0.5f, 0.75f, 1.0e-4f, false },
        DragCase { "MIDI pad over an integer and decibels", ContainerType::xyMidi, "PitchSteps", "CutoffResonance", nullptr,
                   -6.0f, -3.0f, 0.0f, 12.0f, 1.0e-4f, false },
        // The host exchanges this frequency on a grid of 0.001 in note positions: about 70 Hz at 10 kHz.
        DragCase { "MIDI pad over hertz and 0..1", ContainerType::xyMidi, "CutoffFrequency", "MixAmount", nullptr,
                   500.0f, 0.1f, 10010.0f, 0.75f, 40.0f, false }),
    [] (const ::testing::TestParamInfo<DragCase>& info) { return "case" + std::to_string (info.index); });

// The recorder starts after the press, so only the release's writes are seen, and their order must
// be x then y.
TEST_F (WidgetTest, ReleasingAPlainPadWritesTheXMinimumBeforeTheYMinimumAndHidesThePoint)
{
    auto control = bench.make (ContainerType::xyControl, "MixAmount", { "DepthAmount" }, controlWidth, controlHeight);
    auto& pad = *padOf (*control);
    WindowHarness window (*control);
    window.press (onPad (pad, 0.5f, 0.5f));

    HostRecorder host (bench.processor);
    window.release (onPad (pad, 0.5f, 0.5f));
    std::vector<int> changed;
    for (const auto& e : host.events())
        if (e.kind == Kind::change)
            changed.push_back (e.index);
    EXPECT_EQ (changed, (std::vector<int> { bench.indexOf ("MixAmount"), bench.indexOf ("DepthAmount") }));

    // Outside a drag only the outline.
    const auto image = renderAndKeep (*control, testImageName());
    // After release the inner pad area is empty: no tint and no thumb.
    EXPECT_TRUE (hasNoInk (image, pad.getBounds().reduced (2), transparent));
    // The pad's top row still has ink, which is the outline.
    EXPECT_TRUE (hasInk (image, { pad.getX(), pad.getY(), pad.getWidth(), 1 }, transparent, 100));
}

TEST_F (WidgetTest, APlainPadTintsByItsPointAndDrawsItsThumbThere)
{
    auto control = bench.make (ContainerType::xyControl, "MixAmount", { "DepthAmount" }, controlWidth, controlHeight);
    auto& pad = *padOf (*control);
    // Setting the control's colour passes it to the pad view.
    control->setColour (UIColours::green);
    EXPECT_EQ (pad.colour, UIColours::green);

    WindowHarness window (*control);
    // This puts the point at (100, 37.5) in the pad, so the thumb covers pixel (100, 37).
    window.press (onPad (pad, 0.5f, 0.25f));
    const auto image = renderAndKeep (*control, testImageName());

    // Clear of thumb and outline: the colour at 0.7 x 0.5, then white at 0.7 x 0.75 over it.
    const auto tint = over (UIColours::green.withAlpha (0.35f), white.withAlpha (0.525f));
    EXPECT_TRUE (coloursMatch (tint, padPixel (image, pad, 50, 110), 3));
    EXPECT_TRUE (coloursMatch (tint, padPixel (image, pad, 180, 10), 3));
    // The thumb's centre, at (w / 2, h / 4), in the pad's colour.
    EXPECT_TRUE (coloursMatch (UIColours::green, padPixel (image, pad, 100, 37), 3));
    window.release (onPad (pad, 0.5f, 0.25f));
}

// The MIDI pad has no tint, so bars and thumb can be checked against a transparent background.
TEST_F (WidgetTest, AMidiPadShowsItsParametersFromAttachOnwardsWithACrosshair)
{
    // Values that put the thumb's centre on a pixel's centre: (100.5, 75.5) in the pad.
    bench.set ("MixAmount", 100.5f / 200.0f);
    // y is measured from the bottom, so pixel row 75.5 from the top is 1 - 75.5 / 150 of the
    // range.
    bench.set ("DepthAmount", 1.0f - 75.5f / 150.0f);
    // The values are set before making the control, so these checks show that attach itself reads
    // them into the point.
    auto control = bench.make (ContainerType::xyMidi, "MixAmount", { "DepthAmount" }, controlWidth, controlHeight);
    auto& pad = *padOf (*control);
    EXPECT_NEAR (pad.positionX.load(), 100.5f / 200.0f, 1.0e-6f);
    EXPECT_NEAR (pad.positionY.load(), 1.0f - 75.5f / 150.0f, 1.0e-6f);

    const auto image = renderAndKeep (*control, testImageName());
    const auto bar = white.withAlpha (static_cast<juce::uint8> (0x4C));
    // Pixel (100, 75) covers the thumb's centre at (100.5, 75.5).
    EXPECT_TRUE (coloursMatch (UIColours::blue, padPixel (image, pad, 100, 75), 3)) << "thumb";
    // Row 140 is well below the thumb on the thumb's column, so only the vertical bar of the
    // crosshair is there.
    EXPECT_TRUE (coloursMatch (bar, padPixel (image, pad, 100, 140), 3)) << "vertical bar";
    EXPECT_TRUE (coloursMatch (bar, padPixel (image, pad, 20, 75), 3)) << "horizontal bar";
    // Tolerance 0: an untinted corner must stay fully transparent.
    EXPECT_TRUE (coloursMatch (transparent, padPixel (image, pad, 20, 20), 0)) << "no tint";

    // A host change moves the point on the next tick.
    bench.set ("MixAmount", 0.0f);
    // The host write only marks the pad dirty; the point moves when update runs.
    EXPECT_TRUE (pad.dirty.load());
    control->update();
    EXPECT_FALSE (pad.dirty.load());
    EXPECT_EQ (pad.positionX.load(), 0.0f);
}

struct EdgeCase
{
    const char* what;
    // Every case ends outside the pad on at least one axis so the clamp is exercised.
    float fx, fy;            // where the drag ends, as fractions of the pad (beyond it)
    float xValue, yValue;    // MixAmount, DepthAmount
    // Which corner the thumb should end in.
    bool thumbRight, thumbTop;
};

void PrintTo (const EdgeCase& c, std::ostream* os) { *os << c.what; }

class PadEdges : public WidgetTest, public ::testing::WithParamInterface<EdgeCase>
{
};

TEST_P (PadEdges, ClampThePointAndKeepTheThumbHalfADiameterInside)
{
    const auto& c = GetParam();
    auto control = bench.make (ContainerType::xyMidi, "MixAmount", { "DepthAmount" }, controlWidth, controlHeight);
    auto& pad = *padOf (*control);
    WindowHarness window (*control);
    window.press (onPad (pad, 0.5f, 0.5f));
    window.dragTo (onPad (pad, c.fx, c.fy));

    // MixAmount and DepthAmount are 0..1, so the clamped values equal the normalised position read
    // next.
    EXPECT_EQ (bench.valueOf ("MixAmount"), c.xValue);
    EXPECT_EQ (bench.valueOf ("DepthAmount"), c.yValue);
    EXPECT_EQ (pad.positionX.load(), c.xValue);
    EXPECT_EQ (pad.positionY.load(), c.yValue);

    const auto image = renderAndKeep (*control, testImageName());
    // The thumb is 12 px across, or 14 while hovered, so its radius is 6 or 7.
    const float r = pad.hover ? 7.0f : 6.0f;
    // The thumb's centre is kept a radius inside: hovered at the right edge that is column 193.
    const float cx = c.thumbRight ? 200.0f - r : r;
    const float cy = c.thumbTop ? r : 150.0f - r;
    // The cast truncates the centre to the pixel that contains it.
    EXPECT_TRUE (coloursMatch (UIColours::blue, padPixel (image, pad, static_cast<int> (cx), static_cast<int> (cy)), 3));
    // Nothing of the thumb outside the pad.
    const auto padArea = pad.getBounds();
    // Counts near-blue pixels anywhere in the control outside the pad; a loose tolerance of 80
    // catches anti-aliased thumb edges too.
    int outside = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (! padArea.contains (x, y))
                outside += isClose (UIColours::blue, pixel (image, x, y), 80) ? 1 : 0;
    EXPECT_EQ (outside, 0);
    window.release (onPad (pad, c.fx, c.fy));
}

INSTANTIATE_TEST_SUITE_P (Edges, PadEdges,
                          ::testing::Values (EdgeCase { "beyond the top right", 1.3f, -0.4f, 1.0f, 1.0f, true, true },
                                             EdgeCase { "beyond the bottom left", -0.2f, 1.5f, 0.0f, 0.0f, false, false },
                                             EdgeCase { "beyond the top left", -2.0f, -2.0f, 0.0f, 1.0f, false, true }),
                          [] (const ::testing::TestParamInfo<EdgeCase>& info) { return "case" + std::to_string (info.index); });

//==============================================================================
struct RightClickCase
{
    int code;
    // A negative x selects the pad's centre instead of the given point.
    float x, y;  // in the control; negative: on the pad's centre
};

void PrintTo (const RightClickCase& c, std::ostream* os)
{
    *os << "code " << c.code << (c.x < 0.0f ? " on the pad" : " beside the pad");
}

class PadRightClick : public WidgetTest, public ::testing::WithParamInterface<RightClickCase>
{
};

TEST_P (PadRightClick, OpensTheValueEditorOnceWithBothParametersAndLeavesThePadAlone)
{
    const auto& c = GetParam();
    // The bench is given a stop name for every type; only the time-stop view would bind it.
    auto control = bench.make (c.code, "MixAmount", { "DepthAmount", "HoldSwitch" }, controlWidth, controlHeight, "ignored title");
    auto& pad = *padOf (*control);
    const float xBefore = bench.valueOf ("MixAmount");
    const float yBefore = bench.valueOf ("DepthAmount");
    HostRecorder host (bench.processor);
    {
        WindowHarness window (*control);
        window.rightClick (c.x < 0.0f ? onPad (pad, 0.5f, 0.5f) : juce::Point<float> (c.x, c.y));
    }

    // One editor request for the whole click, carrying x then y only; the stop parameter is never
    // offered.
    ASSERT_EQ (bench.delegate.requests.size(), 1u);
    const auto& entries = bench.delegate.requests.front();
    ASSERT_EQ (entries.size(), 2u);
    // Entry names are the IDs split into words and upper-cased.
    EXPECT_EQ (entries[0].name, "MIX AMOUNT");
    EXPECT_EQ (entries[0].parameter, bench.parameter ("MixAmount"));
    EXPECT_EQ (entries[1].name, "DEPTH AMOUNT");
    EXPECT_EQ (entries[1].parameter, bench.parameter ("DepthAmount"));

    EXPECT_FALSE (pad.dragging);
    EXPECT_EQ (bench.valueOf ("MixAmount"), xBefore);
    EXPECT_EQ (bench.valueOf ("DepthAmount"), yBefore);
    EXPECT_EQ (bench.valueOf ("HoldSwitch"), 0.0f);
    // A right-click starts no gesture, so the recorder stays empty.
    EXPECT_TRUE (host.events().empty());
}

INSTANTIATE_TEST_SUITE_P (Places, PadRightClick,
                          ::testing::Values (RightClickCase { ContainerType::xyControl, -1.0f, -1.0f },
                                             RightClickCase { ContainerType::xyControl, 0.5f, 80.0f },
                                             RightClickCase { ContainerType::timeStopXYControl, -1.0f, -1.0f },
                                             RightClickCase { ContainerType::timeStopXYControl, 100.0f, 154.4f },
                                             RightClickCase { ContainerType::xyMidi, -1.0f, -1.0f },
                                             RightClickCase { ContainerType::xyMidi, 201.4f, 1.0f }),
                          [] (const ::testing::TestParamInfo<RightClickCase>& info) { return "case" + std::to_string (info.index); });

//==============================================================================
TEST_F (WidgetTest, APadWhoseYParameterIsDisplayOnlyWritesXOnly)
{
    // A display-only y parameter leaves the pad without a y binding or range.
    auto control = bench.make (ContainerType::xyControl, "MixAmount", { "DisplayFour" }, controlWidth, controlHeight);
    auto& pad = *padOf (*control);
    EXPECT_EQ (pad.yParameter, nullptr);
    EXPECT_EQ (pad.yRange, nullptr);

    HostRecorder host (bench.processor);
    {
        WindowHarness window (*control);
        window.press (onPad (pad, 0.5f, 0.25f));
        // The press alone writes x: half the width gives 0.5.
        EXPECT_EQ (bench.valueOf ("MixAmount"), 0.5f);
        renderAndKeep (*control, testImageName ("-mid-drag"));
        window.release (onPad (pad, 0.5f, 0.25f));
        // A right-click here still opens the editor, checked below, with the x entry only.
        window.rightClick (onPad (pad, 0.5f, 0.5f));
    }
    // Every recorded event, of the press, release and right-click together, belongs to the x
    // parameter.
    for (const auto& e : host.events())
        EXPECT_EQ (e.index, bench.indexOf ("MixAmount"));

    ASSERT_EQ (bench.delegate.requests.size(), 1u);
    ASSERT_EQ (bench.delegate.requests.front().size(), 1u);
    EXPECT_EQ (bench.delegate.requests.front().front().name, "MIX AMOUNT");
}

// A pad that is not bound: before attach, or on parameters the state does not hold.
struct UnboundCase
{
    const char* what;
    int code;
    bool attach;
};

void PrintTo (const UnboundCase& c, std::ostream* os) { *os << c.what; }

class UnboundPad : public WidgetTest, public ::testing::WithParamInterface<UnboundCase>
{
protected:
    // Cases whose description mentions the state are built directly on stranger parameters; the
    // rest come from the bench without attaching.
    std::unique_ptr<UIContainer> makePad (const UnboundCase& c)
    {
        if (std::string (c.what).find ("state") == std::string::npos)
            return bench.build (c.code, "MixAmount", { "DepthAmount", "HoldSwitch" });

        // Parameters of another list: their IDs are not in the state.
        if (c.code == ContainerType::timeStopXYControl)
            return std::make_unique<TimeStopXYControlContainer> (&strangerX, &strangerY, &strangerY, "");
        if (c.code == ContainerType::xyMidi)
            return std::make_unique<XYMidiContainer> (&strangerX, &strangerY, "");
        return std::make_unique<XYControlContainer<XYControlView>> (&strangerX, &strangerY, "");
    }

    ParameterDescriptor unit;
    // Both strangers use a default descriptor and start at 0.5; their IDs are absent from the
    // bench's state.
    Parameter strangerX { 0, "StrangerX", unit, 0.5f };
    Parameter strangerY { 1, "StrangerY", unit, 0.5f };
};

TEST_P (UnboundPad, DrawsOnlyWhatNeedsNoParameterAndIgnoresTheMouse)
{
    const auto& c = GetParam();
    auto control = makePad (c);
    // Set by hand because these controls are not made through bench.make.
    control->setSize (controlWidth, controlHeight);
    // Attaching to the bench's state cannot bind the strangers, so the pad stays unbound either
    // way.
    if (c.attach)
        control->attach (bench.state());
    auto& pad = *padOf (*control);
    EXPECT_FALSE (pad.isBound());

    HostRecorder host (bench.processor);
    juce::Image image;
    {
        WindowHarness window (*control);
        window.press (onPad (pad, 0.5f, 0.25f));
        window.dragTo (onPad (pad, 0.7f, 0.2f));
        // An unbound pad starts no drag.
        EXPECT_FALSE (pad.dragging);
        image = renderAndKeep (*control, testImageName ("-pressed"));
        window.release (onPad (pad, 0.7f, 0.2f));
    }
    EXPECT_TRUE (host.events().empty());
    // 0.25 is the value the test expects the bench to hold untouched; nothing from the mouse
    // reached it.
    EXPECT_EQ (bench.valueOf ("MixAmount"), 0.25f);
    EXPECT_EQ (bench.valueOf ("HoldSwitch"), 0.0f);

    // No tint, thumb or crosshair; the outline is there.
    EXPECT_TRUE (coloursMatch (transparent, padPixel (image, pad, 100, 37), 0));
    EXPECT_TRUE (coloursMatch (transparent, padPixel (image, pad, 20, 140), 0));
    EXPECT_TRUE (hasInk (image, { pad.getX(), pad.getY(), pad.getWidth(), 1 }, transparent, 100));

    if (auto* timeStop = dynamic_cast<TimeStopXYControlView*> (&pad))
    {
        // The circle as for a stop value of 0 (h / 3.6 across, a tenth of that thick): its top
        // stroke covers rows 52 to 56 of the pad, not row 51.
        EXPECT_TRUE (coloursMatch (white, padPixel (image, pad, 100, 55), 40));
        EXPECT_FALSE (isClose (white, padPixel (image, pad, 100, 51), 100));
        EXPECT_EQ (timeStop->timeLabel->getText(), "");
    }
}

INSTANTIATE_TEST_SUITE_P (
    Pads, UnboundPad,
    ::testing::Values (UnboundCase { "plain pad before attach", ContainerType::xyControl, false },
                       UnboundCase { "time-stop pad before attach", ContainerType::timeStopXYControl, false },
                       UnboundCase { "MIDI pad before attach", ContainerType::xyMidi, false },
                       UnboundCase { "plain pad on IDs the state does not hold", ContainerType::xyControl, true },
                       UnboundCase { "time-stop pad on IDs the state does not hold", ContainerType::timeStopXYControl, true },
                       UnboundCase { "MIDI pad on IDs the state does not hold", ContainerType::xyMidi, true }),
    [] (const ::testing::TestParamInfo<UnboundCase>& info) { return "case" + std::to_string (info.index); });

TEST_F (WidgetTest, ANotificationForAnotherParameterOnlyMarksThePadDirty)
{
    auto control = bench.make (ContainerType::timeStopXYControl, "MixAmount", { "DepthAmount", "HoldSwitch" }, controlWidth,
                               controlHeight);
    auto& pad = *padOf (*control);
    // Setting both axes and updating gives a clean, non-dirty starting point at (0.4, 0.6).
    bench.set ("MixAmount", 0.4f);
    bench.set ("DepthAmount", 0.6f);
    control->update();
    EXPECT_FALSE (pad.dirty.load());

    // The stop parameter's change marks the pad dirty but must not move the point.
    bench.set ("HoldSwitch", 1.0f);
    EXPECT_TRUE (pad.dirty.load());
    EXPECT_NEAR (pad.positionX.load(), 0.4f, 1.0e-6f);
    EXPECT_NEAR (pad.positionY.load(), 0.6f, 1.0e-6f);

    // The control itself listens to the state, so notifications can be sent straight to it.
    auto& listener = dynamic_cast<juce::AudioProcessorValueTreeState::Listener&> (*control);
    // Clears the dirty mark first so the next check shows a fresh mark from the unrelated
    // parameter.
    control->update();
    listener.parameterChanged ("PitchSteps", 5.0f);
    EXPECT_TRUE (pad.dirty.load());
    EXPECT_NEAR (pad.positionX.load(), 0.4f, 1.0e-6f);
    EXPECT_NEAR (pad.positionY.load(), 0.6f, 1.0e-6f);
}

//==============================================================================
class TimeStopPad : public WidgetTest
{
protected:
    TimeStopPad()
    {
        control = bench.make (ContainerType::timeStopXYControl, "MixAmount", { "DepthAmount", "HoldSwitch" }, controlWidth,
                              controlHeight);
        // Null if the built view is not a time-stop view; each test asserts on it before use.
        pad = dynamic_cast<TimeStopXYControlView*> (padOf (*control));
    }

    // Stroked pixels in the glyph's box at the pad's bottom-left (0.015 w from the edges,
    // 0.16 w by 0.1 h).
    int glyphInk (const juce::Image& image)
    {
        // From the 200 x 150 pad: 0.015 w is 3 px from the left and bottom, 0.16 w is 32 px wide
        // and 0.1 h is 15 px tall.
        const juce::Rectangle<int> box (pad->getX() + 3, pad->getBottom() - 3 - 15, 32, 15);
        return countNear (image, box, white, 40);
    }

    std::unique_ptr<UIContainer> control;
    TimeStopXYControlView* pad = nullptr;
};

TEST_F (TimeStopPad, HoldsItsStopParameterWhilePressedAndReadsTheTimeFromTheHeight)
{
    ASSERT_NE (pad, nullptr);
    WindowHarness window (*control);
    // The top of the pad gives the longest time; the time runs 50 ms at the bottom to 2000 ms at
    // the top.
    window.press (onPad (*pad, 0.5f, 0.0f));
    EXPECT_EQ (bench.valueOf ("HoldSwitch"), 1.0f);
    auto image = renderAndKeep (*control, testImageName ("-top"));
    EXPECT_EQ (pad->timeLabel->getText(), "2000ms");
    EXPECT_GT (glyphInk (image), 40) << "the curve glyph while stopped";
    // The circle grows to h / 3.4 while the stop parameter is 1: its top stroke covers row 51.
    EXPECT_TRUE (coloursMatch (white, padPixel (image, *pad, 100, 51), 40));

    window.dragTo (onPad (*pad, 0.1f, 1.0f));
    image = renderAndKeep (*control, testImageName ("-bottom"));
    EXPECT_EQ (pad->timeLabel->getText(), "50ms");

    window.dragTo (onPad (*pad, 0.9f, 0.5f));
    image = renderAndKeep (*control, testImageName ("-middle"));
    // Half height gives 0.5 * 1950 + 50, so the label reads 1025 ms.
    EXPECT_EQ (pad->timeLabel->getText(), juce::String (static_cast<int> (0.5f * 1950.0f + 50.0f)) + "ms");

    window.release (onPad (*pad, 0.9f, 0.5f));
    EXPECT_EQ (bench.valueOf ("HoldSwitch"), 0.0f);
    // On release the time-stop pad resets its point to (0, 0) without writing either parameter;
    // DepthAmount keeps the 0.5 from the last drag.
    EXPECT_EQ (pad->positionX.load(), 0.0f);
    EXPECT_EQ (pad->positionY.load(), 0.0f);
    EXPECT_NEAR (bench.valueOf ("DepthAmount"), 0.5f, 1.0e-6f) << "a release writes neither x nor y";

    image = renderAndKeep (*control, testImageName ("-released"));
    EXPECT_EQ (pad->timeLabel->getText(), "");
    EXPECT_EQ (glyphInk (image), 0);
    // Back to the released circle: row 55 is stroked and row 51 is clear, as in the unbound case.
    EXPECT_TRUE (coloursMatch (white, padPixel (image, *pad, 100, 55), 40));
    EXPECT_FALSE (isClose (white, padPixel (image, *pad, 100, 51), 100));
}

TEST_F (TimeStopPad, ShowsItsSpiralOverTheShareOfATurnItIsToldAndPulsesWhileStopped)
{
    ASSERT_NE (pad, nullptr);
    // Points in the middle of the band: at six o'clock (half a turn) and at 72 degrees
    // clockwise from twelve (0.8 of the counter-clockwise turn), in a square of side h centred
    // across the pad.
    const juce::Point<int> sixOClock { 97, 126 };
    const juce::Point<int> nearThree { 148, 55 };

    auto image = renderAndKeep (*control, testImageName ("-whole"));
    // With the default reveal the whole spiral is drawn, so both band points are blue.
    EXPECT_TRUE (coloursMatch (UIColours::blue, padPixel (image, *pad, sixOClock.x, sixOClock.y), 3));
    EXPECT_TRUE (coloursMatch (UIColours::blue, padPixel (image, *pad, nearThree.x, nearThree.y), 3));

    // A quarter reveal keeps the point 0.8 of the way round and drops the half-turn point.
    pad->revealFraction = 0.25f;
    image = renderAndKeep (*control, testImageName ("-quarter"));
    EXPECT_TRUE (coloursMatch (transparent, padPixel (image, *pad, sixOClock.x, sixOClock.y), 0));
    EXPECT_TRUE (coloursMatch (UIColours::blue, padPixel (image, *pad, nearThree.x, nearThree.y), 3));

    // Inactive drawing applies the inactive alpha to the pad's colour; this picture is not kept.
    control->setInactive (true);
    image = snapshot (*control);
    EXPECT_TRUE (coloursMatch (UIColours::blue.withAlpha (UIColours::inactiveAlpha), padPixel (image, *pad, nearThree.x, nearThree.y), 3));
    control->setInactive (false);

    // The pulse: white over the whole pad at 0.6 on the first frame, near 0.2 eight frames on.
    pad->stopped = true;
    image = renderAndKeep (*control, testImageName ("-pulse"));
    EXPECT_TRUE (coloursMatch (white.withAlpha (0.6f), padPixel (image, *pad, 10, 20), 3));
    for (int tick = 0; tick < 8; ++tick)
        control->update();
    EXPECT_EQ (pad->frameCount, 8) << "every tick repaints while stopped";
    image = snapshot (*control);
    // The pulse alpha is (cos(frame * 0.4) + 1) * 0.2 + 0.2: frame 0 gives 0.6, frame 8 gives cos
    // 3.2, about -0.998, so about 0.2.
    const float alpha = (std::cos (8.0f * 0.4f) + 1.0f) * 0.2f + 0.2f;
    EXPECT_TRUE (coloursMatch (white.withAlpha (alpha), padPixel (image, *pad, 10, 20), 3));

    // Once stopped is cleared an update must not advance the frame count.
    pad->stopped = false;
    control->update();
    EXPECT_EQ (pad->frameCount, 8) << "and only then";
}

TEST (TimeStopSpiral, IsOneClosedOutlineInsideTheHundredUnitBox)
{
    // The spiral is built in a 100 x 100 unit box and checked to fill most of it.
    const auto path = TimeStopXYControlView::makeSpiralPath();
    const auto bounds = path.getBounds();
    EXPECT_GE (bounds.getX(), 0.0f);
    EXPECT_GE (bounds.getY(), 0.0f);
    EXPECT_LE (bounds.getRight(), 100.0f);
    EXPECT_LE (bounds.getBottom(), 100.0f);
    EXPECT_GT (bounds.getWidth(), 80.0f);
    EXPECT_GT (bounds.getHeight(), 80.0f);
    // The centre is the spiral's hole; the band starts just left of twelve o'clock, wide, and
    // ends just right of it, thin.
    EXPECT_FALSE (path.contains (48.0f, 48.0f));
    EXPECT_TRUE (path.contains (45.0f, 8.0f));
    EXPECT_TRUE (path.contains (45.0f, 18.0f));
    EXPECT_FALSE (path.contains (51.0f, 8.0f));
    EXPECT_FALSE (path.contains (51.0f, 18.0f));
}

TEST_F (WidgetTest, ATimeStopPadWithAStopParameterOfTheWrongKindStillDragsItsAxes)
{
    // DisplayTwo is display-only and cannot serve as the stop parameter, so the view leaves the
    // stop unbound.
    auto control = bench.make (ContainerType::timeStopXYControl, "MixAmount", { "DepthAmount", "DisplayTwo" }, controlWidth,
                               controlHeight);
    auto* pad = dynamic_cast<TimeStopXYControlView*> (padOf (*control));
    ASSERT_NE (pad, nullptr);
    EXPECT_EQ (pad->stopParameter, nullptr);
    EXPECT_EQ (pad->stopRange, nullptr);

    WindowHarness window (*control);
    window.press (onPad (*pad, 0.5f, 0.25f));
    // The press still writes both axes: 0.5 across and, counted from the bottom, 0.75 up.
    EXPECT_EQ (bench.valueOf ("MixAmount"), 0.5f);
    EXPECT_EQ (bench.valueOf ("DepthAmount"), 0.75f);
    const auto image = renderAndKeep (*control, testImageName());
    EXPECT_EQ (pad->timeLabel->getText(), "") << "no stop value to show";
    window.release (onPad (*pad, 0.5f, 0.25f));
}
} // namespace
