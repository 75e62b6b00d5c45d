/*
 * Tests the envelope container that the bench builds. It has four bound sliders under a
 * mouse-transparent outline drawing. The tests cover the outline's corners and fill for given
 * stage values, the layout when further sliders follow the four, and which parameter a right-click
 * opens in each column. They also check that a drag under the drawing writes only the sustain, in
 * one gesture and one undo step. Helpers build the stage list, cast the built control, and read an
 * outline path's corners. Each test makes its control through the bench, then drives it through
 * host values or a window harness.
 */
#include "widgets/WidgetTestFixture.h"

#include "builder/ContainerType.h"
#include "toolkit/style/UIColours.h"
#include "widgets/adsr/ADSRContainer.h"

#include <stdexcept>

namespace
{
using namespace widgettest;
using namespace testsupport;
using Kind = HostRecorder::Kind;

// The colour expected outside the envelope fill and in an empty title strip.
const juce::Colour transparent = juce::Colours::transparentBlack;
// The three stages after the control's own first parameter, "EnvelopeAttack". Together they make
// the four parameters an envelope needs.
const std::vector<std::string> stages { "EnvelopeDecay", "EnvelopeSustain", "EnvelopeRelease" };

std::vector<std::string> withStages (std::initializer_list<std::string> more)
{
    // The three stages come first and the extra names follow in the order given. So withStages ({
    // "AttackVelocity" }) plus the first parameter makes five sliders.
    auto extras = stages;
    extras.insert (extras.end(), more);
    return extras;
}

ADSRContainer& adsrOf (std::unique_ptr<UIContainer>& control)
{
    // A reference cast throws std::bad_cast on a control of another type, which fails the test
    // rather than dereferencing null.
    return dynamic_cast<ADSRContainer&> (*control);
}

// The corners of the outline, in order (the closing segment adds none).
std::vector<juce::Point<float>> cornersOf (const juce::Path& path)
{
    std::vector<juce::Point<float>> corners;
    // Only subpath starts and lineTo points are counted, so a closed five-point outline gives five
    // corners and no duplicate of the first.
    for (juce::Path::Iterator i (path); i.next();)
        if (i.elementType == juce::Path::Iterator::startNewSubPath || i.elementType == juce::Path::Iterator::lineTo)
            corners.emplace_back (i.x1, i.y1);
    return corners;
}

//==============================================================================
TEST_F (WidgetTest, TheBuilderMakesAnUntitledEnvelopeOfFourBoundSlidersUnderAMouseTransparentDrawing)
{
    // Although a title "envelope" is given, the assertions below expect neither the container nor
    // any slider to show one.
    auto control = bench.make (ContainerType::adsr, "EnvelopeAttack", stages, 404, 200, "envelope");
    ASSERT_NE (control, nullptr);
    auto& adsr = adsrOf (control);

    EXPECT_FALSE (adsr.showTitle);
    EXPECT_FALSE (adsr.updateOnTimer) << "the kernel keeps no display values for a host parameter";
    ASSERT_EQ (adsr.sliders.size(), 4u);
    EXPECT_EQ (adsr.parameters,
               (std::vector<Parameter*> { bench.parameter ("EnvelopeAttack"), bench.parameter ("EnvelopeDecay"),
                                          bench.parameter ("EnvelopeSustain"), bench.parameter ("EnvelopeRelease") }));
    // Slider i must be bound to parameter i, so slider order follows the parameter order above.
    for (size_t i = 0; i < 4; ++i)
    {
        EXPECT_EQ (adsr.sliders[i]->parameter, adsr.parameters[i]) << i;
        EXPECT_FALSE (adsr.sliders[i]->showTitle) << i;
        EXPECT_FALSE (adsr.sliders[i]->titleLabel->isVisible()) << i;
    }

    // The drawing lies above the sliders, lets the mouse through and shows the defaults.
    EXPECT_EQ (adsr.getIndexOfChildComponent (adsr.shape.get()), adsr.getNumChildComponents() - 1);
    // Both flags start true, so a query that left them untouched would fail the checks.
    bool self = true, children = true;
    adsr.shape->getInterceptsMouseClicks (self, children);
    EXPECT_FALSE (self);
    EXPECT_FALSE (children);
    EXPECT_FLOAT_EQ (adsr.shape->attack, 0.1f);
    EXPECT_FLOAT_EQ (adsr.shape->decay, 0.3f);
    EXPECT_FLOAT_EQ (adsr.shape->sustain, 0.7f);
    EXPECT_FLOAT_EQ (adsr.shape->release, 0.4f);

    // A host change reaches the drawing through the slider.
    bench.set ("EnvelopeSustain", 0.2f);
    // No explicit update is called; the new value reaches the drawing through the host, then the
    // sustain slider.
    EXPECT_FLOAT_EQ (adsr.shape->sustain, 0.2f);
}

TEST_F (WidgetTest, AnEnvelopeNeedsFourParametersFromTheBuilder)
{
    // With only two extras there are three parameters, and the build throws out_of_range rather
    // than returning a partial control.
    EXPECT_THROW (bench.build (ContainerType::adsr, "EnvelopeAttack", { "EnvelopeDecay", "EnvelopeSustain" }), std::out_of_range);
    EXPECT_NE (bench.build (ContainerType::adsr, "EnvelopeAttack", stages), nullptr);
}

//==============================================================================
struct OutlineCase
{
    const char* what;
    float attack, decay, sustain, release;
    // q is a quarter of the width. Each timed stage spans its value times q and the sustain
    // plateau always spans q.
    std::vector<juce::Point<float>> corners;  // for a 400 x 100 drawing (q = 100)
    // An inside x of -1 skips the inside pixel check, for an envelope with no area.
    juce::Point<int> inside, outside;          // pixels of the drawing (x -1: no inside)
};

void PrintTo (const OutlineCase& c, std::ostream* os) { *os << c.what; }

class EnvelopeOutline : public WidgetTest, public ::testing::WithParamInterface<OutlineCase>
{
};

TEST_P (EnvelopeOutline, RunsThroughTheStagesAndFillsBelowThem)
{
    const auto& c = GetParam();
    // The shape is tested on its own, with no container or parameters behind it.
    ADSRShape shape;
    shape.setSize (400, 100);
    shape.attack = c.attack;
    shape.decay = c.decay;
    shape.sustain = c.sustain;
    shape.release = c.release;

    const auto corners = cornersOf (shape.makeOutline (400.0f, 100.0f));
    ASSERT_EQ (corners.size(), c.corners.size());
    for (size_t i = 0; i < corners.size(); ++i)
    {
        EXPECT_NEAR (corners[i].x, c.corners[i].x, 1.0e-4f) << "corner " << i;
        EXPECT_NEAR (corners[i].y, c.corners[i].y, 1.0e-4f) << "corner " << i;
    }

    // Off-white at 0x33 inside, whatever the control's colour; nothing outside.
    const auto image = snapshot (shape);
    // This image is only saved for viewing; the assertions read the unblended snapshot.
    saveImage (render (400, 100, [&image] (juce::Graphics& g) { g.drawImageAt (image, 0, 0); }, UIColours::background),
               testImageName());
    // Premultiplied storage at alpha 0x33 moves the channels by a few steps.
    if (c.inside.x >= 0)
    {
        EXPECT_TRUE (pixelIs (image, c.inside.x, c.inside.y, UIColours::offWhite.withAlpha (static_cast<juce::uint8> (0x33)), 6));
    }
    EXPECT_TRUE (pixelIs (image, c.outside.x, c.outside.y, transparent));
}

// Worked example for "half of everything". Attack 0.5 gives x 50 at the top. Decay 0.5 gives x 100
// at height 100 - 0.5 * 100 = 50. The plateau runs to x 200. Release 0.5 reaches the bottom at x
// 300.
INSTANTIATE_TEST_SUITE_P (
    Stages, EnvelopeOutline,
    ::testing::Values (
        // The plateau is always a quarter wide, so the whole envelope fills the first quarter.
        OutlineCase { "instant stages at full sustain", 0.0f, 0.0f, 1.0f, 0.0f,
                      { { 0, 100 }, { 0, 0 }, { 0, 0 }, { 100, 0 }, { 100, 100 } }, { 50, 50 }, { 150, 50 } },
        // The release ends on the right edge; halfway along it stands at half height.
        OutlineCase { "full release", 0.0f, 0.0f, 1.0f, 1.0f,
                      { { 0, 100 }, { 0, 0 }, { 0, 0 }, { 100, 0 }, { 400, 100 } }, { 250, 75 }, { 250, 25 } },
        OutlineCase { "half of everything", 0.5f, 0.5f, 0.5f, 0.5f,
                      { { 0, 100 }, { 50, 0 }, { 100, 50 }, { 200, 50 }, { 300, 100 } }, { 150, 75 }, { 150, 25 } },
        OutlineCase { "silence", 0.0f, 0.0f, 0.0f, 0.0f,
                      { { 0, 100 }, { 0, 0 }, { 0, 100 }, { 100, 100 }, { 100, 100 } }, { -1, -1 }, { 50, 50 } }),
    [] (const ::testing::TestParamInfo<OutlineCase>& info) { return "case" + std::to_string (info.index); });

TEST_F (WidgetTest, TheEnvelopeOutlineIsDarkenedOffWhiteInAnyControlColour)
{
    ScopedUIMetrics pictureMetrics { controlMetrics() };
    auto control = bench.make (ContainerType::adsr, "EnvelopeAttack", stages, 404, 200);
    auto& adsr = adsrOf (control);
    control->setColour (UIColours::orange);
    // Instant stages at full sustain put the whole envelope, a full-height plateau, in the first
    // quarter of the drawing.
    bench.set ("EnvelopeAttack", 0.0f);
    bench.set ("EnvelopeDecay", 0.0f);
    bench.set ("EnvelopeSustain", 1.0f);
    bench.set ("EnvelopeRelease", 0.0f);

    const auto image = renderAndKeep (*control, testImageName());
    // The plateau's top edge runs along the drawing's top, 2 px below the sliders' top.
    const auto shape = adsr.shape->getBounds();
    // An eighth of the width is the middle of the first quarter, inside the plateau.
    const int x = shape.getX() + shape.getWidth() / 8;
    EXPECT_TRUE (pixelIs (image, x, shape.getY(), UIColours::offWhite.darker (0.3f), 12));

    // The first quarter is tinted, the second (decay's column, past the envelope) is not.
    const int y = shape.getCentreY();
    const auto tinted = pixel (image, x, y);
    // A quarter further lies in the second quarter, which the envelope no longer covers.
    const auto plain = pixel (image, x + shape.getWidth() / 4, y);
    EXPECT_GT (tinted.getBrightness(), plain.getBrightness() + 0.05f)
        << toHex (tinted) << " against " << toHex (plain);
}

//==============================================================================
TEST_F (WidgetTest, FurtherSlidersAreTitledVelocityOnlyWhenTheirIdSaysSoInCapitals)
{
    ScopedUIMetrics pictureMetrics { controlMetrics() };
    auto control = bench.make (ContainerType::adsr, "EnvelopeAttack",
                               withStages ({ "AttackVelocity", "MixAmount", "Keyvelocity", "ReleaseVelocity" }), 640, 240);
    auto& adsr = adsrOf (control);
    ASSERT_EQ (adsr.sliders.size(), 8u);

    // Only "AttackVelocity" and "ReleaseVelocity" get the title. "Keyvelocity" has a lower-case v
    // and "MixAmount" lacks the word.
    const std::vector<std::string> titles { "", "", "", "", "VELOCITY", "", "", "VELOCITY" };
    for (size_t i = 0; i < titles.size(); ++i)
    {
        EXPECT_EQ (adsr.sliders[i]->title, titles[i]) << i;
        EXPECT_EQ (adsr.sliders[i]->titleLabel->getText().toStdString(), titles[i]) << i;
        // Every slider past the fourth shows its title strip, even when the title is empty.
        EXPECT_EQ (adsr.sliders[i]->showTitle, i >= 4) << i;
    }

    const auto image = renderAndKeep (*control, testImageName());
    // Text in the titled slider's title strip, none in the untitled one's.
    auto titleStrip = [&adsr] (size_t i) { return adsr.sliders[i]->titleLabel->getBounds() + adsr.sliders[i]->getPosition(); };
    EXPECT_TRUE (hasInk (image, titleStrip (4), transparent, 20));
    EXPECT_TRUE (hasNoInk (image, titleStrip (5), transparent));
}

TEST_F (WidgetTest, SixParametersGiveFourEnvelopeColumnsUnderTheDrawingAndTwoNarrowerSliders)
{
    // Start metrics: insets 1, paddings 2, line width 1. 602 - 2 = 600 px of six 100 px columns;
    // the two titled sliders give up 602 x 0.15 / 6 / 2 = 7.525 px on the left.
    auto control = bench.make (ContainerType::adsr, "EnvelopeAttack", withStages ({ "AttackVelocity", "ReleaseVelocity" }), 602, 200);
    auto& adsr = adsrOf (control);
    ASSERT_EQ (adsr.sliders.size(), 6u);

    // The fifth column starts at 401 and gives up 7.525 px, so it starts at x 408 and is 100 -
    // 7.525 wide, which rounds to 92.
    const std::vector<juce::Rectangle<int>> expected { { 1, 2, 100, 196 },   { 101, 2, 100, 196 }, { 201, 2, 100, 196 },
                                                       { 301, 2, 100, 196 }, { 408, 2, 92, 196 },  { 508, 2, 92, 196 } };
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ (adsr.sliders[i]->getBounds(), expected[i]) << i;

    // The drawing spans exactly the four envelope columns, x 1 to 401.
    EXPECT_EQ (adsr.shape->getBounds(), juce::Rectangle<int> (1, 3, 400, 195));
}

//==============================================================================
struct ColumnCase
{
    float x;
    const char* expected;  // the parameter opened, or nullptr for no request
};

class EnvelopeRightClick : public WidgetTest, public ::testing::WithParamInterface<ColumnCase>
{
};

TEST_P (EnvelopeRightClick, OpensTheParameterOfTheFullWidthColumnUnderThePointer)
{
    const auto& c = GetParam();
    // Six full-width columns of 602 / 6 = 100.33 px; the fifth parameter is missing.
    auto control = bench.make (ContainerType::adsr, "EnvelopeAttack", withStages ({ "NoSuchParameter", "ReleaseVelocity" }), 602, 200);
    WindowHarness window (*control);
    window.rightClick ({ c.x, 120.0f });

    if (c.expected == nullptr)
    {
        // Return early so the checks below never index an empty request list.
        EXPECT_TRUE (bench.delegate.requests.empty());
        return;
    }
    ASSERT_EQ (bench.delegate.requests.size(), 1u);
    ASSERT_EQ (bench.delegate.requests[0].size(), 1u);
    const auto& entry = bench.delegate.requests[0][0];
    EXPECT_EQ (entry.name, c.expected);
    EXPECT_EQ (entry.parameter, bench.parameter (c.expected));
    EXPECT_FALSE (entry.hasOverrides);
}

// Worked example: 200.8 / 100.33 is just over 2, which is column index 2, the sustain. The slider
// itself only starts at x 201, so hits use the full-width columns.
INSTANTIATE_TEST_SUITE_P (Columns, EnvelopeRightClick,
                          ::testing::Values (ColumnCase { 10.0f, "EnvelopeAttack" }, ColumnCase { 150.0f, "EnvelopeDecay" },
                                             // Past the full-width boundary at 200.67, short of the inset one at 201.
                                             ColumnCase { 200.8f, "EnvelopeSustain" }, ColumnCase { 250.0f, "EnvelopeSustain" },
                                             ColumnCase { 350.0f, "EnvelopeRelease" }, ColumnCase { 450.0f, nullptr },
                                             ColumnCase { 600.0f, "ReleaseVelocity" }),
                          [] (const ::testing::TestParamInfo<ColumnCase>& info) { return "x" + std::to_string (static_cast<int> (info.param.x)); });

TEST_F (WidgetTest, ALeftClickOnTheEnvelopeOpensNothing)
{
    auto control = bench.make (ContainerType::adsr, "EnvelopeAttack", stages, 404, 200);
    WindowHarness window (*control);
    // This point is inside the sustain column. Only a right-click opens anything.
    window.click ({ 250.0f, 100.0f });
    EXPECT_TRUE (bench.delegate.requests.empty());
}

//==============================================================================
TEST_F (WidgetTest, DraggingUnderTheDrawingMovesTheSustainInOneGestureAndOneUndoStep)
{
    auto control = bench.make (ContainerType::adsr, "EnvelopeAttack", stages, 404, 200);
    auto& adsr = adsrOf (control);
    // The value is read before the history starts, so one undo must return to it exactly.
    const float before = bench.valueOf ("EnvelopeSustain");
    bench.startUndoHistory();
    HostRecorder host (bench.processor);
    {
        // Column 2 spans x 201 .. 301; its bar runs from y 4 to 196.
        WindowHarness window (*control);
        // The drag ends at the top of the sustain bar, so the value should end near 1.
        window.drag ({ 250.0f, 150.0f }, { 250.0f, 4.0f });
    }

    EXPECT_GT (bench.valueOf ("EnvelopeSustain"), 0.97f);
    // The drawing's sustain must equal the slider's value after the drag, not a separately
    // computed one.
    EXPECT_FLOAT_EQ (adsr.shape->sustain, static_cast<float> (adsr.sliders[2]->slider->getValue()));
    EXPECT_EQ (host.count (Kind::begin, bench.indexOf ("EnvelopeSustain")), 1);
    EXPECT_EQ (host.count (Kind::end, bench.indexOf ("EnvelopeSustain")), 1);
    EXPECT_EQ (bench.valueOf ("EnvelopeAttack"), 0.1f) << "the other columns stay";

    // The state is flushed first so the drag's write is in the undo history.
    bench.flushState();
    auto& undo = bench.processor.undoManager;
    ASSERT_TRUE (undo.undo());
    EXPECT_EQ (bench.valueOf ("EnvelopeSustain"), before);
    // A second undo step would mean the drag was split into several.
    EXPECT_FALSE (undo.canUndo());
}

TEST_F (WidgetTest, PressingAnEnvelopeBeforeItIsAttachedWritesNothing)
{
    // build, unlike make, neither sizes nor attaches the control, so the size is set here and no
    // state is bound.
    auto control = bench.build (ContainerType::adsr, "EnvelopeAttack", stages);
    control->setSize (404, 200);
    HostRecorder host (bench.processor);
    {
        WindowHarness window (*control);
        window.drag ({ 250.0f, 150.0f }, { 250.0f, 4.0f });
    }
    // The sustain keeps its 0.7 default and the host sees no gesture or change.
    EXPECT_FLOAT_EQ (bench.valueOf ("EnvelopeSustain"), 0.7f);
    EXPECT_TRUE (host.events().empty());
}

TEST_F (WidgetTest, TheEnvelopeDimsAndRecoloursItsSliders)
{
    auto control = bench.make (ContainerType::adsr, "EnvelopeAttack", withStages ({ "AttackVelocity" }), 505, 200);
    auto& adsr = adsrOf (control);
    control->setColour (UIColours::green);
    // Both colour and inactivity must reach every slider, including the fifth, non-envelope one.
    control->setInactive (true);
    for (auto& slider : adsr.sliders)
    {
        EXPECT_EQ (slider->colour, UIColours::green);
        EXPECT_TRUE (slider->inactive);
    }
    EXPECT_EQ (adsr.colour, UIColours::green);
}
} // namespace
