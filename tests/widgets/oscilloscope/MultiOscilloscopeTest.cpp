#include "widgets/WidgetTestFixture.h"

#include "builder/ContainerType.h"
#include "widgets/oscilloscope/MultiOscilloscopeContainer.h"

#include <cmath>

namespace
{
using namespace widgettest;
using namespace testsupport;

const juce::Colour transparent = juce::Colours::transparentBlack;
const juce::Colour white = juce::Colours::white;
const juce::Colour brightBlue { 0xff00b8f8 };
// Each channel of the blue times 1 / 1.4.
const juce::Colour darkBlue { 0, 131, 177 };

// With the metrics at their start values the insets are 1 px and the paddings 2 px, with no title
// strip: a 282 x 105 control holds its curves at (1, 2), 280 x 101, centre line at 50, 4 px per
// segment.
constexpr int controlWidth = 282;
constexpr int controlHeight = 105;
const juce::Rectangle<int> curvesArea { 1, 2, 280, 101 };

struct Oscilloscope
{
    explicit Oscilloscope (WidgetBench& bench)
        : control (bench.make (ContainerType::multiOscilloscope, "DisplayTwo", {}, controlWidth, controlHeight, "scope")),
          view (dynamic_cast<MultiOscilloscopeContainer*> (control.get())),
          curves (view != nullptr ? view->curves.get() : nullptr)
    {
    }

    std::unique_ptr<UIContainer> control;
    MultiOscilloscopeContainer* view;
    MultiCurvesComponent* curves;
};

//==============================================================================
TEST_F (WidgetTest, TheBuilderMakesTheOscilloscopeFillingItsPaddingsWithoutATitleStrip)
{
    Oscilloscope o (bench);
    ASSERT_NE (o.view, nullptr);
    ASSERT_NE (o.curves, nullptr);

    EXPECT_TRUE (o.view->updateOnTimer);
    EXPECT_FALSE (o.view->dirty);
    EXPECT_EQ (o.view->parameter, bench.base ("DisplayTwo"));
    EXPECT_EQ (o.curves->getBounds(), curvesArea);
    EXPECT_TRUE (o.view->titleLabel->getBounds().isEmpty());
    EXPECT_TRUE (o.curves->isVisible());
    EXPECT_FALSE (o.curves->isOpaque()) << "the editor shows through the faint field";

    // Height 101: the centre line at 50 (whole pixels), 70 segments across, two periods.
    EXPECT_EQ (o.curves->centreY, 50.0f);
    EXPECT_FLOAT_EQ (o.curves->xStep, 4.0f);
    EXPECT_FLOAT_EQ (o.curves->phaseStep, 4.0f * 3.1415927f / 70.0f);
    EXPECT_EQ (o.curves->clock, 0.0f);
    EXPECT_FALSE (o.curves->paused);

    // Without paddings the curves take the whole control.
    o.view->padLeft = o.view->padTop = o.view->padRight = o.view->padBottom = false;
    o.view->setSize (120, 61);
    EXPECT_EQ (o.curves->getBounds(), juce::Rectangle<int> (0, 0, 120, 61));
    EXPECT_EQ (o.curves->centreY, 30.0f);
}

//==============================================================================
// At clock 0 the bright blue curve (layer 0, curve 0, drawn last) starts on the centre line and
// crosses it again half a period in (x = 70); curve i of that layer starts at sin (-0.1 i pi) of
// 0.4 of the half height. The dark blue curve (layer 1, curve 0) is 0.3 pi behind at full height
// and crosses the centre line at x = 42.
TEST_F (WidgetTest, AtClockZeroTheBrightBlueCurveStartsOnTheCentreLineOverTheDarkLayer)
{
    Oscilloscope o (bench);
    ASSERT_NE (o.curves, nullptr);
    auto& curves = *o.curves;
    const float pi = 3.14159265f;

    for (int i = 0; i < 4; ++i)
    {
        const auto path = curves.createCurve (0, i);
        juce::Path::Iterator it (path);
        ASSERT_TRUE (it.next());
        EXPECT_EQ (juce::Point<float> (it.x1, it.y1), juce::Point<float> (0.0f, 50.0f)) << "starts at the centre line";
        ASSERT_TRUE (it.next());
        EXPECT_NEAR (it.x1, 0.0f, 1.0e-6f);
        EXPECT_NEAR (it.y1, 50.0f + 50.0f * 0.4f * std::sin (-0.1f * pi * static_cast<float> (i)), 1.0e-3f) << "curve " << i;
        // 71 points, then the end of the centre line.
        int points = 2;
        float lastX = 0.0f, lastY = 0.0f;
        while (it.next())
        {
            ++points;
            lastX = it.x1;
            lastY = it.y1;
        }
        EXPECT_EQ (points, 1 + 71 + 1);
        EXPECT_EQ (juce::Point<float> (lastX, lastY), juce::Point<float> (280.0f, 50.0f));
    }

    const auto image = renderAndKeep (*o.view, testImageName());
    const int x0 = curvesArea.getX();
    const int y0 = curvesArea.getY();
    // Pixel centres: at x = 70.5 the bright curve stands at 50 - 20 sin (0.007 pi) = 49.55, where
    // no other curve comes near; at x = 42.5 the dark one at 50 + 50 sin (0.007 pi) = 51.1.
    EXPECT_TRUE (pixelIs (image, x0 + 70, y0 + 49, brightBlue, 4));
    EXPECT_TRUE (pixelIs (image, x0 + 42, y0 + 51, darkBlue, 4));
    // The faint field between the curves: the dark blue brightened by 2.9, alpha 13.
    EXPECT_TRUE (coloursMatch (juce::Colour (189, 223, 235).withAlpha (juce::uint8 (13)), curves.getBackgroundColour(), 1));
    EXPECT_NEAR (pixel (image, x0 + 60, y0 + 10).getAlpha(), 13, 2) << "above every curve";
    EXPECT_TRUE (pixelIs (image, x0, y0 + 10, white)) << "outline";
    EXPECT_TRUE (pixelIs (image, curvesArea.getRight() - 1, y0 + 10, white));
    EXPECT_TRUE (hasNoInk (image, { 0, 0, controlWidth, 2 }, transparent)) << "no title strip, nothing above the padding";
}

//==============================================================================
TEST_F (WidgetTest, AClickPausesTheClockAndASecondResumesItWhereItStopped)
{
    Oscilloscope o (bench);
    ASSERT_NE (o.curves, nullptr);
    auto& curves = *o.curves;
    const auto middle = curvesArea.getCentre().toFloat();

    // Running: the clock takes the whole milliseconds since the last frame.
    juce::Thread::sleep (3);
    curves.update();
    const float running = curves.clock;
    EXPECT_GE (running, 3.0f);
    EXPECT_EQ (running, std::floor (running));

    WindowHarness window (*o.control);
    window.click (middle);
    ASSERT_TRUE (curves.paused);
    const float stopped = curves.clock;
    juce::Thread::sleep (3);
    curves.update();
    EXPECT_EQ (curves.clock, stopped) << "paused";
    const auto still = snapshot (curves);

    // Any button: a right-click resumes.
    window.rightClick (middle);
    EXPECT_FALSE (curves.paused);
    juce::Thread::sleep (3);
    curves.update();
    EXPECT_GE (curves.clock, stopped + 3.0f) << "resumed from where it stopped";

    // A later frame draws the curves elsewhere.
    const auto moved = snapshot (curves);
    int differing = 0;
    for (int y = 0; y < still.getHeight(); ++y)
        for (int x = 0; x < still.getWidth(); ++x)
            differing += still.getPixelAt (x, y) == moved.getPixelAt (x, y) ? 0 : 1;
    EXPECT_GT (differing, 100);
}

//==============================================================================
TEST_F (WidgetTest, TheOutlineIsDrawnEvenWhenTheCurvesAreSmallerThanItsWidth)
{
    ScopedUIMetrics thick { [] { UIMetrics::Values v; v.lineWidth = 3.0f; return v; }() };
    MultiCurvesComponent curves;
    curves.setSize (2, 2);
    const auto image = snapshot (curves);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x)
            EXPECT_TRUE (pixelIs (image, x, y, white)) << x << ", " << y;
}
} // namespace
