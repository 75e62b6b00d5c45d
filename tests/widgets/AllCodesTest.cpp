/*
 * Checks that every builder code yields its expected control class, or nothing for the codes just
 * outside the range, and that each control attaches, updates, renders and is deleted. codeCases is
 * a table of CodeCase entries, and the test walks it in order. For each entry it builds the
 * control through the bench's builder and runs the entry's optional supply hook before sizing and
 * attaching. It then snapshots the control and places the picture on a ContactSheet cell chosen
 * from the code. The codes that produced controls must come out as exactly 0 to numCodes - 1 in
 * order, so the table's order is part of the check.
 */
#include "widgets/WidgetTestFixture.h"

#include "builder/ContainerType.h"
#include "toolkit/controls/DoubleSliderContainer.h"
#include "toolkit/controls/DropdownListContainer.h"
#include "toolkit/controls/KnobContainer.h"
#include "toolkit/controls/OnOffContainer.h"
#include "toolkit/controls/PeakMeterContainer.h"
#include "toolkit/controls/RadioContainer.h"
#include "toolkit/controls/SliderContainer.h"
#include "toolkit/style/EmbeddedFonts.h"
#include "toolkit/style/UIColours.h"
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
#include "widgets/xy/TimeStopXYControlContainer.h"
#include "widgets/xy/XYControlContainer.h"
#include "widgets/xy/XYMidiContainer.h"

#include <string>
#include <typeinfo>
#include <vector>

namespace widgettest
{
namespace
{
// "<prefix>0" .. "<prefix>15", after `first` names.
std::vector<std::string> steps (const std::string& prefix, int from, std::vector<std::string> first = {})
{
    // Appends names from `from` up to 15, after any names passed in `first`. For example, steps
    // ("StepValue", 1) gives the fifteen names StepValue1 .. StepValue15, because StepValue0
    // serves as the case's own parameter.
    for (int i = from; i < 16; ++i)
        first.push_back (prefix + std::to_string (i));
    return first;
}

// Takes the vector by value and returns it with one more name, so steps (...) + "LowpassOn" gives
// the sequencer case sixteen extras.
std::vector<std::string> operator+ (std::vector<std::string> names, const std::string& last)
{
    names.push_back (last);
    return names;
}

template <typename T>
bool isA (const UIContainer* control)
{
    // Compares the exact dynamic type, so an object of a class derived from T does not count as T.
    // A null pointer gives false instead of being dereferenced.
    return control != nullptr && typeid (*control) == typeid (T);
}

// A code with a parameter set from the fixture that suits it; `isExpected` null means the
// builder makes nothing.
struct CodeCase
{
    // The builder code being tried.
    int code;
    // Name of the parameter handed to the builder as the control's own.
    std::string own;
    // Names of the extra parameters, looked up and passed in this order.
    std::vector<std::string> extras;
    // Labels passed straight to the builder. Only the waveform, radio and dropdown cases give any.
    std::vector<std::string> labels;
    // Used in the failure trace and the sheet caption only. The type check itself is isExpected.
    const char* className;
    bool (*isExpected) (const UIContainer*);
    // What the control's owner supplies before it is shown, if anything.
    void (*supply) (UIContainer&) = nullptr;
};

// The scale selector shows the rows its owner picks: a slider, the scale choice and the switch.
void supplyScaleRows (UIContainer& control)
{
    // A reference dynamic_cast throws std::bad_cast if the control is not a MutableContainer. Only
    // code 20 uses this hook.
    auto& selector = dynamic_cast<MutableContainer&> (control);
    // Each row pairs a child with a number. The slider's number is twice that of the scale choice
    // and the switch.
    selector.rows = { { selector.slider1.get(), 2.0f }, { selector.scaleRadio.get(), 1.0f }, { selector.onOffSwitch.get(), 1.0f } };
}

const std::vector<CodeCase>& codeCases()
{
    // The table is built once on first call. The null cases still name a real parameter, so the
    // builder returns nothing because of the code alone. Codes 0 to 26 must stay ascending with
    // none skipped, because the test compares the made list against 0 to numCodes - 1 in order.
    static const std::vector<CodeCase> cases {
        { -1, "MixAmount", {}, {}, "null", nullptr },
        { 0, "MixAmount", {}, {}, "SliderContainer", isA<SliderContainer> },
        { 1, "HighpassFrequency", { "CutoffFrequency" }, {}, "DoubleSliderContainer", isA<DoubleSliderContainer> },
        { 2, "DepthAmount", {}, {}, "KnobContainer", isA<KnobContainer> },
        { 3, "PitchSteps", {}, { "waveform|sin|tri|saw|sqr" }, "WaveformKnobContainer", isA<WaveformKnobContainer> },
        { 4, "LowpassOn", {}, {}, "OnOffContainer", isA<OnOffContainer> },
        { 5, "HoldSwitch", {}, {}, "SimpleButtonContainer", isA<SimpleButtonContainer> },
        { 6, "MixAmount", { "DepthAmount" }, {}, "XYControlContainer<XYControlView>", isA<XYControlContainer<XYControlView>> },
        { 7, "MixAmount", { "DepthAmount", "HoldSwitch" }, {}, "TimeStopXYControlContainer", isA<TimeStopXYControlContainer> },
        { 8, "MixAmount", { "DepthAmount" }, {}, "XYMidiContainer", isA<XYMidiContainer> },
        { 9, "CutoffFrequency", { "CutoffResonance" }, {}, "FilterContainer", isA<FilterContainer> },
        { 10, "CutoffFrequency", { "CutoffResonance", "LowpassOn", "HighpassFrequency", "HighpassResonance", "HighpassOn" },
          {}, "DoubleFilterContainer", isA<DoubleFilterContainer> },
        { 11, "FilterMode", {}, { "Off", "Low", "High" }, "RadioContainer", isA<RadioContainer> },
        { 12, "DisplayTwo", {}, {}, "PeakMeterContainer", isA<PeakMeterContainer> },
        { 13, "FilterMode", {}, { "Off", "Low", "High" }, "DropdownListContainer", isA<DropdownListContainer> },
        { 14, "DisplayTwo", {}, {}, "MultiOscilloscopeContainer", isA<MultiOscilloscopeContainer> },
        { 15, "DisplayTwo", {}, {}, "GranulizerViewContainer", isA<GranulizerViewContainer> },
        // Seventeen steps, an on/off one last: the first sixteen are shown.
        { 16, "StepValue0", steps ("StepValue", 1) + "LowpassOn", {}, "StepSequencerContainer", isA<StepSequencerContainer> },
        // Sixteen values and sixteen shapes: with the footer band.
        { 17, "StepValue0", steps ("StepShape", 0, steps ("StepValue", 1)), {}, "CurveSequencerContainer",
          isA<CurveSequencerContainer> },
        { 18, "MixAmount", { "CutoffFrequency", "PitchSteps" }, {}, "WaveshaperViewContainer", isA<WaveshaperViewContainer> },
        { 19, "MixAmount", { "CutoffFrequency" }, {}, "PhaserViewContainer", isA<PhaserViewContainer> },
        { 20, "MixAmount", { "DepthAmount", "FilterMode" }, {}, "MutableContainer", isA<MutableContainer>, supplyScaleRows },
        { 21, "EnvelopeAttack", { "EnvelopeDecay", "EnvelopeSustain", "EnvelopeRelease", "AttackVelocity", "ReleaseVelocity" }, {},
          "ADSRContainer", isA<ADSRContainer> },
        { 22, "DisplayFour", {}, {}, "FireflyViewContainer", isA<FireflyViewContainer> },
        { 23, "TablePosition", { "MixAmount" }, {}, "WavetableViewContainer", isA<WavetableViewContainer> },
        { 24, "CurveAmount", { "HoldSwitch" }, {}, "MPECurveContainer", isA<MPECurveContainer> },
        { 25, "DisplayFive", { "MixAmount", "DepthAmount" }, {}, "CompressorViewContainer", isA<CompressorViewContainer> },
        { 26, "DisplaySix", { "LowBandLower", "LowBandUpper", "MidBandLower", "MidBandUpper", "HighBandLower", "HighBandUpper" }, {},
          "MultibandCompressorContainer", isA<MultibandCompressorContainer> },
        { 27, "MixAmount", {}, {}, "null", nullptr },
    };
    return cases;
}

// One sheet cell matches the size every control is rendered at.
constexpr int cellWidth = 300;
constexpr int cellHeight = 200;
// A caption strip sits above each cell, so one sheet row is 224 pixels high.
constexpr int captionHeight = 24;
// Codes fill the sheet six to a row. For example, code 14 lands in column 2 of row 2.
constexpr int sheetColumns = 6;

// Every code's control in one picture, each captioned with its code and class.
class ContactSheet
{
public:
    // The image starts cleared, then is filled with the editor background. With the 27 codes the
    // test expects, (27 + 5) / 6 gives 5 rows, so the sheet is 1800 x 1120.
    ContactSheet()
        : image (juce::Image::ARGB, sheetColumns * cellWidth, sheetRows * (cellHeight + captionHeight), true)
    {
        juce::Graphics g (image);
        g.fillAll (UIColours::background);
    }

    // Draws a caption, then the control's picture below it at natural size, then a faint frame
    // around the cell. Only codes that produced a control reach this.
    void add (int code, const juce::String& className, const juce::Image& control)
    {
        // For code 14: x = (14 % 6) * 300 = 600 and y = (14 / 6) * 224 = 448.
        const int x = (code % sheetColumns) * cellWidth;
        const int y = (code / sheetColumns) * (cellHeight + captionHeight);
        juce::Graphics g (image);
        g.setColour (UIColours::offWhite);
        g.setFont (getEmbeddedFont().withHeight (16.0f));
        g.drawText (juce::String (code) + "  " + className, x + 4, y, cellWidth - 8, captionHeight,
                    juce::Justification::centredLeft);
        // A picture wider or taller than the cell would spill into its neighbours. The test
        // asserts the width before adding.
        g.drawImageAt (control, x, y + captionHeight);
        g.setColour (UIColours::offWhite.withAlpha (0.2f));
        g.drawRect (x, y + captionHeight, cellWidth, cellHeight);
    }

    // Public so the test can save it once every code has been added.
    juce::Image image;

private:
    // Ceiling division, so a partly filled last row still gets space.
    static constexpr int sheetRows = (ContainerType::numCodes + sheetColumns - 1) / sheetColumns;
};
} // namespace

// Each code makes its named class from a fitting parameter set (and -1 and 27 nothing); each
// control is attached, updated once, rendered at 300 x 200 and deleted. The sheet of all of them
// is kept as test output.
TEST_F (WidgetTest, EveryCodeMakesItsControlWhichAttachesUpdatesRendersAndGoes)
{
    // Titles are plain labels: they draw with the default look-and-feel's font, as in the editor.
    useEmbeddedFontByDefault();
    // Sizes as in an editor 390 pixels high, so texts and strokes read as a user sees them.
    testsupport::ScopedUIMetrics editorMetrics (390.0f);
    ContactSheet sheet;
    std::vector<int> made;

    for (const auto& c : codeCases())
    {
        // Adds the code and class to every failure reported in this iteration.
        SCOPED_TRACE ("code " + std::to_string (c.code) + " (" + c.className + ")");
        // An unknown name is passed on as a null pointer, just as the builder would receive it.
        std::vector<ParameterBase*> extras;
        for (const auto& name : c.extras)
            extras.push_back (bench.base (name));
        auto control = bench.builder.createContainer (bench.base (c.own), "title", c.code, extras, c.labels, {});

        // Codes with no expected control must give null. They are not added to `made`.
        if (c.isExpected == nullptr)
        {
            EXPECT_EQ (control, nullptr);
            continue;
        }

        // Stops the whole test on null, because the lines below dereference the control. Codes
        // later in the table then go unchecked.
        ASSERT_NE (control, nullptr);
        // Set before attach and update so anything the control sends goes to the recording
        // delegate.
        control->delegate = &bench.delegate;
        auto& built = *control;
        // On a type mismatch the message shows the implementation's name for the class that was
        // actually made.
        EXPECT_TRUE (c.isExpected (&built)) << "made " << typeid (built).name();

        // The hook runs before setSize, so the layout that a size change triggers already sees the
        // supplied rows.
        if (c.supply != nullptr)
            c.supply (*control);
        control->setSize (cellWidth, cellHeight);
        // Binds the control to the processor's parameter state. The single update then draws it
        // from current values.
        control->attach (bench.state());
        control->update();

        const auto image = testsupport::snapshot (*control);
        ASSERT_EQ (image.getWidth(), cellWidth);
        // The picture must hold some pixels that differ from transparent black, judged with the
        // helper's threshold of 50.
        EXPECT_TRUE (testsupport::hasInk (image, image.getBounds(), juce::Colours::transparentBlack, 50));
        sheet.add (c.code, c.className, image);
        made.push_back (c.code);

        // Deletes the control inside the loop while the bench and its state are still alive.
        // Detaching is therefore exercised before the next control is built.
        control.reset();
    }

    std::vector<int> everyCode;
    for (int code = 0; code < ContainerType::numCodes; ++code)
        everyCode.push_back (code);
    // Fails if any code in range was skipped, repeated or out of order.
    EXPECT_EQ (made, everyCode);

    // The sheet is written only if no ASSERT has already ended the test.
    testsupport::saveImage (sheet.image, "AllCodes.ContactSheet");
}
} // namespace widgettest
