/*
 * Checks where the preset browser places its parts in four designs (with or without categories,
 * with or without pack information), that no child ever gets a negative size, and how the browser
 * starts out. Each design case builds a fresh PresetBrowser from the case's category names and
 * pack flag and sizes it to 850 x 352. It then compares child bounds, row heights and the search
 * font with fixed numbers, which hold only with the UI metrics set up before the browser exists.
 * The other two tests check very small sizes and the initial enabled, visible and text state of
 * the controls.
 */
#include <gtest/gtest.h>

#include "editor/browser/PresetBrowser.h"
#include "support/ScopedUIMetrics.h"

namespace
{
using Rect = juce::Rectangle<int>;

// The browser at 850 x 352 (an editor 850 x 390 under its header): panel (17, 3, 816, 346),
// margin e = 10.38, half margin f = 5.19. With pack information the content starts 30 % into the
// panel (x 261, width 571); B = 0.89 x 346 = 307.94 for the lists, t = 0.57 of it for the pack
// list when there are categories. The buttons are a quarter of the content wide, less the
// spacing 2.15 and e / 4.
struct LayoutCase
{
    // Returned by the suite's name generator as the test suffix, so it must be unique and a valid
    // test name.
    const char* name;
    std::vector<juce::String> categories;
    bool hasPresetPacks;
    // Expected bounds in browser coordinates; packInfo is left empty where there are no packs
    // because it is only checked when hasPresetPacks is set.
    Rect packList, presetList, search, categoriesSelector, packInfo;
    // Left edges of save, save as, delete and done, in that order; all four share y 316, height 27
    // and buttonWidth.
    int buttonX[4];
    int buttonWidth;
};

const LayoutCase layoutCases[] = {
    { "plain", {}, false,
      { 22, 8, 275, 268 }, { 307, 8, 520, 302 }, { 22, 282, 275, 28 }, { 22, 316, 275, 0 }, {},
      { 22, 226, 430, 634 }, 199 },
    { "categories", { "Bass", "Lead" }, false,
      { 22, 8, 275, 170 }, { 307, 8, 520, 302 }, { 22, 183, 275, 28 }, { 22, 217, 275, 93 }, {},
      { 22, 226, 430, 634 }, 199 },
    { "packs", {}, true,
      { 266, 8, 189, 268 }, { 466, 8, 360, 302 }, { 266, 282, 189, 28 }, { 266, 316, 189, 0 }, { 22, 8, 234, 335 },
      { 266, 408, 551, 694 }, 137 },
    { "categoriesAndPacks", { "Bass", "Lead" }, true,
      { 266, 8, 189, 170 }, { 466, 8, 360, 302 }, { 266, 183, 189, 28 }, { 266, 217, 189, 93 }, { 22, 8, 234, 335 },
      { 266, 408, 551, 694 }, 137 },
};

class PresetBrowserLayout : public ::testing::TestWithParam<LayoutCase>
{
protected:
    // Built before the browser of each test; 390 is the editor height the table's numbers assume.
    testsupport::ScopedUIMetrics metrics { 390.0f };
};

TEST_P (PresetBrowserLayout, PlacesListsSearchSelectorButtonsAndDialogsInThePanel)
{
    const auto& c = GetParam();
    // Categories and the pack flag go to the constructor; the setSize call that follows lays the
    // browser out for the checks.
    PresetBrowser browser (c.categories, c.hasPresetPacks);
    browser.setSize (850, 352);

    EXPECT_EQ (browser.getPanel(), Rect (17, 3, 816, 346));
    EXPECT_EQ (browser.packListBox->getBounds(), c.packList);
    EXPECT_EQ (browser.presetListBox->getBounds(), c.presetList);
    EXPECT_EQ (browser.searchEditor->getBounds(), c.search);
    EXPECT_EQ (browser.categoriesSelector->getBounds(), c.categoriesSelector) << "a negative height becomes 0";
    if (c.hasPresetPacks)
    {
        EXPECT_EQ (browser.packInfoView->getBounds(), c.packInfo);
    }

    // Checked in the same order as buttonX; the button's text labels any failure.
    const juce::TextButton* buttons[] = { browser.saveButton.get(), browser.saveAsButton.get(),
                                          browser.deleteButton.get(), browser.doneButton.get() };
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ (buttons[i]->getBounds(), Rect (c.buttonX[i], 316, c.buttonWidth, 27)) << buttons[i]->getButtonText();

    EXPECT_EQ (browser.packListBox->getRowHeight(), 30);
    EXPECT_EQ (browser.presetListBox->getRowHeight(), 30);
    // 0.75 x 0.11 x 307.94 ≈ 25.41, so the search font follows the list area B rather than the
    // browser's height.
    EXPECT_NEAR (browser.searchEditor->getFont().getHeight(), 0.75f * 0.11f * 307.94f, 0.01f);

    // Both dialogs cover exactly the panel in every design.
    EXPECT_EQ (browser.confirmDialog->getBounds(), browser.getPanel());
    EXPECT_EQ (browser.saveAsDialog->getBounds(), browser.getPanel());

    // The optional parts are children only when the design asks for them.
    EXPECT_EQ (browser.categoriesSelector->getParentComponent() == &browser, ! c.categories.empty());
    EXPECT_EQ (browser.packInfoView->getParentComponent() == &browser, c.hasPresetPacks);
    // One selector button per category name, and none when there are no categories.
    EXPECT_EQ (browser.categoriesSelector->buttons.size(), c.categories.size());
    EXPECT_EQ (browser.saveAsDialog->categoriesSelector->buttons.size(), c.categories.size())
        << "the save-as dialog gets the same category names";
}

// Each case becomes its own test, named after the case's name field, for example the suffix packs.
INSTANTIATE_TEST_SUITE_P (Designs, PresetBrowserLayout, ::testing::ValuesIn (layoutCases),
                          [] (const ::testing::TestParamInfo<LayoutCase>& info) { return std::string (info.param.name); });

TEST (PresetBrowserLayout, ATinyBrowserLaysOutWithoutNegativeSizes)
{
    testsupport::ScopedUIMetrics metrics (390.0f);
    PresetBrowser browser ({ "Bass" }, true);

    // The same browser is resized three times, so the layout must cope with shrinking from an
    // earlier size as well as with 0 x 0.
    for (auto [w, h] : { std::pair { 0, 0 }, std::pair { 3, 2 }, std::pair { 40, 10 } })
    {
        browser.setSize (w, h);
        for (auto* child : browser.getChildren())
        {
            EXPECT_GE (child->getWidth(), 0);
            EXPECT_GE (child->getHeight(), 0);
        }
        // The row height stays at least 1 even when the list area works out to nothing.
        EXPECT_GE (browser.presetListBox->getRowHeight(), 1);
    }
}

TEST (PresetBrowserConstruction, StartsWithEmptyListsSaveAndDeleteDisabledAndDialogsHidden)
{
    testsupport::ScopedUIMetrics metrics (390.0f);
    PresetBrowser browser ({}, false);

    EXPECT_EQ (browser.packListModel->getNumRows(), 0);
    EXPECT_EQ (browser.presetListModel->getNumRows(), 0);
    // With no preset selected, save and delete start disabled, while save as and done can be used.
    EXPECT_FALSE (browser.saveButton->isEnabled());
    EXPECT_FALSE (browser.deleteButton->isEnabled());
    EXPECT_TRUE (browser.saveAsButton->isEnabled());
    EXPECT_TRUE (browser.doneButton->isEnabled());
    EXPECT_FALSE (browser.confirmDialog->isVisible());
    EXPECT_FALSE (browser.saveAsDialog->isVisible());
    // The dialogs are already children while hidden.
    EXPECT_EQ (browser.confirmDialog->getParentComponent(), &browser);
    EXPECT_EQ (browser.saveAsDialog->getParentComponent(), &browser);

    EXPECT_EQ (browser.saveButton->getButtonText(), "SAVE");
    EXPECT_EQ (browser.saveAsButton->getButtonText(), "SAVE AS...");
    EXPECT_EQ (browser.deleteButton->getButtonText(), "DELETE");
    EXPECT_EQ (browser.doneButton->getButtonText(), "DONE");
    EXPECT_EQ (browser.searchEditor->getTextToShowWhenEmpty(), "SEARCH...");
    // The search box has no name; it shows its placeholder text instead.
    EXPECT_EQ (browser.searchEditor->getName(), "");
    EXPECT_EQ (browser.packListBox->getName(), "");
}
} // namespace
