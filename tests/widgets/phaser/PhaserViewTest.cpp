#include "widgets/WidgetTestFixture.h"
#include "widgets/phaser/ViewChecks.h"

#include "engine/parameters/Parameter.h"
#include "builder/ContainerType.h"
#include "toolkit/style/UIColours.h"
#include "widgets/phaser/PhaserViewContainer.h"

#include <algorithm>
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

const juce::Colour transparent = juce::Colours::transparentBlack;

// 3.2 px per semitone: notes 13 .. 138 across 400 px.
constexpr int viewWidth = 400;
constexpr int viewHeight = 150;
// Rows well inside the upper and the lower half at the middle of the width.
constexpr int upperRow = 40;
constexpr int lowerRow = 110;

// Where the note range puts a frequency and a note, worked out from 440 Hz at note 69.
double xOfFrequency (double hz)
{
    const double note = 12.0 * std::log2 (hz / 440.0) + 69.0;
    return viewWidth * juce::jlimit (0.0, 1.0, (note - 13.0) / 125.0);
}

double xOfNote (double note)
{
    return viewWidth * (note - 13.0) / 125.0;
}

double semitonesBetween (double fromHz, double toHz)
{
    return 12.0 * std::log2 (toHz / fromHz);
}

// The strongest alpha within a pixel of x along a row (grid lines are white at various alphas).
int peakAlphaNear (const juce::Image& image, double x, int y)
{
    int peak = 0;
    const int centre = static_cast<int> (std::floor (x));
    for (int column = centre - 1; column <= centre + 1; ++column)
        peak = std::max (peak, static_cast<int> (pixel (image, column, y).getAlpha()));
    return peak;
}

// The alpha-weighted middle of the ink within two pixels of x along a row.
double inkMiddleNear (const juce::Image& image, double x, int y)
{
    double sum = 0.0, weighted = 0.0;
    const int centre = static_cast<int> (std::floor (x));
    for (int column = centre - 2; column <= centre + 2; ++column)
    {
        const double a = pixel (image, column, y).getFloatAlpha();
        sum += a;
        weighted += a * (column + 0.5);
    }
    return sum > 0.0 ? weighted / sum : -1.0;
}

struct Phaser
{
    explicit Phaser (WidgetBench& bench, const std::string& frequency = "HighpassFrequency")
        : control (bench.make (ContainerType::phaserView, "MixAmount", { frequency }, viewWidth, viewHeight)),
          view (dynamic_cast<PhaserViewContainer*> (control.get()))
    {
    }

    std::unique_ptr<UIContainer> control;
    PhaserViewContainer* view;
};

//==============================================================================
TEST_F (WidgetTest, TheBuilderMakesThePhaserViewOnItsFrequencyParameterUnpolled)
{
    Phaser phaser (bench);
    ASSERT_NE (phaser.view, nullptr);
    EXPECT_EQ (phaser.control->parameter, bench.base ("MixAmount"));
    EXPECT_EQ (phaser.view->frequencyParameter, bench.parameter ("HighpassFrequency"));
    EXPECT_EQ (phaser.view->frequencyHostParameter, &bench.host ("HighpassFrequency"));
    EXPECT_EQ (phaser.view->state, &bench.state());
    EXPECT_FALSE (phaser.control->updateOnTimer);
    EXPECT_EQ (phaser.view->minorFrequencies.size(), 22u);

    // The frequency is read by position: without it there is nothing to drag.
    EXPECT_THROW (bench.build (ContainerType::phaserView, "MixAmount", {}), std::out_of_range);
}

TEST_F (WidgetTest, ThePhaserGridStandsInNoteSpaceWithDecadesStrongerAndNoLineAt700Hz)
{
    Phaser phaser (bench);
    const auto image = renderAndKeep (*phaser.control, testImageName());

    // Decades are drawn at alpha 0x66, the lines between at 0x1A; 70, 700 and 7000 Hz have none.
    const int at1000 = peakAlphaNear (image, xOfFrequency (1000.0), upperRow);
    const int at2000 = peakAlphaNear (image, xOfFrequency (2000.0), upperRow);
    EXPECT_GT (at1000, 0x40);
    EXPECT_GT (at2000, 0x08);
    EXPECT_LT (at2000, 0x1B);
    EXPECT_GT (at1000, 3 * at2000);
    for (const double hz : { 70.0, 700.0, 7000.0 })
        EXPECT_EQ (peakAlphaNear (image, xOfFrequency (hz), upperRow), 0) << hz << " Hz";

    // Lines sit where the note mapping puts them, from 20 Hz to 20 kHz (440 Hz would be at 0.448 w).
    for (const double hz : { 20.0, 100.0, 1000.0, 5000.0, 20000.0 })
        EXPECT_NEAR (inkMiddleNear (image, xOfFrequency (hz), upperRow), xOfFrequency (hz), 0.1) << hz << " Hz";

    // The centre line: white at 0x1A across the middle (integer half of the height), 1 px thick
    // and so half on each of the rows beside it.
    const auto halfCentreLine = juce::Colours::white.withAlpha (static_cast<juce::uint8> (0x0D));
    EXPECT_TRUE (pixelIs (image, 150, viewHeight / 2 - 1, halfCentreLine, 2));
    EXPECT_TRUE (pixelIs (image, 150, viewHeight / 2, halfCentreLine, 2));
    // No notch data: nothing coloured.
    EXPECT_EQ (countColoured (image, image.getBounds()), 0);
}

TEST_F (WidgetTest, ThePhaserDrawsNothingOutsideItsBowedOutlineWhichFollowsTheSize)
{
    Phaser phaser (bench);
    const auto white = juce::Colours::white;

    for (const auto& size : { juce::Point<int> (viewWidth, viewHeight), juce::Point<int> (300, 120) })
    {
        phaser.control->setSize (size.x, size.y);
        const auto image = renderAndKeep (*phaser.control, testImageName (juce::String ("-") + juce::String (size.x)));
        const int w = size.x;
        const int h = size.y;

        // The top edge bows down to 0.5 + h / 6 and the bottom edge up to h / 2 - 0.5 + h / 3 at
        // the middle (quadratic curves through integer thirds).
        const int mid = w / 2;
        const float topMiddle = 0.5f + static_cast<float> (h / 3) / 2.0f;
        const float bottomMiddle = static_cast<float> (h - 1) / 2.0f + static_cast<float> (2 * h / 3) / 2.0f;
        EXPECT_TRUE (hasNoInk (image, { mid - 2, 0, 5, static_cast<int> (topMiddle) - 2 }, transparent)) << w;
        EXPECT_TRUE (hasNoInk (image, { mid - 2, static_cast<int> (bottomMiddle) + 3, 5, h - static_cast<int> (bottomMiddle) - 3 },
                               transparent))
            << w;
        // Its inner half, 1.5 px of white, just inside.
        EXPECT_TRUE (pixelIs (image, mid, static_cast<int> (topMiddle) + 1, white, 40)) << w;
        EXPECT_TRUE (pixelIs (image, mid, static_cast<int> (bottomMiddle) - 1, white, 40)) << w;
        EXPECT_TRUE (pixelIs (image, 1, h / 3, white)) << w;
        EXPECT_TRUE (pixelIs (image, w - 2, h / 3, white)) << w;
        EXPECT_TRUE (pixelIs (image, 0, h / 3, transparent)) << w;
        EXPECT_TRUE (pixelIs (image, w - 1, h / 3, transparent)) << w;
        for (const auto& corner : { juce::Point<int> (0, 0), juce::Point<int> (w - 1, 0), juce::Point<int> (0, h - 1),
                                    juce::Point<int> (w - 1, h - 1) })
            EXPECT_TRUE (pixelIs (image, corner.x, corner.y, transparent)) << w;
    }

    // A 1000 Hz line is cut off by the outline, not only short.
    const auto image = renderAndKeep (*phaser.control, testImageName ("-again"));
    const int column = static_cast<int> (std::floor (300.0 * (12.0 * std::log2 (1000.0 / 440.0) + 56.0) / 125.0));
    EXPECT_TRUE (hasInk (image, { column, 30, 1, 60 }, transparent));
    EXPECT_TRUE (hasNoInk (image, { column, 0, 1, 10 }, transparent));
    EXPECT_TRUE (hasNoInk (image, { column, 110, 1, 10 }, transparent));
}

//==============================================================================
struct NotchCase
{
    const char* what;
    int count;
    float width;
    std::array<float, 2> levels;
    std::array<float, 2> centres;
    std::vector<double> offsets;  // semitones from the centre, one per notch, for both channels
};

void PrintTo (const NotchCase& c, std::ostream* os) { *os << c.what; }

class PhaserNotches : public WidgetTest, public ::testing::WithParamInterface<NotchCase>
{
};

TEST_P (PhaserNotches, DrawOneBarPerNotchInItsChannelsHalfAtTheSpreadOfItsLevel)
{
    const auto& c = GetParam();
    Phaser phaser (bench);
    std::array<std::atomic<float>, 2> centres { c.centres[0], c.centres[1] };
    std::array<std::atomic<float>, 2> levels { c.levels[0], c.levels[1] };
    phaser.view->centreNotes = centres.data();
    phaser.view->levels = levels.data();
    phaser.view->notchCount = c.count;
    phaser.view->notchWidth = c.width;

    const auto image = renderAndKeep (*phaser.control, testImageName());
    const int rows[2] = { upperRow, lowerRow };
    for (int k = 0; k < 2; ++k)
    {
        EXPECT_EQ (colouredRuns (image, rows[k], 3, viewWidth - 3), static_cast<int> (c.offsets.size())) << "channel " << k;
        for (const double offset : c.offsets)
        {
            const double x = xOfNote (c.centres[static_cast<size_t> (k)] + offset);
            const int left = static_cast<int> (std::floor (x - 1.5 - 0.5 * c.width * viewWidth * 0.0022));
            const int right = static_cast<int> (std::ceil (x + 1.5 + 0.5 * c.width * viewWidth * 0.0022));
            EXPECT_NEAR (colouredMiddleOfRow (image, rows[k], left, right), x, 0.1) << "channel " << k << ", offset " << offset;
        }
    }
}

// atanh (0.5) x 1.3 = 0.714 semitones; atanh (2 / 3) x 1.3 = 1.046. A level 12 dB below 24 widens
// the spread by 10^(12 x 0.04) = 3.02.
INSTANTIATE_TEST_SUITE_P (
    Cases, PhaserNotches,
    ::testing::Values (NotchCase { "one notch at level 24 on its centre", 1, 4.0f, { 24.0f, 24.0f }, { 69.0f, 81.0f }, { 0.0 } },
                       NotchCase { "two notches, the first above the centre", 2, 1.0f, { 24.0f, 24.0f }, { 69.0f, 50.0f },
                                   { 0.7141, -0.7141 } },
                       NotchCase { "three notches around the centre", 3, 1.0f, { 24.0f, 24.0f }, { 60.0f, 100.0f },
                                   { 1.0461, 0.0, -1.0461 } },
                       NotchCase { "a lower level widens the spread", 2, 1.0f, { 12.0f, 12.0f }, { 69.0f, 90.0f },
                                   { 2.1566, -2.1566 } }),
    [] (const ::testing::TestParamInfo<NotchCase>& info) { return "case" + std::to_string (info.index); });

TEST_F (WidgetTest, PhaserNotchesTakeTheRampsColourAtTheirPlaceAndOnlyWithBothDataPointers)
{
    Phaser phaser (bench);
    // Near the left end (0.056 w: red to blue) and near the right end (0.984 w: orange to purple).
    std::array<std::atomic<float>, 2> centres { 20.0f, 136.0f };
    std::array<std::atomic<float>, 2> levels { 24.0f, 24.0f };

    phaser.view->centreNotes = centres.data();
    EXPECT_EQ (countColoured (renderAndKeep (*phaser.control, testImageName ("-centres-only")), { 0, 0, viewWidth, viewHeight }), 0);
    phaser.view->centreNotes = nullptr;
    phaser.view->levels = levels.data();
    EXPECT_EQ (countColoured (renderAndKeep (*phaser.control, testImageName ("-levels-only")), { 0, 0, viewWidth, viewHeight }), 0);

    phaser.view->centreNotes = centres.data();
    const auto image = renderAndKeep (*phaser.control, testImageName());
    auto ramp = [] (juce::Colour a, juce::Colour b, double t)
    {
        auto channel = [t] (juce::uint8 x, juce::uint8 y) { return static_cast<juce::uint8> (std::lround (x + (y - x) * t)); };
        return juce::Colour (channel (a.getRed(), b.getRed()), channel (a.getGreen(), b.getGreen()), channel (a.getBlue(), b.getBlue()));
    };
    // The bars are 3.5 px wide: their middle pixels are fully covered, in the ramp's colour there.
    const int low = static_cast<int> (xOfNote (20.0));
    const int high = static_cast<int> (xOfNote (136.0));
    const double atLow = (low + 0.5) / viewWidth;
    const double atHigh = (high + 0.5) / viewWidth;
    EXPECT_TRUE (pixelIs (image, low, upperRow, ramp (UIColours::red, UIColours::blue, atLow / 0.2), 4));
    EXPECT_TRUE (pixelIs (image, high, lowerRow, ramp (UIColours::orange, UIColours::purple, (atHigh - 0.8) / 0.2), 4));

    // A notch outside the note range, or at a place that is no number, is left out.
    centres[0] = 150.0f;
    levels[1] = std::numeric_limits<float>::quiet_NaN();
    const auto outside = renderAndKeep (*phaser.control, testImageName ("-outside"));
    EXPECT_EQ (countColoured (outside, { 0, 0, viewWidth, viewHeight }), 0);
}

//==============================================================================
TEST_F (WidgetTest, DraggingThePhaserHalfItsWidthRaisesTheFrequency63AndAHalfSemitonesInOneStep)
{
    Phaser phaser (bench);
    const float before = bench.valueOf ("HighpassFrequency");
    bench.startUndoHistory();
    HostRecorder host (bench.processor);
    {
        WindowHarness window (*phaser.control);
        window.watchRepaints (*phaser.control);
        window.press ({ 100.0f, 75.0f });
        EXPECT_TRUE (host.kindsFor (bench.indexOf ("HighpassFrequency")) == std::vector<Kind> { Kind::begin }) << "a press writes nothing";

        // Vertical movement does nothing; the frequency follows from its value at the press.
        window.dragTo ({ 150.0f, 20.0f });
        window.dragTo ({ 300.0f, 140.0f });
        EXPECT_NEAR (semitonesBetween (before, bench.valueOf ("HighpassFrequency")), 63.5, 0.07);
        bench.flushState();
        window.release ({ 300.0f, 140.0f });
        EXPECT_EQ (window.getRepaintCount (*phaser.control), 0) << "neither the drag nor the change repaints it";
    }

    const int index = bench.indexOf ("HighpassFrequency");
    EXPECT_TRUE (isOneGestureWithChanges (host, index));
    for (const auto& e : host.events())
        EXPECT_EQ (e.index, index);

    auto& undo = bench.processor.undoManager;
    ASSERT_TRUE (undo.undo());
    EXPECT_EQ (bench.valueOf ("HighpassFrequency"), before);
    EXPECT_FALSE (undo.canUndo()) << "one step for the whole press";
}

TEST_F (WidgetTest, APhaserDragLeftLowersTheFrequencyToTheRangesEnd)
{
    // An eighth of the width is 15.875 semitones; three quarters take 1000 Hz below 20 Hz.
    Phaser phaser (bench, "CutoffFrequency");
    const float before = bench.valueOf ("CutoffFrequency");
    {
        WindowHarness window (*phaser.control);
        window.press ({ 300.0f, 75.0f });
        window.dragTo ({ 250.0f, 75.0f });
        EXPECT_NEAR (semitonesBetween (before, bench.valueOf ("CutoffFrequency")), -15.875, 0.07);
        window.dragTo ({ 0.0f, 75.0f });
        window.release ({ 0.0f, 75.0f });
    }
    EXPECT_FLOAT_EQ (bench.valueOf ("CutoffFrequency"), 20.0f);
}

struct UnboundPhaserCase
{
    const char* what;
    const char* frequency;  // the extra parameter's name; null: one the state does not hold
    bool attach;
};

void PrintTo (const UnboundPhaserCase& c, std::ostream* os) { *os << c.what; }

class UnboundPhaser : public WidgetTest, public ::testing::WithParamInterface<UnboundPhaserCase>
{
protected:
    ParameterDescriptor unit;
    Parameter stranger { 0, "StrangerFrequency", unit, 0.5f };
};

TEST_P (UnboundPhaser, DrawsItsGridAndIgnoresPressesAndDrags)
{
    const auto& c = GetParam();
    std::unique_ptr<UIContainer> control;
    if (c.frequency != nullptr)
        control = bench.build (ContainerType::phaserView, "MixAmount", { c.frequency });
    else
        control = std::make_unique<PhaserViewContainer> (bench.parameter ("MixAmount"), &stranger, "");
    control->setSize (viewWidth, viewHeight);
    if (c.attach)
        control->attach (bench.state());

    bench.startUndoHistory();
    HostRecorder host (bench.processor);
    const auto image = dragKeepingPicture (*control, { 100.0f, 75.0f }, { 300.0f, 75.0f }, testImageName ("-pressed"));
    EXPECT_TRUE (host.events().empty());
    EXPECT_FALSE (bench.processor.undoManager.canUndo());
    EXPECT_TRUE (hasInk (image, { 0, upperRow, viewWidth, 1 }, transparent, 20));
}

INSTANTIATE_TEST_SUITE_P (Cases, UnboundPhaser,
                          ::testing::Values (UnboundPhaserCase { "before attach", "HighpassFrequency", false },
                                             UnboundPhaserCase { "on a display-only frequency", "DisplayTwo", true },
                                             UnboundPhaserCase { "on a frequency the state does not hold", nullptr, true }),
                          [] (const ::testing::TestParamInfo<UnboundPhaserCase>& info) { return "case" + std::to_string (info.index); });

TEST_F (WidgetTest, ARightClickOnThePhaserOpensTheValueEditorOnceAndMovesNothing)
{
    Phaser phaser (bench);
    HostRecorder host (bench.processor);
    {
        WindowHarness window (*phaser.control);
        window.rightClick ({ 200.0f, 75.0f });
        window.press ({ 200.0f, 75.0f }, juce::ModifierKeys::rightButtonModifier);
        window.dragTo ({ 350.0f, 75.0f });
        window.release ({ 350.0f, 75.0f });
    }
    ASSERT_EQ (bench.delegate.requests.size(), 2u);
    ASSERT_EQ (bench.delegate.requests.front().size(), 1u);
    EXPECT_EQ (bench.delegate.requests.front().front().parameter, bench.parameter ("MixAmount"));
    EXPECT_TRUE (host.events().empty());
}
} // namespace
