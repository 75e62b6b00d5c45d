#include "widgets/filter/FilterTestSupport.h"

#include "builder/ContainerType.h"
#include "toolkit/style/UIColours.h"
#include "widgets/filter/FilterContainer.h"

#include <atomic>
#include <cmath>
#include <limits>

namespace
{
using namespace widgettest;
using namespace testsupport;
using namespace filtertest;
using Kind = HostRecorder::Kind;

// With the metrics at their start values (title strip 1.2 px, insets 1 px, paddings 2 px) a
// 442 x 198 control holds a 440 x 192 pad at (1, 3): 40 px per octave, 4 px per dB.
constexpr int controlWidth = 442;
constexpr int controlHeight = 198;
const juce::Rectangle<int> padArea { 1, 3, 440, 192 };
// Host positions of the frequency are multiples of 0.001: one step of its range in notes.
const double noteStep = 0.001 * (noteOf (20000.0) - noteOf (20.0));

struct FilterPad
{
    explicit FilterPad (WidgetBench& bench, const std::string& y = "CutoffResonance")
        : control (bench.make (ContainerType::filter, "CutoffFrequency", { y }, controlWidth, controlHeight)),
          container (dynamic_cast<FilterContainer*> (control.get())),
          view (container != nullptr ? container->view.get() : nullptr)
    {
    }

    // The picture after the timer's tick, kept under the test's name.
    juce::Image render (const juce::String& suffix = {})
    {
        control->update();
        return renderAndKeep (*control, testImageName (suffix));
    }

    juce::Point<float> at (float x, float y) const { return padArea.getPosition().toFloat() + juce::Point<float> (x, y); }

    std::unique_ptr<UIContainer> control;
    FilterContainer* container;
    FilterView* view;
};

//==============================================================================
TEST_F (WidgetTest, TheBuilderMakesALatchedFilterPadOnTheCutoffAndTheResonance)
{
    FilterPad pad (bench);
    ASSERT_NE (pad.view, nullptr);
    auto& view = *pad.view;

    EXPECT_TRUE (pad.control->updateOnTimer);
    EXPECT_EQ (pad.control->parameter, bench.base ("CutoffFrequency"));
    EXPECT_EQ (view.getBounds(), padArea);
    EXPECT_TRUE (view.latched);
    EXPECT_EQ (view.filterType, BiquadFilterType::lowpass);
    EXPECT_EQ (view.stageCount, 1);
    EXPECT_EQ (view.xHostParameter, &bench.host ("CutoffFrequency"));
    EXPECT_EQ (view.yHostParameter, &bench.host ("CutoffResonance"));
    // The kernel keeps no live values for host parameters.
    EXPECT_EQ (view.xLiveValue, nullptr);
    EXPECT_EQ (view.yLiveValue, nullptr);

    // 1000 Hz as the host positions (multiples of 0.001) hold it.
    bench.set ("CutoffFrequency", 1000.0f);
    pad.render();
    EXPECT_EQ (view.readout->getText(), "F: " + juce::String (std::lround (bench.valueOf ("CutoffFrequency"))) + "Hz / Q: 0.00dB");
    EXPECT_NEAR (bench.valueOf ("CutoffFrequency"), 1000.0f, 5.0f);

    // With a readable font the readout stands in white at the top left, over the curve.
    {
        ScopedUIMetrics largerText { controlMetrics() };
        auto large = bench.make (ContainerType::filter, "CutoffFrequency", { "CutoffResonance" }, controlWidth, controlHeight + 30);
        auto& largeView = *dynamic_cast<FilterContainer&> (*large).view;
        large->update();
        const auto image = renderAndKeep (*large, testImageName ("-readout"));
        EXPECT_EQ (largeView.readout->getBounds(), juce::Rectangle<int> (0, 6, largeView.getWidth(), 20));
        const auto text = largeView.readout->getBounds().withWidth (160) + largeView.getPosition();
        EXPECT_GT (countNear (image, text, juce::Colours::white), 20);
    }

    // The filter pad needs its resonance: refused before anything is made.
    EXPECT_THROW (bench.build (ContainerType::filter, "CutoffFrequency", {}), std::out_of_range);
}

//==============================================================================
// In the cut-off's column (and a column an octave either side) the white stroke lies at
// h - h / 48 x (24 + dB) of the response there; the fill lies below it, nothing above it.
TEST_F (WidgetTest, TheCurveLiesAtTheLevelOfTheResponseInEachColumn)
{
    struct Case
    {
        float hz, qDb;
    };
    FilterPad pad (bench);
    ASSERT_NE (pad.view, nullptr);

    for (const auto& c : { Case { 1000.0f, 0.0f }, Case { 1000.0f, 9.0f }, Case { 150.0f, -6.0f }, Case { 6000.0f, 3.0f } })
    {
        bench.set ("CutoffFrequency", c.hz);
        bench.set ("CutoffResonance", c.qDb);
        const auto image = pad.render (juce::String ("-") + juce::String (c.hz) + "Hz");
        const float hz = bench.valueOf ("CutoffFrequency");
        const float qDb = bench.valueOf ("CutoffResonance");

        for (const double ratio : { 0.5, 1.0, 2.0 })
        {
            const int column = columnOf (hz * ratio, padArea.getWidth());
            // The stroke spans the column from its own point to the next one.
            const double here = rowOf (responseDb (true, hz, qDb, columnHz (column, padArea.getWidth())), padArea.getHeight());
            const double next = rowOf (responseDb (true, hz, qDb, columnHz (column + 1, padArea.getWidth())), padArea.getHeight());
            const double measured = strokeRow (image, padArea, column);
            EXPECT_NEAR (measured, 0.5 * (here + next) + 0.0, 0.75 + 0.5 * std::abs (next - here))
                << c.hz << " Hz, " << c.qDb << " dB, column " << column;

            const int below = static_cast<int> (std::max (here, next)) + 4;
            const int above = static_cast<int> (std::min (here, next)) - 4;
            if (below < padArea.getHeight() - 2)
            {
                EXPECT_GT (pixel (image, padArea.getX() + column, padArea.getY() + below).getAlpha(), 0x40) << "filled below";
            }
            if (above > 2)
            {
                EXPECT_EQ (pixel (image, padArea.getX() + column, padArea.getY() + above).getAlpha(), 0) << "empty above";
            }
        }
    }
}

//==============================================================================
TEST_F (WidgetTest, ValuesBeyondTheDrawnSpanDrawAndReadOutAtItsEdges)
{
    WideRangeProcessor wide;
    auto control = bench.builder.createContainer (wide.frequency.get(), "", ContainerType::filter, { wide.resonance.get() }, {}, {});
    auto* view = dynamic_cast<FilterContainer&> (*control).view.get();
    control->setSize (controlWidth, controlHeight);
    control->attach (wide.state);

    auto pictureAt = [&] (float hz, float qDb)
    {
        wide.set ("WideFrequency", hz);
        wide.set ("WideResonance", qDb);
        control->update();
        return snapshot (*control);
    };

    const auto edge = pictureAt (44100.0f / 2.01f, 24.0f);
    EXPECT_EQ (view->readout->getText(), "F: 21940Hz / Q: 24.00dB");
    const auto beyond = pictureAt (25000.0f, 30.0f);
    renderAndKeep (*control, testImageName());
    EXPECT_EQ (view->readout->getText(), "F: 21940Hz / Q: 24.00dB");

    int differing = 0;
    for (int y = 0; y < controlHeight; ++y)
        for (int x = 0; x < controlWidth; ++x)
            differing += edge.getPixelAt (x, y) == beyond.getPixelAt (x, y) ? 0 : 1;
    EXPECT_EQ (differing, 0) << "the curve beyond the span is the curve at its edge";

    pictureAt (1.0f, -30.0f);
    EXPECT_EQ (view->readout->getText(), "F: 12Hz / Q: -24.00dB");
}

//==============================================================================
// Across, the pad moves the frequency in equal musical steps: k pixels are k / w of the range in
// notes; upwards the resonance linearly. Latched: the release leaves both where they are. The
// press-to-release is one gesture per parameter and one undo step.
TEST_F (WidgetTest, DraggingTheFilterPadMovesTheNoteByEqualStepsPerPixelInOneUndoStep)
{
    FilterPad pad (bench);
    ASSERT_NE (pad.view, nullptr);
    const double span = noteOf (20000.0) - noteOf (20.0);
    const double w = padArea.getWidth();

    for (const int k : { 40, -110, 1, 200 })
    {
        bench.set ("CutoffFrequency", 1000.0f);
        bench.set ("CutoffResonance", 0.0f);
        const float frequencyBefore = bench.valueOf ("CutoffFrequency");
        bench.startUndoHistory();
        HostRecorder host (bench.processor);
        const float x0 = 180.0f;
        {
            WindowHarness window (*pad.control);
            window.press (pad.at (x0, 48.0f));
            const double noteAtPress = noteOf (bench.valueOf ("CutoffFrequency"));
            EXPECT_NEAR (noteAtPress, noteOf (20.0) + span * x0 / w, noteStep);
            EXPECT_NEAR (bench.valueOf ("CutoffResonance"), 12.0f, 1.0e-3f) << "a quarter down is 12 dB";

            window.dragTo (pad.at (x0 + static_cast<float> (k), 48.0f));
            EXPECT_NEAR (noteOf (bench.valueOf ("CutoffFrequency")) - noteAtPress, k / w * span, noteStep) << k << " px";
            if (k == 40)
                pad.render ("-mid-drag");

            bench.flushState();
            window.release (pad.at (x0 + static_cast<float> (k), 48.0f));
        }
        EXPECT_NEAR (noteOf (bench.valueOf ("CutoffFrequency")), noteOf (20.0) + span * (x0 + k) / w, noteStep) << "latched";
        EXPECT_NEAR (bench.valueOf ("CutoffResonance"), 12.0f, 1.0e-3f);

        for (const char* name : { "CutoffFrequency", "CutoffResonance" })
        {
            const auto kinds = host.kindsFor (bench.indexOf (name));
            ASSERT_GE (kinds.size(), 3u) << name;
            EXPECT_EQ (kinds.front(), Kind::begin) << name;
            EXPECT_EQ (kinds.back(), Kind::end) << name;
            EXPECT_EQ (host.count (Kind::begin, bench.indexOf (name)), 1) << name;
        }

        bench.processor.undoManager.undo();
        EXPECT_EQ (bench.valueOf ("CutoffFrequency"), frequencyBefore) << "one undo step";
        EXPECT_NEAR (bench.valueOf ("CutoffResonance"), 0.0f, 1.0e-4f);
    }
}

//==============================================================================
// A zero of the response (a notch's centre, many stages underflowing) is minus infinity in dB:
// the curve keeps finite bounds and runs below the view there.
TEST_F (WidgetTest, AResponseWithZerosDrawsAFinitePathThatLeavesThroughTheBottom)
{
    struct Case
    {
        const char* what;
        BiquadFilterType type;
        int stages;
        float hz, qDb;
    };
    FilterPad pad (bench);
    ASSERT_NE (pad.view, nullptr);
    auto& view = *pad.view;

    for (const auto& c : { Case { "notch", BiquadFilterType::notch, 1, 1000.0f, -12.0f },
                           Case { "underflowing-stages", BiquadFilterType::lowpass, 400, 20.0f, 3.0f } })
    {
        view.filterType = c.type;
        view.stageCount = c.stages;
        bench.set ("CutoffFrequency", c.hz);
        // The notification's tick clears the cached curve.
        bench.set ("CutoffResonance", c.qDb);
        const auto image = pad.render (juce::String ("-") + c.what);

        const auto bounds = view.responsePath.getBounds();
        EXPECT_TRUE (std::isfinite (bounds.getY()) && std::isfinite (bounds.getBottom())) << c.what;
        EXPECT_GT (bounds.getBottom(), static_cast<float> (padArea.getHeight())) << c.what << ": below the view";
        EXPECT_LT (bounds.getBottom(), 2.0f * static_cast<float> (padArea.getHeight())) << c.what;
        EXPECT_TRUE (hasInk (image, padArea.reduced (2), juce::Colours::transparentBlack, 500)) << c.what;

        // The notch passes what lies far from it at 0 dB.
        if (c.type == BiquadFilterType::notch)
        {
            EXPECT_NEAR (strokeRow (image, padArea, 40), padArea.getHeight() / 2.0, 1.0);
        }
    }
    view.filterType = BiquadFilterType::lowpass;
    view.stageCount = 1;
}

//==============================================================================
// The kernel keeps no live values for host parameters; values handed in by the test stand for a
// kernel that does: the modulated curve (a note number and a level) is drawn behind the
// parameters' curve, and not while the control is inactive.
TEST_F (WidgetTest, LiveValuesDrawTheModulatedCurveBehindTheParameterCurve)
{
    FilterPad pad (bench);
    ASSERT_NE (pad.view, nullptr);
    auto& view = *pad.view;
    pad.control->setColour (UIColours::orange);
    bench.set ("CutoffFrequency", 200.0f);
    bench.set ("CutoffResonance", 0.0f);

    std::atomic<float> liveNote { static_cast<float> (noteOf (5000.0)) };
    std::atomic<float> liveQ { 0.0f };
    view.xLiveValue = &liveNote;
    view.yLiveValue = &liveQ;

    const auto image = pad.render ("-live");
    ASSERT_FALSE (view.modulatedPath.isEmpty());

    // At 2 kHz the live lowpass still passes (about 0 dB) while the parameters' one at 200 Hz is
    // far down: between the two curves lies only the modulated fill, the colour at half
    // brightness and alpha 0x66.
    const int column = columnOf (2000.0, padArea.getWidth());
    const double liveRow = rowOf (responseDb (true, noteToFrequency (liveNote.load()), 0.0, columnHz (column, padArea.getWidth())), padArea.getHeight());
    const double ownRow = rowOf (responseDb (true, 200.0, 0.0, columnHz (column, padArea.getWidth())), padArea.getHeight());
    ASSERT_GT (ownRow - liveRow, 40.0);
    const auto& o = UIColours::orange;
    const juce::Colour halfBright (static_cast<juce::uint8> (o.getRed() / 2), static_cast<juce::uint8> (o.getGreen() / 2),
                                   static_cast<juce::uint8> (o.getBlue() / 2), static_cast<juce::uint8> (0x66));
    EXPECT_TRUE (pixelIs (image, padArea.getX() + column, padArea.getY() + static_cast<int> (liveRow + 10.0), halfBright));
    EXPECT_NEAR (strokeRow (image, padArea.withHeight (static_cast<int> (liveRow) + 6), column), liveRow, 1.5);

    // A new live value is taken at the next tick.
    liveNote = static_cast<float> (noteOf (1000.0));
    pad.render();
    EXPECT_EQ (view.lastLiveX, liveNote.load());

    pad.control->setInactive (true);
    view.responsePath.clear();
    const auto inactive = snapshot (*pad.control);
    EXPECT_EQ (pixel (inactive, padArea.getX() + column, padArea.getY() + static_cast<int> (liveRow + 10.0)).getAlpha(), 0);
    view.xLiveValue = nullptr;
    view.yLiveValue = nullptr;
}

// A live value that is not finite is none: the pad draws as it does without live values, and a
// NaN (or infinity) that stays asks for no repaint; a finite value brings the curve back.
TEST_F (WidgetTest, ALiveValueThatIsNotFiniteDrawsNoModulatedCurveAndRepaintsOnlyWhenItChanges)
{
    FilterPad pad (bench);
    ASSERT_NE (pad.view, nullptr);
    auto& view = *pad.view;
    pad.control->setColour (UIColours::orange);
    bench.set ("CutoffFrequency", 200.0f);
    bench.set ("CutoffResonance", 0.0f);
    const auto plain = pad.render ("-without");

    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    std::atomic<float> liveNote { nan };
    std::atomic<float> liveQ { 0.0f };
    view.xLiveValue = &liveNote;
    view.yLiveValue = &liveQ;
    {
        WindowHarness window (*pad.control);
        window.watchRepaints (view);
        pad.control->update();  // from the first value to none

        for (const float note : { nan, inf, -inf, nan })
        {
            liveNote = note;
            window.resetRepaintCounts();
            for (int i = 0; i < 3; ++i)
                pad.control->update();
            EXPECT_EQ (window.getRepaintCount (view), 0) << note;

            const auto image = renderAndKeep (*pad.control, testImageName ("-" + juce::String (note)));
            EXPECT_TRUE (view.modulatedPath.isEmpty()) << note;
            EXPECT_EQ (differingPixels (image, plain), 0) << note;
        }

        // A finite value is taken once, and draws the modulated curve.
        liveNote = static_cast<float> (noteOf (5000.0));
        window.resetRepaintCounts();
        pad.control->update();
        pad.control->update();
        EXPECT_EQ (window.getRepaintCount (view), 1);
        const auto modulated = renderAndKeep (*pad.control, testImageName ("-modulated"));
        EXPECT_FALSE (view.modulatedPath.isEmpty());
        EXPECT_GT (differingPixels (modulated, plain), 500);

        // A resonance that is not finite is the parameter's (0 dB here): the same picture.
        liveQ = nan;
        pad.control->update();
        const auto withoutQ = renderAndKeep (*pad.control, testImageName ("-nanResonance"));
        EXPECT_FALSE (view.modulatedPath.isEmpty());
        EXPECT_EQ (differingPixels (withoutQ, modulated), 0);
    }
    view.xLiveValue = nullptr;
    view.yLiveValue = nullptr;
}

//==============================================================================
// Before attach (and for a part whose parameter is not in the state) nothing is written: the pad
// shows its outline only and ignores presses.
TEST_F (WidgetTest, AnUnattachedFilterPadDrawsItsOutlineAndWritesNothing)
{
    auto control = bench.build (ContainerType::filter, "CutoffFrequency", { "CutoffResonance" });
    control->setSize (controlWidth, controlHeight);
    auto& view = *dynamic_cast<FilterContainer&> (*control).view;
    HostRecorder host (bench.processor);
    {
        WindowHarness window (*control);
        window.drag (padArea.getCentre().toFloat(), padArea.getCentre().toFloat() + juce::Point<float> (60.0f, 30.0f));
    }
    EXPECT_TRUE (host.events().empty());
    EXPECT_FALSE (view.dragging);

    const auto image = renderAndKeep (*control, testImageName());
    EXPECT_TRUE (hasNoInk (image, padArea.reduced (2), juce::Colours::transparentBlack));
    EXPECT_TRUE (pixelIs (image, padArea.getX(), padArea.getCentreY(), juce::Colours::white.withAlpha (0.5f), 40));
}

// A resonance of the wrong kind (a display-only value) leaves the pad writing its frequency only,
// with the curve drawn at 0 dB.
TEST_F (WidgetTest, AFilterPadWithoutItsResonanceWritesTheFrequencyAlone)
{
    FilterPad pad (bench, "DisplayTwo");
    ASSERT_NE (pad.view, nullptr);
    EXPECT_EQ (pad.view->yHostParameter, nullptr);
    bench.set ("CutoffResonance", 6.0f);
    {
        WindowHarness window (*pad.control);
        window.drag (pad.at (220.0f, 100.0f), pad.at (260.0f, 20.0f));
    }
    EXPECT_NEAR (noteOf (bench.valueOf ("CutoffFrequency")), noteOf (20.0) + (noteOf (20000.0) - noteOf (20.0)) * 260.0 / 440.0, noteStep);
    EXPECT_NEAR (bench.valueOf ("CutoffResonance"), 6.0f, 1.0e-4f);

    const auto image = pad.render();
    EXPECT_EQ (pad.view->readout->getText().fromFirstOccurrenceOf ("Q: ", false, false), "0.00dB");
    const int column = 40;
    EXPECT_NEAR (strokeRow (image, padArea, column), padArea.getHeight() / 2.0, 1.0) << "flat at 0 dB far below the cut-off";
}
} // namespace
