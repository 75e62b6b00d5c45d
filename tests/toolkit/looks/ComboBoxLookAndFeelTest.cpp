/*
 * Checks ComboBoxLookAndFeel by drawing into offscreen images and testing pixel colours. drawItem
 * renders one popup row on its own, so the tests can check the row fill for each state, its text,
 * an icon, the tinted menu background, section headers and the fonts. The ComboBoxPopup fixture
 * opens a real popup with a click in a WindowHarness. It counts the popup's columns from the rows'
 * left edges and compares row pixels against a separately rendered background. Its destructor
 * closes the popup and pumps messages before the box drops the look-and-feel.
 */
#include <gtest/gtest.h>

#include "support/ControlTestSupport.h"
#include "support/ImageTestSupport.h"
#include "support/WindowHarness.h"
#include "toolkit/looks/ComboBoxLookAndFeel.h"
#include "toolkit/style/EmbeddedFonts.h"
#include "toolkit/style/UIColours.h"

#include <set>

namespace
{
using namespace testsupport;

const juce::Colour transparent = juce::Colours::transparentBlack;
const juce::Colour white = juce::Colours::white;
// UIColours::blue with its alpha lowered to 0x66, used to show that the menu colour's alpha never
// reaches the output.
const juce::Colour dimmedBlue = UIColours::blue.withAlpha (static_cast<juce::uint8> (0x66));

// One popup row of 120 x 30 drawn on its own.
juce::Image drawItem (ComboBoxLookAndFeel& look, const juce::String& text, bool highlighted, bool ticked,
                      const juce::Colour* itemColour = nullptr, const juce::Drawable* icon = nullptr)
{
    // The arguments are passed in the framework's order: not a separator, active, no submenu, no
    // shortcut text. itemColour goes in the slot for an item's own colour.
    const juce::Rectangle<int> area (0, 0, 120, 30);
    return render (area.getWidth(), area.getHeight(), [&] (juce::Graphics& g)
                   { look.drawPopupMenuItem (g, area, false, true, highlighted, ticked, false, text, {}, icon, itemColour); });
}

//==============================================================================
struct RowCase
{
    // Printed with each failed expectation to name the case.
    const char* what;
    juce::Colour menuColour;
    juce::Colour itemColour;  // transparent: the item has none
    bool highlighted;
    bool ticked;
    // The ARGB value expected at every sampled pixel of the row.
    juce::uint32 expected;
};

class PopupRowFill : public ::testing::TestWithParam<RowCase>
{
};

// Sampling two opposite corners and the centre shows the fill covers the whole 120 x 30 row in one
// flat colour.
TEST_P (PopupRowFill, FillsTheRowAtAlpha0xB2InItsColourForItsState)
{
    const auto& c = GetParam();
    ComboBoxLookAndFeel look;
    look.menuColour = c.menuColour;
    // A transparent item colour stands for "none", so the look-and-feel is given nullptr and must
    // fall back to menuColour.
    const auto* itemColour = c.itemColour.isTransparent() ? nullptr : &c.itemColour;

    const auto image = drawItem (look, {}, c.highlighted, c.ticked, itemColour);
    for (const auto& p : { juce::Point<int> (0, 0), juce::Point<int> (60, 15), juce::Point<int> (119, 29) })
        EXPECT_TRUE (pixelIs (image, p.x, p.y, juce::Colour (c.expected))) << c.what;
}

// The ticked flag is what makes a row selected. "selected" and "selected and highlighted" expect
// the same value, so highlighting changes only unticked rows.
INSTANTIATE_TEST_SUITE_P (
    States, PopupRowFill,
    ::testing::Values (
        // 0x00B8F8: brighter by 0.2 gives 255 - (255 - c) / 1.2 per channel, truncated; halved
        // gives c / 2, truncated.
        RowCase { "selected", UIColours::blue, transparent, false, true, 0xb200b8f8 },
        RowCase { "selected and highlighted", UIColours::blue, transparent, true, true, 0xb200b8f8 },
        RowCase { "unselected", UIColours::blue, transparent, false, false, 0xb2005c7c },
        RowCase { "highlighted", UIColours::blue, transparent, true, false, 0xb22ac3f9 },
        // The alpha byte is replaced: a dimmed control's popup rows look like an active one's.
        RowCase { "selected, dimmed colour", dimmedBlue, transparent, false, true, 0xb200b8f8 },
        RowCase { "unselected, dimmed colour", dimmedBlue, transparent, false, false, 0xb2005c7c },
        // An item's own colour wins over the menu's.
        RowCase { "own colour, selected", UIColours::blue, UIColours::orange, false, true, 0xb2ffa600 },
        RowCase { "own colour, unselected", UIColours::blue, UIColours::orange, false, false, 0xb27f5300 },
        RowCase { "own colour, highlighted", UIColours::blue, UIColours::orange, true, false, 0xb2ffb42a }));

//==============================================================================
TEST (ComboBoxLookAndFeel, DrawsARowsTextInWhiteCentredOverItsFill)
{
    ComboBoxLookAndFeel look;
    const auto image = drawItem (look, "High Freq", false, true);
    // Writes the image under this name for inspection; the assertions do not depend on it.
    saveImage (image, "ComboBoxLookAndFeel-row-text");

    // Bounding box of every pixel within 50 of white, starting from the first hit and growing by
    // union; it stays empty if no pixel qualifies.
    const auto whiteArea = [&]
    {
        juce::Rectangle<int> box;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (isClose (white, pixel (image, x, y), 50))
                    box = box.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1) : box.getUnion ({ x, y, 1, 1 });
        return box;
    }();

    // More than 30 near-white pixels show the text was drawn; a failure prints the path of the
    // saved image.
    EXPECT_GT (countNear (image, image.getBounds(), white, 50), 30) << saveFailureImage (image).getFullPathName();
    // 60 and 15 are the centre of the 120 x 30 row, so the text is centred within 3 px both ways.
    EXPECT_NEAR (whiteArea.getCentreX(), 60, 3);
    EXPECT_NEAR (whiteArea.getCentreY(), 15, 3);
    // Between the letters the row keeps its fill.
    EXPECT_TRUE (pixelIs (image, 2, 15, juce::Colour (0xb200b8f8)));

    // Without a text nothing white is drawn.
    EXPECT_EQ (countNear (drawItem (look, {}, false, true), image.getBounds(), white, 50), 0);
}

TEST (ComboBoxLookAndFeel, DrawsOnlyTheIconOfAnItemThatHasOne)
{
    ComboBoxLookAndFeel look;
    juce::DrawablePath icon;
    juce::Path square;
    square.addRectangle (0.0f, 0.0f, 10.0f, 10.0f);
    icon.setPath (square);
    icon.setFill (juce::Colours::red);

    // A text is passed as well, so the white-pixel count of zero below shows the icon replaces the
    // text rather than joining it.
    const auto image = drawItem (look, "High Freq", false, true, nullptr, &icon);
    saveImage (image, "ComboBoxLookAndFeel-row-icon");

    // The square, fitted into the 120 x 30 row and centred, covers x 45..75.
    EXPECT_TRUE (pixelIs (image, 50, 2, juce::Colours::red));
    EXPECT_TRUE (pixelIs (image, 70, 27, juce::Colours::red));
    // Points at x 40 and 80 lie outside the square's 45..75 span, so they keep the selected row
    // fill.
    EXPECT_TRUE (pixelIs (image, 40, 15, juce::Colour (0xb200b8f8)));
    EXPECT_TRUE (pixelIs (image, 80, 15, juce::Colour (0xb200b8f8)));
    EXPECT_EQ (countNear (image, image.getBounds(), white, 50), 0) << saveFailureImage (image).getFullPathName();
}

// The look-and-feel is used with both full and dimmed blue, yet both expect tints built from
// UIColours::blue. So the menu colour's alpha is ignored, and the tint runs linearly from 0x40 at
// the top row to 0x0d at the bottom.
TEST (ComboBoxLookAndFeel, TintsTheBackgroundFrom0x40At0x0DWhateverTheColoursAlpha)
{
    // The dark background with the tint composited over it, computed per channel.
    const auto over = [] (juce::Colour c, float alpha)
    {
        // Rounds bottom + (top - bottom) x alpha. For example, top 255, bottom 0 and alpha 0x40 /
        // 255 give 64.
        const auto mix = [alpha] (juce::uint8 top, juce::uint8 bottom)
        { return static_cast<juce::uint8> (std::lround (bottom + (top - bottom) * alpha)); };
        const auto b = UIColours::background;
        return juce::Colour (mix (c.getRed(), b.getRed()), mix (c.getGreen(), b.getGreen()), mix (c.getBlue(), b.getBlue()));
    };

    for (const auto colour : { UIColours::blue, dimmedBlue })
    {
        ComboBoxLookAndFeel look;
        look.menuColour = colour;
        const auto image = render (60, 100, [&] (juce::Graphics& g) { look.drawPopupMenuBackground (g, 60, 100); });

        EXPECT_TRUE (pixelIs (image, 30, 0, over (UIColours::blue, 0x40 / 255.0f))) << toHex (colour);
        EXPECT_TRUE (pixelIs (image, 30, 99, over (UIColours::blue, 0x0d / 255.0f))) << toHex (colour);
        // Half way between the stops.
        EXPECT_TRUE (pixelIs (image, 30, 50, over (UIColours::blue, (0x40 + 0x0d) / 2.0f / 255.0f)));
    }
}

TEST (ComboBoxLookAndFeel, WritesSectionHeadersInWhiteFromTheLeft)
{
    ComboBoxLookAndFeel look;
    // Rendered over the dark background so that hasNoInk below can compare against it.
    const auto image = render (200, 30, [&] (juce::Graphics& g) { look.drawPopupMenuSectionHeader (g, { 0, 0, 200, 30 }, "TARGETS"); },
                               UIColours::background);

    // Over 20 near-white pixels in the left 60 px show the header starts at the left edge; the
    // right half, x 100..200, stays untouched.
    EXPECT_GT (countNear (image, { 0, 0, 60, 30 }, white, 50), 20) << saveFailureImage (image).getFullPathName();
    EXPECT_TRUE (hasNoInk (image, { 100, 0, 100, 30 }, UIColours::background));
}

TEST (ComboBoxLookAndFeel, UsesTheEmbeddedFontAtFixedSizes)
{
    ComboBoxLookAndFeel look;
    juce::ComboBox box;
    const auto oswald = getEmbeddedFont().getTypefaceName();

    // Combo box text is 20 high and popup text 22; setting largePopupFont raises only the popup
    // size, to 46.
    EXPECT_EQ (look.getComboBoxFont (box).getHeight(), 20.0f);
    EXPECT_EQ (look.getComboBoxFont (box).getTypefaceName(), oswald);
    EXPECT_EQ (look.getPopupMenuFont().getHeight(), 22.0f);
    EXPECT_EQ (look.getPopupMenuFont().getTypefaceName(), oswald);
    look.largePopupFont = true;
    EXPECT_EQ (look.getPopupMenuFont().getHeight(), 46.0f);
}

//==============================================================================
// The popup a click on a combo box opens, with the look-and-feel set on the box.
class ComboBoxPopup : public ::testing::Test
{
protected:
    // The box is 180 wide at (10, 10) inside a 200 x 50 content component, and it carries the
    // look-and-feel the popup should use.
    ComboBoxPopup()
    {
        box.setLookAndFeel (&look);
        box.setBounds (10, 10, 180, 30);
        content.setSize (200, 50);
        content.addAndMakeVisible (box);
    }

    // Any popup opened by the test is closed and its pending messages are run before the box lets
    // go of the look-and-feel.
    ~ComboBoxPopup() override
    {
        juce::PopupMenu::dismissAllActiveMenus();
        dispatchPendingMessages();
        box.setLookAndFeel (nullptr);
    }

    // Ids run from 1, because a combo box reserves id 0 for "nothing selected". Odd ids are blue
    // and even ids orange, and item 1 starts selected.
    void fill (int count)
    {
        for (int i = 1; i <= count; ++i)
            box.getRootMenu()->addColouredItem (i, "ITEM " + juce::String (i), i % 2 == 0 ? UIColours::orange : UIColours::blue);
        box.setSelectedId (1, juce::dontSendNotification);
    }

    // Opens the popup with a click and returns its window.
    juce::Component* open (WindowHarness& window)
    {
        // (100, 25) lies inside the box's 10..190 by 10..40 area. The popup is looked up as a
        // window other than the content's and may be null, which the tests assert against.
        window.click ({ 100.0f, 25.0f });
        return waitForOtherWindow (content);
    }

    // Columns as the framework lays them out: the distinct left edges of the rows.
    static int countColumns (juce::Component& popup)
    {
        // Each visible row of nonzero height adds its x; rows in the same column share one, so the
        // set's size is the column count.
        std::set<int> lefts;
        for (auto* row : popup.getChildren())
            if (row->isVisible() && row->getHeight() > 0)
                lefts.insert (row->getX());
        return static_cast<int> (lefts.size());
    }

    ComboBoxLookAndFeel look;
    juce::Component content;
    juce::ComboBox box;
};

// The cases follow count / 20 + 1 columns, e.g. 39 items give 1 + 1 = 2 and 40 give 3. The label's
// 24 px height becomes the standard item height, and the box's 180 px width the minimum width.
TEST_F (ComboBoxPopup, AsksForOneMoreColumnPerTwentyItems)
{
    juce::Label label;
    label.setSize (10, 24);
    for (const auto& [count, columns] : std::vector<std::pair<int, int>> { { 0, 1 }, { 1, 1 }, { 18, 1 }, { 19, 1 }, { 20, 2 }, { 39, 2 }, { 40, 3 } })
    {
        box.clear (juce::dontSendNotification);
        fill (count);
        // Selecting id 2 when there is one, else nothing, checks that the options carry the box's
        // current selection.
        box.setSelectedId (count > 1 ? 2 : 0, juce::dontSendNotification);
        const auto options = look.getOptionsForComboBoxPopupMenu (box, label);
        EXPECT_EQ (options.getMinimumNumColumns(), columns) << count << " items";
        // The rest is the framework's: one column at most, unless more are asked for.
        EXPECT_EQ (options.getMaximumNumColumns(), 1);
        EXPECT_EQ (options.getTargetComponent(), &box);
        EXPECT_EQ (options.getMinimumWidth(), 180);
        EXPECT_EQ (options.getStandardItemHeight(), 24);
        EXPECT_EQ (options.getInitiallySelectedItemId(), box.getSelectedId());
    }
}

TEST_F (ComboBoxPopup, OpensEighteenItemsInOneColumn)
{
    fill (18);
    WindowHarness window (content);
    auto* popup = open (window);
    ASSERT_NE (popup, nullptr);
    EXPECT_EQ (countColumns (*popup), 1);
    saveImage (snapshot (*popup), "ComboBoxPopup-18-items");
}

TEST_F (ComboBoxPopup, OpensTwentyItemsInTwoColumnsDrawnByTheLookAndFeel)
{
    fill (20);
    // Item 3 is selected so that the third row is the ticked one and rows 1 and 2 are unticked
    // blue and orange.
    box.setSelectedId (3, juce::dontSendNotification);
    WindowHarness window (content);
    auto* popup = open (window);
    ASSERT_NE (popup, nullptr);
    EXPECT_EQ (countColumns (*popup), 2);

    const auto image = snapshot (*popup);
    saveImage (image, "ComboBoxPopup-20-items");

    // The selected row (item 3, blue) at full colour, an unselected blue one halved and an
    // unselected orange one halved, each over the tinted background.
    juce::Component* rows[3] {};
    // The first three children by index are taken as the rows of items 1, 2 and 3.
    for (auto* row : popup->getChildren())
    {
        const int index = popup->getIndexOfChildComponent (row);
        if (index < 3)
            rows[index] = row;
    }
    ASSERT_TRUE (rows[0] != nullptr && rows[1] != nullptr && rows[2] != nullptr);

    // Each row's fill over the menu's background at the same place.
    const auto background = render (popup->getWidth(), popup->getHeight(), [&] (juce::Graphics& g)
                                    { look.drawPopupMenuBackground (g, popup->getWidth(), popup->getHeight()); });
    const auto rowMatches = [&] (juce::Component* row, juce::uint32 fill)
    {
        // Sampling 3 px right and 2 px down keeps the point inside the row; a tolerance of 3 per
        // channel allows for rounding.
        const int x = row->getX() + 3;
        const int y = row->getY() + 2;
        return coloursMatch (pixel (background, x, y).overlaidWith (juce::Colour (fill)), pixel (image, x, y), 3);
    };
    EXPECT_TRUE (rowMatches (rows[0], 0xb2005c7c));
    EXPECT_TRUE (rowMatches (rows[1], 0xb27f5300));
    EXPECT_TRUE (rowMatches (rows[2], 0xb200b8f8));
}
} // namespace
