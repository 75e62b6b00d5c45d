/*
 * Tests ControlEditorOverlay, which opens one or two value-entry panels centred on an editor-sized
 * area. The fixture sets metrics, a prepared processor and an 850 × 390 overlay before each test.
 * Targets come from targetFor, which pairs a processor parameter with a display name. The tests
 * cover the panel geometry for one and two targets, the limit of two and an empty opening, the
 * inner layout of a 255 × 118 panel, the painted colours, closing on a press outside, and keyboard
 * focus with Return writing the value.
 */
#include <gtest/gtest.h>

#include "editor/valueentry/ControlEditorOverlay.h"
#include "support/ImageTestSupport.h"
#include "support/ScopedUIMetrics.h"
#include "support/WindowHarness.h"
#include "tests/editor/valueentry/ValueEntryTestSupport.h"
#include "toolkit/style/EmbeddedFonts.h"
#include "toolkit/style/UIColours.h"

#include <memory>

namespace
{
using namespace testsupport;
using valueentrytest::targetFor;

// The panel's fill colour and the value field's fill, sampled in the rendered image.
const juce::Colour panelFill (0xff003d52);
const juce::Colour fieldFill (0xff252525);

class ValueEntryOverlay : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The overlay matches the editor size, so the centred panel positions in the expected
        // rectangles stay fixed.
        overlay.setSize (850, 390);
    }

    // Members are constructed in order, so the metrics scope is set before the processor and
    // overlay exist and ends after they are gone.
    ScopedUIMetrics metrics { 390.0f };
    PreparedProcessor p;
    ControlEditorOverlay overlay;
};

//==============================================================================
// Layout

struct OverlayLayoutCase
{
    const char* name;
    int targets;
    juce::Rectangle<int> panel, first, second;
};

class ValueEntryOverlayLayout : public ValueEntryOverlay,
                                public ::testing::WithParamInterface<OverlayLayoutCase>
{
};

TEST_P (ValueEntryOverlayLayout, CentresOnePanelPerTargetOnTheOverlay)
{
    const auto& c = GetParam();
    std::vector<ControlEditorTarget> targets { targetFor (p, "EQLowFrequency", "LOW"), targetFor (p, "EQHighFrequency", "HIGH") };
    // Resizing to one keeps only the LOW target; two keeps both.
    targets.resize (static_cast<size_t> (c.targets), targets.front());
    overlay.open (targets);

    EXPECT_EQ (overlay.getPanel(), c.panel);
    EXPECT_EQ (overlay.panels[0]->getBounds(), c.first);
    EXPECT_TRUE (overlay.panels[0]->isVisible());
    // With one target the second panel still exists but stays hidden.
    EXPECT_EQ (overlay.panels[1]->isVisible(), c.targets == 2);
    if (c.targets == 2)
    {
        EXPECT_EQ (overlay.panels[1]->getBounds(), c.second);
    }
    EXPECT_TRUE (overlay.isVisible());
}

// One panel is 170 wide: x = (850 - 170) / 2 = 340 and y = (390 - 118) / 2 = 136. Two panels are
// 510 wide at x 170, each form 255 wide, with the second at 170 + 255 = 425.
INSTANTIATE_TEST_SUITE_P (Targets, ValueEntryOverlayLayout,
                          ::testing::Values (OverlayLayoutCase { "One", 1, { 340, 136, 170, 118 }, { 340, 136, 170, 118 }, {} },
                                             OverlayLayoutCase { "Two", 2, { 170, 136, 510, 118 }, { 170, 136, 255, 118 }, { 425, 136, 255, 118 } }),
                          [] (const ::testing::TestParamInfo<OverlayLayoutCase>& info) { return std::string (info.param.name); });

TEST_F (ValueEntryOverlay, LaysOutNothingBeforeItsFirstOpeningAndIgnoresAnEmptyOne)
{
    // Before any opening, no panel rectangle has been computed.
    EXPECT_TRUE (overlay.getPanel().isEmpty());
    overlay.open ({});
    // An empty list leaves the overlay hidden and stores no targets.
    EXPECT_FALSE (overlay.isVisible());
    EXPECT_TRUE (overlay.targets.empty());
}

TEST_F (ValueEntryOverlay, ShowsAtMostTwoTargets)
{
    const auto target = targetFor (p, "EQGainLow", "LOW");
    overlay.open ({ target, target, target });
    // A third target is dropped, so the panel matches the two-target case.
    EXPECT_EQ (overlay.targets.size(), 2u);
    EXPECT_EQ (overlay.getPanel(), juce::Rectangle<int> (170, 136, 510, 118));
}

TEST_F (ValueEntryOverlay, APanelOf255By118LaysOutInThirds)
{
    overlay.open ({ targetFor (p, "EQLowFrequency", "LOW"), targetFor (p, "EQHighFrequency", "HIGH") });
    const auto& panel = *overlay.panels[1];
    ASSERT_EQ (panel.getBounds().getWidth(), 255);
    ASSERT_EQ (panel.getBounds().getHeight(), 118);

    // The name row takes the top 39 px, about a third of 118. The two rows below are inset 4 px,
    // so the default button spans 255 - 8 = 247 px.
    EXPECT_EQ (panel.nameLabel->getBounds(), juce::Rectangle<int> (0, 0, 255, 39));
    EXPECT_EQ (panel.valueEditor->getBounds(), juce::Rectangle<int> (4, 43, 123, 31));
    EXPECT_EQ (panel.unitLabel->getBounds(), juce::Rectangle<int> (131, 43, 38, 31));
    EXPECT_EQ (panel.okButton->getBounds(), juce::Rectangle<int> (174, 43, 77, 31));
    EXPECT_EQ (panel.defaultButton->getBounds(), juce::Rectangle<int> (4, 82, 247, 31));

    // The unit and value fonts are 0.8 times the name font: 23.6 = 0.8 × 29.5.
    EXPECT_FLOAT_EQ (panel.nameLabel->getFont().getHeight(), 29.5f);
    EXPECT_FLOAT_EQ (panel.unitLabel->getFont().getHeight(), 23.6f);
    EXPECT_FLOAT_EQ (panel.valueEditor->getFont().getHeight(), 23.6f);
    // Comparing typeface pointers confirms that the value editor uses the embedded font itself.
    EXPECT_EQ (panel.valueEditor->getFont().getTypefacePtr(), getEmbeddedFont().getTypefacePtr());
}

//==============================================================================
// Picture

TEST_F (ValueEntryOverlay, PaintsAnOpaqueDarkBluePanelUnderTwoForms)
{
    // Over the editor's background, as the editor shows it.
    struct Background final : juce::Component
    {
        void paint (juce::Graphics& g) override { g.fillAll (UIColours::background); }
    } editor;
    editor.setSize (850, 390);
    editor.addAndMakeVisible (overlay);
    // The overlay covers the whole editor, so overlay coordinates and image coordinates coincide.
    overlay.setBounds (editor.getLocalBounds());

    p.set ("EQLowFrequency", 400.0f);
    // Two targets put the panel at x 170 to 680 and y 136 to 254.
    overlay.open ({ targetFor (p, "EQLowFrequency", "LOW FREQUENCY"), targetFor (p, "EQHighFrequency", "HIGH FREQUENCY") });

    const auto image = snapshot (editor);
    saveImage (image, "ValueEntry-two-panels");

    // The panel's fill in the 4-pixel margins around the forms, the editor around the panel.
    for (const auto& at : { juce::Point<int> (172, 191), juce::Point<int> (427, 191), juce::Point<int> (299, 191),
                            juce::Point<int> (220, 214), juce::Point<int> (220, 251), juce::Point<int> (678, 191) })
        EXPECT_TRUE (pixelIs (image, at.x, at.y, panelFill)) << at.toString();
    // These points lie just outside the panel: 2 px left of 170, 2 px right of 680, 3 px above 136
    // and 2 px below 254.
    for (const auto& at : { juce::Point<int> (168, 195), juce::Point<int> (682, 195), juce::Point<int> (425, 133), juce::Point<int> (425, 256) })
        EXPECT_TRUE (pixelIs (image, at.x, at.y, UIColours::background)) << at.toString();

    // Child bounds are relative to each form, so the form's position is added to reach image
    // coordinates.
    for (const auto& form : overlay.panels)
    {
        const auto origin = form->getPosition();
        const auto name = form->nameLabel->getBounds() + origin;
        const auto field = form->valueEditor->getBounds() + origin;
        const auto ok = form->okButton->getBounds() + origin;
        const auto reset = form->defaultButton->getBounds() + origin;

        // White name and value text, centred name; the field filled 0xFF252525 right of the value.
        EXPECT_GT (countNear (image, name, juce::Colours::white), 100);
        // Clear of the panel's rounded corner.
        EXPECT_TRUE (hasNoInk (image, { name.getX() + 3, name.getY() + 3, 37, name.getHeight() - 3 }, panelFill))
            << "the name is centred";
        // 10 px in from the field's right edge lies past the short value text, where only the
        // field fill shows.
        EXPECT_TRUE (pixelIs (image, field.getRight() - 10, field.getCentreY(), fieldFill));
        EXPECT_GT (countNear (image, field.reduced (2), juce::Colours::white), 40) << "the value";
        EXPECT_GT (countNear (image, form->unitLabel->getBounds() + origin, juce::Colours::white), 15) << "Hz";

        // Outlines: OK blue, the default button grey; both labelled.
        EXPECT_TRUE (coloursMatch (UIColours::blue, pixel (image, ok.getX(), ok.getCentreY()), 40));
        // The leftmost column of each button is its outline, sampled at mid-height.
        EXPECT_TRUE (coloursMatch (UIColours::grey, pixel (image, reset.getX(), reset.getCentreY()), 40));
        EXPECT_TRUE (hasInk (image, ok.reduced (8, 6), fieldFill, 30));
        EXPECT_TRUE (hasInk (image, reset.reduced (8, 6), fieldFill, 100));
    }
}

//==============================================================================
// Closing

TEST_F (ValueEntryOverlay, APressOutsideThePanelClosesItWithoutWriting)
{
    // Records the processor's host notifications, so any write would appear as an event.
    HostRecorder host (p.processor);
    overlay.open ({ targetFor (p, "EQGainLow", "LOW") });
    // The text is set without applying it, so only an explicit apply could write it.
    overlay.panels[0]->valueEditor->setText ("12", false);
    {
        WindowHarness window (overlay);
        // (425, 200) lies inside the one-target panel (x 340 to 510, y 136 to 254), so the overlay
        // stays open.
        window.click ({ 425.0f, 200.0f });
        EXPECT_TRUE (overlay.isVisible()) << "inside the panel";
        window.click ({ 100.0f, 50.0f });
    }
    EXPECT_FALSE (overlay.isVisible());
    EXPECT_TRUE (host.events().empty());
    // Closing only hides the overlay; the targets stay stored.
    EXPECT_EQ (overlay.targets.size(), 1u) << "the targets stay";
}

TEST_F (ValueEntryOverlay, OpeningTakesTheKeyboardFocusWithTheWholeValueSelected)
{
    // Starting hidden means open itself must show the overlay and move focus into the field.
    overlay.setVisible (false);
    WindowHarness window (overlay);
    ASSERT_TRUE (window.takeKeyboardFocus());

    p.set ("EQLowFrequency", 500.0f);
    overlay.open ({ targetFor (p, "EQLowFrequency", "LOW"), targetFor (p, "EQGainLow", "GAIN") });
    // What the event loop delivers before the user's first key (the field's own text notices).
    dispatchPendingMessages();

    auto& field = *overlay.panels[0]->valueEditor;
    EXPECT_TRUE (field.hasKeyboardFocus (false));
    // The whole text is selected, so the first key typed replaces the shown value rather than
    // adding to it.
    EXPECT_EQ (field.getHighlightedRegion(), juce::Range<int> (0, field.getTotalNumChars()));
    EXPECT_GT (field.getTotalNumChars(), 0);

    // Typing replaces the shown value; Return writes it and closes the overlay.
    window.type (field, "300");
    EXPECT_EQ (field.getText(), "300");
    window.pressKey (field, juce::KeyPress (juce::KeyPress::returnKey));
    auto& host = p.host ("EQLowFrequency");
    // The expected value is 300 after the round trip through the normalised value, which is what
    // the parameter stores.
    EXPECT_EQ (p.valueOf ("EQLowFrequency"), host.convertFrom0to1 (host.convertTo0to1 (300.0f))) << "300 as the parameter stores it";
    EXPECT_FALSE (overlay.isVisible());
}
} // namespace
