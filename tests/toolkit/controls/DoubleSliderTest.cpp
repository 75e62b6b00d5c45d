/*
 * Tests the crossover control, a DoubleSliderContainer bound to the EQ low and high frequency
 * parameters: where it places its thumbs, when it repaints, its labels, which thumb a press grabs,
 * its drag gestures with their host notifications and undo steps, its right-click requests, zone
 * dimming, short colour lists, unbound parameters and teardown. The Crossover fixture builds the
 * container at 400 x 60 on a prepared processor with a recording delegate; at() turns a 0..1 strip
 * position into control coordinates, and low() and high() read the view's atomic thumb positions.
 * Input goes through a WindowHarness, and HostRecorder collects what reaches the host for each
 * parameter index.
 */
#include <gtest/gtest.h>

#include "engine/parameters/ParameterDescriptors.h"
#include "support/ControlTestSupport.h"
#include "support/ImageTestSupport.h"
#include "support/ScopedUIMetrics.h"
#include "support/WindowHarness.h"
#include "toolkit/controls/DoubleSliderContainer.h"

#include <cmath>

namespace
{
using namespace testsupport;
using Kind = HostRecorder::Kind;

const juce::Colour transparent = juce::Colours::transparentBlack;
const juce::Colour white = juce::Colours::white;
// 0x4C is 76 of 255, about 30% alpha, the alpha a dimmed zone is drawn with.
constexpr juce::uint8 mutedAlpha = 0x4C;

// Where a frequency sits on the crossover strip, from the engine's note formula.
double positionOf (double hz)
{
    // The constants cancel out, leaving ln(hz / 50) / ln(360): 50 Hz maps to 0 and 18000 Hz to 1;
    // 250 Hz gives 1.609 / 5.886 = 0.2734 and 2500 Hz gives 3.912 / 5.886 = 0.6646, the default
    // thumb positions checked below.
    auto note = [] (double f) { return 17.31234 * std::log (0.1223122 * f); };
    return (note (hz) - note (50.0)) / (note (18000.0) - note (50.0));
}

// The crossover control in 400 x 60: the strip is its content area, (2, 28) 395 x 27.
class Crossover : public ::testing::Test
{
protected:
    Crossover()
    {
        // Set before attach, so the delegate is in place before any input arrives; the 400 x 60
        // size gives the view its (2, 28, 395, 27) bounds.
        crossover.delegate = &delegate;
        crossover.setSize (400, 60);
        crossover.attach (p.state());
    }

    DoubleSliderView& view() { return *crossover.view; }
    float low() { return view().lowPosition.load(); }
    float high() { return view().highPosition.load(); }

    // A point on the strip at a position (0..1 across), in the control's coordinates.
    juce::Point<float> at (float position) const { return { 2.0f + 395.0f * position, 41.0f }; }

    // The host-side index, which HostRecorder's events are filtered by.
    int indexOf (const char* name) { return p.host (name).getParameterIndex(); }

    // Members are built in declaration order, so the metrics are in force before the processor and
    // the container exist, and the container is built last because it takes the processor's
    // parameters.
    ScopedUIMetrics metrics { controlMetrics() };
    PreparedProcessor p;
    RecordingDelegate delegate;
    DoubleSliderContainer crossover { p.parameter ("EQLowFrequency"), p.parameter ("EQHighFrequency"), "",
                                      { UIColours::green, UIColours::blue, UIColours::red } };
};

TEST_F (Crossover, PlacesItsThumbsLinearlyInNotesFromTheParameters)
{
    EXPECT_TRUE (crossover.updateOnTimer);
    EXPECT_EQ (view().getBounds(), juce::Rectangle<int> (2, 28, 395, 27));
    EXPECT_NEAR (low(), 0.2734f, 0.001f);
    EXPECT_NEAR (high(), 0.6646f, 0.001f);

    // Only the high thumb moves, and the view is marked dirty for its next update.
    p.set ("EQHighFrequency", 1000.0f);
    EXPECT_NEAR (high(), positionOf (1000.0), 0.001);
    EXPECT_NEAR (low(), 0.2734f, 0.001f);
    EXPECT_TRUE (view().dirty.load());

    // A thumb is 4 px wide, centred on its position: the pixel left of the position is white.
    auto thumbPixel = [] (double position) { return 2 + static_cast<int> (395.0 * position) - 1; };
    const auto image = snapshot (crossover);
    EXPECT_TRUE (pixelIs (image, thumbPixel (0.2734), 41, white)) << "low thumb";
    EXPECT_TRUE (pixelIs (image, thumbPixel (positionOf (1000.0)), 41, white)) << "high thumb";
    EXPECT_FALSE (isClose (white, pixel (image, thumbPixel (0.2734) - 5, 41), 30)) << "the low zone beside it";
}

TEST_F (Crossover, RepaintsOnTheTickAfterAChangeAndNotOtherwise)
{
    WindowHarness window (crossover);
    window.watchRepaints (view());
    // The first update clears whatever the attach left pending, and the counts are then reset, so
    // only the steps below are counted.
    crossover.update();
    window.resetRepaintCounts();

    crossover.update();
    EXPECT_EQ (window.getRepaintCount (view()), 0);

    p.set ("EQLowFrequency", 400.0f);
    EXPECT_EQ (window.getRepaintCount (view()), 0) << "the listener only stores";
    // The update that follows the change does the repaint and clears dirty.
    crossover.update();
    EXPECT_GE (window.getRepaintCount (view()), 1);
    EXPECT_FALSE (view().dirty.load());

    window.resetRepaintCounts();
    // A change of mute flags alone also leads to a repaint on the next update.
    crossover.setMutedBands (false, true, false);
    crossover.update();
    EXPECT_GE (window.getRepaintCount (view()), 1);
}

TEST_F (Crossover, ShowsBothFrequenciesInHertzAsTheHostHasThem)
{
    EXPECT_EQ (view().lowLabel->getJustificationType(), juce::Justification::left);
    EXPECT_EQ (view().highLabel->getJustificationType(), juce::Justification::right);

    // The host exchanges crossover positions in steps of 0.001, so the defaults 250 and 2500 Hz
    // stand at the nearest steps, 249.4 and 2505.6 Hz, and the host shows those too.
    snapshot (crossover);
    EXPECT_EQ (view().lowLabel->getText(), "249 Hz");
    EXPECT_EQ (view().highLabel->getText(), "2506 Hz");

    p.set ("EQLowFrequency", 50.0f);
    p.set ("EQHighFrequency", 18000.0f);
    snapshot (crossover);
    EXPECT_EQ (view().lowLabel->getText(), "50 Hz");
    EXPECT_EQ (view().highLabel->getText(), "18000 Hz");

    // The check compares with the value read back, rounded, rather than with 1234, so it holds
    // whatever step the stored value lands on.
    p.set ("EQLowFrequency", 1234.4f);
    snapshot (crossover);
    EXPECT_EQ (view().lowLabel->getText(), juce::String (std::lround (p.valueOf ("EQLowFrequency"))) + " Hz");
}

//==============================================================================
struct GrabCase
{
    const char* what;
    float lowHz, highHz;
    float press;   // position of the press
    // One of DoubleSliderView's drag modes.
    int mode;      // what it grabs
};

class CrossoverGrab : public Crossover, public ::testing::WithParamInterface<GrabCase>
{
};

TEST_P (CrossoverGrab, TakesTheNearerThumbOrBothWhenWellBetweenThem)
{
    const auto& c = GetParam();
    p.set ("EQLowFrequency", c.lowHz);
    p.set ("EQHighFrequency", c.highHz);

    WindowHarness window (crossover);
    // The mode is checked while the button is down; releasing must return it to noDrag.
    window.press (at (c.press));
    EXPECT_EQ (view().dragMode, c.mode) << c.what;
    window.release (at (c.press));
    EXPECT_EQ (view().dragMode, DoubleSliderView::noDrag);
}

INSTANTIATE_TEST_SUITE_P (
    Presses, CrossoverGrab,
    ::testing::Values (GrabCase { "left of both", 250.0f, 2500.0f, 0.1f, DoubleSliderView::dragLow },
                       GrabCase { "right of both", 250.0f, 2500.0f, 0.9f, DoubleSliderView::dragHigh },
                       GrabCase { "halfway between", 250.0f, 2500.0f, 0.469f, DoubleSliderView::dragBoth },
                       GrabCase { "between, near the low thumb", 250.0f, 2500.0f, 0.3f, DoubleSliderView::dragLow },
                       GrabCase { "between, near the high thumb", 250.0f, 2500.0f, 0.63f, DoubleSliderView::dragHigh },
                       GrabCase { "on thumbs that coincide", 1000.0f, 1000.0f, 0.3f, DoubleSliderView::dragHigh }),
    [] (const ::testing::TestParamInfo<GrabCase>& info) { return "case" + std::to_string (info.index); });

TEST_F (Crossover, ADragMovesTheNearerThumbInOneGestureAndOneUndoStep)
{
    const float lowBefore = p.valueOf ("EQLowFrequency");
    const float highBefore = p.valueOf ("EQHighFrequency");
    // Undo history starts after the values above are read, so the drag is the only step that can
    // be undone.
    p.startUndoHistory();
    HostRecorder host (p.processor);
    {
        WindowHarness window (crossover);
        // The window closes before any checks run.
        window.drag (at (0.2734f), at (0.4f));
    }

    EXPECT_NEAR (low(), 0.4f, 0.002f);
    // Position 0.4 gives 50 * 360^0.4 = 50 * e^2.354, about 527 Hz.
    EXPECT_NEAR (p.valueOf ("EQLowFrequency"), 50.0 * std::pow (360.0, 0.4), 3.0);  // linear in log frequency
    EXPECT_EQ (p.valueOf ("EQHighFrequency"), highBefore);

    // At least begin, one change and end, in that order, with exactly one begin and one end, so
    // the whole drag is a single gesture; the high parameter gets no events at all.
    const auto kinds = host.kindsFor (indexOf ("EQLowFrequency"));
    ASSERT_GE (kinds.size(), 3u);
    EXPECT_EQ (kinds.front(), Kind::begin);
    EXPECT_EQ (kinds.back(), Kind::end);
    EXPECT_EQ (host.count (Kind::begin, indexOf ("EQLowFrequency")), 1);
    EXPECT_EQ (host.count (Kind::end, indexOf ("EQLowFrequency")), 1);
    EXPECT_TRUE (host.kindsFor (indexOf ("EQHighFrequency")).empty());

    // The pending state is flushed before undo, so the drag forms one undo step that restores the
    // old value, moves the thumb back and leaves nothing more to undo.
    p.flushState();
    auto& undo = p.processor.undoManager;
    ASSERT_TRUE (undo.undo());
    EXPECT_EQ (p.valueOf ("EQLowFrequency"), lowBefore);
    EXPECT_FALSE (undo.canUndo());
    EXPECT_NEAR (low(), 0.2734f, 0.001f);
}

TEST_F (Crossover, GrabbingBothMovesThemTogetherAndStopsEachAtTheEnds)
{
    HostRecorder host (p.processor);
    {
        WindowHarness window (crossover);
        // A +0.1 drag from the midpoint moves both thumbs by 0.1. The second drag starts from
        // those new positions: +0.5 would take high to 1.2646, so it stops at 1 (18000 Hz), while
        // low still moves the full 0.5.
        window.drag (at (0.469f), at (0.569f));
        EXPECT_NEAR (low(), 0.3734f, 0.002f);
        EXPECT_NEAR (high(), 0.7646f, 0.002f);

        window.drag (at (0.469f), at (0.969f));
    }
    EXPECT_NEAR (high(), 1.0f, 0.001f);
    EXPECT_NEAR (p.valueOf ("EQHighFrequency"), 18000.0f, 1.0f);
    EXPECT_NEAR (low(), 0.3734f + 0.5f, 0.002f);

    for (const char* name : { "EQLowFrequency", "EQHighFrequency" })
    {
        // Each drag is a gesture of its own on both parameters, so two begins and two ends each.
        EXPECT_EQ (host.count (Kind::begin, indexOf (name)), 2) << name;
        EXPECT_EQ (host.count (Kind::end, indexOf (name)), 2) << name;
    }
}

TEST_F (Crossover, ADragPastTheLeftEndStopsAt50HzWithTheThumbAtTheEnd)
{
    {
        WindowHarness window (crossover);
        // Past the left end the value stops at exactly 50 Hz and the thumb at 0; the high thumb
        // stays where it was.
        window.drag (at (0.2734f), at (-0.15f), 12);
    }
    EXPECT_EQ (p.valueOf ("EQLowFrequency"), 50.0f);
    EXPECT_NEAR (low(), 0.0f, 1.0e-4f);
    EXPECT_NEAR (high(), 0.6646f, 0.001f);
}

TEST_F (Crossover, TheLowThumbMayPassTheHighOne)
{
    {
        WindowHarness window (crossover);
        // Nothing holds the low thumb below the high one, so the frequencies end up in reverse
        // order.
        window.drag (at (0.2734f), at (0.8f));
    }
    EXPECT_NEAR (low(), 0.8f, 0.002f);
    EXPECT_NEAR (high(), 0.6646f, 0.001f);
    EXPECT_GT (p.valueOf ("EQLowFrequency"), p.valueOf ("EQHighFrequency"));
    snapshot (crossover);  // the middle zone is empty, not negative
}

TEST_F (Crossover, ARightClickAsksForBothParametersAndMovesNothing)
{
    HostRecorder host (p.processor);
    {
        WindowHarness window (crossover);
        window.rightClick (at (0.5f));
        // y 10 lies above the strip, which starts at y 28.
        window.rightClick ({ 200.0f, 10.0f });  // on the title strip
    }

    EXPECT_TRUE (host.events().empty());
    EXPECT_EQ (view().dragMode, DoubleSliderView::noDrag);
    // One request per right click, whether it lands on the strip or the title, each naming both
    // parameters in low-then-high order.
    ASSERT_EQ (delegate.requests.size(), 2u);
    for (const auto& request : delegate.requests)
    {
        ASSERT_EQ (request.size(), 2u);
        EXPECT_EQ (request[0].name, "E Q LOW FREQUENCY");
        EXPECT_EQ (request[0].parameter, p.parameter ("EQLowFrequency"));
        EXPECT_EQ (request[1].name, "E Q HIGH FREQUENCY");
        EXPECT_EQ (request[1].parameter, p.parameter ("EQHighFrequency"));
    }
}

//==============================================================================
struct ZoneCase
{
    bool low, mid, high, inactive;
};

class CrossoverZones : public Crossover, public ::testing::WithParamInterface<ZoneCase>
{
};

TEST_P (CrossoverZones, DimAtTheirMuteFlagsAndOnlyTheMiddleOneWhenInactive)
{
    const auto& c = GetParam();
    // Row 52 is sampled at x 82, 187 and 302, positions 0.20, 0.47 and 0.76: inside the low,
    // middle and high zones for the default thumbs.
    crossover.setMutedBands (std::vector<bool> { c.low, c.mid, c.high });
    crossover.setInactive (c.inactive);
    EXPECT_TRUE (view().inactive == c.inactive);

    auto shade = [] (juce::Colour colour, bool dimmed) { return dimmed ? colour.withAlpha (mutedAlpha) : colour; };
    const auto image = snapshot (crossover);
    // Row 52, below the thumbs, clear of the texts.
    EXPECT_TRUE (pixelIs (image, 2 + 80, 52, shade (UIColours::green, c.low)));
    EXPECT_TRUE (pixelIs (image, 2 + 185, 52, shade (UIColours::blue, c.mid || c.inactive)));
    EXPECT_TRUE (pixelIs (image, 2 + 300, 52, shade (UIColours::red, c.high)));
}

// Covers no flags, mid only, inactive only, low and high, and everything.
INSTANTIATE_TEST_SUITE_P (Flags, CrossoverZones,
                          ::testing::Values (ZoneCase { false, false, false, false }, ZoneCase { false, true, false, false },
                                             ZoneCase { false, false, false, true }, ZoneCase { true, false, true, false },
                                             ZoneCase { true, true, true, true }));

TEST_F (Crossover, MuteFlagsMissingFromTheListCountAsNotMuted)
{
    // A list of one flag mutes band 0 only, and an empty list unmutes it again.
    crossover.setMutedBands (std::vector<bool> { true });
    EXPECT_TRUE (view().isBandMuted (0));
    EXPECT_FALSE (view().isBandMuted (1));
    EXPECT_FALSE (view().isBandMuted (2));
    crossover.setMutedBands (std::vector<bool> {});
    EXPECT_FALSE (view().isBandMuted (0));
}

//==============================================================================
TEST (CrossoverColours, AShortListLeavesTheZonesWithoutAColourUnfilled)
{
    ScopedUIMetrics metrics { controlMetrics() };
    PreparedProcessor p;
    // With no colours nothing is filled; with one colour only the low zone is filled, dimmed
    // because every band is muted.
    for (const auto& colours : { std::vector<juce::Colour> {}, std::vector<juce::Colour> { UIColours::orange } })
    {
        DoubleSliderContainer crossover (p.parameter ("EQLowFrequency"), p.parameter ("EQHighFrequency"), "", colours);
        crossover.setSize (400, 60);
        crossover.attach (p.state());
        crossover.setMutedBands (true, true, true);

        const auto image = snapshot (crossover);
        EXPECT_TRUE (pixelIs (image, 2 + 80, 52, colours.empty() ? transparent : UIColours::orange.withAlpha (mutedAlpha)));
        EXPECT_TRUE (pixelIs (image, 2 + 185, 52, transparent));
        EXPECT_TRUE (pixelIs (image, 2 + 300, 52, transparent));
    }
}

TEST (CrossoverUnbound, PaintsAndTakesPressesWithoutValuesAndWritesNothing)
{
    ScopedUIMetrics metrics { controlMetrics() };
    PreparedProcessor p;
    p.startUndoHistory();
    HostRecorder host (p.processor);
    // A parameter with id 98 that the processor's state does not hold.
    Parameter stray (98, "NotInTheState", ParameterDescriptors()[0], 0.0f);

    struct Pair
    {
        Parameter* low;
        Parameter* high;
        bool attach;
    };
    // Three unbound setups: real parameters that are never attached, null pointers attached, and
    // the stray parameter attached.
    for (const auto& pair : { Pair { p.parameter ("EQLowFrequency"), p.parameter ("EQHighFrequency"), false },
                              Pair { nullptr, nullptr, true }, Pair { &stray, &stray, true } })
    {
        DoubleSliderContainer crossover (pair.low, pair.high, "", { UIColours::green, UIColours::blue, UIColours::red });
        RecordingDelegate delegate;
        crossover.delegate = &delegate;
        crossover.setSize (400, 60);
        if (pair.attach)
            crossover.attach (p.state());
        crossover.update();

        const auto image = snapshot (crossover);
        EXPECT_TRUE (crossover.view->lowLabel->getText().isEmpty());
        EXPECT_TRUE (crossover.view->highLabel->getText().isEmpty());
        // The strip is still drawn, leaving ink against a transparent background even without
        // values.
        EXPECT_TRUE (hasInk (image, { 2, 28, 395, 27 }, transparent, 1000));

        {
            WindowHarness window (crossover);
            window.drag ({ 50.0f, 41.0f }, { 150.0f, 41.0f });
            window.rightClick ({ 100.0f, 41.0f });
        }
        snapshot (crossover);
        // A right click gives a request only when there is a parameter to name, so one for the
        // real and the stray pairs and none for the null pair; nothing reaches the host or the
        // undo history.
        EXPECT_EQ (delegate.requests.size(), pair.low != nullptr ? 1u : 0u);
    }

    EXPECT_TRUE (host.events().empty());
    p.flushState();
    EXPECT_FALSE (p.processor.undoManager.canUndo());
}

TEST (CrossoverLifetime, StopsListeningToBothParametersWhenDestroyed)
{
    ScopedUIMetrics metrics { controlMetrics() };
    PreparedProcessor p;
    {
        DoubleSliderContainer crossover (p.parameter ("EQLowFrequency"), p.parameter ("EQHighFrequency"), "", {});
        crossover.attach (p.state());
        // Attached twice before destruction; the parameter changes after the block must not reach
        // the destroyed container.
        crossover.attach (p.state());
    }
    // Notifications after destruction reach nothing (the sanitizer build sees any that does).
    p.set ("EQLowFrequency", 300.0f);
    p.set ("EQHighFrequency", 3000.0f);
    EXPECT_NEAR (p.valueOf ("EQLowFrequency"), 300.0f, 1.0f);
}
} // namespace
