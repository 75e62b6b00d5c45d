/*
 * Exercises the look-and-feel on a plain rotary slider, 100 by 100 with no text box. Each test
 * paints the slider with snapshot and then reads either the painted pixels or the look's public
 * cached paths (valuePath, modulationPath, knobIconPath). The caching test plants a marker path
 * between paints. A later paint that replaces it shows the look rebuilt its paths, which should
 * happen after a value change, a size change or clearCachedPaths.
 */
#include <gtest/gtest.h>

#include "support/ControlTestSupport.h"
#include "support/ImageTestSupport.h"
#include "support/ScopedUIMetrics.h"
#include "toolkit/looks/SliderLookAndFeel.h"

namespace
{
using namespace testsupport;

const juce::Colour transparent = juce::Colours::transparentBlack;

// A bare framework slider drawn by the look-and-feel.
class SliderLook : public ::testing::Test
{
protected:
    SliderLook()
    {
        slider.setLookAndFeel (&look);
        slider.setRange (0.0, 1.0);
        slider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
        slider.setTextBoxStyle (juce::Slider::NoTextBox, true, 78, 30);
        slider.setSize (100, 100);
        // A fixed short text for every paint, so text ink is the same in each snapshot unless a
        // test replaces it.
        look.textOverride = "X";
    }
    ~SliderLook() override { slider.setLookAndFeel (nullptr); }

    // A path whose bounds no drawing of this test produces: whether a paint rebuilt the path.
    static juce::Path marker()
    {
        juce::Path p;
        p.addRectangle (1000.0f, 1000.0f, 1.0f, 1.0f);
        return p;
    }
    static bool isMarker (const juce::Path& p) { return p.getBounds() == marker().getBounds(); }

    // Declared first, so the metrics exist before the look and slider are built and outlive both.
    ScopedUIMetrics metrics { controlMetrics() };
    SliderLookAndFeel look;
    juce::Slider slider;
};

TEST_F (SliderLook, LaysTheSliderOverItsWholeAreaWithoutATextBox)
{
    // With NoTextBox the whole local area goes to the slider and the text-box rectangle is left
    // empty.
    const auto layout = look.getSliderLayout (slider);
    EXPECT_EQ (layout.sliderBounds, juce::Rectangle<int> (0, 0, 100, 100));
    EXPECT_TRUE (layout.textBoxBounds.isEmpty());
}

TEST_F (SliderLook, RebuildsItsPathsOnlyAfterTheValueOrTheAreaChanges)
{
    // The first paint at 0.3 builds the paths. Only then is the marker planted, so the following
    // paints show whether the cache is reused.
    slider.setValue (0.3);
    snapshot (slider);
    look.valuePath = marker();

    // Painted again, and with only the modulation state changed: the cached path stays.
    snapshot (slider);
    look.modulationActive = true;
    look.modulatedValue = 0.8f;
    snapshot (slider);
    EXPECT_TRUE (isMarker (look.valuePath));
    // Turning modulation on without a value change leaves the overlay path unbuilt as well as the
    // value path untouched.
    EXPECT_TRUE (look.modulationPath.isEmpty()) << "not rebuilt either";

    slider.setValue (0.4);
    snapshot (slider);
    EXPECT_FALSE (isMarker (look.valuePath));
    EXPECT_FALSE (look.modulationPath.isEmpty()) << "rebuilt with the value, now with the overlay";

    look.valuePath = marker();
    // Only the width changes, from 100 to 90, at the same value 0.4.
    slider.setSize (90, 100);
    snapshot (slider);
    EXPECT_FALSE (isMarker (look.valuePath)) << "a new area rebuilds";

    look.valuePath = marker();
    // No value or size change here, so only the explicit clear can cause the rebuild.
    look.clearCachedPaths();
    snapshot (slider);
    EXPECT_FALSE (isMarker (look.valuePath)) << "emptied by the owner";
}

TEST_F (SliderLook, RebuildsTheKnobIconWithTheValueAndTheSize)
{
    look.iconMode = true;
    look.iconName = "shape";
    // Range 0 to 100 starting at 0, so the later value of 100 is the other end of the range.
    slider.setRange (0.0, 100.0);
    slider.setValue (0.0);

    snapshot (slider);
    const auto first = look.knobIconPath.getBounds();
    // The icon is a third of the slider's width: 100 / 3 = 33.33 here and 160 / 3 = 53.33 after
    // the resize at the same height.
    EXPECT_NEAR (first.getWidth(), 100.0f / 3.0f, 0.01f);

    slider.setSize (160, 100);
    snapshot (slider);
    EXPECT_NEAR (look.knobIconPath.getBounds().getWidth(), 160.0f / 3.0f, 0.01f);

    const auto bell = look.knobIconPath;
    slider.setValue (100.0);
    snapshot (slider);
    // Same size as the previous paint, so only the value change from 0 to 100 can alter the path.
    EXPECT_FALSE (look.knobIconPath == bell) << "a new value, a new icon";
}

TEST_F (SliderLook, DrawsTheModulationArcFromTheValueToTheLivePositionInTheHalvedAccent)
{
    // A blank text, so no text ink lands on the arc pixels being probed.
    look.textOverride = " ";
    look.modulationActive = true;
    look.modulatedValue = 1.0f;
    slider.setValue (0.5);  // twelve o'clock; the arc runs clockwise to the end angle

    // Radius 50 - 0.4 x 4.4 = 48.24, 3.52 wide, around (50, 50).
    const auto image = snapshot (slider);
    const juce::Colour halved (0x00, 0x5c, 0x7c);
    const double end = 2.8 * juce::MathConstants<double>::pi;
    // Maps an angle, measured clockwise from twelve o'clock, to a pixel around the centre (50,
    // 50). For example, pi / 2 at radius 48.24 gives (98.24, 50), rounded to (98, 50).
    const auto onArc = [] (double angle, double radius = 48.24) {
        return juce::Point<int> (juce::roundToInt (50.0 + radius * std::sin (angle)), juce::roundToInt (50.0 - radius * std::cos (angle)));
    };
    const double quarter = 0.5 * juce::MathConstants<double>::pi;
    EXPECT_TRUE (pixelIs (image, onArc (quarter).x, onArc (quarter).y, halved, 8)) << "three o'clock";
    EXPECT_TRUE (pixelIs (image, onArc (end - 0.1).x, onArc (end - 0.1).y, halved, 8)) << "near the end angle";
    // Outside the ring (45.6 +- 1) at nine o'clock.
    EXPECT_TRUE (hasNoInk (image, juce::Rectangle<int> (3, 3).withCentre (onArc (-quarter, 49.0)), transparent)) << "nine o'clock";

    // Inactive with the cache cleared, so the repaint cannot reuse the arc built while active.
    look.inactive = true;
    look.clearCachedPaths();
    const auto dimmed = snapshot (slider);
    EXPECT_TRUE (hasNoInk (dimmed, juce::Rectangle<int> (3, 3).withCentre (onArc (quarter)), transparent)) << "no arc when inactive";
}

TEST_F (SliderLook, DrawsAHorizontalSliderAsABarFromTheLeftWithItsTextBeforeTheEnd)
{
    // A 200 by 40 linear slider, so the value maps straight to a bar length of value x 200.
    slider.setSliderStyle (juce::Slider::LinearHorizontal);
    slider.setSize (200, 40);
    look.textOverride = "TEXT";

    // Value 0.75: the bar ends at x 150, the text (2 x 20 px wide) ends there too.
    slider.setValue (0.75);
    auto image = snapshot (slider);
    // The bar's end at 150 falls between x 149, which is blue within tolerance 3, and x 151, which
    // is unpainted.
    EXPECT_TRUE (pixelIs (image, 149, 10, UIColours::blue, 3));
    EXPECT_TRUE (pixelIs (image, 151, 10, transparent));
    // The 40 by 30 box from x 110 to 150 is where text 40 px wide ends at the bar's end. On
    // failure the saved image's path is printed.
    EXPECT_GT (countNear (image, { 110, 5, 40, 30 }, juce::Colours::white), 15) << saveFailureImage (image).getFullPathName();

    // Less than two text heights from the left, the text starts at the bar's end.
    slider.setValue (0.1);
    image = snapshot (slider);
    // At 0.1 the bar ends at x 20, and the white text is looked for in the box starting at x 22,
    // just past that end.
    EXPECT_GT (countNear (image, { 22, 5, 38, 30 }, juce::Colours::white), 15) << saveFailureImage (image).getFullPathName();
}
} // namespace
