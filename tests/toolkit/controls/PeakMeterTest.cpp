/*
 * Tests how PeakMeterView turns levels into bars and how PeakMeterContainer binds that view to the
 * engine's LFO A meter. Each view is placed on a Backdrop so faint colours are compared against
 * the editor's background. It is fed by a LevelSource or by the kernel's display values,
 * snapshotted, and checked column by column with columnIs. Parameterised cases trace a level
 * through the decibel, unipolar, inverted and bipolar curves; others check the two-bar layout,
 * inactive dimming and missing levels. The LfoMeter fixture runs the real engine and checks
 * polling, repaints, the drawn bars and the unprepared case.
 */
#include <gtest/gtest.h>

#include "support/ControlTestSupport.h"
#include "support/ImageTestSupport.h"
#include "support/ProcessorTestSupport.h"
#include "support/ScopedUIMetrics.h"
#include "support/WindowHarness.h"
#include "toolkit/controls/PeakMeterContainer.h"

#include <cmath>

namespace
{
using namespace testsupport;

const juce::Colour accent = UIColours::orange;
const juce::Colour backdrop = UIColours::background;
// What the view draws over the editor's background: its faint strip, and a bar over that.
const juce::Colour strip = backdrop.overlaidWith (accent.withAlpha (static_cast<juce::uint8> (0x26)));
// An inactive bar is the accent at 0x66 laid over the strip, since the strip stays under it.
const juce::Colour dimmedBar = strip.overlaidWith (accent.withAlpha (static_cast<juce::uint8> (0x66)));
// The largest per-pixel difference allowed, passed to isClose and pixelIs.
constexpr int tolerance = 3;

// A meter's view on the editor's background, so that faint colours are compared as seen.
class Backdrop final : public juce::Component
{
public:
    explicit Backdrop (juce::Component& child)
    {
        // Sized to the child, so that the child fills it and the snapshot covers exactly the view.
        setSize (child.getWidth(), child.getHeight());
        addAndMakeVisible (child);
    }
    // Detaches the child, which the caller owns; the same view is wrapped again in later loop
    // iterations.
    ~Backdrop() override { removeAllChildren(); }

    void paint (juce::Graphics& g) override { g.fillAll (backdrop); }
};

// A view reading levels of its own, without an engine.
struct LevelSource
{
    explicit LevelSource (PeakMeterView& view, std::initializer_list<float> initial)
    {
        int i = 0;
        for (float v : initial)
            values[i++].store (v);
        // The view reads these atomics directly, so the source must outlive every paint of the
        // view; levelCount is the number of initial values given.
        view.levels = values;
        view.levelCount = i;
    }

    // Room for two levels, each zero until stored.
    std::atomic<float> values[2] {};
};

// The colour of column x, rows from top to bottom: bar, strip or backdrop, by row.
::testing::AssertionResult columnIs (const juce::Image& image, int x, float barTop, float barBottom, juce::Colour bar)
{
    for (int y = 0; y < image.getHeight(); ++y)
    {
        // Worked: a bar from 0 to 40 skips rows 0, 39 and 40, whose centres 0.5, 39.5 and 40.5 lie
        // within a pixel of an edge. It expects the bar on rows 1 to 38 and the strip from row 41
        // down.
        const float centre = static_cast<float> (y) + 0.5f;
        // Rows the bar's edge cuts are antialiased.
        if (std::abs (centre - barTop) < 1.0f || std::abs (centre - barBottom) < 1.0f)
            continue;
        // An empty bar, with top equal to bottom, makes every row not skipped expect the strip.
        const auto expected = centre > barTop && centre < barBottom ? bar : strip;
        if (! isClose (expected, pixel (image, x, y), tolerance))
        {
            saveFailureImage (image);
            return ::testing::AssertionFailure() << "row " << y << " of column " << x << ": expected " << toHex (expected)
                                                 << ", got " << toHex (pixel (image, x, y));
        }
    }
    return ::testing::AssertionSuccess();
}

//==============================================================================
struct BarCase
{
    const char* what;
    // The curve the level takes: bipolar draws from the middle, decibels uses the decibel curve,
    // and inverted hangs a unipolar bar from the bottom.
    bool bipolar, decibels, inverted;
    float level;
    float top, bottom;  // of the bar in a view 100 px tall
};

class PeakMeterBar : public ::testing::TestWithParam<BarCase>
{
};

TEST_P (PeakMeterBar, TakesItsLevelThroughTheChosenCurve)
{
    const auto& c = GetParam();
    ScopedUIMetrics metrics { controlMetrics() };

    PeakMeterView view;
    view.colour = accent;
    view.narrow = false;
    view.bipolar = c.bipolar;
    view.decibels = c.decibels;
    view.inverted = c.inverted;
    view.setSize (20, 100);
    // The source lives to the end of the check, past the snapshot that reads it.
    LevelSource source (view, { c.level });

    Backdrop backdropped (view);
    EXPECT_TRUE (columnIs (snapshot (backdropped), 10, c.top, c.bottom, accent)) << c.what;
}

INSTANTIATE_TEST_SUITE_P (
    Levels, PeakMeterBar,
    ::testing::Values (
        // Decibels: t = (1 - (v - 20) / 80) x 1.5 within 0..1, hanging from the top.
        BarCase { "20 is beyond full", false, true, false, 20.0f, 0.0f, 100.0f },
        BarCase { "46.67 is just full", false, true, false, 46.67f, 0.0f, 100.0f },
        BarCase { "60 is three quarters", false, true, false, 60.0f, 0.0f, 75.0f },
        BarCase { "100 is empty", false, true, false, 100.0f, 0.0f, 0.0f },
        // Plain unipolar: clamped to 0..1.
        BarCase { "0.4", false, false, false, 0.4f, 0.0f, 40.0f },
        BarCase { "-0.3 is empty", false, false, false, -0.3f, 0.0f, 0.0f },
        BarCase { "inverted 0.25 stands on the bottom edge", false, false, true, 0.25f, 25.0f, 100.0f },
        BarCase { "inverted 1 is empty", false, false, true, 1.0f, 100.0f, 100.0f },
        // Bipolar: from the middle, clamped to -1..1; inverted does not apply.
        BarCase { "bipolar 0.5 rises", true, false, false, 0.5f, 25.0f, 50.0f },
        BarCase { "bipolar -0.25 falls", true, false, true, -0.25f, 50.0f, 62.5f },
        BarCase { "bipolar 1.5 fills the upper half", true, false, false, 1.5f, 0.0f, 50.0f },
        BarCase { "bipolar -3 fills the lower half", true, false, false, -3.0f, 50.0f, 100.0f }),
    [] (const ::testing::TestParamInfo<BarCase>& info) { return "case" + std::to_string (info.index); });

TEST (PeakMeterView, CentresTwoBarsInSixTenthsOfItsWidthWithAGapOfTwoLineWidths)
{
    // Line width 1.5: a gap of 3. Span 30 of 50, bars 13.5 wide at x 10 and 26.5.
    auto values = controlMetrics();
    values.lineWidth = 1.5f;
    ScopedUIMetrics metrics { values };

    PeakMeterView view;
    view.colour = accent;
    view.stereo = true;
    view.bipolar = true;
    view.decibels = false;
    view.setSize (50, 100);
    LevelSource source (view, { 0.5f, -0.25f });

    Backdrop backdropped (view);
    const auto image = snapshot (backdropped);
    // Columns 11 and 22 lie inside the first bar (10 to 23.5), and 27 and 39 inside the second
    // (26.5 to 40).
    EXPECT_TRUE (columnIs (image, 11, 25.0f, 50.0f, accent));
    EXPECT_TRUE (columnIs (image, 22, 25.0f, 50.0f, accent));
    EXPECT_TRUE (columnIs (image, 27, 50.0f, 62.5f, accent));
    EXPECT_TRUE (columnIs (image, 39, 50.0f, 62.5f, accent));
    // Columns 24 and 25 fall in the gap between the bars and show the backdrop, so each bar has
    // its own strip and the gap has none; 0, 9, 40 and 49 lie outside the centred span.
    for (int x : { 0, 9, 24, 25, 40, 49 })
        EXPECT_TRUE (pixelIs (image, x, 40, backdrop, tolerance)) << x << ": outside the bars and their strips";
}

TEST (PeakMeterView, DimsItsBarsButNotTheirStripWhenInactive)
{
    ScopedUIMetrics metrics { controlMetrics() };
    PeakMeterView view;
    view.colour = accent;
    view.narrow = false;
    view.decibels = false;
    // Inactive dims the bar to alpha 0x66, while columnIs still expects the plain strip below it.
    view.inactive = true;
    view.setSize (20, 100);
    LevelSource source (view, { 0.5f });

    Backdrop backdropped (view);
    EXPECT_TRUE (columnIs (snapshot (backdropped), 10, 0.0f, 50.0f, dimmedBar));
}

TEST (PeakMeterView, DrawsOnlyTheStripWhereItHasNoLevel)
{
    ScopedUIMetrics metrics { controlMetrics() };
    PeakMeterView view;
    view.colour = accent;
    view.narrow = false;
    view.decibels = false;
    view.stereo = true;
    view.setSize (40, 100);

    // No source at all, then a source with one level for two bars.
    for (int levels : { 0, 1 })
    {
        std::atomic<float> one[1] { { 1.0f } };
        // One level for two bars fills the first bar and leaves only its strip under the second;
        // with no source, both bars show only their strips.
        view.levels = levels > 0 ? one : nullptr;
        view.levelCount = levels;

        Backdrop backdropped (view);
        const auto image = snapshot (backdropped);
        EXPECT_TRUE (columnIs (image, 10, 0.0f, levels > 0 ? 100.0f : 0.0f, accent)) << levels;
        EXPECT_TRUE (columnIs (image, 30, 0.0f, 0.0f, accent)) << levels;
    }
}

//==============================================================================
// The LFO A meter as the product shows it, on the real engine, with LFO A running free at
// 10 Hz and full amount.
class LfoMeter : public ::testing::Test
{
protected:
    LfoMeter()
    {
        meter.view->stereo = true;
        meter.view->decibels = false;
        meter.view->bipolar = true;
        meter.view->inverted = true;
        meter.setColour (accent);
        meter.setSize (60, 200);
        // LFO A runs free at 10 Hz at full amount and phase 90, shown stereo, bipolar and
        // inverted.
        p.set ("LFOAAmount", 100.0f);
        p.set ("LFOASyncMode", 1.0f);
        p.set ("LFOAFreeRate", 10.0f);
        p.set ("LFOAPhase", 90.0f);
    }

    void process (int blocks = 1)
    {
        for (int i = 0; i < blocks; ++i)
        {
            // The running position continues the test signal across blocks instead of restarting
            // it.
            fillTestSignal (buffer, 2, position);
            position += buffer.getNumSamples();
            p.processor.processBlock (buffer, midi);
        }
    }

    // The kernel slot that the attached meter reads, as the first fixture test checks.
    float level (int channel) { return p.kernel().displayValues[19][channel].load(); }

    ScopedUIMetrics metrics { controlMetrics() };
    PreparedProcessor p;
    PeakMeterContainer meter { p.base ("LFOAMeter"), "" };
    juce::AudioBuffer<float> buffer { hostBufferChannels (p.processor), 512 };
    juce::MidiBuffer midi;
    int position = 0;
};

TEST_F (LfoMeter, IsPolledAndRepaintsOnlyWhenTheEnginesLevelsChange)
{
    // The container asks to be polled on a timer instead of being notified.
    EXPECT_TRUE (meter.updateOnTimer);
    meter.attach (p.state());
    EXPECT_EQ (meter.view->levels, p.kernel().displayValues[19]);

    WindowHarness window (meter);
    window.watchRepaints (*meter.view);

    process (4);
    meter.update();
    EXPECT_GE (window.getRepaintCount (*meter.view), 1);
    // shownLevels holds the values last drawn, equal to the engine's own after an update.
    EXPECT_EQ (meter.view->shownLevels[0], level (0));
    EXPECT_EQ (meter.view->shownLevels[1], level (1));

    window.resetRepaintCounts();
    // With nothing processed in between, further updates find the same levels and repaint nothing.
    meter.update();
    meter.update();
    EXPECT_EQ (window.getRepaintCount (*meter.view), 0) << "levels standing still";

    process();
    // Asserted, so that the next update has a real change to react to.
    ASSERT_NE (meter.view->shownLevels[0], level (0)) << "a 10 Hz LFO moves within a block";
    meter.update();
    EXPECT_GE (window.getRepaintCount (*meter.view), 1);

    window.resetRepaintCounts();
    // No new block is processed: only the layout changed, yet update must still repaint.
    meter.view->stereo = false;
    meter.update();
    EXPECT_GE (window.getRepaintCount (*meter.view), 1) << "one bar instead of two";
}

TEST_F (LfoMeter, DrawsTheEnginesLevelsAsBarsFromTheMiddle)
{
    meter.attach (p.state());
    process (3);
    meter.update();

    // Content area (2, 28) 55 x 167: span 33 with a gap of 4, bars 14.5 wide at x 11 and 29.5.
    const auto area = meter.view->getBounds();
    ASSERT_EQ (area, juce::Rectangle<int> (2, 28, 55, 167));
    // Half the content height, 83.5, is where bipolar bars start.
    const float half = 167.0f * 0.5f;

    Backdrop backdropped (meter);
    const auto image = snapshot (backdropped);
    for (int channel : { 0, 1 })
    {
        const float t = juce::jlimit (-1.0f, 1.0f, level (channel));
        // Positive levels rise from the middle and negative ones fall; a level of 0.5 spans rows
        // 41.75 to 83.5.
        const float top = t > 0.0f ? half - half * t : half;
        const float bottom = t > 0.0f ? half : half + half * -t;
        // Clipped to the content area, so columns and rows match the view's own coordinates: 18
        // lies in the first bar (11 to 25.5) and 36 in the second (29.5 to 44).
        const juce::Image column = image.getClippedImage (area);
        EXPECT_TRUE (columnIs (column, channel == 0 ? 18 : 36, top, bottom, accent)) << "channel " << channel << " at " << t;
    }
    // The two channels are a quarter period apart: the bars differ.
    EXPECT_NE (level (0), level (1));
}

TEST_F (LfoMeter, OfAnUnpreparedProcessorDrawsItsStripsAloneAndFindsTheLevelsOncePrepared)
{
    // Built unprepared, so the container attaches before the kernel has levels to offer.
    PreparedProcessor unprepared (false);
    PeakMeterContainer early (unprepared.base ("LFOAMeter"), "");
    early.view->stereo = true;
    early.view->bipolar = true;
    early.view->decibels = false;
    early.setColour (accent);
    early.setSize (60, 200);
    early.attach (unprepared.state());
    early.update();
    // With no levels yet, the view draws only its empty strips.
    EXPECT_EQ (early.view->levels, nullptr);

    {
        Backdrop backdropped (early);
        const auto image = snapshot (backdropped).getClippedImage (early.view->getBounds());
        EXPECT_TRUE (columnIs (image, 18, 0.0f, 0.0f, accent));
        EXPECT_TRUE (columnIs (image, 36, 0.0f, 0.0f, accent));
    }

    unprepared.processor.prepareToPlay (48000.0, 512);
    // Once the processor is prepared, the next update looks the levels up again and finds both.
    early.update();
    EXPECT_EQ (early.view->levels, unprepared.kernel().displayValues[19]);
    EXPECT_EQ (early.view->levelCount, 2);
}

TEST_F (LfoMeter, UsesTheContainersColourAndInactiveStateAndFillsItsContentArea)
{
    meter.setColour (UIColours::yellow);
    // The container passes its colour and its inactive state on to the view.
    EXPECT_EQ (meter.view->colour, UIColours::yellow);
    meter.setInactive (true);
    EXPECT_TRUE (meter.inactive);
    EXPECT_TRUE (meter.view->inactive);

    // With padding and title off, resized gives the view the whole container.
    meter.padLeft = meter.padRight = meter.padTop = meter.padBottom = false;
    meter.showTitle = false;
    meter.titleHeight = 0.0f;
    meter.resized();
    EXPECT_EQ (meter.view->getBounds(), meter.getLocalBounds());
}
} // namespace
