/*
 * Tests the scale selector built as a mutable container: three parameters, eight hidden
 * sub-controls, and rows that show some of them stacked by weight. The ScaleSelector helper builds
 * one through the widget bench and gives it a description map keyed "Volume" with three entries,
 * whose ranges turn a normalised value into display text. Parameter changes land in one pending
 * slot per parameter, from any thread, and only update() turns the latest of them into row text or
 * inactive flags, or drops it when a piece is missing. Rendering lays out the rows, and a
 * right-click asks the bench's delegate to open the entry of the row under the pointer with its
 * display range.
 */
#include "widgets/WidgetTestFixture.h"

#include "support/AllocationCounter.h"
#include "builder/ContainerType.h"
#include "toolkit/style/UIColours.h"
#include "widgets/scale/MutableContainer.h"

#include <atomic>
#include <functional>
#include <stdexcept>
#include <thread>

namespace
{
using namespace widgettest;
using namespace testsupport;

// Passed as the background colour to hasInk and hasNoInk throughout.
const juce::Colour transparent = juce::Colours::transparentBlack;

// Counts its calls and keeps what it was given; maps 0..1 onto min..max like the plain rule.
std::atomic<int> mapperCalls { 0 };
// Starts at -1, outside 0..1, so a mapper that never ran is not mistaken for one that was given a
// real position.
std::atomic<float> mapperInput { -1.0f };

// Global, so its count carries over between tests; the threading test resets mapperCalls right
// before the update it counts. For 20..20000 and a position of 0.75 it writes 20 + 0.75 x 19980 =
// 15005.
void countingMapper (float min, float max, float* values, size_t count)
{
    mapperCalls.fetch_add (1);
    for (size_t i = 0; i < count; ++i)
    {
        mapperInput.store (values[i]);
        values[i] = min + values[i] * (max - min);
    }
}

// Squares the position before spreading it over the range, as a curved display would.
void squaredMapper (float min, float max, float* values, size_t count)
{
    // With -1..1 and 0.5 this gives -1 + 0.25 x 2 = -0.5, the text the value test expects for the
    // sustain row.
    for (size_t i = 0; i < count; ++i)
        values[i] = min + values[i] * values[i] * (max - min);
}

// Leaves the values as they are; only its address matters, since the right-click test compares it
// with the pointer the delegate receives.
void inverseMapper (float, float, float*, size_t) {}

// A scale selector on MixAmount, DepthAmount and EnvelopeSustain (all 0..1) with row descriptions
// owned by the test, as an owner of the control would supply them.
struct ScaleSelector
{
    // selector stays null when the built control is not a MutableContainer; the first test asserts
    // it is not.
    explicit ScaleSelector (WidgetBench& bench, std::vector<std::string> extras = { "DepthAmount", "EnvelopeSustain" },
                            int width = 200, int height = 100)
        : control (bench.make (ContainerType::mutableSelector, "MixAmount", std::move (extras), width, height)),
          selector (dynamic_cast<MutableContainer*> (control.get()))
    {
        mix.rangeMin = 0.0f;
        mix.rangeMax = 100.0f;
        mix.unit = "%";
        // The defaults are read only by the right-click test, which compares them with what the
        // delegate gets.
        mix.defaultValue = 0.25f;
        frequency.rangeMin = 20.0f;
        frequency.rangeMax = 20000.0f;
        frequency.unit = "Hz";
        frequency.defaultValue = 0.5f;
        sustain.rangeMin = -1.0f;
        sustain.rangeMax = 1.0f;
        // Sustain has no unit, so its text is a bare number such as -0.5.
        sustain.fromNormalised = squaredMapper;
        sustain.toNormalised = inverseMapper;

        // The map keeps addresses of these three elements, and each element keeps the address of
        // its range, so entries must not grow or be replaced while the selector reads them.
        entries = { { "Mix", &mix }, { "Frequency", &frequency }, { "Sustain", &sustain } };
        map["Volume"] = { &entries[0], &entries[1], &entries[2] };
        if (selector != nullptr)
            selector->entryMap = &map;
    }

    void showRows (std::vector<Row> rows)
    {
        // Only assigns; the tests render or call update() themselves before checking layout or
        // text.
        selector->rows = std::move (rows);
    }

    // Rows 0, 1 and 2 as the three sliders, equally high.
    void showSliderRows()
    {
        showRows ({ { selector->slider1.get(), 1.0f }, { selector->slider2.get(), 1.0f }, { selector->slider3.get(), 1.0f } });
    }

    // The value text a row shows; it stays empty until an update() writes a value to that
    // sub-control.
    juce::String textOf (SliderContainer& slider) const { return slider.lookAndFeel.textOverride; }

    MutableEntryRange mix, frequency, sustain;
    std::vector<MutableEntry> entries;
    MutableEntryMap map;
    std::unique_ptr<UIContainer> control;
    MutableContainer* selector;
};

//==============================================================================
TEST_F (WidgetTest, TheBuilderMakesAScaleSelectorWithEightHiddenPresentationsOfItsThreeParameters)
{
    ScaleSelector s (bench);
    ASSERT_NE (s.selector, nullptr);
    auto& selector = *s.selector;

    EXPECT_FALSE (selector.showTitle);
    EXPECT_FALSE (selector.updateOnTimer) << "its owner calls update";
    EXPECT_EQ (selector.entryKey, "Volume");
    // The first name given to the builder is the main parameter, and the extras follow it in
    // stateParameters, one pending slot for each of the three.
    EXPECT_EQ (selector.parameter, bench.base ("MixAmount"));
    EXPECT_EQ (selector.stateParameters,
               (std::vector<juce::RangedAudioParameter*> { &bench.host ("MixAmount"), &bench.host ("DepthAmount"), &bench.host ("EnvelopeSustain") }));
    EXPECT_EQ (selector.pendingChanges.size(), 3u);

    struct Expected
    {
        UIContainer* control;
        const char* title;
        const char* parameter;
    };
    const std::vector<Expected> expected {
        { selector.slider1.get(), "1", "MixAmount" },    { selector.slider2.get(), "2", "DepthAmount" },
        { selector.slider3.get(), "3", "EnvelopeSustain" }, { selector.knob1.get(), "1", "MixAmount" },
        { selector.knob2.get(), "2", "DepthAmount" },    { selector.knob3.get(), "3", "EnvelopeSustain" },
        { selector.scaleRadio.get(), "", "DepthAmount" }, { selector.onOffSwitch.get(), "", "DepthAmount" },
    };
    // The order of subControls is fixed: three sliders, three knobs, then the radio and the
    // switch, both on the second parameter.
    ASSERT_EQ (selector.subControls.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_EQ (selector.subControls[i], expected[i].control) << i;
        EXPECT_EQ (expected[i].control->title, expected[i].title) << i;
        EXPECT_EQ (expected[i].control->parameter, bench.base (expected[i].parameter)) << i;
        EXPECT_EQ (expected[i].control->getParentComponent(), &selector) << i;
        EXPECT_FALSE (expected[i].control->isVisible()) << i;
    }

    ASSERT_EQ (selector.scaleRadio->buttons.size(), 3u);
    EXPECT_EQ (selector.scaleRadio->buttons[0]->getButtonText(), "Chrom");
    EXPECT_EQ (selector.scaleRadio->buttons[1]->getButtonText(), "Major");
    EXPECT_EQ (selector.scaleRadio->buttons[2]->getButtonText(), "Minor");
    // Normalised: the radio spreads its choices over 0..1, so the last choice gives 1, as the
    // left-click test checks.
    EXPECT_TRUE (selector.scaleRadio->normalised);
    EXPECT_EQ (selector.onOffSwitch->lookAndFeel.onText, "ON");

    // The sub-controls follow their parameters through their own bindings.
    bench.set ("MixAmount", 0.6f);
    // The slider follows through its own binding, with no update() call.
    EXPECT_FLOAT_EQ (static_cast<float> (selector.slider1->slider->getValue()), 0.6f);

    // The colour reaches all eight sub-controls, whether shown or hidden.
    selector.setColour (UIColours::yellow);
    for (auto* control : selector.subControls)
        EXPECT_EQ (control->colour, UIColours::yellow);
}

TEST_F (WidgetTest, AScaleSelectorNeedsThreeParametersFromTheBuilder)
{
    // Only one extra name: the builder needs two and throws out_of_range when the second is
    // missing.
    EXPECT_THROW (bench.build (ContainerType::mutableSelector, "MixAmount", { "DepthAmount" }), std::out_of_range);
}

TEST_F (WidgetTest, WithoutRowsAScaleSelectorShowsNothingAndUpdateOnlyDiscardsChanges)
{
    ScaleSelector s (bench);
    bench.set ("DepthAmount", 0.8f);
    // Slot 1 belongs to DepthAmount; the change is kept even though no row can show it.
    EXPECT_TRUE (s.selector->pendingChanges[1].pending.load());

    s.selector->update();
    // update() clears the slot with no rows, so the change is gone rather than waiting for rows to
    // appear.
    EXPECT_FALSE (s.selector->pendingChanges[1].pending.load());
    EXPECT_TRUE (s.textOf (*s.selector->slider2).isEmpty());

    const auto image = renderAndKeep (*s.control, testImageName());
    EXPECT_TRUE (hasNoInk (image, s.control->getLocalBounds(), transparent));
    for (auto* control : s.selector->subControls)
        EXPECT_FALSE (control->isVisible());
}

//==============================================================================
struct WeightsCase
{
    const char* what;
    std::vector<float> weights;
    std::vector<juce::Rectangle<int>> placed;  // per row in a 200 x 100 control; empty: none shown
};

// Lets the test output name a failing case by its description instead of a dump of its bytes.
void PrintTo (const WeightsCase& c, std::ostream* os) { *os << c.what; }

class ScaleRows : public WidgetTest, public ::testing::WithParamInterface<WeightsCase>
{
};

TEST_P (ScaleRows, StackTheRowsByWeightWhenTheyArePainted)
{
    const auto& c = GetParam();
    ScaleSelector s (bench);
    auto& selector = *s.selector;
    // Row i takes presentation i, so each case uses the first weights.size() of a slider, a knob
    // and the radio.
    const std::vector<UIContainer*> presentations { selector.slider1.get(), selector.knob2.get(), selector.scaleRadio.get() };
    std::vector<Row> rows;
    for (size_t i = 0; i < c.weights.size(); ++i)
        rows.push_back ({ presentations[i], c.weights[i] });
    s.showRows (rows);

    const auto image = renderAndKeep (*s.control, testImageName());

    for (size_t i = 0; i < c.weights.size(); ++i)
    {
        // Weights that sum to zero or less hide every row: all zeros, 1 with -1, and two negatives
        // all leave the picture blank.
        if (c.placed.empty())
        {
            EXPECT_FALSE (presentations[i]->isVisible()) << i;
            continue;
        }
        EXPECT_TRUE (presentations[i]->isVisible()) << i;
        EXPECT_EQ (presentations[i]->getBounds(), c.placed[i]) << i;
        EXPECT_TRUE (hasInk (image, c.placed[i], transparent, 20)) << i;
    }
    if (c.placed.empty())
    {
        EXPECT_TRUE (hasNoInk (image, s.control->getLocalBounds(), transparent));
    }
    // The presentations in no row stay hidden.
    const auto inRows = presentations.begin() + static_cast<long> (c.weights.size());
    for (auto* control : selector.subControls)
    {
        if (std::find (presentations.begin(), inRows, control) == inRows)
        {
            EXPECT_FALSE (control->isVisible());
        }
    }
}

// With weights 1, 2 and 1 over 100 pixels the rows get 100 x 1/4 = 25, 100 x 2/4 = 50 and 25,
// stacked from the top; a single row of any positive weight fills the whole control.
INSTANTIATE_TEST_SUITE_P (
    Weights, ScaleRows,
    ::testing::Values (WeightsCase { "one two one", { 1.0f, 2.0f, 1.0f }, { { 0, 0, 200, 25 }, { 0, 25, 200, 50 }, { 0, 75, 200, 25 } } },
                       WeightsCase { "one row", { 0.3f }, { { 0, 0, 200, 100 } } },
                       WeightsCase { "all zero", { 0.0f, 0.0f, 0.0f }, {} },
                       WeightsCase { "cancelling out", { 1.0f, -1.0f }, {} },
                       WeightsCase { "negative", { -1.0f, -2.0f }, {} }),
    [] (const ::testing::TestParamInfo<WeightsCase>& info) { return "case" + std::to_string (info.index); });

//==============================================================================
class ScaleValueText : public WidgetTest, public ::testing::WithParamInterface<bool>
{
};

TEST_P (ScaleValueText, ShowsTheValueInTheRowsDisplayRangeWithOneDecimalAndItsUnit)
{
    ScopedUIMetrics pictureMetrics { controlMetrics() };
    const bool knob = GetParam();
    ScaleSelector s (bench, { "DepthAmount", "EnvelopeSustain" }, 160, 300);
    auto& selector = *s.selector;
    // knob2 is taken as a SliderContainer reference so both presentations share one type; row 1
    // has double weight either way.
    SliderContainer& shown = knob ? static_cast<SliderContainer&> (*selector.knob2) : *selector.slider2;
    s.showRows ({ { selector.slider1.get(), 1.0f }, { &shown, 2.0f }, { selector.slider3.get(), 1.0f } });

    // Away from its default and back: the latest of two changes shows.
    bench.set ("DepthAmount", 0.1f);
    bench.set ("DepthAmount", 0.5f);
    bench.set ("EnvelopeSustain", 0.5f);
    selector.update();

    // Frequency maps 0.5 linearly over 20..20000: 20 + 0.5 x 19980 = 10010, written with one
    // decimal and the unit Hz.
    EXPECT_EQ (s.textOf (shown), "10010.0Hz");
    // Through the row's own mapping: -1 + 0.5^2 x 2.
    EXPECT_EQ (s.textOf (*selector.slider3), "-0.5");
    EXPECT_TRUE (s.textOf (*selector.slider1).isEmpty()) << "no change reached row 0";

    const auto image = renderAndKeep (*s.control, testImageName());
    EXPECT_TRUE (hasInk (image, shown.getBounds(), transparent, 100));
}

INSTANTIATE_TEST_SUITE_P (Presentations, ScaleValueText, ::testing::Values (false, true),
                          [] (const ::testing::TestParamInfo<bool>& info) { return info.param ? "knob" : "slider"; });

//==============================================================================
struct LinkCase
{
    float value;
    bool inactive;
};

class ScaleLinkedRow : public WidgetTest, public ::testing::WithParamInterface<LinkCase>
{
};

TEST_P (ScaleLinkedRow, IsInactiveWhileTheLinkingParameterIsExactlyZero)
{
    const auto& c = GetParam();
    ScaleSelector s (bench);
    auto& selector = *s.selector;
    // MixAmount's entry links to row 2, so update() marks row 2 inactive exactly while MixAmount
    // is 0.
    s.mix.linkedRow = 2;
    s.showRows ({ { selector.slider1.get(), 1.0f }, { selector.slider2.get(), 1.0f }, { selector.knob3.get(), 1.0f } });

    // From either state.
    for (const float start : { 0.0f, 0.5f })
    {
        bench.set ("MixAmount", start);
        selector.update();
        // The start state is checked first, so each case proves the flag moves in both directions.
        EXPECT_EQ (selector.knob3->inactive, start == 0.0f);

        bench.set ("MixAmount", c.value);
        selector.update();
        EXPECT_EQ (selector.knob3->inactive, c.inactive) << "from " << start;
        EXPECT_FALSE (selector.slider2->inactive);
    }
}

// 0.001 stays active: only an exact zero counts.
INSTANTIATE_TEST_SUITE_P (Values, ScaleLinkedRow,
                          ::testing::Values (LinkCase { 0.0f, true }, LinkCase { 0.001f, false }, LinkCase { 1.0f, false }),
                          [] (const ::testing::TestParamInfo<LinkCase>& info) { return "case" + std::to_string (info.index); });

//==============================================================================
TEST_F (WidgetTest, ManyNotificationsFromAnotherThreadKeepOneSlotPerEntryAndTheNextUpdateShowsTheLatest)
{
    ScaleSelector s (bench);
    auto& selector = *s.selector;
    s.frequency.fromNormalised = countingMapper;
    s.showSliderRows();
    // Kept to show that the notifications never reallocate the slots.
    const auto* slots = selector.pendingChanges.data();

    // The IDs arrive made, as the state hands them over.
    const juce::String depth ("DepthAmount"), other ("SomethingElse");
    // Starts non-zero, so the check fails if the thread never stores its count.
    size_t allocations = 1;
    std::thread notifier ([&]
    {
        ScopedAllocationCounter counter;
        for (int i = 0; i < 100000; ++i)
            selector.parameterChanged (depth, static_cast<float> (i) / 100000.0f);
        selector.parameterChanged (other, 1.0f);
        allocations = counter.count();
    });
    notifier.join();

    EXPECT_EQ (allocations, 0u) << "the notifying thread never allocates";
    EXPECT_EQ (selector.pendingChanges.size(), 3u);
    EXPECT_EQ (selector.pendingChanges.data(), slots);
    EXPECT_FALSE (selector.pendingChanges[0].pending.load());
    EXPECT_TRUE (selector.pendingChanges[1].pending.load());

    // The host's own route, from another thread too.
    std::thread host ([this] { bench.host ("DepthAmount").setValueNotifyingHost (0.75f); });
    host.join();

    // Reset because mapperCalls is global; one mapping after 100001 changes to one entry shows
    // only the latest value, 0.75, is turned into text.
    mapperCalls = 0;
    selector.update();
    EXPECT_EQ (mapperCalls.load(), 1);
    EXPECT_FLOAT_EQ (mapperInput.load(), 0.75f);
    // 20 + 0.75 x 19980 = 15005, with one decimal and Hz.
    EXPECT_EQ (s.textOf (*selector.slider2), "15005.0Hz");

    // Shown once: a further update maps nothing.
    selector.update();
    EXPECT_EQ (mapperCalls.load(), 1);
}

//==============================================================================
struct MissingCase
{
    const char* what;
    std::function<void (ScaleSelector&)> remove;
    bool rowOneExists;
};

void PrintTo (const MissingCase& c, std::ostream* os) { *os << c.what; }

class ScaleMissingPiece : public WidgetTest, public ::testing::WithParamInterface<MissingCase>
{
};

TEST_P (ScaleMissingPiece, DropsTheChangeAndTheRightClick)
{
    const auto& c = GetParam();
    ScaleSelector s (bench);
    auto& selector = *s.selector;
    s.showSliderRows();
    // Frequency links to row 0, so a zero DepthAmount would mark row 0 inactive if every piece
    // were present; the check below shows it is not.
    s.frequency.linkedRow = 0;
    c.remove (s);

    bench.set ("DepthAmount", 0.0f);
    selector.update();
    EXPECT_TRUE (s.textOf (*selector.slider2).isEmpty());
    EXPECT_FALSE (selector.slider1->inactive);

    {
        WindowHarness window (*s.control);
        // The middle of three equal rows is row 1; with a piece missing no open request is sent.
        window.rightClick ({ 100.0f, 50.0f });
    }
    // With the rows cut to one, row 0 fills the control and the click can land on it, so requests
    // are checked only while row 1 exists.
    if (c.rowOneExists)
    {
        EXPECT_TRUE (bench.delegate.requests.empty());
    }

    // Dropped, not kept for later.
    selector.entryMap = &s.map;
    // With the pieces restored, the update still shows nothing, so the earlier update consumed the
    // change instead of keeping it.
    selector.entryKey = "Volume";
    selector.update();
    EXPECT_TRUE (s.textOf (*selector.slider2).isEmpty());
}

// Each case takes away one piece on the path from a DepthAmount change to row 1's text: the map
// pointer, the key, the second description, its range, or the row itself.
INSTANTIATE_TEST_SUITE_P (
    Pieces, ScaleMissingPiece,
    ::testing::Values (MissingCase { "no descriptions", [] (ScaleSelector& s) { s.selector->entryMap = nullptr; }, true },
                       MissingCase { "another key", [] (ScaleSelector& s) { s.selector->entryKey = "Pitch"; }, true },
                       MissingCase { "too few descriptions", [] (ScaleSelector& s) { s.map["Volume"].resize (1); }, true },
                       MissingCase { "no description", [] (ScaleSelector& s) { s.map["Volume"][1] = nullptr; }, true },
                       MissingCase { "no range", [] (ScaleSelector& s) { s.entries[1].range = nullptr; }, true },
                       MissingCase { "no row", [] (ScaleSelector& s) { s.selector->rows.resize (1); }, false }),
    [] (const ::testing::TestParamInfo<MissingCase>& info) { return "case" + std::to_string (info.index); });

TEST_F (WidgetTest, AScaleSelectorEntryTheStateLacksIsNeitherListenedToNorOpened)
{
    // The second extra names a parameter the state lacks, so its state slot and slider3's binding
    // stay null.
    ScaleSelector s (bench, { "DepthAmount", "NoSuchParameter" });
    auto& selector = *s.selector;
    s.sustain.linkedRow = 0;
    s.showSliderRows();
    EXPECT_EQ (selector.stateParameters[2], nullptr);
    EXPECT_EQ (selector.slider3->parameter, nullptr);

    // A notification for the missing name and a link from its entry to row 0 change nothing, and a
    // right-click on row 2 opens nothing.
    selector.parameterChanged ("NoSuchParameter", 0.0f);
    selector.update();
    EXPECT_FALSE (selector.slider1->inactive);

    WindowHarness window (*s.control);
    window.rightClick ({ 100.0f, 90.0f });
    EXPECT_TRUE (bench.delegate.requests.empty());
}

//==============================================================================
struct RowClickCase
{
    float y;
    const char* name;
    const char* parameter;
};

class ScaleRightClick : public WidgetTest, public ::testing::WithParamInterface<RowClickCase>
{
};

TEST_P (ScaleRightClick, OpensTheRowUnderThePointerWithItsDisplayRange)
{
    const auto& c = GetParam();
    ScaleSelector s (bench);
    auto& selector = *s.selector;
    // Weights 1, 2 and 1 over 100 pixels put row 0 on 0..25, row 1 on 25..75 and row 2 on 75..100;
    // the cases click just inside each edge of row 1.
    s.showRows ({ { selector.slider1.get(), 1.0f }, { selector.knob2.get(), 2.0f }, { selector.onOffSwitch.get(), 1.0f } });

    WindowHarness window (*s.control);
    window.rightClick ({ 100.0f, c.y });

    ASSERT_EQ (bench.delegate.requests.size(), 1u);
    ASSERT_EQ (bench.delegate.requests[0].size(), 1u);
    const auto& entry = bench.delegate.requests[0][0];
    EXPECT_EQ (entry.name, c.name);
    EXPECT_EQ (entry.parameter, bench.parameter (c.parameter));
    // The request carries the entry's own display range, not the parameter's, and the checks below
    // compare it field by field, including both mapper pointers.
    EXPECT_TRUE (entry.hasOverrides);

    const MutableEntryRange* expected = nullptr;
    for (const auto& e : s.entries)
        if (e.name == c.name)
            expected = e.range;
    ASSERT_NE (expected, nullptr);
    EXPECT_EQ (entry.defaultValue, expected->defaultValue);
    EXPECT_EQ (entry.unit, expected->unit);
    EXPECT_EQ (entry.rangeMin, expected->rangeMin);
    EXPECT_EQ (entry.rangeMax, expected->rangeMax);
    EXPECT_EQ (entry.fromNormalised, expected->fromNormalised);
    EXPECT_EQ (entry.toNormalised, expected->toNormalised);
}

// Named by the click height, so y26 and y74 mark the two edges of row 1.
INSTANTIATE_TEST_SUITE_P (Rows, ScaleRightClick,
                          ::testing::Values (RowClickCase { 10.0f, "Mix", "MixAmount" }, RowClickCase { 26.0f, "Frequency", "DepthAmount" },
                                             RowClickCase { 74.0f, "Frequency", "DepthAmount" }, RowClickCase { 90.0f, "Sustain", "EnvelopeSustain" }),
                          [] (const ::testing::TestParamInfo<RowClickCase>& info) { return "y" + std::to_string (static_cast<int> (info.param.y)); });

TEST_F (WidgetTest, ALeftClickOnAScaleRowGoesToItsControlNotTheOverlay)
{
    ScopedUIMetrics pictureMetrics { controlMetrics() };
    ScaleSelector s (bench, { "DepthAmount", "EnvelopeSustain" }, 240, 200);
    auto& selector = *s.selector;
    s.showRows ({ { selector.slider1.get(), 1.0f }, { selector.scaleRadio.get(), 2.0f }, { selector.slider3.get(), 1.0f } });
    // Rendering lays the rows out first, so the radio is visible and its buttons have bounds to
    // click.
    renderAndKeep (*s.control, testImageName());
    ASSERT_TRUE (selector.scaleRadio->isVisible());

    bench.startUndoHistory();
    auto& minor = *selector.scaleRadio->buttons[2];
    WindowHarness window (*s.control);
    // Aims at the centre of the Minor button, converted from its coordinates into the control's.
    window.click (s.control->getLocalPoint (&minor, minor.getLocalBounds().getCentre().toFloat()));

    EXPECT_FLOAT_EQ (bench.valueOf ("DepthAmount"), 1.0f) << "the last of three choices, spread over 0..1";
    EXPECT_TRUE (bench.delegate.requests.empty());
    // The state is flushed before undo(), so the click's change is in the undo history that undo()
    // reverts.
    bench.flushState();
    ASSERT_TRUE (bench.processor.undoManager.undo());
    // Undo returns DepthAmount to its value before the click.
    EXPECT_FLOAT_EQ (bench.valueOf ("DepthAmount"), 0.5f);
}

TEST_F (WidgetTest, AScaleSelectorWithEveryKindOfRowIsPictured)
{
    ScopedUIMetrics pictureMetrics { controlMetrics() };
    // Four rows weighted 1, 2, 1.5 and 1 share 400 pixels, about 400 / 5.5 = 72.7 pixels for each
    // unit of weight.
    ScaleSelector s (bench, { "DepthAmount", "EnvelopeSustain" }, 180, 400);
    auto& selector = *s.selector;
    selector.setColour (UIColours::purple);
    s.showRows ({ { selector.slider1.get(), 1.0f }, { selector.knob2.get(), 2.0f }, { selector.scaleRadio.get(), 1.5f },
                  { selector.onOffSwitch.get(), 1.0f } });
    bench.set ("MixAmount", 0.4f);
    bench.set ("DepthAmount", 0.1f);
    bench.set ("DepthAmount", 0.5f);
    selector.update();

    const auto image = renderAndKeep (*s.control, testImageName());
    // Each pointer is cast to the one base type, so the braced list is an initializer_list of
    // UIContainer*.
    for (auto* control : { static_cast<UIContainer*> (selector.slider1.get()), static_cast<UIContainer*> (selector.knob2.get()),
                           static_cast<UIContainer*> (selector.scaleRadio.get()), static_cast<UIContainer*> (selector.onOffSwitch.get()) })
        EXPECT_TRUE (hasInk (image, control->getBounds(), transparent, 100));
    // 0.4 over 0..100 gives 40.0 with the % unit; the Frequency row again shows 10010.0Hz from the
    // latest DepthAmount value, 0.5.
    EXPECT_EQ (s.textOf (*selector.slider1), "40.0%");
    EXPECT_EQ (s.textOf (*selector.knob2), "10010.0Hz");
}
} // namespace
