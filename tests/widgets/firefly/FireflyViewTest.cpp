/*
 * Tests the firefly display: note names for any integer note, the three-line label text built from
 * a frequency, the builder's wiring to a four-value display parameter, wing placement and fill
 * colour driven by the first two live values, and label layout with and without a parent window.
 * The Firefly helper builds the control through the bench and writes live values straight into the
 * kernel's display slots. After writing, each test calls update() so the view reads the values,
 * then checks labels, caches or a rendered image.
 */
#include "widgets/WidgetTestFixture.h"

#include "builder/ContainerType.h"
#include "toolkit/style/EmbeddedFonts.h"
#include "widgets/firefly/FireflyViewContainer.h"
#include "widgets/firefly/NoteName.h"

#include <cmath>
#include <limits>

namespace
{
using namespace widgettest;
using namespace testsupport;

const juce::Colour transparent = juce::Colours::transparentBlack;
const juce::Colour blue { 0xff00b8f8 };
const juce::Colour green { 0xff54bd61 };
const float nan = std::numeric_limits<float>::quiet_NaN();
const float infinity = std::numeric_limits<float>::infinity();
// The value whose square root is pi: cos gives -1, so the factor 1 / (2 - cos) is a third; blue's
// 0xb8 and 0xf8 channels become 61 and 83.
const float piSquared = 9.8696044f;

// Every expected wing and label rectangle below assumes this 300 x 200 size.
constexpr int controlWidth = 300;
constexpr int controlHeight = 200;

// The firefly on the four-value display parameter, whose live values the test writes as the
// kernel would.
struct Firefly
{
    // The cast yields null if the builder made another container type, so every test asserts view
    // before using it.
    explicit Firefly (WidgetBench& b, const std::string& parameter = "DisplayFour")
        : bench (b), control (b.make (ContainerType::fireflyView, parameter, {}, controlWidth, controlHeight, "firefly")),
          view (dynamic_cast<FireflyViewContainer*> (control.get()))
    {
    }

    // Live values [0] upper wings, [1] lower wings, [2] left frequency, [3] right frequency.
    void setLive (int index, float value) { bench.kernel().displayValues[displayFour][index].store (value); }

    // Label 0 is the left label and 1 the right, the order the builder test checks for
    // view.labels.
    juce::String text (int label) const { return view->labels[static_cast<size_t> (label)]->getText(); }
    juce::Rectangle<int> wingBounds (int wing) const { return view->wings[static_cast<size_t> (wing)]->getBounds(); }

    WidgetBench& bench;
    std::unique_ptr<UIContainer> control;
    // Points into control, so it is valid only while this helper lives.
    FireflyViewContainer* view;
};

//==============================================================================
TEST (NoteName, NamesNotesWithTheirOctaveForNegativeNumbersToo)
{
    struct Case
    {
        int note;
        const char* name;
    };
    // The letter is the note modulo 12 taken non-negative, while the octave follows these cases:
    // -1 to -11 share octave -1 with 0 to 11, and -12 starts octave -2.
    for (const auto& c : { Case { 60, "C4" }, Case { 62, "D4" }, Case { 69, "A4" }, Case { 70, "A#4" }, Case { 127, "G9" },
                           Case { 0, "C-1" }, Case { -1, "B-1" }, Case { -11, "C#-1" }, Case { -12, "C-2" }, Case { -13, "B-2" },
                           Case { -240, "C-21" }, Case { -241, "B-21" }, Case { -1500, "C-126" }, Case { -1501, "B-126" } })
        EXPECT_EQ (getNoteName (c.note), c.name) << c.note;
}

//==============================================================================
TEST (FireflyLabel, ShowsTheNearestNoteTheDeviationInSemitonesAndTheFrequency)
{
    struct Case
    {
        float hz;
        const char* text;
    };
    // Worked: 12 x log2 (450 / 440) is about 0.389, so A4 +0.39; 453 Hz is about 0.504 above A4,
    // nearer A#4, hence -0.50 from it.
    for (const auto& c : { Case { 450.0f, "A4\n+0.39\n450.0Hz" }, Case { 453.0f, "A#4\n-0.50\n453.0Hz" },
                           // 68.99999 in single precision: no minus sign on a rounded zero.
                           Case { 440.0f, "A4\n0.00\n440.0Hz" }, Case { 261.6256f, "C4\n0.00\n261.6Hz" },
                           Case { 8.1757989f, "C-1\n0.00\n8.2Hz" }, Case { 20000.0f, "D#10\n+0.08\n20000.0Hz" },
                           // No frequency: the lowest name.
                           Case { 0.0f, "C-126\n0.00\n0.0Hz" }, Case { -5.0f, "C-126\n0.00\n-5.0Hz" } })
        EXPECT_EQ (FireflyViewContainer::describeFrequency (c.hz), c.text) << c.hz;

    // The smallest float above 0 lies far below note -240, still within the names.
    EXPECT_EQ (FireflyViewContainer::describeFrequency (std::numeric_limits<float>::denorm_min()), "C-153\n-0.38\n0.0Hz");
}

//==============================================================================
TEST_F (WidgetTest, TheBuilderMakesTheFireflyOnFourLiveValuesAndItShowsThem)
{
    Firefly f (bench);
    ASSERT_NE (f.view, nullptr);
    auto& view = *f.view;

    // The view is polled on the timer, which is what lets update() pick up new live values.
    EXPECT_TRUE (view.updateOnTimer);
    EXPECT_EQ (view.parameter, bench.base ("DisplayFour"));
    ASSERT_NE (view.wingValues, nullptr);
    // The four live values sit together: wings read slots 0 and 1, labels read slots 2 and 3.
    EXPECT_EQ (view.frequencyValues, view.wingValues + 2);
    ASSERT_EQ (view.wings.size(), 4u);
    EXPECT_EQ (view.labels, (std::vector<juce::Label*> { view.leftLabel.get(), view.rightLabel.get() }));
    EXPECT_EQ (view.leftLabel->getJustificationType(), juce::Justification::left);
    EXPECT_EQ (view.rightLabel->getJustificationType(), juce::Justification::right);
    EXPECT_EQ (view.leftLabel->getFont().getTypefaceName(), getEmbeddedFont().getTypefaceName());

    // Before any value arrives: empty labels.
    view.update();
    // Slots 2 and 3 have not been written yet, so neither label shows text.
    EXPECT_EQ (f.text (0), "");
    EXPECT_EQ (f.text (1), "");

    f.setLive (2, 450.0f);
    f.setLive (3, 453.0f);
    view.update();
    EXPECT_EQ (f.text (0), "A4\n+0.39\n450.0Hz");
    EXPECT_EQ (f.text (1), "A#4\n-0.50\n453.0Hz");
    const auto image = renderAndKeep (view, testImageName());
    // More than 10 pixels within tolerance 90 of the colour is enough to show coloured text is
    // drawn there.
    EXPECT_GT (countNear (image, view.leftLabel->getBounds(), green, 90), 10) << "green text at the lower left";
    EXPECT_GT (countNear (image, view.rightLabel->getBounds(), blue, 90), 10) << "blue text at the lower right";

    f.setLive (2, 440.0f);
    view.update();
    EXPECT_EQ (f.text (0), "A4\n0.00\n440.0Hz");
    // Only slot 2 changed, so the right label keeps its text.
    EXPECT_EQ (f.text (1), "A#4\n-0.50\n453.0Hz") << "unchanged";

    // A frequency that is not a number leaves the label as it was.
    for (const float bad : { nan, infinity, -infinity })
    {
        f.setLive (2, bad);
        view.update();
        EXPECT_EQ (f.text (0), "A4\n0.00\n440.0Hz");
        // The cache holds the last finite frequency, so non-finite input changes neither cache nor
        // label.
        EXPECT_EQ (view.cachedFrequency[0], 440.0f);
    }
    // Zero is finite, so unlike the cases above it is shown, as the lowest name.
    f.setLive (2, 0.0f);
    view.update();
    EXPECT_EQ (f.text (0), "C-126\n0.00\n0.0Hz");
}

//==============================================================================
// 300 px wide: value 0 gives each wing a quarter (the left ones end a pixel short of the centre),
// value 1 folds them to nothing, -1 opens them to the edges.
struct WingCase
{
    const char* what;
    float upper, lower;
    // Expected bounds of wings 0 to 3; 0 and 1 are upper, 2 and 3 lower, left ones first.
    juce::Rectangle<int> wing0, wing1, wing2, wing3;
};

// Lets the test framework print a case by its description.
void PrintTo (const WingCase& c, std::ostream* os) { *os << c.what; }

class FireflyWings : public WidgetTest, public ::testing::WithParamInterface<WingCase>
{
};

TEST_P (FireflyWings, ArePlacedByTheirValueOnEveryPaint)
{
    const auto& c = GetParam();
    Firefly f (bench);
    ASSERT_NE (f.view, nullptr);
    // Slot 0 drives both upper wings and slot 1 both lower wings, as the loop below checks.
    f.setLive (0, c.upper);
    f.setLive (1, c.lower);
    f.view->update();
    const auto image = renderAndKeep (*f.view, testImageName());

    EXPECT_EQ (f.wingBounds (0), c.wing0);
    EXPECT_EQ (f.wingBounds (1), c.wing1);
    EXPECT_EQ (f.wingBounds (2), c.wing2);
    EXPECT_EQ (f.wingBounds (3), c.wing3);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ (f.view->wings[static_cast<size_t> (i)]->value, i < 2 ? c.upper : c.lower);

    // Nothing above the wings and nothing beyond them.
    EXPECT_TRUE (hasNoInk (image, { 0, 10, controlWidth, 20 }, transparent));
    // With the upper wings open to the edges, left is min (0, 75) = 0, so that side strip is not
    // checked.
    const int left = std::min (c.wing0.getX(), c.wing2.getX());
    const int right = std::max (c.wing1.getRight(), c.wing3.getRight());
    // The side strips are checked only where the wings leave room.
    if (left > 0)
    {
        EXPECT_TRUE (hasNoInk (image, { 0, 30, left, 130 }, transparent));
    }
    if (right < controlWidth)
    {
        EXPECT_TRUE (hasNoInk (image, { right, 30, controlWidth - right, 130 }, transparent));
    }
}

// Worked: at 0.5 the upper wings get half of 75, 37 px, the left one starting at 112 so it ends at
// 149; at -1 they stretch to 149 and 150 px. Cases are named by index because the descriptions
// contain spaces.
INSTANTIATE_TEST_SUITE_P (
    Values, FireflyWings,
    ::testing::Values (WingCase { "open at 0", 0.0f, 0.0f, { 75, 0, 74, 200 }, { 150, 0, 75, 200 }, { 75, 0, 74, 200 }, { 150, 0, 75, 200 } },
                       WingCase { "folded at 1", 1.0f, 1.0f, { 150, 0, 0, 200 }, { 150, 0, 0, 200 }, { 150, 0, 0, 200 }, { 150, 0, 0, 200 } },
                       WingCase { "upper half folded", 0.5f, 0.0f, { 112, 0, 37, 200 }, { 150, 0, 37, 200 }, { 75, 0, 74, 200 }, { 150, 0, 75, 200 } },
                       WingCase { "negative: to the edges", -1.0f, 0.0f, { 0, 0, 149, 200 }, { 150, 0, 150, 200 }, { 75, 0, 74, 200 }, { 150, 0, 75, 200 } }),
    [] (const ::testing::TestParamInfo<WingCase>& info) { return "case" + std::to_string (info.index); });

//==============================================================================
// A wing alone, 200 x 200, filled inside its outline (mirrored for the left wings) in its colour
// times 1 / (2 - cos (sqrt (value))).
TEST (FireflyWing, DimsWithItsValueToAThirdAtPiSquaredAndNeverTurnsToNoColour)
{
    struct Case
    {
        int index;
        float value;
        bool highlight;
        juce::Colour expected;
    };
    const juce::Colour white = juce::Colours::white;
    // More worked values: at pi squared / 4 the root is pi / 2 and cos 0, halving blue to (0, 92,
    // 124); at 4 pi squared cos is 1 and the colour is full. Lower wing 3 at pi squared gives 85 =
    // 255 / 3, and index 2 with highlight gives white.
    for (const auto& c : { Case { 1, 0.0f, false, blue }, Case { 0, 0.0f, false, blue }, Case { 1, 0.0f, true, green },
                           Case { 1, piSquared, false, juce::Colour (0, 61, 83) },
                           Case { 1, piSquared / 4.0f, false, juce::Colour (0, 92, 124) },
                           Case { 1, 4.0f * piSquared, false, blue }, Case { 3, piSquared, false, juce::Colour (85, 85, 85) },
                           Case { 2, 0.0f, true, white },
                           // No square root of these: the full colour.
                           Case { 1, -1.0f, false, blue }, Case { 1, nan, false, blue }, Case { 1, infinity, false, blue } })
    {
        FireflyWing wing (c.index);
        wing.setSize (200, 200);
        wing.value = c.value;
        wing.highlight = c.highlight;
        // The static colour is checked on its own, within 1, before the painted pixel.
        EXPECT_TRUE (coloursMatch (c.expected, FireflyWing::getFillColour (c.index, c.value, c.highlight), 1))
            << c.index << " at " << c.value;

        const auto image = snapshot (wing);
        const bool upper = c.index < 2;
        // Even indexes are the left wings, drawn mirrored about the vertical centre.
        const bool mirrored = c.index % 2 == 0;
        // Upper wing at design (850, 300), lower wing at (100, 650): x = 0.2 x + 3 before
        // mirroring. Their mirror images lie outside the outlines.
        const int x = upper ? 173 : 23;
        const int y = upper ? 60 : 130;
        EXPECT_TRUE (pixelIs (image, mirrored ? 200 - x : x, y, c.expected, 2)) << c.index << " at " << c.value;
        // Sampling the mirrored x checks that each wing paints only its own side.
        EXPECT_EQ (pixel (image, mirrored ? x : 200 - x, y).getAlpha(), 0) << "the other side stays clear";
    }
}

//==============================================================================
TEST_F (WidgetTest, AWingValueThatIsNotANumberIsIgnoredAndANegativeOneShowsTheFullColour)
{
    Firefly f (bench);
    ASSERT_NE (f.view, nullptr);
    auto& view = *f.view;

    f.setLive (0, 0.5f);
    view.update();
    // 0.5 is finite, so it is cached and gives the baseline for the loop.
    ASSERT_EQ (view.cachedWing[0], 0.5f);
    for (const float bad : { nan, infinity, -infinity })
    {
        f.setLive (0, bad);
        f.setLive (1, bad);
        view.update();
        EXPECT_EQ (view.cachedWing[0], 0.5f);
        // Slot 1 was never written with a finite value, so its cache keeps its starting 0.
        EXPECT_EQ (view.cachedWing[1], 0.0f);
    }

    // A negative value has no square root, so the upper wings take the full colour.
    f.setLive (0, -1.0f);
    view.update();
    const auto image = renderAndKeep (view, testImageName());
    // The right upper wing spans 150 .. 300: design point (850, 300) at 150 + 0.15 x 850 + 2.25.
    EXPECT_TRUE (pixelIs (image, 150 + 127 + 2, 60, blue, 2));
    // The left upper wing is the mirror image: 149 - 129 = 20.
    EXPECT_TRUE (pixelIs (image, 149 - 127 - 2, 60, blue, 2));

    // The highlight turns the upper wings green.
    view.highlight = true;
    view.update();
    // update() takes the highlight over before painting.
    EXPECT_TRUE (view.shownHighlight);
    const auto highlighted = renderAndKeep (view, testImageName ("-highlight"));
    EXPECT_TRUE (pixelIs (highlighted, 150 + 127 + 2, 60, green, 2));
}

//==============================================================================
TEST_F (WidgetTest, AFireflyOnFewerThanFourLiveValuesReadsNone)
{
    // Neither parameter has four live values, so the view reads none and behaves as at value 0
    // with empty labels.
    for (const char* parameter : { "DisplayTwo", "MixAmount" })
    {
        Firefly f (bench, parameter);
        ASSERT_NE (f.view, nullptr);
        EXPECT_EQ (f.view->wingValues, nullptr) << parameter;
        EXPECT_EQ (f.view->frequencyValues, nullptr) << parameter;
        f.view->update();
        EXPECT_EQ (f.text (0), "");
        EXPECT_EQ (f.text (1), "");
        renderAndKeep (*f.view, testImageName (juce::String ("-") + parameter));
        EXPECT_EQ (f.wingBounds (0), juce::Rectangle<int> (75, 0, 74, 200)) << "the wings at 0";
    }
}

//==============================================================================
// A host may open the editor before it prepares the processor: the firefly finds the values then.
TEST_F (WidgetTest, AFireflyAttachedBeforeTheFirstPrepareFindsItsValuesAfterIt)
{
    // A processor on which prepareToPlay has not been called yet.
    WidgetTestProcessor unprepared;
    auto* parameter = unprepared.kernel->parameterList->parametersById[displayFour];
    auto control = bench.builder.createContainer (parameter, "", ContainerType::fireflyView, {}, {}, {});
    auto& view = dynamic_cast<FireflyViewContainer&> (*control);
    view.setSize (controlWidth, controlHeight);
    view.attach (unprepared.parameterState);
    view.update();
    // Before prepare the view has found no frequency values.
    EXPECT_EQ (view.frequencyValues, nullptr);

    unprepared.prepareToPlay (48000.0, 512);
    unprepared.kernel->displayValues[displayFour][2].store (880.0f);
    view.update();
    // update() looks for the values again, so once the processor is prepared they are found
    // without re-attaching.
    EXPECT_NE (view.frequencyValues, nullptr);
    EXPECT_EQ (view.labels[0]->getText(), "A5\n0.00\n880.0Hz");
}

//==============================================================================
// The labels take the lowest 0.18 of the window's height (of their own without a window), a
// quarter of the width each, with text 0.3 of that high.
TEST_F (WidgetTest, TheLabelsAreLaidOutHeadlessWithoutAParentAndFromTheParentInOne)
{
    Firefly f (bench);
    ASSERT_NE (f.view, nullptr);
    auto& view = *f.view;

    ASSERT_EQ (view.getParentComponent(), nullptr);
    // Headless: 0.18 of the view's 200 px is 36, so the labels start at 164; a quarter of 300 is
    // 75 wide; text 0.3 x 36 = 10.8.
    EXPECT_EQ (view.leftLabel->getBounds(), juce::Rectangle<int> (0, 164, 75, 36));
    EXPECT_EQ (view.rightLabel->getBounds(), juce::Rectangle<int> (225, 164, 75, 36));
    EXPECT_FLOAT_EQ (view.labelFont.getHeight(), 10.8f);
    EXPECT_FLOAT_EQ (view.leftLabel->getFont().getHeight(), 10.8f);

    juce::Component window;
    window.setSize (400, 500);
    window.addAndMakeVisible (view);
    view.setBounds (0, 0, 400, 300);
    // c = 90: from y = 210, beyond the firefly's own bottom.
    EXPECT_EQ (view.leftLabel->getBounds(), juce::Rectangle<int> (0, 210, 100, 90));
    EXPECT_EQ (view.rightLabel->getBounds(), juce::Rectangle<int> (300, 210, 100, 90));
    EXPECT_FLOAT_EQ (view.rightLabel->getFont().getHeight(), 27.0f);
    // Detaches the view from the local window before both go out of scope.
    window.removeChildComponent (&view);
}
} // namespace
