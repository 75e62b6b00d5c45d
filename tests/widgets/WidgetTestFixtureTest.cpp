/*
 * Tests the bench itself. It checks the host parameter kinds and defaults of the test processor
 * and that display-only values have no host parameter. It checks how many live values the kernel
 * keeps per parameter and how lookups outside that count behave. It also covers pointerFraction
 * and shows a built slider following host changes.
 */
#include "widgets/WidgetTestFixture.h"

#include "engine/parameters/Parameter.h"
#include "toolkit/controls/LiveValues.h"
#include "toolkit/controls/SliderContainer.h"
#include "widgets/common/WidgetParameters.h"

namespace
{
using namespace widgettest;
using namespace testsupport;

template <typename T>
bool hostIs (WidgetBench& bench, const char* name)
{
    // A pointer dynamic_cast gives null rather than throwing, so a wrong kind simply fails the
    // check.
    return dynamic_cast<T*> (&bench.host (name)) != nullptr;
}

TEST_F (WidgetTest, TheTestProcessorOffersHostParametersOfEveryKind)
{
    EXPECT_TRUE (hostIs<juce::AudioParameterFloat> (bench, "CutoffFrequency"));
    EXPECT_TRUE (hostIs<juce::AudioParameterFloat> (bench, "CutoffResonance"));
    EXPECT_TRUE (hostIs<juce::AudioParameterFloat> (bench, "MixAmount"));
    EXPECT_TRUE (hostIs<juce::AudioParameterInt> (bench, "PitchSteps"));
    EXPECT_TRUE (hostIs<juce::AudioParameterBool> (bench, "LowpassOn"));
    EXPECT_TRUE (hostIs<juce::AudioParameterBool> (bench, "HoldSwitch"));
    EXPECT_TRUE (hostIs<juce::AudioParameterInt> (bench, "FilterMode"));
    EXPECT_NE (bench.parameter ("FilterMode")->choices, nullptr);
    // The three choices "Off", "Low" and "High" give three steps.
    EXPECT_EQ (bench.host ("FilterMode").getNumSteps(), 3);

    // Defaults, in the parameters' own units; the frequency stands on the host's 0.001 grid.
    EXPECT_NEAR (bench.valueOf ("CutoffFrequency"), 1000.0f, 10.0f);
    // LowpassOn defaults to on, which reads as 1 in its own units.
    EXPECT_EQ (bench.valueOf ("LowpassOn"), 1.0f);
    EXPECT_EQ (bench.valueOf ("MixAmount"), 0.25f);

    // Display-only values exist only in the engine as ParameterUI objects, never as host
    // parameters.
    for (const char* displayOnly : { "DisplayTwo", "DisplayFour", "DisplayFive", "DisplaySix" })
    {
        EXPECT_EQ (bench.state().getParameter (displayOnly), nullptr) << displayOnly;
        EXPECT_NE (dynamic_cast<ParameterUI*> (bench.base (displayOnly)), nullptr) << displayOnly;
    }
}

struct LiveCase
{
    const char* name;
    int count;  // values the kernel keeps
};

class FixtureLiveValues : public WidgetTest, public ::testing::WithParamInterface<LiveCase>
{
};

TEST_P (FixtureLiveValues, TheKernelKeepsAsManyLiveValuesAsTheParameterAsksFor)
{
    const auto& c = GetParam();
    auto* parameter = bench.base (c.name);
    ASSERT_NE (parameter, nullptr);
    EXPECT_EQ (parameter->numDisplayValues, c.count);

    // Passes the state and the engine object, and returns a count together with a values pointer.
    const auto live = findLiveValues (bench.state(), parameter);
    EXPECT_EQ (live.count, c.count);

    // A view reading value i takes a pointer only when the count covers it.
    for (int i = 0; i <= c.count; ++i)
    {
        const auto* value = findLiveValue (bench.state(), parameter, i);
        // For DisplayTwo, i = 0 and 1 give values + 0 and values + 1, while i = 2, one past the
        // end, gives null. For the count-0 parameters, even i = 0 gives null.
        EXPECT_EQ (value, i < c.count ? live.values + i : nullptr) << i;
    }
    // A negative index also gives null.
    EXPECT_EQ (findLiveValue (bench.state(), parameter, -1), nullptr);
}

// Each instance is named after its parameter.
INSTANTIATE_TEST_SUITE_P (Parameters, FixtureLiveValues,
                          ::testing::Values (LiveCase { "DisplayTwo", 2 }, LiveCase { "DisplayFour", 4 },
                                             LiveCase { "DisplayFive", 5 }, LiveCase { "DisplaySix", 6 },
                                             LiveCase { "CutoffFrequency", 0 }, LiveCase { "HoldSwitch", 0 }),
                          [] (const ::testing::TestParamInfo<LiveCase>& info) { return std::string (info.param.name); });

TEST (WidgetPlumbing, LiveValuesAreAbsentBeforeTheFirstPreparation)
{
    // This processor is never prepared, so not even displaySix has live values. A null parameter
    // likewise gives null.
    WidgetTestProcessor unprepared;
    auto* display = unprepared.kernel->parameterList->parametersById[displaySix];
    EXPECT_EQ (findLiveValue (unprepared.parameterState, display, 0), nullptr);
    EXPECT_EQ (findLiveValue (unprepared.parameterState, nullptr, 0), nullptr);
}

TEST (WidgetPlumbing, ADisplayOnlyValueKeepsTwoValuesUnlessToldOtherwiseAndNeverANegativeCount)
{
    // A display-only value with no count keeps 2. A given count is used as is, and a negative one
    // becomes 0.
    EXPECT_EQ (ParameterUI (0, "Meter").numDisplayValues, 2);
    EXPECT_EQ (ParameterUI (0, "Meter", 6).numDisplayValues, 6);
    EXPECT_EQ (ParameterUI (0, "Meter", -3).numDisplayValues, 0);
}

TEST (WidgetPlumbing, PointerFractionsKeepTheirFractionalPart)
{
    // The cases show the first argument divided by the second, with the fraction kept even for a
    // negative value, and 0 when the divisor is 0.
    EXPECT_FLOAT_EQ (pointerFraction (1.0f, 3), 1.0f / 3.0f);
    EXPECT_FLOAT_EQ (pointerFraction (100.0f, 200), 0.5f);
    EXPECT_FLOAT_EQ (pointerFraction (-20.0f, 200), -0.1f);
    EXPECT_EQ (pointerFraction (5.0f, 0), 0.0f);
}

TEST_F (WidgetTest, AControlFromTheBuilderIsBoundToTheTestProcessorAndPictured)
{
    // Code 0 with MixAmount makes a slider. It shows the parameter's default of 0.25 right after
    // attaching.
    auto control = bench.make (0, "MixAmount", {}, 160, 60, "mix");
    ASSERT_NE (control, nullptr);
    auto& slider = dynamic_cast<SliderContainer&> (*control);
    EXPECT_EQ (slider.slider->getValue(), 0.25);

    // A host-side change reaches the attached slider with no call on the control.
    bench.set ("MixAmount", 0.75f);
    EXPECT_EQ (slider.slider->getValue(), 0.75);

    const auto image = renderAndKeep (*control, testImageName());
    // The kept picture is checked for some drawn pixels over the control's bounds.
    EXPECT_TRUE (hasInk (image, control->getLocalBounds(), juce::Colours::transparentBlack, 50));
}
} // namespace
