/*
 * Tests SliderContainer and KnobContainer, framework sliders wrapped with a title, paddings and a
 * custom look and feel, and bound to a parameter. Most fixtures build the metrics, the processor
 * and the control in that order, size the control and attach it to the processor state. After
 * that, writes made on the message thread reach the slider without an update() call, while writes
 * from other threads arrive once messages are dispatched. The slider tests cover placement, one
 * gesture and undo step per drag, ignored right-button drags, unbound parameters, the painted bar,
 * gradient, outline and value text, and a live value polled from the kernel on each update(). The
 * knob tests cover bounds, value text, dot and gap angles, label fallback and the waveform icon.
 */
#include <gtest/gtest.h>

#include "engine/parameters/ParameterDescriptors.h"
#include "engine/parameters/ValueMappers.h"
#include "support/ControlTestSupport.h"
#include "support/ImageTestSupport.h"
#include "support/ScopedUIMetrics.h"
#include "support/WindowHarness.h"
#include "toolkit/controls/KnobContainer.h"
#include "toolkit/controls/SliderContainer.h"

#include <cmath>
#include <thread>

namespace
{
using namespace testsupport;
using Kind = HostRecorder::Kind;

// Colours for the pixel checks: transparent for unpainted areas, white for the outline and the
// value text.
const juce::Colour transparent = juce::Colours::transparentBlack;
const juce::Colour white = juce::Colours::white;
// Used for the knob's angles, in radians.
constexpr double pi = 3.14159265358979323846;

// In an 80 x 300 container the slider sits at (2, 28), 75 x 267: width 80 - 4.4, height
// (int) (300 - 8.8) - 24, centred, below the title and the top padding.
const juce::Rectangle<int> sliderArea { 2, 28, 75, 267 };

// Counts near-white pixels in area. Outline and value text are both white, so zero inside a band
// means no text there.
int countNearWhite (const juce::Image& image, juce::Rectangle<int> area) { return countNear (image, area, white); }

// One label per sync rate, taken from the parameter's own text, so label and parameter text agree
// at every index.
std::vector<std::string> syncRateLabels()
{
    std::vector<std::string> labels;
    for (int i = 0; i < numSyncRates; ++i)
        labels.push_back (syncRateToText (i));
    return labels;
}

class SliderControl : public ::testing::Test
{
protected:
    // Unlike the radio fixture, this calls no update(): values set below reach the slider through
    // the attachment.
    SliderControl()
    {
        slider.delegate = &delegate;
        slider.setSize (80, 300);
        slider.attach (p.state());
    }

    // Turns a point relative to the slider's top-left into container coordinates. A negative y
    // lies above the slider, which lets a drag overshoot its top.
    juce::Point<float> inSlider (float x, float y) const { return sliderArea.getPosition().toFloat() + juce::Point<float> (x, y); }
    int gainIndex() { return p.host ("EQGainLow").getParameterIndex(); }

    ScopedUIMetrics metrics { controlMetrics() };
    PreparedProcessor p;
    RecordingDelegate delegate;
    // Declared after p, whose parameter its initialiser reads. The metrics declared above outlive
    // it.
    SliderContainer slider { p.parameter ("EQGainLow"), "low", {} };
};

TEST_F (SliderControl, IsAVerticalSliderWithoutTextBoxCentredBelowItsTitle)
{
    EXPECT_EQ (slider.slider->getSliderStyle(), juce::Slider::LinearVertical);
    EXPECT_EQ (slider.slider->getTextBoxPosition(), juce::Slider::NoTextBox);
    EXPECT_TRUE (slider.slider->isTextBoxEditable() == false);
    EXPECT_EQ (slider.slider->getBounds(), sliderArea);
    EXPECT_EQ (&slider.slider->getLookAndFeel(), &slider.lookAndFeel);
    EXPECT_EQ (slider.lookAndFeel.parameter, p.parameter ("EQGainLow"));
    EXPECT_FALSE (slider.updateOnTimer) << "the engine keeps no live value for a band gain";

    // A cleared bottom padding lets the slider reach the container's bottom edge.
    slider.padBottom = false;
    slider.setSize (80, 301);
    EXPECT_NEAR (slider.slider->getBottom(), 301, 1);
}

TEST_F (SliderControl, DraggedToTheTopWritesItsMaximumInOneGestureAndOneUndoStep)
{
    // Read before the history starts, so undo has this value to return to.
    const float before = p.valueOf ("EQGainLow");
    p.startUndoHistory();
    HostRecorder host (p.processor);

    {
        WindowHarness window (slider);
        // The drag ends 20 px above the slider's top, so the value clamps at its maximum, 24 dB.
        window.drag (inSlider (37, 200), inSlider (37, -20));
    }

    EXPECT_FLOAT_EQ (p.valueOf ("EQGainLow"), 24.0f);
    EXPECT_FLOAT_EQ (static_cast<float> (slider.slider->getValue()), 24.0f);
    const auto kinds = host.kindsFor (gainIndex());
    // A drag may send any number of changes, but exactly one begin first and one end last.
    ASSERT_GE (kinds.size(), 3u);
    EXPECT_EQ (kinds.front(), Kind::begin);
    EXPECT_EQ (kinds.back(), Kind::end);
    EXPECT_EQ (host.count (Kind::begin, gainIndex()), 1);
    EXPECT_EQ (host.count (Kind::end, gainIndex()), 1);

    p.flushState();
    ASSERT_TRUE (p.processor.undoManager.canUndo());
    p.processor.undoManager.undo();
    EXPECT_NEAR (p.valueOf ("EQGainLow"), before, 1.0e-4f);
    EXPECT_NEAR (slider.slider->getValue(), before, 1.0e-4);
    EXPECT_FALSE (p.processor.undoManager.canUndo()) << "one drag is one undo step";
}

TEST_F (SliderControl, FollowsAValueSetOnAnotherThreadOnceTheMessagesAreDispatched)
{
    // Written off the message thread. join ensures the write has happened before the checks.
    std::thread automation ([this] { p.set ("EQGainLow", 6.0f); });
    automation.join();
    const float target = p.valueOf ("EQGainLow");
    ASSERT_NEAR (target, 6.0f, 0.05f);
    EXPECT_NE (static_cast<float> (slider.slider->getValue()), target) << "the slider is only touched on the message thread";

    // Dispatching messages delivers the write to the slider, and dispatchMessagesUntil reports
    // whether it arrived.
    EXPECT_TRUE (dispatchMessagesUntil ([&] { return static_cast<float> (slider.slider->getValue()) == target; }));
}

TEST_F (SliderControl, IgnoresRightPressesAndRightDragsEvenAfterALeftDrag)
{
    WindowHarness window (slider);
    // A left drag first, so the slider has a previous drag the right press could otherwise
    // continue.
    window.drag (inSlider (37, 200), inSlider (37, 150));
    const float value = p.valueOf ("EQGainLow");
    // Created after the left drag so only the right press's events count. The delegate's requests
    // are cleared for the same reason.
    HostRecorder host (p.processor);
    delegate.requests.clear();

    // A right press that moves before it is released: the framework's slider would carry on
    // with the previous drag.
    window.press (inSlider (37, 150), juce::ModifierKeys::rightButtonModifier);
    window.dragTo (inSlider (37, 100));
    window.dragTo (inSlider (37, 10));
    window.release (inSlider (37, 10));

    EXPECT_EQ (p.valueOf ("EQGainLow"), value);
    EXPECT_TRUE (host.events().empty());
    EXPECT_EQ (delegate.requests.size(), 1u) << "the right-click asks for the value-entry overlay instead";
}

//==============================================================================
class UnboundSlider : public ::testing::TestWithParam<bool>
{
};

TEST_P (UnboundSlider, DrawsWithoutValueTextMovesAndWritesNothing)
{
    ScopedUIMetrics metrics { controlMetrics() };
    PreparedProcessor p;
    p.startUndoHistory();
    HostRecorder host (p.processor);

    // A parameter object the state does not hold, or none at all.
    Parameter stray (99, "NotInTheState", ParameterDescriptors()[0], 0.0f);
    Parameter* parameter = GetParam() ? &stray : nullptr;
    SliderContainer slider (parameter, "free", {});
    slider.setSize (80, 300);
    slider.attach (p.state());
    // Unbound in both cases, so the slider keeps its own range and writes go nowhere.
    EXPECT_EQ (slider.attachment, nullptr);

    // Halfway up: the bar and the outline, no text.
    slider.slider->setValue (5.0);
    const auto image = snapshot (slider);
    // The outline at the slider's left edge and the bar's ink lower down. No white inside the
    // outline means no value text.
    EXPECT_TRUE (pixelIs (image, sliderArea.getX(), 200, white));
    EXPECT_TRUE (hasInk (image, { 10, 200, 60, 40 }, transparent, 100)) << "the bar";
    EXPECT_EQ (countNearWhite (image, sliderArea.reduced (3)), 0) << "no value text";

    {
        WindowHarness window (slider);
        // A drag from near the bottom to the top edge reaches the slider's maximum, yet no host
        // event or undo step follows.
        window.drag ({ 40.0f, 250.0f }, { 40.0f, 0.0f });
    }
    EXPECT_EQ (slider.slider->getValue(), slider.slider->getMaximum());
    EXPECT_TRUE (host.events().empty());
    p.flushState();
    EXPECT_FALSE (p.processor.undoManager.canUndo());
}

INSTANTIATE_TEST_SUITE_P (Parameters, UnboundSlider, ::testing::Values (false, true),
                          [] (const ::testing::TestParamInfo<bool>& info) {
                              // Names the two cases by what is wrong with the parameter.
                              return info.param ? std::string ("NameTheStateLacks") : std::string ("NullParameter");
                          });

//==============================================================================
// The slider painted: bar from the parameter's position down, gradient, outline, text.
struct BarCase
{
    // The gain written before the snapshot, in dB.
    float gainDb;
    // Whether setInactive(true) is called first.
    bool inactive;
    // Whether the value text is expected inside the bar rather than above it.
    bool textInsideBar;
};

class SliderPixels : public ::testing::TestWithParam<BarCase>
{
};

TEST_P (SliderPixels, BarGradientOutlineAndValueTextSitWhereTheValuePutsThem)
{
    ScopedUIMetrics metrics { controlMetrics() };
    PreparedProcessor p;
    SliderContainer slider (p.parameter ("EQGainLow"), "low", {});
    slider.setSize (80, 300);
    slider.attach (p.state());
    slider.setInactive (GetParam().inactive);
    p.set ("EQGainLow", GetParam().gainDb);

    const auto image = snapshot (slider);
    const float normalised = p.host ("EQGainLow").getValue();
    // The slider's top plus the unfilled share of its height. At 24 dB the normalised value is 1,
    // so barTop is 28, the slider's top.
    const float barTop = static_cast<float> (sliderArea.getY()) + (1.0f - normalised) * static_cast<float> (sliderArea.getHeight());
    const auto top = UIColours::accent (UIColours::blue, GetParam().inactive);

    // Down a column clear of outline and text: nothing, then the bar (solid in its upper half).
    int firstBarRow = -1;
    // Scans column x 5 from just below the top outline for the first row with alpha over 0x10.
    // That row is expected within a pixel of barTop.
    for (int y = sliderArea.getY() + 1; y < sliderArea.getBottom() && firstBarRow < 0; ++y)
        if (pixel (image, 5, y).getAlpha() > 0x10)
            firstBarRow = y;
    EXPECT_NEAR (static_cast<float> (firstBarRow), barTop, 1.0f);
    // Checked only when the bar starts more than 2 px below the slider's top; higher up, the row
    // above is the outline or lies above the slider.
    if (barTop > static_cast<float> (sliderArea.getY()) + 2.0f)
    {
        EXPECT_TRUE (pixelIs (image, 5, static_cast<int> (barTop) - 1, transparent));
    }
    // 28 + 133 is the slider's mid-height, where the gradient begins. Only above it is the bar the
    // solid accent checked 2 px below barTop.
    if (barTop + 3.0f < 28.0f + 133.0f)
    {
        EXPECT_TRUE (pixelIs (image, 5, static_cast<int> (barTop) + 2, top));
    }

    // The gradient runs from the middle of the slider's height (133) to its bottom: alpha 0xff
    // to 0x99 when active, 0x66 to 0x1a when inactive. At row 264 (pixel centre 264.5):
    const float t = (264.5f - 133.0f) / (267.0f - 133.0f);
    // t = 131.5 / 134 = 0.981. Alpha is then 255 - 102 x 0.981 = 154.9 when active and 102 - 76 x
    // 0.981 = 27.4 when inactive, each checked within 4.
    const float alpha = GetParam().inactive ? 102.0f + (26.0f - 102.0f) * t : 255.0f + (153.0f - 255.0f) * t;
    // Row 264 of the slider at x 40, clear of the side outline.
    const auto nearBottom = pixel (image, 40, sliderArea.getY() + 264);
    EXPECT_NEAR (nearBottom.getAlpha(), alpha, 4.0f);
    // Unpremultiplying a faint pixel magnifies its rounding.
    EXPECT_TRUE (coloursMatch (UIColours::blue.withAlpha (nearBottom.getAlpha()), nearBottom, nearBottom.getAlpha() < 0x40 ? 12 : 3));

    // White outline, one pixel (half the line width) inside the slider's area.
    EXPECT_TRUE (pixelIs (image, sliderArea.getX(), 250, white));
    // The right edge is column 76, and the top and bottom rows are 28 and 294, completing the
    // outline check.
    EXPECT_TRUE (pixelIs (image, sliderArea.getRight() - 1, 250, white));
    EXPECT_TRUE (pixelIs (image, 40, sliderArea.getY(), white));
    EXPECT_TRUE (pixelIs (image, 40, sliderArea.getBottom() - 1, white));

    // The value text: 20 px just above the bar, or just inside it when the bar is less than a
    // text height from the top.
    const int textTop = GetParam().textInsideBar ? static_cast<int> (barTop) : static_cast<int> (barTop) - 20;
    // The 20-pixel band where the text should be, 70 wide from x 5.
    const juce::Rectangle<int> textBand (5, textTop, 70, 20);
    // The band that must stay empty: below the text when the text sits inside the bar, or 2 px
    // inside the bar when the text sits above it. At 24 dB the text band is rows 28 to 47 and the
    // empty one starts at row 49.
    const juce::Rectangle<int> otherBand = GetParam().textInsideBar ? textBand.translated (0, 21) : textBand.translated (0, 22);
    // On failure, the message gives the path of the saved snapshot.
    EXPECT_GT (countNearWhite (image, textBand), 20) << saveFailureImage (image).getFullPathName();
    EXPECT_EQ (countNearWhite (image, otherBand), 0) << saveFailureImage (image).getFullPathName();
}

INSTANTIATE_TEST_SUITE_P (Values, SliderPixels,
                          ::testing::Values (BarCase { 12.0f, false, false }, BarCase { 12.0f, true, false },
                                             BarCase { -30.0f, false, false }, BarCase { 24.0f, false, true },
                                             BarCase { 23.0f, true, true }),
                          [] (const ::testing::TestParamInfo<BarCase>& info) {
                              // Adding 100 keeps minus signs out of the names: -30 dB gives
                              // gain70Active and 12 dB gives gain112Active.
                              return "gain" + std::to_string (static_cast<int> (info.param.gainDb + 100)) + (info.param.inactive ? "Inactive" : "Active");
                          });

//==============================================================================
// A live value published by the engine for the slider's parameter: none in this product, so the
// test gives the kernel an array of its own.
class PolledSlider : public SliderControl
{
protected:
    // Installs a one-element live value for the gain and sets the kernel's flag, then attaches a
    // second time with the array in place. Only this fixture expects updateOnTimer.
    PolledSlider()
    {
        auto& k = p.kernel();
        k.displayValues[gainId] = new std::atomic<float>[1];  // the kernel owns and deletes it
        k.displayValues[gainId][0].store (0.0f);
        k.displayValueCounts[gainId] = 1;
        // With the flag set, update() reports the modulation as active. The test further down
        // leaves the flag clear and expects it inactive.
        k.displayFlags[gainId]->store (1);

        p.set ("EQGainLow", -18.0f);  // the bar's top at 0.75 of the height
        slider.attach (p.state());
    }

    // Writes the live value straight into the kernel's slot, where the next update() reads it.
    void publish (float value) { p.kernel().displayValues[gainId][0].store (value); }

    static constexpr size_t gainId = 2;
};

TEST_F (PolledSlider, IsPolledAndShowsTheLiveValueAsAnOverlayInTheHalvedAccent)
{
    EXPECT_TRUE (slider.updateOnTimer);

    publish (0.9f);
    slider.update();
    // After one update, the look and feel carries the published value and the active flag.
    EXPECT_TRUE (slider.lookAndFeel.modulationActive);
    EXPECT_EQ (slider.lookAndFeel.modulatedValue, 0.9f);

    // A bar a tenth of the width wide from the value (row 200 of the slider) up to 0.9 of the
    // travel (row 26.7), centred.
    const auto image = snapshot (slider);
    const juce::Colour halved (0x00, 0x5c, 0x7c);
    // Row 200 is 0.75 x 267 = 200.25 and the top is 0.1 x 267 = 26.7. The bar is 7.5 px wide
    // around x 37.5, so column 30 is outside it and row 20 lies above its end.
    EXPECT_TRUE (pixelIs (image, sliderArea.getX() + 37, sliderArea.getY() + 100, halved));
    EXPECT_TRUE (pixelIs (image, sliderArea.getX() + 37, sliderArea.getY() + 30, halved));
    EXPECT_TRUE (pixelIs (image, sliderArea.getX() + 30, sliderArea.getY() + 100, transparent));
    EXPECT_TRUE (pixelIs (image, sliderArea.getX() + 37, sliderArea.getY() + 20, transparent));

    slider.setInactive (true);
    const auto dimmed = snapshot (slider);
    EXPECT_TRUE (pixelIs (dimmed, sliderArea.getX() + 37, sliderArea.getY() + 100, transparent)) << "no overlay when inactive";
}

TEST_F (PolledSlider, RepaintsOnlyWhenTheLiveValueChanges)
{
    WindowHarness window (slider);
    // Counts the slider's repaints from here on.
    window.watchRepaints (slider);

    publish (0.4f);
    slider.update();
    EXPECT_GE (window.getRepaintCount (slider), 1);

    window.resetRepaintCounts();
    // Two updates with the live value unchanged must not repaint.
    slider.update();
    slider.update();
    EXPECT_EQ (window.getRepaintCount (slider), 0);

    publish (0.5f);
    slider.update();
    EXPECT_GE (window.getRepaintCount (slider), 1);
    EXPECT_EQ (slider.lookAndFeel.modulatedValue, 0.5f);
}

TEST (SliderLiveValue, IsLookedUpAgainOnEveryTickSoValuesPublishedAfterTheEditorOpenedAppear)
{
    PreparedProcessor p (false);
    SliderContainer slider (p.parameter ("EQGainLow"), "low", {});
    slider.attach (p.state());
    // Nothing is published yet, so no live value is found and the tick has nothing to read.
    EXPECT_EQ (slider.displayValue, nullptr);
    slider.update();  // nothing published yet: nothing to read

    p.processor.prepareToPlay (48000.0, 512);
    auto& k = p.kernel();
    // Published only after the slider was attached, and with no flag set.
    k.displayValues[2] = new std::atomic<float>[1];
    k.displayValues[2][0].store (0.7f);
    k.displayValueCounts[2] = 1;

    // This tick finds the value, so the lookup is not made only once at attach.
    slider.update();
    EXPECT_NE (slider.displayValue, nullptr);
    EXPECT_EQ (slider.lookAndFeel.modulatedValue, 0.7f);
    EXPECT_FALSE (slider.lookAndFeel.modulationActive) << "the kernel's flag is clear";
}

//==============================================================================
class KnobControl : public ::testing::Test
{
protected:
    KnobControl()
    {
        // 144 tall leaves a 120 x 120 square below the 24-pixel title.
        knob.setSize (120, 144);
        knob.attach (p.state());
    }

    // The dot's centre and the ring's point at an angle (0 at twelve o'clock, clockwise). The
    // knob fills the area below the title: 120 x 120 at (0, 24), radius 60, ring 55.6, dot
    // 0.18 x 55.6 across, its centre 1.5 dots inside the ring.
    static juce::Point<float> at (double angle, double distance)
    {
        // (60, 84) is the square's centre, 24 + 60 down. y subtracts the cosine because screen y
        // grows downward. At startAngle on the ring, sin is -0.588 and cos is -0.809, giving (60 -
        // 32.7, 84 + 45.0) = (27.3, 129.0).
        return { static_cast<float> (60.0 + distance * std::sin (angle)), static_cast<float> (84.0 - distance * std::cos (angle)) };
    }
    static constexpr double ring = 55.6;
    // 55.6 - 1.5 x 0.18 x 55.6 = 55.6 - 15.0 = 40.6 from the centre.
    static constexpr double dotDistance = 55.6 - 1.5 * 0.18 * 55.6;
    static constexpr double startAngle = 1.2 * pi;  // the framework's default rotary range
    // 2.8 pi is 0.8 pi past a full turn, so the range spans 1.6 pi clockwise.
    static constexpr double endAngle = 2.8 * pi;

    static juce::Rectangle<int> around (juce::Point<float> centre, int half)
    {
        // A square of side 2 x half + 1 centred on the rounded point; for example, half 7 gives 15
        // x 15.
        return juce::Rectangle<int> (2 * half + 1, 2 * half + 1).withCentre (centre.roundToInt());
    }

    ScopedUIMetrics metrics { controlMetrics() };
    PreparedProcessor p;
    KnobContainer knob { p.parameter ("LFOASyncRate"), "rate", syncRateLabels() };
};

TEST_F (KnobControl, FillsTheAreaBelowItsTitleWhateverThePaddings)
{
    EXPECT_EQ (knob.slider->getSliderStyle(), juce::Slider::RotaryHorizontalVerticalDrag);
    // The bounds stay (0, 24, 120, 120) after the paddings are cleared below.
    EXPECT_EQ (knob.slider->getBounds(), juce::Rectangle<int> (0, 24, 120, 120));
    knob.padLeft = knob.padTop = knob.padRight = knob.padBottom = false;
    knob.resized();
    EXPECT_EQ (knob.slider->getBounds(), juce::Rectangle<int> (0, 24, 120, 120));
}

TEST_F (KnobControl, ShowsTheLabelOfItsValueAndTurnsGapAndDotToTheValueAngle)
{
    struct Case
    {
        float value;
        double angle, otherAngle;
        const char* text;
    };

    // The last rate, 17, puts the dot at the end angle and 0 puts it at the start. Each case
    // checks that the other end is empty.
    for (const auto& c : { Case { 17.0f, endAngle, startAngle, "1/32" }, Case { 0.0f, startAngle, endAngle, "32/1" } })
    {
        p.set ("LFOASyncRate", c.value);
        // The value arrives through the attachment without an update().
        ASSERT_EQ (knob.slider->getValue(), c.value);
        EXPECT_EQ (knob.lookAndFeel.getValueText (*knob.slider), c.text);

        const auto image = snapshot (knob);
        const auto accent = UIColours::blue;
        EXPECT_TRUE (hasInk (image, around (at (c.angle, dotDistance), 7), transparent, 8)) << c.text << ": the dot";
        EXPECT_TRUE (hasNoInk (image, around (at (c.otherAngle, dotDistance), 7), transparent)) << c.text;
        // The gap: the ring is left unpainted at the value's angle, while the point opposite it is
        // painted.
        EXPECT_TRUE (hasNoInk (image, around (at (c.angle, ring), 2), transparent)) << c.text << ": the gap";
        EXPECT_TRUE (hasInk (image, around (at (c.angle + pi, ring), 1), transparent, 2)) << c.text << ": the ring opposite the gap";
        // (60, 28) is the top of the ring, 56 above the centre, painted in the accent.
        EXPECT_TRUE (coloursMatch (accent, pixel (image, 60, 84 - 56), 8)) << c.text << ": the ring at twelve o'clock";
        // A band 60 wide and 20 tall around the centre at (60, 84).
        EXPECT_GT (countNearWhite (image, { 30, 74, 60, 20 }), 15) << c.text << ": the value text in the middle";
    }
}

TEST_F (KnobControl, FallsBackToTheParameterTextOutsideItsLabels)
{
    // Two labels over a range of eighteen values.
    KnobContainer shortList (p.parameter ("LFOASyncRate"), "rate", { "A", "B" });
    shortList.attach (p.state());
    p.set ("LFOASyncRate", 1.0f);
    EXPECT_EQ (shortList.lookAndFeel.getValueText (*shortList.slider), "B");
    p.set ("LFOASyncRate", 5.0f);
    // Index 5 has no label, so the parameter's text is used.
    EXPECT_EQ (shortList.lookAndFeel.getValueText (*shortList.slider), syncRateToText (5));

    shortList.lookAndFeel.parameter = nullptr;
    // With no parameter and a value beyond the labels, the text is empty. textOverride then takes
    // precedence.
    EXPECT_EQ (shortList.lookAndFeel.getValueText (*shortList.slider), "");
    shortList.lookAndFeel.textOverride = "OVER";
    EXPECT_EQ (shortList.lookAndFeel.getValueText (*shortList.slider), "OVER");
}

TEST (WaveformKnob, ShowsItsIconInPlaceOfTheValueText)
{
    ScopedUIMetrics metrics { controlMetrics() };
    // No parameter, so the range and value are set on the slider directly.
    WaveformKnobContainer knob (nullptr, "wave", {});
    knob.lookAndFeel.iconMode = true;
    knob.lookAndFeel.iconName = "waveform|sin|tri";
    knob.setSize (120, 144);
    knob.slider->setRange (0.0, 1.0);
    knob.slider->setValue (0.5);
    // In icon mode the icon is drawn in place of the text, even with an override given.
    knob.lookAndFeel.textOverride = "TEXT";

    // The icon: 0.34 to 0.66 of the width across the middle, white, no text.
    const auto image = snapshot (knob);
    // 0.34 x 120 = 40.8 to 0.66 x 120 = 79.2, inside the checked band from x 40 to 80.
    EXPECT_GT (countNearWhite (image, { 40, 74, 40, 20 }), 30);
    EXPECT_TRUE (hasNoInk (image, { 20, 74, 18, 20 }, transparent)) << "nothing beside it";

    knob.lookAndFeel.iconName = "bogus";
    // The cached paths are cleared so that the next snapshot draws from the new name.
    knob.lookAndFeel.clearCachedPaths();
    EXPECT_EQ (countNearWhite (snapshot (knob), { 20, 54, 80, 60 }), 0) << "an unknown name draws nothing";
}
} // namespace
