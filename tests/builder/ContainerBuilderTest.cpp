/*
 * Tests the control builder. A parameterised table sends each type code, with a parameter, extras,
 * labels and colours, to createContainer. Each row checks the class made, its title and binding,
 * whether it draws, and that a host value set on the parameter reaches the control after one
 * update. Single tests check what labels, colours and extras each kind receives, the meter's
 * defaults and an unbound knob. hasEnoughExtraParameters is checked against counts per code, and
 * too few extras must throw std::out_of_range with almost no allocation. A last test checks
 * ControlDescription's defaults and copies.
 */
#include <gtest/gtest.h>

#include "support/AllocationCounter.h"
#include "support/ControlTestSupport.h"
#include "support/ImageTestSupport.h"
#include "support/ScopedUIMetrics.h"
#include "builder/ContainerBuilder.h"
#include "builder/ControlDescription.h"
#include "toolkit/controls/DoubleSliderContainer.h"
#include "toolkit/controls/DropdownListContainer.h"
#include "toolkit/controls/KnobContainer.h"
#include "toolkit/controls/OnOffContainer.h"
#include "toolkit/controls/PeakMeterContainer.h"
#include "toolkit/controls/RadioContainer.h"
#include "toolkit/controls/SliderContainer.h"
#include "widgets/adsr/ADSRContainer.h"
#include "widgets/button/SimpleButtonContainer.h"
#include "widgets/compressor/CompressorViewContainer.h"
#include "widgets/compressor/MultibandCompressorContainer.h"
#include "widgets/filter/DoubleFilterContainer.h"
#include "widgets/filter/FilterContainer.h"
#include "widgets/firefly/FireflyViewContainer.h"
#include "widgets/granulizer/GranulizerViewContainer.h"
#include "widgets/mpe/MPECurveContainer.h"
#include "widgets/oscilloscope/MultiOscilloscopeContainer.h"
#include "widgets/phaser/PhaserViewContainer.h"
#include "widgets/scale/MutableContainer.h"
#include "widgets/sequencer/CurveSequencerContainer.h"
#include "widgets/sequencer/StepSequencerContainer.h"
#include "widgets/waveshaper/WaveshaperViewContainer.h"
#include "widgets/wavetable/WavetableViewContainer.h"
#include "widgets/xy/XYPadTestSupport.h"

#include <cmath>
#include <functional>
#include <stdexcept>

namespace
{
using namespace testsupport;

// The snapshot background against which ink is detected.
const juce::Colour transparent = juce::Colours::transparentBlack;

// True for T and for any class derived from T.
template <typename T>
bool isA (const UIContainer* control)
{
    return dynamic_cast<const T*> (control) != nullptr;
}

// The value a control shows, in its parameter's own units.
using Shown = std::function<float (UIContainer&)>;

// These readers use dynamic_cast to a reference, which throws std::bad_cast if the control is of
// another class; the test then fails instead of reading the wrong widget.
float sliderValue (UIContainer& c) { return static_cast<float> (dynamic_cast<SliderContainer&> (c).slider->getValue()); }
float switchValue (UIContainer& c) { return dynamic_cast<OnOffContainer&> (c).button->getToggleState() ? 1.0f : 0.0f; }
// Combo box ids start at 1, so id 5 reads as choice 4.
float listValue (UIContainer& c) { return static_cast<float> (dynamic_cast<DropdownListContainer&> (c).comboBox->getSelectedId() - 1); }
float firstScaleSliderValue (UIContainer& c) { return static_cast<float> (dynamic_cast<MutableContainer&> (c).slider1->slider->getValue()); }
// sliders.at (0) throws if the envelope holds no slider.
float attackSliderValue (UIContainer& c) { return static_cast<float> (dynamic_cast<ADSRContainer&> (c).sliders.at (0)->slider->getValue()); }

// The button that is on.
float radioValue (UIContainer& c)
{
    // Returns the index of the first button that is on. With nothing selected it returns -1, which
    // fails the comparison with any table value.
    auto& radio = dynamic_cast<RadioContainer&> (c);
    for (size_t i = 0; i < radio.buttons.size(); ++i)
        if (radio.buttons[i]->getToggleState())
            return static_cast<float> (i);
    return -1.0f;
}

// The low thumb's frequency: positions are linear in note numbers, so in the logarithm of the
// frequency, across the crossovers' 50 Hz .. 18 kHz.
float lowThumbFrequency (UIContainer& c)
{
    // Position 0.5 gives 50 * 360^0.5 ≈ 949 Hz. The table's 400 Hz sits at ln 8 / ln 360 ≈ 0.353.
    const float position = dynamic_cast<DoubleSliderContainer&> (c).view->lowPosition.load();
    return 50.0f * std::pow (18000.0f / 50.0f, position);
}

// The pad's x parameter where its point stands (positions are linear in the value).
float padX (UIContainer& c)
{
    // Starts from the pad the helper finds; a filter control's own view replaces it. A missing
    // view or range yields NaN, which fails EXPECT_NEAR.
    const XYControlView* view = widgettest::padOf (c);
    if (auto* filter = dynamic_cast<FilterContainer*> (&c))
        view = filter->view.get();
    if (view == nullptr || view->xRange == nullptr)
        return std::nanf ("");
    // For a range of min -24 and max 24, position 0.25 reads as -24 + 48 * 0.25 = -12.
    return view->xRange->min + (view->xRange->max - view->xRange->min) * view->positionX.load();
}

// The double filter's lowpass frequency where its position stands (linear in the value).
float lowpassFrequency (UIContainer& c)
{
    const auto& view = *dynamic_cast<DoubleFilterContainer&> (c).view;
    // Uses the lowpass slot's range, with the same linear mapping as padX.
    const auto& range = *view.ranges[DoubleFilterView::lpFrequency];
    return range.min + (range.max - range.min) * view.lpFrequencyPosition.load();
}

// Step 0's value where its curve stands (linear in the value).
float firstCurveStep (UIContainer& c)
{
    // The curve sequencer row expects step 0 to follow the control's own parameter.
    const auto& step = *dynamic_cast<CurveSequencerContainer&> (c).steps.front();
    return step.rangeMin + (step.rangeMax - step.rangeMin) * step.value.load();
}

// One row of the table. A null isExpected means the builder must return null, and an empty shown
// skips the value check.
struct BuilderCase
{
    // The number passed as the container type; the rows for -1 and 27 expect null.
    int code;
    const char* parameter;           // the control's own parameter
    std::vector<const char*> extras;  // further parameters, by name
    // Handed to the builder as the control's labels.
    std::vector<std::string> labels;
    // Handed to the builder as the control's colours.
    std::vector<juce::Colour> colours;
    const char* expected;             // the class made, or "null"
    bool (*isExpected) (const UIContainer*);
    float value;                      // set on the host parameter; shown after one update
    Shown shown;
    bool drawsUntold = true;          // false: shows nothing until its owner says what
};

// Lets gtest name a failing row by its code and expected class instead of printing raw bytes.
void PrintTo (const BuilderCase& c, std::ostream* os) { *os << "code " << c.code << " (" << c.expected << ")"; }

// Each row gets its own processor, builder and metrics, so no row sees another's parameter values.
class ContainerBuilderTable : public ::testing::TestWithParam<BuilderCase>
{
protected:
    // Every row passes the title "title"; the test expects it back as "TITLE".
    std::unique_ptr<UIContainer> build (const BuilderCase& c)
    {
        std::vector<ParameterBase*> extras;
        for (const auto* name : c.extras)
            extras.push_back (p.base (name));
        return builder.createContainer (p.base (c.parameter), "title", c.code, extras, c.labels, c.colours);
    }

    // Declared first, so the metrics exist before the processor and builder and go after them.
    ScopedUIMetrics metrics { controlMetrics() };
    PreparedProcessor p;
    ContainerBuilder builder;
};

TEST_P (ContainerBuilderTable, MakesTheControlOfTheCodeBoundAndShowingItsParameter)
{
    const auto& c = GetParam();
    auto control = build (c);

    // Rows that expect null stop here; none of the other checks apply.
    if (c.isExpected == nullptr)
    {
        EXPECT_EQ (control, nullptr);
        return;
    }

    ASSERT_NE (control, nullptr);
    EXPECT_TRUE (c.isExpected (control.get())) << "expected " << c.expected;
    EXPECT_EQ (control->title, "TITLE");
    EXPECT_EQ (control->parameter, p.base (c.parameter));

    // At 120 x 120 the content rectangle below covers the lower 96 pixels.
    control->setSize (120, 120);
    // Attached before the snapshot, so bound controls draw their parameter's value.
    control->attach (p.state());
    const auto image = snapshot (*control);
    const juce::Rectangle<int> content { 0, 24, 120, 96 };
    if (c.drawsUntold)
    {
        EXPECT_TRUE (hasInk (image, content, transparent, 20));
    }
    else
    {
        EXPECT_TRUE (hasNoInk (image, content, transparent));
    }

    if (c.shown)
    {
        // The host value is written first; update() then pulls it into the control once. The
        // tolerance grows with the value: 0.05 + 0.12 = 0.17 for -12, and 4.05 for 400 Hz.
        p.set (c.parameter, c.value);
        control->update();
        // The host exchanges positions in steps of 0.001, which moves a value a little.
        EXPECT_NEAR (c.shown (*control), c.value, 0.05f + 0.01f * std::abs (c.value));
    }
}

float positionSliderValue (UIContainer& c)
{
    return static_cast<float> (dynamic_cast<WavetableViewContainer&> (c).positionSlider->slider->getValue());
}

// Reads the view's atomic curve amount, which the MPE curve row expects to follow EQGainLow.
float curveAmount (UIContainer& c) { return dynamic_cast<MPECurveContainer&> (c).view->curveAmount.load(); }

// Rows cover codes -1 through 27. The name generator writes -1 as Minus1, because a gtest
// parameter name may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P (
    Codes, ContainerBuilderTable,
    ::testing::Values (
        BuilderCase { -1, "EQGainLow", {}, {}, {}, "null", nullptr, 0.0f, {} },
        BuilderCase { 0, "EQGainLow", {}, {}, {}, "SliderContainer", isA<SliderContainer>, -12.0f, sliderValue },
        BuilderCase { 1, "EQLowFrequency", { "EQHighFrequency" }, {}, { UIColours::red, UIColours::green, UIColours::purple },
                      "DoubleSliderContainer", isA<DoubleSliderContainer>, 400.0f, lowThumbFrequency },
        BuilderCase { 2, "LFOAOffset", {}, {}, {}, "KnobContainer", isA<KnobContainer>, 40.0f, sliderValue },
        BuilderCase { 3, "LFOAOffset", {}, { "sin" }, {}, "WaveformKnobContainer", isA<WaveformKnobContainer>, 40.0f, sliderValue },
        BuilderCase { 4, "EQMuteLow", {}, { "MUTE", "MUTE" }, {}, "OnOffContainer", isA<OnOffContainer>, 1.0f, switchValue },
        // Bound to no state: a click goes to a listener.
        BuilderCase { 5, "EQMuteLow", {}, {}, {}, "SimpleButtonContainer", isA<SimpleButtonContainer>, 0.0f, {} },
        BuilderCase { 6, "EQGainLow", { "EQGainMid" }, {}, {}, "XYControlContainer<XYControlView>",
                      isA<XYControlContainer<XYControlView>>, -12.0f, padX },
        BuilderCase { 7, "EQGainLow", { "EQGainMid", "EQMuteLow" }, {}, {}, "TimeStopXYControlContainer",
                      isA<TimeStopXYControlContainer>, -12.0f, padX },
        BuilderCase { 8, "LFOAOffset", { "LFOBOffset" }, {}, {}, "XYMidiContainer", isA<XYMidiContainer>, 40.0f, padX },
        BuilderCase { 9, "EQLowFrequency", { "EQGainLow" }, {}, {}, "FilterContainer", isA<FilterContainer>, 400.0f, padX },
        BuilderCase { 10, "EQLowFrequency", { "EQGainLow", "EQMuteLow", "EQHighFrequency", "EQGainHigh", "EQMuteHigh" }, {}, {},
                      "DoubleFilterContainer", isA<DoubleFilterContainer>, 400.0f, lowpassFrequency },
        BuilderCase { 11, "EQOutputLow", {}, { "1", "2", "3" }, {}, "RadioContainer", isA<RadioContainer>, 2.0f, radioValue },
        // A display-only parameter: nothing for a host to change.
        BuilderCase { 12, "LFOAMeter", {}, {}, {}, "PeakMeterContainer", isA<PeakMeterContainer>, 0.0f, {} },
        BuilderCase { 13, "LFOADestination", {}, { "None", "HighFreq", "LowFreq", "HighGain", "MidGain", "LowGain", "Lfo2FreeRate", "Lfo2Amount" },
                      {}, "DropdownListContainer", isA<DropdownListContainer>, 4.0f, listValue },
        BuilderCase { 14, "LFOAMeter", {}, {}, {}, "MultiOscilloscopeContainer", isA<MultiOscilloscopeContainer>, 0.0f, {} },
        BuilderCase { 15, "LFOAMeter", {}, {}, {}, "GranulizerViewContainer", isA<GranulizerViewContainer>, 0.0f, {} },
        BuilderCase { 16, "EQGainLow", { "EQGainMid", "EQMuteLow" }, {}, {}, "StepSequencerContainer", isA<StepSequencerContainer>, 0.0f, {} },
        BuilderCase { 17, "EQGainLow", std::vector<const char*> (15, "EQGainMid"), {}, {}, "CurveSequencerContainer",
                      isA<CurveSequencerContainer>, -12.0f, firstCurveStep },
        // The curve and the notches do not show the parameters.
        BuilderCase { 18, "EQGainLow", { "EQGainMid", "EQGainHigh" }, {}, {}, "WaveshaperViewContainer",
                      isA<WaveshaperViewContainer>, 0.0f, {} },
        BuilderCase { 19, "EQGainLow", { "EQLowFrequency" }, {}, {}, "PhaserViewContainer", isA<PhaserViewContainer>, 0.0f, {} },
        // Without rows from its owner the scale selector shows nothing; its sliders still follow.
        BuilderCase { 20, "EQGainLow", { "EQGainMid", "EQGainHigh" }, {}, {}, "MutableContainer", isA<MutableContainer>,
                      -12.0f, firstScaleSliderValue, false },
        BuilderCase { 21, "EQGainLow", { "EQGainMid", "EQGainHigh", "EQOutputLow", "EQOutputMid" }, {}, {}, "ADSRContainer",
                      isA<ADSRContainer>, -12.0f, attackSliderValue },
        // The meter keeps two values, fewer than the firefly reads: it draws its wings at rest.
        BuilderCase { 22, "LFOAMeter", {}, {}, {}, "FireflyViewContainer", isA<FireflyViewContainer>, 0.0f, {} },
        BuilderCase { 23, "EQGainLow", { "EQGainMid" }, {}, {}, "WavetableViewContainer", isA<WavetableViewContainer>, -12.0f,
                      positionSliderValue },
        BuilderCase { 24, "EQGainLow", { "EQMuteLow" }, {}, {}, "MPECurveContainer", isA<MPECurveContainer>, -12.0f, curveAmount },
        // Display-only parameters with edited extras: nothing of their own for a host to change.
        BuilderCase { 25, "LFOAMeter", { "EQGainLow", "EQGainMid" }, {}, {}, "CompressorViewContainer",
                      isA<CompressorViewContainer>, 0.0f, {} },
        BuilderCase { 26, "LFOAMeter", { "EQGainLow", "EQGainMid", "EQGainHigh", "EQOutputLow", "EQOutputMid", "EQOutputHigh" },
                      {}, {}, "MultibandCompressorContainer", isA<MultibandCompressorContainer>, 0.0f, {} },
        BuilderCase { 27, "EQGainLow", {}, {}, {}, "null", nullptr, 0.0f, {} }),
    [] (const ::testing::TestParamInfo<BuilderCase>& info)
    { return info.param.code < 0 ? std::string ("Minus") + std::to_string (-info.param.code) : "Code" + std::to_string (info.param.code); });

//==============================================================================
class ContainerBuilderTest : public ::testing::Test
{
protected:
    ScopedUIMetrics metrics { controlMetrics() };
    PreparedProcessor p { false };
    ContainerBuilder builder;
};

TEST_F (ContainerBuilderTest, MakesAWaveformKnobARotaryKnobShowingTheIconOfItsFirstLabel)
{
    // Two labels are given; only the first names the icon, and none become value labels.
    auto control = builder.createContainer (p.base ("LFOAOffset"), "shape", ContainerType::waveformKnob, {}, { "sin", "tri" }, {});
    auto* knob = dynamic_cast<WaveformKnobContainer*> (control.get());
    ASSERT_NE (knob, nullptr);
    EXPECT_TRUE (knob->lookAndFeel.iconMode);
    EXPECT_EQ (knob->lookAndFeel.iconName, "sin");
    EXPECT_TRUE (knob->lookAndFeel.valueLabels.empty());
    EXPECT_EQ (knob->slider->getSliderStyle(), juce::Slider::RotaryHorizontalVerticalDrag);

    // Without labels the icon has no name.
    auto bare = builder.createContainer (p.base ("LFOAOffset"), "shape", ContainerType::waveformKnob, {}, {}, {});
    ASSERT_NE (dynamic_cast<WaveformKnobContainer*> (bare.get()), nullptr);
    EXPECT_EQ (dynamic_cast<WaveformKnobContainer&> (*bare).lookAndFeel.iconName, "");
}

TEST_F (ContainerBuilderTest, HandsLabelsToTheKindsThatShowThem)
{
    // The slider and knob keep the labels as value labels. The on/off control takes its first
    // label as its on text, and the radio makes one button per label.
    auto slider = builder.createContainer (p.base ("LFOASyncRate"), "", ContainerType::slider, {}, { "a", "b" }, {});
    EXPECT_EQ (dynamic_cast<SliderContainer&> (*slider).lookAndFeel.valueLabels, (std::vector<std::string> { "a", "b" }));
    auto knob = builder.createContainer (p.base ("LFOASyncRate"), "", ContainerType::knob, {}, { "a", "b" }, {});
    EXPECT_EQ (dynamic_cast<KnobContainer&> (*knob).lookAndFeel.valueLabels, (std::vector<std::string> { "a", "b" }));
    auto mute = builder.createContainer (p.base ("EQMuteLow"), "", ContainerType::onOff, {}, { "MUTED", "LIVE" }, {});
    EXPECT_EQ (dynamic_cast<OnOffContainer&> (*mute).lookAndFeel.onText, "MUTED");
    auto shapes = builder.createContainer (p.base ("LFOAType"), "", ContainerType::radio, {}, { "sin", "tri" }, {});
    auto& radio = dynamic_cast<RadioContainer&> (*shapes);
    ASSERT_EQ (radio.buttons.size(), 2u);
    EXPECT_EQ (radio.buttons[1]->getButtonText(), "tri");
}

TEST_F (ContainerBuilderTest, MakesTheCrossoversFromTheLowParameterAndTheFirstExtraWithTheZoneColours)
{
    // Low, mid and high zone colours. The "ignored" label and the second extra must not change the
    // binding.
    const std::vector<juce::Colour> zones { juce::Colour (0xff0083b1), UIColours::blue, juce::Colour (0xff48ccfa) };
    auto control = builder.createContainer (p.base ("EQLowFrequency"), "", ContainerType::doubleSlider,
                                            { p.base ("EQHighFrequency"), p.base ("EQGainLow") }, { "ignored" }, zones);
    auto& crossovers = dynamic_cast<DoubleSliderContainer&> (*control);
    EXPECT_EQ (crossovers.view->lowParameter, p.parameter ("EQLowFrequency"));
    EXPECT_EQ (crossovers.view->highParameter, p.parameter ("EQHighFrequency"));
    EXPECT_EQ (crossovers.view->colours, zones);
}

TEST_F (ContainerBuilderTest, MakesAMeterThatThePollingTimerCallsBeforeItIsAttached)
{
    auto control = builder.createContainer (p.base ("LFOAMeter"), "", ContainerType::peakMeter, {}, { "a" }, { UIColours::red });
    auto& meter = dynamic_cast<PeakMeterContainer&> (*control);
    // updateOnTimer puts the meter on the polling timer, which may tick before attach.
    EXPECT_TRUE (meter.updateOnTimer);
    ASSERT_NE (meter.view, nullptr);
    EXPECT_TRUE (meter.view->isVisible());
    EXPECT_EQ (meter.view->getParentComponent(), &meter);
    EXPECT_FALSE (meter.view->stereo);
    EXPECT_TRUE (meter.view->narrow);
    EXPECT_TRUE (meter.view->decibels);
    EXPECT_EQ (meter.view->levels, nullptr);
    EXPECT_EQ (meter.parameter, p.base ("LFOAMeter"));
    EXPECT_EQ (meter.view->colour, UIColours::blue) << "colours do not reach a meter";
    meter.update();  // a tick before attach finds nothing and draws nothing wrong
}

TEST_F (ContainerBuilderTest, HandsTheDropDownItsLabelsAndColours)
{
    const std::vector<juce::Colour> colours { UIColours::red, UIColours::green };
    auto control = builder.createContainer (p.base ("LFOBDestination"), "target", ContainerType::dropdownList, {},
                                            { "None", "HighFreq" }, colours);
    auto& list = dynamic_cast<DropdownListContainer&> (*control);
    // The builder spaces the label "HighFreq" into "High Freq".
    EXPECT_EQ (list.items, juce::StringArray ({ "None", "High Freq" }));
    EXPECT_TRUE (list.useItemColours);
    EXPECT_EQ (list.boundParameter, p.parameter ("LFOBDestination"));
}

TEST_F (ContainerBuilderTest, GivesAWrongKindOfParameterAsNull)
{
    // A knob on a display-only parameter: drawn, unbound.
    auto knob = builder.createContainer (p.base ("LFOAMeter"), "", ContainerType::knob, {}, {}, {});
    ASSERT_NE (knob, nullptr);
    EXPECT_EQ (knob->parameter, nullptr);
}

//==============================================================================
TEST (ExtraParameterNeeds, SayWhichCountsEachCodeAccepts)
{
    using namespace ContainerType;
    // Each pair is an extra count and whether it suffices for the code. For curveSequencer, 14
    // fails and 15 passes, and 31 still passes.
    struct Case
    {
        int code;
        std::vector<std::pair<size_t, bool>> counts;
    };
    const std::vector<Case> cases {
        { slider, { { 0, true }, { 3, true } } },
        { doubleSlider, { { 0, false }, { 1, true }, { 2, true } } },
        { timeStopXYControl, { { 1, false }, { 2, true } } },
        { doubleFilter, { { 4, false }, { 5, true } } },
        { waveshaperView, { { 0, true }, { 1, false }, { 2, true } } },
        { mpeCurve, { { 0, true }, { 1, true } } },
        { compressorView, { { 1, false }, { 2, true } } },
        { stepSequencer, { { 0, true }, { 16, true } } },
        { curveSequencer, { { 0, false }, { 14, false }, { 15, true }, { 31, true } } },
        { mutableSelector, { { 1, false }, { 2, true }, { 4, true } } },
        { adsr, { { 2, false }, { 3, true }, { 5, true } } },
        { multibandCompressor, { { 0, false }, { 5, false }, { 6, true } } },
        { none, { { 0, false } } },
        { numCodes, { { 0, false } } },
    };
    for (const auto& c : cases)
        for (const auto& [count, enough] : c.counts)
            EXPECT_EQ (hasEnoughExtraParameters (c.code, count), enough) << "code " << c.code << ", " << count << " extras";

    // Every code that reads its extra parameters by position needs them.
    for (const int code : { doubleSlider, xyControl, xyMidi, filter, phaserView, mutableSelector, adsr, wavetableView })
        EXPECT_FALSE (hasEnoughExtraParameters (code, 0)) << code;
}

// given is a count the table above marks as not enough for the code.
struct ShortCase
{
    int code;
    size_t given;
};

class ContainerBuilderShortOfParameters : public ::testing::TestWithParam<ShortCase>
{
};

// The sanitizer stage's leak check sees anything made and dropped on the way.
TEST_P (ContainerBuilderShortOfParameters, ThrowsBeforeMakingAnything)
{
    ScopedUIMetrics metrics { controlMetrics() };
    PreparedProcessor p (false);
    ContainerBuilder builder;
    // Every extra is the same high-crossover parameter; only their count matters.
    const std::vector<ParameterBase*> extras (GetParam().given, p.base ("EQHighFrequency"));

    size_t allocations = 0;
    {
        // Only allocations made inside this scope are counted, so the setup above is left out.
        ScopedAllocationCounter counter;
        EXPECT_THROW (builder.createContainer (p.base ("EQLowFrequency"), "crossover", GetParam().code, extras, {}, {}),
                      std::out_of_range);
        // Read while the counter is still in scope.
        allocations = counter.count();
    }
    // The message of the exception, not a control (any control allocates dozens of times).
    EXPECT_LT (allocations, 10u);
}

INSTANTIATE_TEST_SUITE_P (Codes, ContainerBuilderShortOfParameters,
                          ::testing::Values (ShortCase { ContainerType::doubleSlider, 0 }, ShortCase { ContainerType::timeStopXYControl, 1 },
                                             ShortCase { ContainerType::doubleFilter, 4 }, ShortCase { ContainerType::waveshaperView, 1 },
                                             ShortCase { ContainerType::compressorView, 1 }, ShortCase { ContainerType::curveSequencer, 14 },
                                             ShortCase { ContainerType::mutableSelector, 1 }, ShortCase { ContainerType::adsr, 2 },
                                             ShortCase { ContainerType::multibandCompressor, 5 }));

//==============================================================================
TEST (ControlDescription, KeepsItsColourBlackUntilWrittenAndCopiesCarryIt)
{
    // A default description has type -1, two false separators and opaque black.
    ControlDescription none;
    EXPECT_EQ (none.type, -1);
    EXPECT_EQ (none.separators, (std::vector<bool> { false, false }));
    EXPECT_EQ (none.colour, juce::Colour (0xff000000));

    // The constructor leaves colour black whatever colours list it gets; only a later assignment
    // changes it.
    ControlDescription crossover ("", ContainerType::doubleSlider, { 1 }, {}, { false, true },
                                  { juce::Colour (0xff0083b1), UIColours::blue, juce::Colour (0xff48ccfa) });
    EXPECT_EQ (crossover.type, 1);
    EXPECT_EQ (crossover.extraParameters, std::vector<int> { 1 });
    EXPECT_EQ (crossover.separators, (std::vector<bool> { false, true }));
    EXPECT_EQ (crossover.colours.size(), 3u);
    EXPECT_EQ (crossover.colour, juce::Colour (0xff000000));

    crossover.colour = UIColours::orange;
    // Copy construction and copy assignment both carry colour and colours.
    const ControlDescription copy (crossover);
    EXPECT_EQ (copy.colour, UIColours::orange);
    EXPECT_EQ (copy.colours, crossover.colours);
    ControlDescription assigned;
    assigned = crossover;
    EXPECT_EQ (assigned.colour, UIColours::orange);
}
} // namespace
