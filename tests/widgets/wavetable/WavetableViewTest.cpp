#include "widgets/WidgetTestFixture.h"
#include "widgets/StrokeProbe.h"

#include "builder/ContainerType.h"
#include "toolkit/style/UIColours.h"
#include "widgets/wavetable/WavetableViewContainer.h"

#include <cmath>
#include <limits>
#include <stdexcept>

namespace
{
using namespace widgettest;
using namespace testsupport;
using strokeprobe::strokeCentres;
using Kind = HostRecorder::Kind;

const juce::Colour transparent = juce::Colours::transparentBlack;

// With the metrics at their start values (spacing and line width 1) a 402 x 204 control has a
// 400 x 200 content area at (1, 2): the display takes 356 x 182 of it, the position slider the
// 44 px on its right, the second slider the 18 px below it (one gap lower), the toggle the corner.
constexpr int controlWidth = 402;
constexpr int controlHeight = 204;
const juce::Rectangle<int> windowArea { 1, 2, 356, 182 };
constexpr int samplesPerFrame = 400;

// A wavetable as a supplier would hand it over: frames of constant values, exactly as many values
// as the frames need (the sanitizer build sees any read beyond them), the frame count and the
// change flag.
struct TestTable
{
    TestTable (std::vector<float> frameValues, int announcedFrames)
        : values (frameValues.size() * samplesPerFrame), frames (announcedFrames)
    {
        for (size_t i = 0; i < values.size(); ++i)
            values[i] = frameValues[i / samplesPerFrame];
    }

    void handTo (WavetableWindow& window)
    {
        window.table = values.data();
        window.frameCountSource = &frames;
        window.tableChanged = &changed;
        changed.store (true);
    }

    std::vector<float> values;
    int frames;
    std::atomic<bool> changed { false };
};

struct Wavetable
{
    explicit Wavetable (WidgetBench& bench)
        : control (bench.make (ContainerType::wavetableView, "TablePosition", { "MixAmount" }, controlWidth, controlHeight,
                               "table")),
          container (dynamic_cast<WavetableViewContainer*> (control.get())),
          window (container != nullptr ? container->window.get() : nullptr)
    {
        if (container != nullptr)
            container->setColour (UIColours::orange);
    }

    // The live table position (0..1) the display follows.
    void setLive (float position)
    {
        live.store (position);
        window->positionLiveValue = &live;
    }

    void setThreeD (bool on) { container->toggle->setToggleState (on, juce::sendNotificationSync); }

    // The picture after one editor tick.
    juce::Image render (const juce::String& suffix = {})
    {
        control->update();
        return renderAndKeep (*control, testImageName (suffix));
    }

    // Where strokes cross the display's middle column, in display rows, top first.
    std::vector<double> strokesAcross (const juce::Image& image) const
    {
        // Clear of the outline at the top and bottom edges.
        auto rows = strokeCentres (image, windowArea.reduced (0, 2), windowArea.getWidth() / 2);
        for (auto& row : rows)
            row += 2.0;
        return rows;
    }

    std::unique_ptr<UIContainer> control;
    WavetableViewContainer* container;
    WavetableWindow* window;
    std::atomic<float> live { 0.0f };
};

// Display rows of a constant value v: in the stack of n curves at table position p, and alone.
double stackRow (double v, double p, int n)
{
    const double d = 1.0 - p;
    return ((n * d + 1.0) / (n + 2.0) + 0.38 * v / n) * windowArea.getHeight();
}

double flatRow (double v)
{
    return (0.45 * v + 0.5) * windowArea.getHeight();
}

// The pixel's colour is `expected`, whatever part of it the stroke covers.
::testing::AssertionResult hasColour (const juce::Image& image, int x, int y, juce::Colour expected)
{
    const auto actual = pixel (image, x, y);
    return coloursMatch (expected.withAlpha (actual.getAlpha()), actual, 4);
}

//==============================================================================
TEST_F (WidgetTest, TheBuilderMakesTheWavetableViewWithItsSlidersAndToggleLaidOutInItsArea)
{
    Wavetable table (bench);
    ASSERT_NE (table.container, nullptr);
    auto& c = *table.container;

    EXPECT_TRUE (c.updateOnTimer);
    EXPECT_FALSE (c.showTitle);
    EXPECT_FALSE (c.titleLabel->isVisible());
    EXPECT_EQ (c.parameter, bench.base ("TablePosition"));
    EXPECT_EQ (c.window->positionHostParameter, &bench.host ("TablePosition"));
    EXPECT_EQ (c.window->secondHostParameter, &bench.host ("MixAmount"));
    EXPECT_EQ (c.window->state, &bench.state());

    EXPECT_EQ (c.window->getBounds(), windowArea);
    EXPECT_EQ (c.positionSlider->getBounds(), juce::Rectangle<int> (357, 2, 44, 182));
    EXPECT_EQ (c.secondSlider->getBounds(), juce::Rectangle<int> (1, 185, 356, 18));
    EXPECT_EQ (c.toggle->getBounds(), juce::Rectangle<int> (358, 185, 43, 18));

    // The position slider keeps only its left inset (its bar is a pixel narrower, centred), the
    // second one none; neither has a title.
    EXPECT_EQ (c.positionSlider->slider->getSliderStyle(), juce::Slider::LinearVertical);
    EXPECT_EQ (c.positionSlider->slider->getBounds(), juce::Rectangle<int> (0, 0, 43, 182));
    EXPECT_EQ (c.secondSlider->slider->getSliderStyle(), juce::Slider::LinearHorizontal);
    EXPECT_EQ (c.secondSlider->slider->getBounds(), juce::Rectangle<int> (0, 0, 356, 18));
    for (auto* slider : { c.positionSlider.get(), c.secondSlider.get() })
    {
        EXPECT_FALSE (slider->titleLabel->isVisible());
        EXPECT_EQ (slider->title, "TABLE");
    }

    // The sliders are bound: a host change shows on them.
    bench.set ("TablePosition", 40.0f);
    bench.set ("MixAmount", 0.75f);
    EXPECT_EQ (c.positionSlider->slider->getValue(), 40.0);
    EXPECT_EQ (c.secondSlider->slider->getValue(), 0.75);

    // The toggle starts in "3D" and the colour reaches every part.
    EXPECT_TRUE (c.toggle->getToggleState());
    EXPECT_TRUE (c.window->threeD);
    EXPECT_EQ (c.lookAndFeel.onText, "3D");
    EXPECT_EQ (c.lookAndFeel.offText, "2D");
    EXPECT_EQ (c.lookAndFeel.colour, UIColours::orange);
    EXPECT_EQ (c.window->colour, UIColours::orange);
    EXPECT_EQ (c.positionSlider->colour, UIColours::orange);

    // Without a table only the outline shows, and the sliders and the toggle are drawn.
    const auto image = table.render();
    EXPECT_TRUE (hasNoInk (image, windowArea.reduced (2), transparent));
    EXPECT_TRUE (hasInk (image, windowArea.withHeight (1), transparent, 300));
    EXPECT_TRUE (pixelIs (image, 361, 187, UIColours::orange)) << "toggle, on";
    EXPECT_TRUE (hasInk (image, c.positionSlider->getBounds(), transparent, 100));

    // The view needs its second parameter: refused before anything is made.
    EXPECT_THROW (bench.build (ContainerType::wavetableView, "TablePosition", {}), std::out_of_range);
}

//==============================================================================
TEST_F (WidgetTest, TheStackOfATenFrameTableShowsSixCurvesEvenlySpreadFromTheFirstFrameAtTheBottom)
{
    Wavetable table (bench);
    // Alternating frames, so a curve between two frames lies apart from both.
    std::vector<float> frames;
    for (int i = 0; i < 10; ++i)
        frames.push_back (i % 2 == 0 ? 0.9f : -0.9f);
    TestTable source (frames, 10);
    source.handTo (*table.window);

    const auto image = table.render();
    EXPECT_FALSE (source.changed.load()) << "the tick takes the flag";
    EXPECT_EQ (table.window->frameCount, 10u);
    EXPECT_EQ (table.window->drawnFrames, 6u);

    const auto rows = table.strokesAcross (image);
    ASSERT_EQ (rows.size(), 6u);
    // Bottom to top: positions 0, 0.2 ... 1, each between frames floor(9p) and ceil(9p).
    for (int i = 0; i < 6; ++i)
    {
        const double p = i / 5.0;
        const double q = 9.0 * p;
        const int i0 = static_cast<int> (std::floor (q + 1.0e-9));
        const int i1 = std::min (i0 + 1, 9);
        const double f = q - i0;
        const double v = frames[static_cast<size_t> (i0)] * (1.0 - f) + frames[static_cast<size_t> (i1)] * f;
        EXPECT_NEAR (rows[static_cast<size_t> (5 - i)], stackRow (v, p, 6), 0.3) << "curve at position " << p;
    }

    // The stack in the control's colour, the current frame (position 0: the bottom curve) in white.
    const int column = windowArea.getX() + windowArea.getWidth() / 2;
    const auto top = windowArea.getY() + static_cast<int> (rows[0]);
    const auto bottom = windowArea.getY() + static_cast<int> (rows[5]);
    EXPECT_TRUE (hasColour (image, column, top, UIColours::orange)) << "row " << top;
    EXPECT_TRUE (hasColour (image, column, bottom, juce::Colours::white)) << "row " << bottom;
}

TEST_F (WidgetTest, AStackOfFewerFramesDrawsEachFrameOnce)
{
    struct Case
    {
        int announced;     // what the source says
        size_t stored;     // frames the table holds
        size_t curves;
    };
    // A count of 0 is taken as 1; a single frame is drawn once.
    for (const auto& c : { Case { 3, 3, 3 }, Case { 2, 2, 2 }, Case { 1, 1, 1 }, Case { 0, 1, 1 } })
    {
        Wavetable table (bench);
        std::vector<float> frames { 0.5f, -0.5f, 0.0f };
        frames.resize (c.stored);
        TestTable source (frames, c.announced);
        source.handTo (*table.window);

        const auto image = table.render ("-" + juce::String (c.announced));
        EXPECT_EQ (table.window->frameCount, std::max<uint64_t> (1, static_cast<uint64_t> (c.announced)));
        const auto rows = table.strokesAcross (image);
        ASSERT_EQ (rows.size(), c.curves) << c.announced << " frames";
        const int n = static_cast<int> (c.curves);
        for (size_t i = 0; i < c.curves; ++i)
        {
            const double p = n > 1 ? static_cast<double> (i) / (n - 1) : 0.0;
            EXPECT_NEAR (rows[c.curves - 1 - i], stackRow (frames[i], p, n), 0.3) << c.announced << " frames, curve " << i;
        }
    }
}

//==============================================================================
// A three-frame table in "2D": the white frame follows the live position, interpolated between
// neighbouring frames; a position outside the table (or not a number) draws a frame inside it.
TEST_F (WidgetTest, TheCurrentFrameFollowsTheLivePositionWithinTheTable)
{
    struct Case
    {
        float live;
        float value;  // of the frame drawn
    };
    const std::vector<float> frames { -0.8f, 0.4f, 0.9f };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();

    Wavetable table (bench);
    TestTable source (frames, 3);
    source.handTo (*table.window);
    table.setThreeD (false);
    EXPECT_FALSE (table.window->threeD);

    for (const auto& c : { Case { 0.5f, 0.4f }, Case { 0.25f, -0.2f }, Case { 1.0f, 0.9f }, Case { 0.0f, -0.8f },
                           Case { -3.0f, -0.8f }, Case { 7.0f, 0.9f }, Case { nan, -0.8f }, Case { inf, -0.8f },
                           Case { -inf, -0.8f } })
    {
        table.setLive (c.live);
        const auto image = table.render ("-" + juce::String (c.live));
        const auto rows = table.strokesAcross (image);
        ASSERT_EQ (rows.size(), 1u) << "live " << c.live;
        EXPECT_NEAR (rows[0], flatRow (c.value), 0.3) << "live " << c.live;
        EXPECT_TRUE (hasColour (image, 100, windowArea.getY() + static_cast<int> (rows[0]), juce::Colours::white));
    }

    // A live value that stays outside the table repaints nothing more.
    table.setLive (7.0f);
    table.control->update();
    {
        WindowHarness harness (*table.control);
        harness.watchRepaints (*table.window);
        table.control->update();
        EXPECT_EQ (harness.getRepaintCount (*table.window), 0);
        table.live.store (8.0f);
        table.control->update();
        EXPECT_EQ (harness.getRepaintCount (*table.window), 0) << "8 draws what 7 did";
        table.live.store (0.5f);
        table.control->update();
        EXPECT_EQ (harness.getRepaintCount (*table.window), 1);
    }
}

TEST_F (WidgetTest, InTwoDimensionsOnlyTheCurrentFrameIsDrawnCentredOnHalfTheHeight)
{
    Wavetable table (bench);
    TestTable source ({ 0.0f, 0.6f }, 2);
    source.handTo (*table.window);

    auto image = table.render ("-3D");
    EXPECT_EQ (table.strokesAcross (image).size(), 2u);

    table.setThreeD (false);
    image = table.render ("-2D");
    const auto rows = table.strokesAcross (image);
    ASSERT_EQ (rows.size(), 1u);
    EXPECT_NEAR (rows[0], 0.5 * windowArea.getHeight(), 0.3);
    EXPECT_TRUE (countNear (image, windowArea.reduced (2), UIColours::orange, 40) == 0) << "no stack";

    // Back in "3D" the stack is rebuilt.
    table.setThreeD (true);
    EXPECT_EQ (table.strokesAcross (table.render ("-3D-again")).size(), 2u);
}

//==============================================================================
TEST_F (WidgetTest, TheModeToggleHandsItsStateOnAndAsksForARebuild)
{
    Wavetable table (bench);
    auto& c = *table.container;
    std::atomic<bool> mode { true };
    c.modeOut = &mode;
    TestTable source ({ 0.0f, 0.6f }, 2);
    source.handTo (*table.window);
    table.render();
    ASSERT_FALSE (source.changed.load());

    const auto toggleCentre = c.toggle->getBounds().getCentre().toFloat();
    {
        WindowHarness harness (*table.control);
        harness.click (toggleCentre);
        EXPECT_FALSE (c.toggle->getToggleState());
        EXPECT_FALSE (mode.load());
        EXPECT_FALSE (table.window->threeD);
        EXPECT_TRUE (source.changed.load());

        // A right-click asks for the value editor and leaves the mode alone.
        harness.rightClick (toggleCentre);
        EXPECT_FALSE (c.toggle->getToggleState());
        EXPECT_EQ (bench.delegate.requests.size(), 1u);

        table.control->update();
        EXPECT_FALSE (source.changed.load());
        EXPECT_TRUE (table.window->stackPath.isEmpty());
        harness.click (toggleCentre);
        EXPECT_TRUE (mode.load());
        EXPECT_TRUE (table.window->threeD);
        EXPECT_TRUE (source.changed.load());
    }
    const auto image = table.render ("-toggled-twice");
    EXPECT_TRUE (pixelIs (image, 361, 187, UIColours::orange)) << "toggle on again";

    // Without the outside inputs the toggle still switches the display.
    Wavetable bare (bench);
    bare.setThreeD (false);
    EXPECT_FALSE (bare.window->threeD);
}

//==============================================================================
TEST_F (WidgetTest, PressingTheDisplaySetsThePositionFromTheHeightInOneGestureAndOneUndoStep)
{
    Wavetable table (bench);
    bench.set ("TablePosition", 30.0f);
    bench.startUndoHistory();
    HostRecorder host (bench.processor);
    const auto at = [] (float y) { return juce::Point<float> (100.0f, static_cast<float> (windowArea.getY()) + y); };
    const float h = static_cast<float> (windowArea.getHeight());
    {
        WindowHarness harness (*table.control);
        // The top edge is 100.
        harness.press (at (0.0f));
        EXPECT_FLOAT_EQ (bench.valueOf ("TablePosition"), 100.0f);
        // A drag continues from there: a pixel down is a pixel's worth less.
        harness.dragTo (at (1.0f));
        EXPECT_NEAR (bench.valueOf ("TablePosition"), 100.0f * (1.0f - 1.0f / h), 1.0e-3f);
        harness.dragTo (at (0.25f * h));
        EXPECT_NEAR (bench.valueOf ("TablePosition"), 75.0f, 1.0e-3f);
        // Beyond the bottom edge the range holds it at 0.
        harness.dragTo (at (h + 20.0f));
        EXPECT_EQ (bench.valueOf ("TablePosition"), 0.0f);
        harness.dragTo (at (0.5f * h));
        bench.flushState();
        harness.release (at (0.5f * h));
    }
    EXPECT_NEAR (bench.valueOf ("TablePosition"), 50.0f, 1.0e-3f);

    const int index = bench.indexOf ("TablePosition");
    const auto kinds = host.kindsFor (index);
    ASSERT_GE (kinds.size(), 3u);
    EXPECT_EQ (kinds.front(), Kind::begin);
    EXPECT_EQ (kinds.back(), Kind::end);
    EXPECT_EQ (host.count (Kind::begin, index), 1);
    EXPECT_EQ (host.count (Kind::end, index), 1);

    bench.flushState();
    auto& undo = bench.processor.undoManager;
    ASSERT_TRUE (undo.undo());
    EXPECT_FLOAT_EQ (bench.valueOf ("TablePosition"), 30.0f);
    EXPECT_FALSE (undo.canUndo()) << "one step for the whole press";

    // The bottom row is next to 0.
    {
        WindowHarness harness (*table.control);
        harness.click (at (h - 0.75f));
    }
    EXPECT_NEAR (bench.valueOf ("TablePosition"), 100.0f * 0.75f / h, 1.0e-3f);
}

TEST_F (WidgetTest, ARightClickOnTheDisplayOpensTheValueEditorAndWritesNothing)
{
    Wavetable table (bench);
    bench.set ("TablePosition", 30.0f);
    HostRecorder host (bench.processor);
    {
        WindowHarness harness (*table.control);
        harness.rightClick (windowArea.getCentre().toFloat());
    }
    EXPECT_FLOAT_EQ (bench.valueOf ("TablePosition"), 30.0f);
    EXPECT_TRUE (host.events().empty());
    ASSERT_EQ (bench.delegate.requests.size(), 1u);
    ASSERT_EQ (bench.delegate.requests.front().size(), 1u);
    EXPECT_EQ (bench.delegate.requests.front().front().parameter, bench.parameter ("TablePosition"));
}

// Not bound: before attach, or on a position parameter the state does not hold.
TEST_F (WidgetTest, PressesOnAnUnboundDisplayWriteNothing)
{
    struct Case
    {
        const char* what;
        const char* position;
        bool attach;
    };
    for (const auto& c : { Case { "before attach", "TablePosition", false }, Case { "display-only position", "DisplayTwo", true } })
    {
        auto control = bench.build (ContainerType::wavetableView, c.position, { "MixAmount" });
        ASSERT_NE (control, nullptr) << c.what;
        control->setSize (controlWidth, controlHeight);
        if (c.attach)
            control->attach (bench.state());
        auto& window = *dynamic_cast<WavetableViewContainer&> (*control).window;
        EXPECT_EQ (window.positionHostParameter, nullptr) << c.what;

        bench.set ("TablePosition", 30.0f);
        HostRecorder host (bench.processor);
        {
            WindowHarness harness (*control);
            harness.drag (window.getBounds().getCentre().toFloat(), window.getPosition().toFloat() + juce::Point<float> (5.0f, 5.0f));
        }
        EXPECT_FLOAT_EQ (bench.valueOf ("TablePosition"), 30.0f) << c.what;
        EXPECT_TRUE (host.events().empty()) << c.what;
    }
}
} // namespace
