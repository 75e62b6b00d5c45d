#include "widgets/filter/FilterTestSupport.h"

#include "builder/ContainerType.h"
#include "toolkit/style/UIColours.h"
#include "widgets/filter/DoubleFilterContainer.h"

#include <atomic>
#include <cmath>
#include <limits>
#include <thread>

namespace
{
using namespace widgettest;
using namespace testsupport;
using namespace filtertest;
using Kind = HostRecorder::Kind;

// Metrics with a 20 px font so the switches are large enough to click: title strip 24 px, insets
// 2.2 px, paddings 4.4 px. A 445 x 225 control holds a 440 x 192 view at (2, 28): 40 px per
// octave, 4 px per dB, 0 dB on row 96. The switches are 50 x 20 at the top corners, the readouts
// 100 x 40 below them; the handles are 9 px across.
constexpr int controlWidth = 445;
constexpr int controlHeight = 225;
const juce::Rectangle<int> viewArea { 2, 28, 440, 192 };
// Below the readouts, clear of the switches.
const juce::Rectangle<int> curveArea { 2, 28 + 70, 440, 192 - 70 };

const std::vector<std::string> fiveExtras { "CutoffResonance", "LowpassOn", "HighpassFrequency", "HighpassResonance", "HighpassOn" };

// Host positions of the frequencies are multiples of 0.001: one step of the 20 .. 20000 Hz range
// in notes.
const double noteStep = 0.001 * (noteOf (20000.0) - noteOf (20.0));

juce::String hzText (float hz)
{
    return juce::String (static_cast<int> (std::lround (hz)));
}

int handleX (double hz)
{
    return static_cast<int> (440.0 * std::log2 (hz / 12.0) / 11.0);
}

int handleY (double qDb)
{
    return static_cast<int> (192.0 - 192.0 / 48.0 * (qDb + 24.0));
}

class DoubleFilterTest : public WidgetTest
{
protected:
    DoubleFilterTest() { make (fiveExtras, true); }

    void make (const std::vector<std::string>& extras, bool attach)
    {
        container = nullptr;
        view = nullptr;
        control = attach ? bench.make (ContainerType::doubleFilter, "CutoffFrequency", extras, controlWidth, controlHeight)
                         : bench.build (ContainerType::doubleFilter, "CutoffFrequency", extras);
        ASSERT_NE (control, nullptr);
        if (! attach)
            control->setSize (controlWidth, controlHeight);
        container = dynamic_cast<DoubleFilterContainer*> (control.get());
        ASSERT_NE (container, nullptr);
        view = container->view.get();
    }

    // The picture after the timer's tick, kept under the test's name.
    juce::Image render (const juce::String& suffix = {})
    {
        control->update();
        return renderAndKeep (*control, testImageName (suffix));
    }

    // A point of the view, in the control's coordinates.
    static juce::Point<float> at (int x, int y) { return viewArea.getPosition().toFloat() + juce::Point<int> (x, y).toFloat(); }

    void setFilters (float lpHz, float lpQ, bool lpOn, float hpHz, float hpQ, bool hpOn)
    {
        bench.set ("CutoffFrequency", lpHz);
        bench.set ("CutoffResonance", lpQ);
        bench.set ("LowpassOn", lpOn ? 1.0f : 0.0f);
        bench.set ("HighpassFrequency", hpHz);
        bench.set ("HighpassResonance", hpQ);
        bench.set ("HighpassOn", hpOn ? 1.0f : 0.0f);
        control->update();
    }

    ScopedUIMetrics largerText { controlMetrics() };
    std::unique_ptr<UIContainer> control;
    DoubleFilterContainer* container = nullptr;
    DoubleFilterView* view = nullptr;
};

//==============================================================================
TEST_F (DoubleFilterTest, TheBuilderMakesItOnSixParametersWithShadedSwitchesAndReadouts)
{
    EXPECT_TRUE (control->updateOnTimer);
    EXPECT_EQ (view->getBounds(), viewArea);
    const char* names[] = { "CutoffFrequency", "CutoffResonance", "LowpassOn", "HighpassFrequency", "HighpassResonance", "HighpassOn" };
    for (size_t i = 0; i < 6; ++i)
    {
        EXPECT_EQ (view->parameters[i], bench.parameter (names[i])) << names[i];
        EXPECT_EQ (view->hostParameters[i], &bench.host (names[i])) << names[i];
    }
    EXPECT_EQ (view->hpToggle->getBounds(), juce::Rectangle<int> (4, 4, 50, 20));
    EXPECT_EQ (view->lpToggle->getBounds(), juce::Rectangle<int> (385, 4, 50, 20));
    EXPECT_EQ (view->lpToggle->lookAndFeel.onText, "LP");
    EXPECT_EQ (view->hpToggle->lookAndFeel.offText, "HP");

    // The lowpass side brighter by 0.2, the highpass side darker, channel by channel.
    control->setColour (UIColours::orange);
    EXPECT_EQ (view->colour, UIColours::orange);
    EXPECT_EQ (view->lpToggle->colour, juce::Colour (0xFFFFB42A));
    EXPECT_EQ (view->hpToggle->colour, juce::Colour (0xFFD48A00));

    // The defaults: lowpass at 1000 Hz on, highpass at 100 Hz off (as the host positions hold them).
    render();
    EXPECT_EQ (view->lpLabel->getText(), hzText (bench.valueOf ("CutoffFrequency")) + " Hz\n0.0 dB");
    EXPECT_EQ (view->hpLabel->getText(), hzText (bench.valueOf ("HighpassFrequency")) + " Hz\n0.0 dB");
    EXPECT_NEAR (bench.valueOf ("CutoffFrequency"), 1000.0f, 5.0f);
    EXPECT_EQ (view->lpLabel->findColour (juce::Label::textColourId), juce::Colours::white);
    EXPECT_EQ (view->hpLabel->findColour (juce::Label::textColourId), UIColours::grey);

    // Five extra parameters or nothing is made.
    EXPECT_THROW (bench.build (ContainerType::doubleFilter, "CutoffFrequency", { "CutoffResonance", "LowpassOn", "HighpassFrequency", "HighpassResonance" }),
                  std::out_of_range);
}

//==============================================================================
TEST_F (DoubleFilterTest, WithBothFiltersOffTheCurveIsFlatAtHalfHeightDimmedAndCannotBeDragged)
{
    setFilters (1000.0f, 12.0f, false, 100.0f, 12.0f, false);
    const auto image = render();

    for (const int column : { 20, 200, 420 })
        EXPECT_NEAR (strokeRow (image, curveArea, column) + 70.0, 96.0, 1.0) << column;
    // The dimmed gradient: alpha 0x66 at half height to 0x1A at the bottom.
    const double fraction = (150.5 - 96.0) / 96.0;
    const auto dimmed = UIColours::blue.withAlpha (static_cast<juce::uint8> (std::lround (0x66 + (0x1A - 0x66) * fraction)));
    EXPECT_TRUE (pixelIs (image, viewArea.getX() + 200, viewArea.getY() + 150, dimmed, 4));

    HostRecorder host (bench.processor);
    {
        WindowHarness window (*control);
        window.drag (at (200, 96), at (300, 40));
    }
    EXPECT_FALSE (view->dragging);
    EXPECT_TRUE (host.events().empty());

    // One filter on brings the full gradient back.
    bench.set ("LowpassOn", 1.0f);
    const auto lit = render ("-lowpass-on");
    EXPECT_GT (pixel (lit, viewArea.getX() + 200, viewArea.getY() + 150).getAlpha(), 0xA0);
}

//==============================================================================
// Both on: a press grabs the nearer handle, a tie the highpass. The drag writes the grabbed
// filter's frequency in note space and its resonance linearly, in one undo step and one gesture
// per parameter.
TEST_F (DoubleFilterTest, APressGrabsTheNearerHandleATieGoingToTheHighpass)
{
    struct Case
    {
        int x;
        bool highpassMoves;
    };
    // A lowpass whose handle lies an even number of pixels from the highpass's, so that a press
    // can fall exactly halfway.
    float lpSetting = 5000.0f;
    for (; lpSetting < 6000.0f; lpSetting += 50.0f)
    {
        setFilters (lpSetting, 0.0f, true, 100.0f, 0.0f, true);
        if ((handleX (bench.valueOf ("CutoffFrequency")) - handleX (bench.valueOf ("HighpassFrequency"))) % 2 == 0)
            break;
    }
    const float lpHz = bench.valueOf ("CutoffFrequency"), hpHz = bench.valueOf ("HighpassFrequency");
    const int lpX = handleX (lpHz), hpX = handleX (hpHz);
    ASSERT_EQ ((lpX - hpX) % 2, 0);
    const int middle = (lpX + hpX) / 2;
    const double span = noteOf (20000.0) - noteOf (20.0);

    for (const auto& c : { Case { middle, true }, Case { middle + 1, false }, Case { middle - 1, true } })
    {
        setFilters (lpSetting, 0.0f, true, 100.0f, 0.0f, true);
        EXPECT_EQ (view->lpHandle, juce::Point<int> (lpX, handleY (0.0)));
        EXPECT_EQ (view->hpHandle, juce::Point<int> (hpX, handleY (0.0)));
        bench.startUndoHistory();
        HostRecorder host (bench.processor);
        {
            WindowHarness window (*control);
            window.press (at (c.x, 96));
            const char* moved = c.highpassMoves ? "HighpassFrequency" : "CutoffFrequency";
            const char* kept = c.highpassMoves ? "CutoffFrequency" : "HighpassFrequency";
            EXPECT_NEAR (noteOf (bench.valueOf (moved)), noteOf (20.0) + span * c.x / 440.0, noteStep) << c.x;
            EXPECT_EQ (bench.valueOf (kept), c.highpassMoves ? lpHz : hpHz) << c.x;

            window.dragTo (at (c.x + 60, 48));
            EXPECT_NEAR (bench.valueOf (c.highpassMoves ? "HighpassResonance" : "CutoffResonance"), 12.0f, 1.0e-3f);
            if (c.x == middle)
                render ("-mid-drag");
            bench.flushState();
            window.release (at (c.x + 60, 48));

            const char* resonance = c.highpassMoves ? "HighpassResonance" : "CutoffResonance";
            for (const char* name : { moved, resonance })
            {
                EXPECT_EQ (host.count (Kind::begin, bench.indexOf (name)), 1) << name;
                EXPECT_EQ (host.count (Kind::end, bench.indexOf (name)), 1) << name;
            }
        }
        bench.processor.undoManager.undo();
        EXPECT_EQ (bench.valueOf ("CutoffFrequency"), lpHz);
        EXPECT_EQ (bench.valueOf ("HighpassFrequency"), hpHz);
        EXPECT_NEAR (bench.valueOf ("CutoffResonance"), 0.0f, 1.0e-4f);
        EXPECT_NEAR (bench.valueOf ("HighpassResonance"), 0.0f, 1.0e-4f);
    }
}

// With one filter on, every press takes its handle, wherever it lands.
TEST_F (DoubleFilterTest, WithOneFilterOnEveryPressMovesThatFilter)
{
    for (const bool lowpass : { true, false })
    {
        setFilters (5000.0f, 0.0f, lowpass, 100.0f, 0.0f, ! lowpass);
        const float otherBefore = bench.valueOf (lowpass ? "HighpassFrequency" : "CutoffFrequency");
        {
            WindowHarness window (*control);
            // Next to the handle of the filter that is off.
            window.click (at (lowpass ? handleX (100.0) : handleX (5000.0), 120));
        }
        EXPECT_EQ (bench.valueOf (lowpass ? "HighpassFrequency" : "CutoffFrequency"), otherBefore);
        EXPECT_NEAR (bench.valueOf (lowpass ? "CutoffResonance" : "HighpassResonance"), -6.0f, 1.0e-4f) << "row 120 is -6 dB";
    }
}

//==============================================================================
TEST_F (DoubleFilterTest, TheSwitchesWriteTheirParametersAndTheReadoutsFollow)
{
    setFilters (1000.0f, 0.0f, true, 100.0f, 0.0f, false);
    const float frequencyBefore = bench.valueOf ("CutoffFrequency");
    {
        WindowHarness window (*control);
        window.click (view->lpToggle->getBounds().getCentre().toFloat() + viewArea.getPosition().toFloat());
        window.click (view->hpToggle->getBounds().getCentre().toFloat() + viewArea.getPosition().toFloat());
    }
    EXPECT_EQ (bench.valueOf ("LowpassOn"), 0.0f);
    EXPECT_EQ (bench.valueOf ("HighpassOn"), 1.0f);
    EXPECT_FALSE (view->dragging) << "a press on a switch is not a drag";
    EXPECT_EQ (bench.valueOf ("CutoffFrequency"), frequencyBefore);

    const auto image = render();
    EXPECT_FALSE (view->lpEnabled.load());
    EXPECT_TRUE (view->hpEnabled.load());
    EXPECT_EQ (view->lpLabel->findColour (juce::Label::textColourId), UIColours::grey);
    EXPECT_EQ (view->hpLabel->findColour (juce::Label::textColourId), juce::Colours::white);
    EXPECT_TRUE (view->lpHandlePath.isEmpty());
    EXPECT_FALSE (view->hpHandlePath.isEmpty());

    // A right-click on a switch asks once for the overlay with the control's own parameter, and
    // leaves the switch alone.
    {
        WindowHarness window (*control);
        window.rightClick (view->hpToggle->getBounds().getCentre().toFloat() + viewArea.getPosition().toFloat());
        window.rightClick (at (200, 150));
    }
    EXPECT_EQ (bench.valueOf ("HighpassOn"), 1.0f);
    ASSERT_EQ (bench.delegate.requests.size(), 2u);
    for (const auto& request : bench.delegate.requests)
    {
        ASSERT_EQ (request.size(), 1u);
        EXPECT_EQ (request[0].parameter, bench.parameter ("CutoffFrequency"));
    }
}

// While the pointer is over the view the nearer handle (both on) grows by 0.15; the nearer one
// changes only when the other becomes strictly nearer.
TEST_F (DoubleFilterTest, TheHandleNearerToThePointerGrowsWhileHovering)
{
    setFilters (5000.0f, 0.0f, true, 100.0f, 0.0f, true);
    render();
    const float d = 0.45f * 20.0f;
    EXPECT_NEAR (view->lpHandlePath.getBounds().getWidth(), d, 0.01f);

    WindowHarness window (*control);
    window.moveTo (at (handleX (100.0) + 5, 100));
    EXPECT_FALSE (view->lpNearest);
    render ("-hover");
    EXPECT_NEAR (view->hpHandlePath.getBounds().getWidth(), 1.15f * d, 0.01f);
    EXPECT_NEAR (view->lpHandlePath.getBounds().getWidth(), d, 0.01f);

    window.moveTo (at (handleX (5000.0) - 3, 90));
    EXPECT_TRUE (view->lpNearest);
    render();
    EXPECT_NEAR (view->lpHandlePath.getBounds().getWidth(), 1.15f * d, 0.01f);
}

//==============================================================================
// Notified values arrive on any thread and may lie anywhere, 0 Hz and NaN included: the handles
// stay on the drawn span.
TEST_F (DoubleFilterTest, NotifiedValuesFromAnotherThreadPlaceTheHandlesWithinTheDrawnSpan)
{
    struct Case
    {
        float hz, qDb;
        juce::Point<int> handle;
    };
    const Case cases[] = {
        { 0.0f, 0.0f, { 0, 96 } },
        { std::nanf (""), 30.0f, { 0, 0 } },
        { 1.0e9f, -100.0f, { handleX (44100.0 / 2.01), 192 } },
        { 440.0f, 6.0f, { handleX (440.0), handleY (6.0) } },
    };
    for (const auto& c : cases)
    {
        std::thread notifier ([&]
        {
            container->parameterChanged ("CutoffFrequency", c.hz);
            container->parameterChanged ("CutoffResonance", c.qDb);
            container->parameterChanged ("HighpassOn", 1.0f);
        });
        notifier.join();
        control->update();
        EXPECT_EQ (view->lpHandle, c.handle) << c.hz << " Hz, " << c.qDb << " dB";
        EXPECT_TRUE (view->hpEnabled.load());
        container->parameterChanged ("HighpassOn", 0.0f);
    }
}

//==============================================================================
// Live values handed in by the test stand for a kernel that keeps them: the modulated curve is
// drawn behind, and the readouts end showing the modulated values.
TEST_F (DoubleFilterTest, LiveValuesDrawTheModulatedCurveAndTheReadoutsShowThem)
{
    setFilters (300.0f, 0.0f, true, 100.0f, 0.0f, false);
    EXPECT_EQ (view->liveValues[0], nullptr) << "the kernel keeps none for host parameters";

    std::atomic<float> lpNote { static_cast<float> (noteOf (5000.0)) }, lpQ { 6.0f };
    std::atomic<float> hpNote { static_cast<float> (noteOf (50.0)) }, hpQ { 0.0f };
    view->liveValues = { &lpNote, &lpQ, &hpNote, &hpQ };
    const auto image = render();

    EXPECT_FALSE (view->modulatedPath.isEmpty());
    EXPECT_EQ (view->lpLabel->getText(), "5000 Hz\n6.0 dB");
    const int column = columnOf (2000.0, 440);
    const double liveRow = rowOf (responseDb (true, 5000.0, 6.0, columnHz (column, 440)), 192);
    const double ownRow = rowOf (responseDb (true, 300.0, 0.0, columnHz (column, 440)), 192);
    ASSERT_GT (ownRow - liveRow, 40.0);
    const auto& b = UIColours::blue;
    const juce::Colour halfBright (static_cast<juce::uint8> (b.getRed() / 2), static_cast<juce::uint8> (b.getGreen() / 2),
                                   static_cast<juce::uint8> (b.getBlue() / 2), static_cast<juce::uint8> (0x66));
    EXPECT_TRUE (pixelIs (image, viewArea.getX() + column, viewArea.getY() + static_cast<int> (liveRow + 12.0), halfBright));
    view->liveValues = {};
}

// A live lowpass frequency that is not finite is none: no modulated curve, the readouts show the
// parameters, and a NaN (or infinity) that stays asks for no repaint. Another live value that is
// not finite is the parameter's.
TEST_F (DoubleFilterTest, ALiveValueThatIsNotFiniteDrawsNoModulatedCurveAndRepaintsOnlyWhenItChanges)
{
    setFilters (300.0f, 0.0f, true, 100.0f, 0.0f, false);
    const auto plain = render ("-without");

    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    std::atomic<float> lpNote { nan }, lpQ { 6.0f };
    std::atomic<float> hpNote { static_cast<float> (noteOf (50.0)) }, hpQ { 0.0f };
    view->liveValues = { &lpNote, &lpQ, &hpNote, &hpQ };
    {
        WindowHarness window (*control);
        window.watchRepaints (*view);
        control->update();  // from the first values to none

        for (const float note : { nan, inf, -inf, nan })
        {
            lpNote = note;
            window.resetRepaintCounts();
            for (int i = 0; i < 3; ++i)
                control->update();
            EXPECT_EQ (window.getRepaintCount (*view), 0) << note;

            const auto image = renderAndKeep (*control, testImageName ("-" + juce::String (note)));
            EXPECT_TRUE (view->modulatedPath.isEmpty()) << note;
            EXPECT_EQ (view->lpLabel->getText(), "300 Hz\n0.0 dB");
            EXPECT_EQ (differingPixels (image, plain), 0) << note;
        }

        lpNote = static_cast<float> (noteOf (5000.0));
        window.resetRepaintCounts();
        control->update();
        control->update();
        EXPECT_EQ (window.getRepaintCount (*view), 1);
        const auto modulated = renderAndKeep (*control, testImageName ("-modulated"));
        EXPECT_FALSE (view->modulatedPath.isEmpty());
        EXPECT_EQ (view->lpLabel->getText(), "5000 Hz\n6.0 dB");

        // The resonance that is not finite is the parameter's 0 dB.
        lpQ = inf;
        control->update();
        render ("-infiniteResonance");
        EXPECT_FALSE (view->modulatedPath.isEmpty());
        EXPECT_EQ (view->lpLabel->getText(), "5000 Hz\n0.0 dB");
    }
    view->liveValues = {};
}

//==============================================================================
TEST_F (DoubleFilterTest, BeforeAttachTheViewDrawsItsOutlineAndIgnoresPresses)
{
    make (fiveExtras, false);
    HostRecorder host (bench.processor);
    {
        WindowHarness window (*control);
        window.drag (at (200, 100), at (260, 40));
    }
    EXPECT_TRUE (host.events().empty());

    const auto image = renderAndKeep (*control, testImageName());
    EXPECT_TRUE (hasNoInk (image, curveArea.reduced (2), juce::Colours::transparentBlack));
    EXPECT_TRUE (pixelIs (image, viewArea.getX(), viewArea.getCentreY(), juce::Colours::white, 40));
}

// A highpass whose resonance is of the wrong kind takes no part: no handle, no curve, no drag,
// even switched on; the lowpass works as before.
TEST_F (DoubleFilterTest, AFilterWithAnUnboundParameterTakesNoPart)
{
    make ({ "CutoffResonance", "LowpassOn", "HighpassFrequency", "DisplayTwo", "HighpassOn" }, true);
    setFilters (5000.0f, 0.0f, true, 100.0f, 0.0f, true);
    EXPECT_FALSE (view->isHighpassActive());
    const float highpassBefore = bench.valueOf ("HighpassFrequency");
    {
        WindowHarness window (*control);
        window.click (at (handleX (100.0), 96));
    }
    EXPECT_EQ (bench.valueOf ("HighpassFrequency"), highpassBefore);
    EXPECT_NEAR (noteOf (bench.valueOf ("CutoffFrequency")), noteOf (20.0) + (noteOf (20000.0) - noteOf (20.0)) * handleX (100.0) / 440.0, noteStep);

    const auto image = render();
    EXPECT_TRUE (view->hpHandlePath.isEmpty());
    // Far below the lowpass the curve is flat at 0 dB: no highpass cuts there.
    EXPECT_NEAR (strokeRow (image, curveArea, 10) + 70.0, 96.0, 1.0);
}
} // namespace
