/*
 * Checks the multiband compressor control that the builder makes from a six-value display
 * parameter and six band parameters. The Multiband helper builds and attaches one control on the
 * bench and maps a band's view rows and pixels into the control's coordinates. The checks cover
 * how the bands are laid out and bound, how live values reach each view's cache, what each band
 * draws when active and inactive, and how drags, hovering and right-clicks are handled. They also
 * check that a parameter set from another thread only marks its band dirty, and that the repaint
 * happens on the next update().
 */
#include "widgets/compressor/CompressorTestSupport.h"

#include "engine/parameters/Parameter.h"
#include "builder/ContainerType.h"
#include "toolkit/style/UIColours.h"
#include "widgets/compressor/MultibandCompressorContainer.h"

#include <array>
#include <cmath>
#include <thread>
#include <vector>

namespace
{
using namespace widgettest;
using namespace testsupport;
using namespace compressortest;
using Kind = HostRecorder::Kind;

// Reference colours for pixel checks: transparent marks areas where nothing is drawn, and white is
// the colour of a band's lines.
const juce::Colour transparent = juce::Colours::transparentBlack;
const juce::Colour white = juce::Colours::white;

// A 210 x 153 control holds three bands of 70 x 153; each band's view is 65 x 120 at (2, 28), so
// over the bands' -60 .. 0 dB a value v stands at row -2 v.
constexpr int controlWidth = 210;
constexpr int controlHeight = 153;
// The view's offset inside each band. at() and pixelOf() add it to the band's position.
const juce::Rectangle<int> viewArea { 2, 28, 65, 120 };

// Names come in pairs, lower then upper, low band first. Index 2k is band k's lower parameter and
// 2k + 1 its upper, which the binding and drag checks rely on.
std::vector<std::string> allBands()
{
    return { "LowBandLower", "LowBandUpper", "MidBandLower", "MidBandUpper", "HighBandLower", "HighBandUpper" };
}

// Examples: -20 dB gives row 40, -40 dB gives row 80, and -60 dB gives row 120, the view's bottom.
// 0 dB is the top row.
float rowOf (float decibels) { return -2.0f * decibels; }

// Owns the built control through the unique_ptr, so container is valid only while the Multiband
// lives. container is null if the cast fails, which the first check asserts against.
struct Multiband
{
    // control is declared before container, so it is built first and container can cast it. Tests
    // pass another display or extras to check parameters of the wrong kind.
    explicit Multiband (WidgetBench& bench, const char* display = "DisplaySix", std::vector<std::string> extras = allBands())
        : control (bench.make (ContainerType::multibandCompressor, display, extras, controlWidth, controlHeight, "dynamics")),
          container (dynamic_cast<MultibandCompressorContainer*> (control.get()))
    {
    }

    // No bounds check on k: callers keep k in 0 .. 2, which the first check asserts by the size of
    // bands.
    MultibandCompressorBandContainer& band (size_t k) { return *container->bands[k]; }
    MultibandCompressorBandView& view (size_t k) { return *container->bands[k]->view; }

    // A point of band k's view at a row, in the control's coordinates.
    juce::Point<float> at (size_t k, float x, float y)
    {
        // Example: band 1 sits at x 70, so its view's origin is (72, 28). x 20 at row 80 then
        // lands at (92, 108).
        return (band (k).getPosition() + viewArea.getPosition()).toFloat() + juce::Point<float> (x, y);
    }

    // A pixel of band k's view in the control's picture.
    juce::Colour pixelOf (const juce::Image& image, size_t k, int x, int y)
    {
        const auto origin = band (k).getPosition() + viewArea.getPosition();
        return pixel (image, origin.x + x, origin.y + y);
    }

    std::unique_ptr<UIContainer> control;
    MultibandCompressorContainer* container;
};

//==============================================================================
TEST_F (CompressorTest, TheBuilderMakesThreeTitledBandsOverTheWholeHeightOnPairsOfParameters)
{
    Multiband m (bench);
    ASSERT_NE (m.container, nullptr);
    EXPECT_TRUE (m.control->updateOnTimer);
    EXPECT_EQ (m.control->parameter, bench.base ("DisplaySix"));
    ASSERT_EQ (m.container->bands.size(), 3u);

    // The kernel's display values for DisplaySix. Band k's live pointer must start 2k floats in,
    // so band k reads entries 2k and 2k + 1.
    const auto live = bench.kernel().displayValues[static_cast<size_t> (bench.base ("DisplaySix")->id)];
    const char* titles[] { "LOW", "MID", "HIGH" };
    const auto names = allBands();
    for (size_t k = 0; k < 3; ++k)
    {
        auto& band = m.band (k);
        EXPECT_EQ (band.title, titles[k]);
        EXPECT_EQ (band.getBounds(), juce::Rectangle<int> (static_cast<int> (70 * k), 0, 70, controlHeight)) << k;
        EXPECT_EQ (band.view->getBounds(), viewArea);
        EXPECT_EQ (band.parameter, bench.base (names[2 * k]));
        EXPECT_EQ (band.lowerParameter, bench.parameter (names[2 * k]));
        EXPECT_EQ (band.upperParameter, bench.parameter (names[2 * k + 1]));
        EXPECT_EQ (band.view->lowerStateParameter, &bench.host (names[2 * k]));
        EXPECT_EQ (band.view->upperStateParameter, &bench.host (names[2 * k + 1]));
        EXPECT_EQ (band.liveValues, live + 2 * k);
        EXPECT_EQ (band.delegate, &bench.delegate) << "copied at attach";
    }

    // The six live values in pairs: the marker, then the bar.
    setLive ("DisplaySix", { -30.0f, -50.0f, -15.0f, -25.0f, -45.0f, -55.0f });
    // update() copies each band's pair of live values into its view's cachedLive.
    m.control->update();
    EXPECT_EQ (m.view (0).cachedLive, (std::array<float, 2> { -30.0f, -50.0f }));
    EXPECT_EQ (m.view (1).cachedLive, (std::array<float, 2> { -15.0f, -25.0f }));
    EXPECT_EQ (m.view (2).cachedLive, (std::array<float, 2> { -45.0f, -55.0f }));
    const auto image = renderAndKeep (*m.control, testImageName());
    // Only the bands' titles: the control's own would stand behind "MID".
    EXPECT_FALSE (m.control->titleLabel->isVisible());
    EXPECT_EQ (m.control->title, "DYNAMICS");
    // Fewer than 4 inked pixels just left of the mid band's title shows the hidden control title
    // leaves no ink there.
    EXPECT_LT (countInk (image, { 72, 2, 18, 20 }, transparent), 4) << "left of \"MID\"";

    // A value that is not finite has no height: the last good one stays.
    setLive ("DisplaySix", { std::nanf (""), INFINITY });
    m.control->update();
    // Only band 0's pair was replaced, by NaN and infinity, so its cache keeps -30 and -50.
    EXPECT_EQ (m.view (0).cachedLive, (std::array<float, 2> { -30.0f, -50.0f }));
}

TEST_F (CompressorTest, AMultibandOnAParameterKeepingFewerThanSixValuesReadsNoLiveValues)
{
    // Display parameters holding two, four or five values are too few for three pairs. Every
    // band's live pointer must stay null and its cache must stay all zeros.
    for (const char* display : { "DisplayTwo", "DisplayFour", "DisplayFive" })
    {
        Multiband m (bench, display);
        setLive (display, { -30.0f, -50.0f });
        m.control->update();
        for (size_t k = 0; k < 3; ++k)
        {
            EXPECT_EQ (m.band (k).liveValues, nullptr) << display;
            EXPECT_EQ (m.view (k).cachedLive, (std::array<float, 2> {})) << display;
        }
    }
}

//==============================================================================
TEST_F (CompressorTest, ABandShadesBelowAndAboveItsLinesAndShowsItsLiveBarAndMarker)
{
    Multiband m (bench);
    m.control->setColour (UIColours::blue);
    EXPECT_EQ (m.view (2).colour, UIColours::blue);
    setLive ("DisplaySix", { -30.0f, -50.0f });
    m.control->update();

    // Below the lower line the fill is the lightened colour, above the upper line the darkened
    // one, both at alpha 0x66. The tolerance of 3 absorbs rounding.
    const auto lighter = lightened (UIColours::blue).withAlpha (static_cast<juce::uint8> (0x66));
    const auto darker = darkened (UIColours::blue).withAlpha (static_cast<juce::uint8> (0x66));
    {
        const auto image = renderAndKeep (*m.control, testImageName());
        // Reads band 0 at a dB row plus a pixel offset. For example, (5, -20, -1) reads row 39;
        // the upper line covers rows 39 and 40, so row 38 is already fill.
        auto at = [&] (int x, float decibels, int offset = 0) { return m.pixelOf (image, 0, x, static_cast<int> (rowOf (decibels)) + offset); };

        // Lower line at -40 dB (row 80), upper at -20 dB (row 40), each 2 px.
        EXPECT_TRUE (coloursMatch (lighter, at (5, -50.0f), 3)) << "below the lower line";
        EXPECT_TRUE (coloursMatch (darker, at (5, -10.0f), 3)) << "above the upper line";
        EXPECT_TRUE (coloursMatch (transparent, at (5, -30.0f), 0)) << "between the lines";
        EXPECT_TRUE (coloursMatch (white, at (5, -20.0f, -1))) << "upper line";
        EXPECT_TRUE (coloursMatch (white, at (5, -20.0f))) << "upper line";
        EXPECT_TRUE (coloursMatch (white, at (60, -40.0f, -1))) << "lower line";
        EXPECT_TRUE (coloursMatch (darker, at (5, -20.0f, -2), 3)) << "a plain line is 2 px";

        // The bar, 16 px wide in the middle, up to -50 dB; the marker 4 px from -30 dB down.
        EXPECT_TRUE (coloursMatch (UIColours::blue, at (32, -55.0f))) << "bar";
        EXPECT_TRUE (coloursMatch (lighter, at (22, -55.0f), 3)) << "beside the bar";
        EXPECT_TRUE (coloursMatch (lighter, at (32, -48.0f), 3)) << "above the bar";
        // The marker starts at row 60 (-30 dB) and is 4 px tall, so row 61 is orange and row 65 is
        // empty.
        EXPECT_TRUE (coloursMatch (UIColours::orange, at (32, -30.0f, 1))) << "marker";
        EXPECT_TRUE (coloursMatch (transparent, at (32, -30.0f, 5), 0)) << "below the marker";
    }

    // Inactive: fainter fills and lines, no bar, no marker.
    m.control->setInactive (true);
    {
        const auto image = renderAndKeep (*m.control, testImageName ("-inactive"));
        auto at = [&] (int x, float decibels, int offset = 0) { return m.pixelOf (image, 0, x, static_cast<int> (rowOf (decibels)) + offset); };
        // Where the bar stood, inactive shows only the fainter lightened fill at alpha 0x1A. The
        // tolerance of 12 covers blending at that low alpha.
        EXPECT_TRUE (coloursMatch (lightened (UIColours::blue).withAlpha (static_cast<juce::uint8> (0x1A)), at (32, -55.0f), 12));
        EXPECT_TRUE (coloursMatch (darkened (UIColours::blue).withAlpha (static_cast<juce::uint8> (0x1A)), at (5, -10.0f), 12));
        EXPECT_TRUE (coloursMatch (transparent, at (32, -30.0f, 1), 0)) << "no marker";
        EXPECT_TRUE (coloursMatch (white.withAlpha (static_cast<juce::uint8> (128)), at (5, -20.0f), 3)) << "dimmed line";
    }
}

TEST_F (CompressorTest, ABandWithoutItsUpperParameterDrawsItsFrameOnlyAndIgnoresPresses)
{
    // Before attach no band has its parameters.
    {
        // build() without make() leaves the control unattached, so it is sized by hand before
        // rendering.
        auto unattached = bench.build (ContainerType::multibandCompressor, "DisplaySix", allBands());
        unattached->setSize (controlWidth, controlHeight);
        const auto image = renderAndKeep (*unattached, testImageName ("-unattached"));
        auto& band = *dynamic_cast<MultibandCompressorContainer&> (*unattached).bands[0];
        // Inside the frame (reduced by 2 px) nothing is drawn, while the view's top row carries at
        // least 60 inked pixels of frame.
        EXPECT_TRUE (hasNoInk (image, viewArea.reduced (2), transparent));
        EXPECT_TRUE (hasInk (image, viewArea.withHeight (1), transparent, 60)) << "frame";
        EXPECT_EQ (band.view->upperStateParameter, nullptr);
    }

    // The low band's upper parameter of the wrong kind (display-only).
    auto extras = allBands();
    // Band 0's upper slot gets a display-only parameter, so band 0 binds no upper parameter while
    // the other bands bind as usual.
    extras[1] = "DisplayTwo";
    Multiband m (bench, "DisplaySix", extras);
    EXPECT_EQ (m.band (0).upperParameter, nullptr);
    setLive ("DisplaySix", { -30.0f, -50.0f });
    m.control->update();
    const auto image = renderAndKeep (*m.control, testImageName());
    EXPECT_TRUE (hasNoInk (image, viewArea.reduced (2), transparent));
    // The mid band, found at its own position plus the view offset, still draws over 1000 pixels.
    EXPECT_TRUE (hasInk (image, (viewArea + m.band (1).getPosition()).reduced (2), transparent, 1000)) << "the next band as usual";

    bench.startUndoHistory();
    HostRecorder host (bench.processor);
    {
        WindowHarness window (*m.control);
        window.moveTo (m.at (0, 20.0f, rowOf (-40.0f)));
        // A press on band 0's lower line and a drag up to -10 dB must emit no host events and must
        // leave the lower value at -40 dB.
        window.drag (m.at (0, 20.0f, rowOf (-40.0f)), m.at (0, 20.0f, rowOf (-10.0f)));
    }
    EXPECT_TRUE (host.events().empty());
    EXPECT_FALSE (m.view (0).upperHighlighted || m.view (0).lowerHighlighted);
    EXPECT_EQ (bench.valueOf ("LowBandLower"), -40.0f);
}

//==============================================================================
struct BandDragCase
{
    const char* what;
    float from, to;        // decibels under the pointer
    float lower, upper;    // after the drag, from -40 and -20
};

// Lets gtest print a case by its description instead of its raw bytes.
void PrintTo (const BandDragCase& c, std::ostream* os) { *os << c.what; }

class BandDrag : public CompressorTest, public ::testing::WithParamInterface<BandDragCase>
{
};

TEST_P (BandDrag, MovesThePickedLinesKeepsThemOrderedAndIsOneGestureAndOneUndoStep)
{
    const auto& p = GetParam();
    Multiband m (bench);
    bench.startUndoHistory();
    HostRecorder host (bench.processor);
    {
        WindowHarness window (*m.control);
        // The window lives only inside this scope, so the drag is fully over before the values and
        // gestures are checked.
        window.drag (m.at (0, 20.0f, rowOf (p.from)), m.at (0, 20.0f, rowOf (p.to)));
    }
    EXPECT_TRUE (m.view (0).picked.empty()) << "cleared on release";
    EXPECT_EQ (bench.valueOf ("LowBandLower"), p.lower);
    EXPECT_EQ (bench.valueOf ("LowBandUpper"), p.upper);
    EXPECT_LE (bench.valueOf ("LowBandLower"), bench.valueOf ("LowBandUpper"));

    // A parameter that left its default (-40 or -20) must have exactly one begin and one end
    // gesture; one that stayed must have none.
    for (const auto& [name, moved] : { std::pair { "LowBandLower", p.lower != -40.0f }, std::pair { "LowBandUpper", p.upper != -20.0f } })
    {
        const int index = bench.indexOf (name);
        EXPECT_EQ (host.count (Kind::begin, index), moved ? 1 : 0) << name;
        EXPECT_EQ (host.count (Kind::end, index), moved ? 1 : 0) << name;
    }
    // The other bands stay.
    EXPECT_EQ (bench.valueOf ("MidBandLower"), -30.0f);

    // A single undo must restore both lines together.
    expectOneUndoStepBackTo ({ { "LowBandLower", -40.0f }, { "LowBandUpper", -20.0f } });
}

// Worked cases, with the lines starting at -40 and -20. A press at -30 picks both, so a +10 dB
// move gives -30 and -10. Moving +30 pins the upper at 0 while the lower travels the full 30 to
// -10. From -21 to -5 is +16, so only the upper moves, -20 to -4. From -38 to -48 moves only the
// lower, to -50.
INSTANTIATE_TEST_SUITE_P (
    Drags, BandDrag,
    ::testing::Values (BandDragCase { "halfway between the lines: both", -30.0f, -20.0f, -30.0f, -10.0f },
                       BandDragCase { "between the lines down: both", -30.0f, -45.0f, -55.0f, -35.0f },
                       BandDragCase { "both against the top: the upper stops, the lower follows", -30.0f, 0.0f, -10.0f, 0.0f },
                       BandDragCase { "on the upper line: the upper alone", -21.0f, -5.0f, -40.0f, -4.0f },
                       BandDragCase { "above the upper line: the upper alone", -10.0f, -12.0f, -40.0f, -22.0f },
                       BandDragCase { "on the lower line: the lower alone", -38.0f, -48.0f, -50.0f, -20.0f },
                       BandDragCase { "the lower above the upper pulls it along", -40.0f, -5.0f, -5.0f, -5.0f },
                       BandDragCase { "the upper below the lower pushes it down", -20.0f, -55.0f, -55.0f, -55.0f }),
    [] (const ::testing::TestParamInfo<BandDragCase>& info) { return "case" + std::to_string (info.index); });

// The lower is dragged to -10, pushing the upper to -10, and then back down to -50. The upper must
// stay at -10 and not return to -20.
TEST_F (CompressorTest, ALinePulledAlongStaysWhereItWasPulledWhenTheDragTurnsBack)
{
    Multiband m (bench);
    WindowHarness window (*m.control);
    window.press (m.at (0, 20.0f, rowOf (-40.0f)));
    window.dragTo (m.at (0, 20.0f, rowOf (-10.0f)));
    EXPECT_EQ (bench.valueOf ("LowBandUpper"), -10.0f);
    window.dragTo (m.at (0, 20.0f, rowOf (-50.0f)));
    window.release (m.at (0, 20.0f, rowOf (-50.0f)));
    EXPECT_EQ (bench.valueOf ("LowBandLower"), -50.0f);
    EXPECT_EQ (bench.valueOf ("LowBandUpper"), -10.0f);
}

//==============================================================================
TEST_F (CompressorTest, HoveringHighlightsTheLineWithinThreeUnitsOrBothBetweenThem)
{
    // With lines at -40 and -20: 2 dB from a line (-18, -22, -38) highlights that line alone.
    // Between the lines and 4 dB or more from both (-24 .. -36), both are highlighted. Outside the
    // pair, only the nearer line is.
    struct Case
    {
        float decibels;
        bool upper, lower;
    };
    Multiband m (bench);
    auto& view = m.view (0);
    WindowHarness window (*m.control);
    window.watchRepaints (view);

    // Lines at -40 and -20 dB.
    for (const auto& k : { Case { -10.0f, true, false }, Case { -18.0f, true, false }, Case { -22.0f, true, false },
                           Case { -24.0f, true, true }, Case { -30.0f, true, true }, Case { -36.0f, true, true },
                           Case { -38.0f, false, true }, Case { -43.0f, false, true }, Case { -55.0f, false, true } })
    {
        window.moveTo (m.at (0, 20.0f, rowOf (k.decibels)));
        EXPECT_EQ (view.upperHighlighted, k.upper) << k.decibels;
        EXPECT_EQ (view.lowerHighlighted, k.lower) << k.decibels;
    }

    // Within 3 units of the upper line (-22 dB): that line alone, drawn twice as thick.
    window.moveTo (m.at (0, 20.0f, rowOf (-22.0f)));
    window.resetRepaintCounts();
    window.moveTo (m.at (0, 22.0f, rowOf (-22.5f)));
    // The pointer stays near the upper line alone, so the highlight state is unchanged and the
    // view must not repaint.
    EXPECT_EQ (window.getRepaintCount (view), 0) << "no change, no repaint";
    {
        const auto image = renderAndKeep (*m.control, testImageName());
        // The highlighted upper line is 4 px thick, rows 38 to 41. Row 78, just above the plain
        // lower line, is not white.
        EXPECT_TRUE (coloursMatch (white, m.pixelOf (image, 0, 5, static_cast<int> (rowOf (-20.0f)) - 2)));
        EXPECT_TRUE (coloursMatch (white, m.pixelOf (image, 0, 5, static_cast<int> (rowOf (-20.0f)) + 1)));
        EXPECT_FALSE (coloursMatch (white, m.pixelOf (image, 0, 5, static_cast<int> (rowOf (-40.0f)) - 2)));
    }

    // Leaving the band clears both.
    window.moveTo (m.at (1, 20.0f, rowOf (-30.0f)));
    EXPECT_FALSE (view.upperHighlighted || view.lowerHighlighted);
    EXPECT_GE (window.getRepaintCount (view), 1);
}

TEST_F (CompressorTest, ARightClickOnABandAsksForItsTwoParametersAndMovesNothing)
{
    Multiband m (bench);
    bench.startUndoHistory();
    {
        WindowHarness window (*m.control);
        // One right-click on band 1's view and one on its title strip, above the view at y 28.
        window.rightClick (m.at (1, 30.0f, rowOf (-30.0f)));
        // On the band's title as well.
        window.rightClick (m.band (1).getPosition().toFloat() + juce::Point<float> (35.0f, 10.0f));
    }
    // Each right-click gives one request with two entries, naming the mid band's lower and upper
    // parameters in upper case.
    ASSERT_EQ (bench.delegate.requests.size(), 2u);
    for (const auto& request : bench.delegate.requests)
    {
        ASSERT_EQ (request.size(), 2u);
        EXPECT_EQ (request[0].name, "MID BAND LOWER");
        EXPECT_EQ (request[0].parameter, bench.parameter ("MidBandLower"));
        EXPECT_EQ (request[1].name, "MID BAND UPPER");
        EXPECT_EQ (request[1].parameter, bench.parameter ("MidBandUpper"));
    }
    // The mid band keeps its values of -30 and -10, so neither right-click moved a line.
    EXPECT_EQ (bench.valueOf ("MidBandLower"), -30.0f);
    EXPECT_EQ (bench.valueOf ("MidBandUpper"), -10.0f);
    EXPECT_TRUE (m.view (1).picked.empty());
}

TEST_F (CompressorTest, AParameterChangeOnAnotherThreadRepaintsTheBandOnTheNextUpdate)
{
    Multiband m (bench);
    auto& band = m.band (2);
    WindowHarness window (*m.control);
    window.watchRepaints (*band.view);
    m.control->update();
    window.resetRepaintCounts();

    // A set from another thread only marks band 2 dirty. The repaint waits for the next update()
    // on this thread, and band 0 stays clean.
    std::thread host ([this] { bench.set ("HighBandUpper", -15.0f); });
    host.join();
    EXPECT_TRUE (band.dirty.load());
    EXPECT_FALSE (m.band (0).dirty.load());
    EXPECT_EQ (window.getRepaintCount (*band.view), 0);

    // update() clears the flag and repaints once. A second update() with the flag clear must not
    // repaint again.
    m.control->update();
    EXPECT_FALSE (band.dirty.load());
    EXPECT_EQ (window.getRepaintCount (*band.view), 1);
    m.control->update();
    EXPECT_EQ (window.getRepaintCount (*band.view), 1) << "nothing new, no repaint";

    const auto image = renderAndKeep (*m.control, testImageName());
    // The upper line is now drawn at -15 dB, which is row 30.
    EXPECT_TRUE (coloursMatch (white, m.pixelOf (image, 2, 5, static_cast<int> (rowOf (-15.0f)))));
}
} // namespace
