/*
 * Tests CategoriesSelector: how its toggles are placed, either wrapped into rows or shared across
 * a single row, and how clicks and setSelectedCategories change selectedCategories and what
 * reaches the delegate. The layout cases list exact toggle bounds worked out from the rule given
 * in the layout section's comment. The selection tests click the toggles through a WindowHarness,
 * so the toggles change through the framework's own mouse dispatch, and a recording delegate keeps
 * every reported selection.
 */
#include <gtest/gtest.h>

#include "editor/browser/CategoriesSelector.h"
#include "support/ImageTestSupport.h"
#include "support/ScopedUIMetrics.h"
#include "support/WindowHarness.h"
#include "toolkit/style/UIColours.h"

namespace
{
using namespace testsupport;
using Names = std::vector<juce::String>;
using Rect = juce::Rectangle<int>;

struct RecordingSelectorDelegate final : CategoriesSelectorDelegate
{
    // Each report is stored as the whole selection at that moment, in the order the reports came.
    void categoriesChanged (std::vector<juce::String> selected) override { reports.push_back (selected); }
    std::vector<Names> reports;
};

//==============================================================================
// Layout. Wrapping gives a toggle (characters + 1) / 9.5 x W / 3; single row shares W in
// proportion to characters + 1.

struct LayoutCase
{
    const char* name;
    Names categories;
    bool singleRow;
    int width, height;
    std::vector<Rect> bounds;
};

class CategoriesSelectorLayout : public ::testing::TestWithParam<LayoutCase>
{
protected:
    ScopedUIMetrics metrics { 390.0f };
};

TEST_P (CategoriesSelectorLayout, PlacesEveryToggle)
{
    const auto& c = GetParam();
    CategoriesSelector selector;
    // singleRow is set before the categories and the bounds, so the layout that follows uses it.
    selector.singleRow = c.singleRow;
    selector.setCategories (c.categories);
    // Away from its parent's origin: the toggles are placed in the selector's own coordinates.
    selector.setBounds (40, 25, c.width, c.height);

    // The area is always the selector's local bounds, starting at (0, 0), whatever its position in
    // a parent.
    EXPECT_EQ (selector.area, Rect (0, 0, c.width, c.height));
    ASSERT_EQ (selector.buttons.size(), c.bounds.size());
    for (size_t i = 0; i < c.bounds.size(); ++i)
        EXPECT_EQ (selector.buttons[i]->getBounds(), c.bounds[i]) << selector.buttons[i]->getButtonText();
}

// With W 285 a wrapped toggle is (characters + 1) x 10 wide: "Bass" is 5 x 10 = 50, "Sweep!" 70
// and "Ambiences" 100. A row's offset is rounded down, so 32.5 becomes 32. The height is split
// among the rows, so two rows in 60 are 30 each.
INSTANTIATE_TEST_SUITE_P (
    Cases, CategoriesSelectorLayout,
    ::testing::Values (
        // Widths 50, 70, 100 fill 220 of 285: one row, centred at 32.5.
        LayoutCase { "threeFitOneRow", { "Bass", "Sweep!", "Ambiences" }, false, 285, 60,
                     { { 32, 0, 50, 60 }, { 82, 0, 70, 60 }, { 152, 0, 100, 60 } } },
        // A fourth of width 100 would reach 320 >= 285: it opens row 1, centred at 92.5.
        LayoutCase { "fourthOpensRowTwo", { "Bass", "Sweep!", "Ambiences", "Synthwave" }, false, 285, 60,
                     { { 32, 0, 50, 30 }, { 82, 0, 70, 30 }, { 152, 0, 100, 30 }, { 92, 30, 100, 30 } } },
        // Five of width 50 fill 250; a sixth would reach 300: rows centred at 17.5 and 117.5.
        LayoutCase { "fiveThenOne", { "Bass", "Keys", "Pads", "Lead", "Arps", "Bell" }, false, 285, 60,
                     { { 17, 0, 50, 30 }, { 67, 0, 50, 30 }, { 117, 0, 50, 30 }, { 167, 0, 50, 30 }, { 217, 0, 50, 30 },
                       { 117, 30, 50, 30 } } },
        // 30 characters: 31 / 9.5 x 285 / 3 = 310 >= 285. Row 0 stays empty and counts; row 1 is
        // centred at (285 - 310) / 2 = -12.5.
        LayoutCase { "firstWiderThanAll", { "Cinematic Atmospheres And Pads" }, false, 285, 50,
                     { { -12, 25, 310, 25 } } },
        // 3 and 7 characters share the row 4 : 8.
        LayoutCase { "singleRowThreeToSeven", { "Pad", "Ambient" }, true, 300, 24,
                     { { 0, 0, 100, 24 }, { 100, 0, 200, 24 } } },
        LayoutCase { "singleRowOne", { "Lead" }, true, 123, 20, { { 0, 0, 123, 20 } } },
        LayoutCase { "none", {}, false, 285, 60, {} }),
    [] (const ::testing::TestParamInfo<LayoutCase>& info) { return std::string (info.param.name); });

// "Été" is three characters but five UTF-8 bytes. Equal widths of 100 each beside the three-letter
// "Ete" show that characters, not bytes, are counted.
TEST (CategoriesSelectorLayout, CountsCharactersNotBytes)
{
    CategoriesSelector selector;
    selector.singleRow = true;
    selector.setCategories ({ juce::String (juce::CharPointer_UTF8 ("\xc3\x89t\xc3\xa9")), "Ete" });  // "Été"
    selector.setSize (200, 20);
    EXPECT_EQ (selector.buttons[0]->getWidth(), 100);
}

//==============================================================================
// Selection

class CategoriesSelection : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The toggles follow this order, so toggle 0 is Bass, 1 is Lead and 2 is Pad.
        selector.setCategories ({ "Bass", "Lead", "Pad" });
        selector.delegate = &reports;
        selector.setSize (285, 60);
    }

    // Indexes the toggles in the order the categories were given.
    juce::ToggleButton& toggle (int i) { return *selector.buttons[static_cast<size_t> (i)]; }

    ScopedUIMetrics metrics { 390.0f };
    CategoriesSelector selector;
    RecordingSelectorDelegate reports;
};

// Clicks on Pad, Bass, Lead and then Bass again. Each click reports the whole selection: added
// names are appended in click order, and a removed name leaves the others in their order.
TEST_F (CategoriesSelection, ClicksAddInClickOrderAndRemoveKeepingTheRest)
{
    WindowHarness window (selector);
    const auto centre = [&] (int i) { return toggle (i).getBounds().getCentre().toFloat(); };

    window.click (centre (2));
    window.click (centre (0));
    window.click (centre (1));
    window.click (centre (0));

    EXPECT_EQ (reports.reports, (std::vector<Names> { { "Pad" }, { "Pad", "Bass" }, { "Pad", "Bass", "Lead" }, { "Pad", "Lead" } }));
    EXPECT_TRUE (toggle (2).getToggleState());
    EXPECT_FALSE (toggle (0).getToggleState());
}

TEST_F (CategoriesSelection, SettingTheSelectionTurnsOnExactlyTheNamedTogglesWithoutReporting)
{
    // "Strings" has no toggle, and "pad" differs from "Pad" in case.
    selector.setSelectedCategories ({ "Lead", "Strings", "pad" });
    EXPECT_FALSE (toggle (0).getToggleState());
    EXPECT_TRUE (toggle (1).getToggleState());
    EXPECT_FALSE (toggle (2).getToggleState()) << "names compare case-sensitively";
    EXPECT_TRUE (reports.reports.empty());

    // A name without a toggle stays selected and is reported with the next change.
    WindowHarness window (selector);
    window.click (toggle (0).getBounds().getCentre().toFloat());
    // Clicking Bass appends it to the selection as it was set, including the names that have no
    // toggle.
    EXPECT_EQ (reports.reports, (std::vector<Names> { { "Lead", "Strings", "pad", "Bass" } }));
}

TEST_F (CategoriesSelection, TogglingOffRemovesEveryCopyOfTheName)
{
    // Duplicates are stored as given. The toggle is turned off quietly, and then the handler runs
    // as a click would have run it.
    selector.setSelectedCategories ({ "Bass", "Lead", "Bass" });
    toggle (0).setToggleState (false, juce::dontSendNotification);
    selector.categoryToggled ("Bass", &toggle (0));
    EXPECT_EQ (selector.selectedCategories, (Names { "Lead" }));
}

TEST_F (CategoriesSelection, WithoutADelegateKeepsTheSelection)
{
    // Without a delegate a click still updates the selection, and nothing is reported.
    selector.delegate = nullptr;
    WindowHarness window (selector);
    window.click (toggle (1).getBounds().getCentre().toFloat());
    EXPECT_EQ (selector.selectedCategories, (Names { "Lead" }));
}

TEST_F (CategoriesSelection, PaintsOffTogglesDarkOnTogglesBlueAndOutlinesOnlyWhenAsked)
{
    // Three toggles fit in one row, so the 30-pixel height holds a single row of pills.
    selector.setSize (285, 30);
    selector.setSelectedCategories ({ "Lead" });
    // Toggle 2 is the only one given a white textColourOffId, and it is the only one expected to
    // show an outline.
    toggle (2).setColour (juce::TextButton::textColourOffId, juce::Colours::white);
    const auto image = snapshot (selector);
    saveImage (image, "CategoriesSelector");

    // Inside each pill, left of its text.
    const auto fillOf = [&] (int i) { return pixel (image, toggle (i).getX() + 5, 15); };
    EXPECT_TRUE (coloursMatch (juce::Colour (0xff252525), fillOf (0)));
    EXPECT_TRUE (coloursMatch (UIColours::blue, fillOf (1)));

    // Along the pills' top edge: only the third has a (white) outline.
    const auto topEdge = [&] (int i) {
        // Takes the brightest of the top three pixels at the pill's horizontal centre, where an
        // outline would lie.
        float brightest = 0.0f;
        for (int y = 0; y < 3; ++y)
            brightest = std::max (brightest, pixel (image, toggle (i).getBounds().getCentreX(), y).getBrightness());
        return brightest;
    };
    EXPECT_GT (topEdge (2), 0.5f);
    EXPECT_LT (topEdge (0), 0.25f);
    // Measured against the blue fill, inside the pill's margins, so only the drawn text counts as
    // ink.
    EXPECT_TRUE (hasInk (image, toggle (1).getBounds().reduced (10, 4), UIColours::blue, 20)) << "the text";
}
} // namespace
