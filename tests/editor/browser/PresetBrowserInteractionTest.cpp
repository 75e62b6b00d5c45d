/*
 * Drives a filled PresetBrowser in a real window through the framework's mouse and key dispatch,
 * and checks the reports its delegate receives: preset and pack selection, star clicks, search
 * typing, the confirm and save-as dialogs, closing, and keyboard focus. Each test starts from
 * FilledBrowser's list, which holds two user presets beside the factory ones. The recording
 * delegate logs one line per report, and its onReport hook lets a test read the browser's state at
 * the moment a report is made. showSelected stands in for the editor answering a load, which must
 * stay silent, so the tests can tell user actions apart from selection set by code.
 */
#include <gtest/gtest.h>

#include "support/ImageTestSupport.h"
#include "support/WindowHarness.h"
#include "tests/editor/browser/BrowserTestSupport.h"
#include "toolkit/style/UIColours.h"

namespace
{
using namespace testsupport;
using browsertest::FilledBrowser;
using Log = std::vector<std::string>;

// The filled browser in a real window, driven by the framework's mouse and key dispatch.
class PresetBrowserInWindow : public FilledBrowser
{
protected:
    // The window is built only after the base class has filled and sized the browser.
    void SetUp() override
    {
        FilledBrowser::SetUp();
        window = std::make_unique<WindowHarness> (*browser);
    }

    // The window goes first, while the browser it shows still exists.
    void TearDown() override
    {
        window.reset();
        FilledBrowser::TearDown();
    }

    // Clicks on a row's text select the row; clickStar aims at the glyph column instead.
    void clickRow (int row) { window->click (rowText (*browser->presetListBox, row)); }
    void clickPack (int row) { window->click (rowText (*browser->packListBox, row)); }
    void clickStar (int row) { window->click (rowGlyph (*browser->presetListBox, row)); }
    void click (const juce::Component& c) { window->click (centreOf (c)); }

    // As the header and the editor answer a load: the row shown as selected, quietly.
    void showSelected (int row) { browser->selectPreset (row, presetAt (row)); }

    std::unique_ptr<WindowHarness> window;
};

//==============================================================================
// Choosing presets and packs

TEST_F (PresetBrowserInWindow, ClickingAPresetRowReportsItsRowOnce)
{
    // Looked up by name, since the row depends on how the processor sorts the list.
    const int row = rowOf ("COOL PAD");
    clickRow (row);
    EXPECT_EQ (reports.log, (Log { "presetSelected " + std::to_string (row) }));
    EXPECT_EQ (browser->presetListBox->getSelectedRow(), row);

    // The answer to the report, and a second click on the same row, report nothing more.
    showSelected (row);
    clickRow (row);
    EXPECT_EQ (reports.log.size(), 1u);
}

TEST_F (PresetBrowserInWindow, ArrowKeysInThePresetListReportTheNewRow)
{
    // Row 2, then down to 3 and back up to 2: each arrow key press reports the newly selected row.
    clickRow (2);
    window->pressKey (*browser->presetListBox, juce::KeyPress (juce::KeyPress::downKey));
    window->pressKey (*browser->presetListBox, juce::KeyPress (juce::KeyPress::upKey));
    EXPECT_EQ (reports.log, (Log { "presetSelected 2", "presetSelected 3", "presetSelected 2" }));
}

TEST_F (PresetBrowserInWindow, ClickingAPackClearsThePresetSelectionBeforeReportingThePack)
{
    clickRow (3);
    int selectedRowsAtReport = -1;
    // Records how many preset rows are selected at the moment of each report.
    reports.onReport = [&] (const std::string&) { selectedRowsAtReport = browser->presetListBox->getNumSelectedRows(); };

    const int userPack = packRowOf ("USER");
    clickPack (userPack);
    EXPECT_EQ (reports.log, (Log { "presetSelected 3", "presetPackSelected USER " + std::to_string (userPack) }));
    // Zero proves the preset selection was cleared before the pack was reported, not after.
    EXPECT_EQ (selectedRowsAtReport, 0);
    EXPECT_EQ (browser->packListBox->getSelectedRow(), userPack);
}

TEST_F (PresetBrowserInWindow, ShowingASelectionReportsNothingWhateverTheRowHolds)
{
    const int bright = rowOf ("BRIGHT SWEEP");
    const int cool = rowOf ("COOL PAD");

    browser->selectPreset (bright, presetAt (bright));
    // A stale row: it holds another preset than the one handed in. Loading it would lose the sound.
    browser->selectPreset (cool, presetAt (bright));
    EXPECT_EQ (browser->presetListBox->getSelectedRow(), cool);
    // No preset: only the row is selected, the rest stays as the last preset left it.
    browser->selectPreset (0, nullptr);
    EXPECT_EQ (browser->presetListBox->getSelectedRow(), 0);
    // Save stays enabled because the last preset shown was a user preset.
    EXPECT_TRUE (browser->saveButton->isEnabled());
    // A row outside the list clears the selection.
    browser->selectPreset (-1, presetAt (bright));
    EXPECT_EQ (browser->presetListBox->getNumSelectedRows(), 0);
    browser->selectPreset (static_cast<int> (presets.size()), presetAt (bright));
    EXPECT_EQ (browser->presetListBox->getNumSelectedRows(), 0);

    dispatchPendingMessages();
    // googletest evaluates the streamed message only when the check fails, so front() is never
    // called on an empty log.
    EXPECT_TRUE (reports.log.empty()) << reports.log.front();
}

TEST_F (PresetBrowserInWindow, AListThatShrinksBelowItsSelectionReportsNothing)
{
    clickRow (6);
    // The search leaves fewer rows than the selected row needs; the selection is dropped without
    // any new report.
    processor->searchText = "cool";
    refill();
    EXPECT_EQ (browser->presetListBox->getNumSelectedRows(), 0);
    EXPECT_EQ (reports.log, (Log { "presetSelected 6" }));
}

struct EnablementCase
{
    const char* preset;
    // Whether save and delete should be enabled for this preset.
    bool userPreset;
};

class SaveAndDeleteEnablement : public PresetBrowserInWindow,
                                public ::testing::WithParamInterface<EnablementCase>
{
};

TEST_P (SaveAndDeleteEnablement, FollowTheLastShownPresetAndSurviveAClearedSelection)
{
    const int row = rowOf (GetParam().preset);
    showSelected (row);
    EXPECT_EQ (browser->saveButton->isEnabled(), GetParam().userPreset);
    EXPECT_EQ (browser->deleteButton->isEnabled(), GetParam().userPreset);
    EXPECT_TRUE (browser->saveAsButton->isEnabled());
    EXPECT_TRUE (browser->doneButton->isEnabled());

    // A pack click clears the selected row but leaves the buttons as the last shown preset set
    // them.
    clickPack (packRowOf ("USER"));
    EXPECT_EQ (browser->saveButton->isEnabled(), GetParam().userPreset) << "a pack click clears only the selection";

    // A disabled button ignores a click.
    click (*browser->deleteButton);
    // The confirm dialog opens only where delete is enabled.
    EXPECT_EQ (browser->confirmDialog->isVisible(), GetParam().userPreset);
}

INSTANTIATE_TEST_SUITE_P (Presets, SaveAndDeleteEnablement,
                          ::testing::Values (EnablementCase { "DEFAULT", false }, EnablementCase { "AIR LIFT", false },
                                             EnablementCase { "BRIGHT SWEEP", true }, EnablementCase { "COOL PAD", true }),
                          [] (const ::testing::TestParamInfo<EnablementCase>& info) {
                              // Spaces are removed because googletest test names cannot contain
                              // them, e.g. "BRIGHT SWEEP" becomes BRIGHTSWEEP.
                              return juce::String (info.param.preset).removeCharacters (" ").toStdString();
                          });

//==============================================================================
// Favourites

TEST_F (PresetBrowserInWindow, ClickingAStarFlipsTheFavouriteAndReportsItWithoutSelectingTheRow)
{
    const int row = rowOf ("COOL PAD");
    auto* preset = presetAt (row);
    const auto centre = rowGlyph (*browser->presetListBox, row).toInt();
    // The fill of this row's parity, as in the row model tests, shows where an unfilled star
    // leaves the background.
    const juce::Colour rowFill (row % 2 == 0 ? 0xff252525 : 0xff2d2d2d);

    // The glyph takes the click, so the favourite flips and the row is not selected.
    clickStar (row);
    EXPECT_TRUE (preset->isFavourite);
    EXPECT_EQ (reports.log, (Log { "favouriteToggled COOL PAD" }));
    EXPECT_EQ (browser->presetListBox->getNumSelectedRows(), 0);

    // Filled now; while the pointer rests on it, dimmed.
    EXPECT_TRUE (pixelIs (snapshot (*browser), centre.x, centre.y, juce::Colour (0xffd4d4d4)));
    // Moving the pointer away shows the undimmed white star.
    window->moveTo ({ 600.0f, 330.0f });
    EXPECT_TRUE (pixelIs (snapshot (*browser), centre.x, centre.y, juce::Colours::white));

    // Dimmed while pressed too; the release flips it back.
    const auto glyph = rowGlyph (*browser->presetListBox, row);
    // Pressing dims the star before anything changes; the flag flips only on release.
    window->press (glyph);
    EXPECT_TRUE (pixelIs (snapshot (*browser), centre.x, centre.y, juce::Colour (0xffd4d4d4)));
    window->release (glyph);
    EXPECT_FALSE (preset->isFavourite);
    EXPECT_EQ (reports.log, (Log { "favouriteToggled COOL PAD", "favouriteToggled COOL PAD" }));
    window->moveTo ({ 600.0f, 330.0f });
    // With the flag cleared and the pointer gone, the star's centre shows only the row fill.
    EXPECT_TRUE (pixelIs (snapshot (*browser), centre.x, centre.y, rowFill));
}

TEST_F (PresetBrowserInWindow, AStarShowsTheFavouriteFlagOfTheListItWasGiven)
{
    // The flag is changed on the preset and the list is handed over again, just as a refill from
    // the processor would.
    const int row = rowOf ("AIR LIFT");
    presetAt (row)->setFavourite (true);
    refill();
    const auto centre = rowGlyph (*browser->presetListBox, row).toInt();
    EXPECT_TRUE (pixelIs (snapshot (*browser), centre.x, centre.y, juce::Colours::white));

    // Unmarked elsewhere (the favourites reread from the settings file), then refilled.
    presetAt (row)->setFavourite (false);
    refill();
    clickStar (row);
    // The click flips the flag the list shows (off), not an older state, so the preset ends as a
    // favourite.
    EXPECT_TRUE (presetAt (row)->isFavourite) << "the click starts from the flag shown";
}

TEST_F (PresetBrowserInWindow, PackGlyphsTakeNoClicks)
{
    // A preset is selected first so the log shows that the pack click clears it.
    clickRow (1);
    window->click (rowGlyph (*browser->packListBox, packRowOf ("FAVOURITES")));
    EXPECT_EQ (reports.log, (Log { "presetSelected 1", "presetPackSelected FAVOURITES " + std::to_string (packRowOf ("FAVOURITES")) }))
        << "a click on a pack's glyph selects the pack";
}

//==============================================================================
// Search

TEST_F (PresetBrowserInWindow, TypingReportsTheTextAfterEachKeystroke)
{
    // One report per keystroke, each carrying the editor's whole text.
    window->type (*browser->searchEditor, "abc");
    EXPECT_EQ (reports.log, (Log { "searchTextChanged a", "searchTextChanged ab", "searchTextChanged abc" }));

    // Backspace reports the shortened text.
    window->pressKey (*browser->searchEditor, juce::KeyPress (juce::KeyPress::backspaceKey));
    EXPECT_EQ (reports.log.back(), "searchTextChanged ab");
}

//==============================================================================
// Confirmations

struct ConfirmCase
{
    const char* name;
    // True to open the question with the delete button, false with the save button.
    bool deleteButton;
    bool confirm;
    Log expected;
    // Whether one preset row is still selected after the dialog closes.
    bool selectionKept;
};

class ConfirmFromTheBrowser : public PresetBrowserInWindow,
                              public ::testing::WithParamInterface<ConfirmCase>
{
};

TEST_P (ConfirmFromTheBrowser, ReportsOnlyAConfirmedQuestion)
{
    const auto& c = GetParam();
    const int row = rowOf ("BRIGHT SWEEP");
    showSelected (row);

    int selectedRowsAtReport = -1;
    reports.onReport = [&] (const std::string&) { selectedRowsAtReport = browser->presetListBox->getNumSelectedRows(); };

    click (c.deleteButton ? *browser->deleteButton : *browser->saveButton);
    ASSERT_TRUE (browser->confirmDialog->isVisible());
    // The dialog's mode is 0 for delete and 1 for overwrite.
    EXPECT_EQ (browser->confirmDialog->mode, c.deleteButton ? 0 : 1);

    click (c.confirm ? *browser->confirmDialog->actionButton : *browser->confirmDialog->cancelButton);
    EXPECT_FALSE (browser->confirmDialog->isVisible());
    EXPECT_EQ (reports.log, c.expected);
    // Only a confirmed delete clears the selection; a cancelled delete and both save outcomes keep
    // it.
    EXPECT_EQ (browser->presetListBox->getNumSelectedRows(), c.selectionKept ? 1 : 0);
    if (c.deleteButton && c.confirm)
    {
        // The onReport hook saw no selected rows, so the selection was cleared before the delete
        // was reported.
        EXPECT_EQ (selectedRowsAtReport, 0) << "the selection is cleared before the report";
    }
}

// An overwrite confirmation reports overwriteConfirmed, a delete confirmation reports
// deleteConfirmed, and a cancel reports nothing.
INSTANTIATE_TEST_SUITE_P (Questions, ConfirmFromTheBrowser,
                          ::testing::Values (ConfirmCase { "saveConfirmed", false, true, { "overwriteConfirmed" }, true },
                                             ConfirmCase { "saveCancelled", false, false, {}, true },
                                             ConfirmCase { "deleteConfirmed", true, true, { "deleteConfirmed" }, false },
                                             ConfirmCase { "deleteCancelled", true, false, {}, true }),
                          [] (const ::testing::TestParamInfo<ConfirmCase>& info) { return std::string (info.param.name); });

TEST_F (PresetBrowserInWindow, AnOpenDialogTakesThePanelsClicks)
{
    // Opens the overwrite question; the clicks that follow land on the open dialog.
    showSelected (rowOf ("BRIGHT SWEEP"));
    click (*browser->saveButton);
    clickRow (0);
    clickPack (0);
    click (*browser->doneButton);
    // Clicks on rows, packs and Done go nowhere while the dialog is open, and the browser stays
    // shown.
    EXPECT_TRUE (reports.log.empty());
    EXPECT_TRUE (browser->isVisible());
    EXPECT_TRUE (browser->confirmDialog->isVisible());
}

//==============================================================================
// Save as

TEST_F (PresetBrowserInWindow, ShowingAPresetFillsTheSaveAsDialogExceptForTheDefault)
{
    auto& dialog = *browser->saveAsDialog;
    showSelected (rowOf ("BRIGHT SWEEP"));
    // The dialog is filled after pending messages run, so the queue is dispatched before checking.
    dispatchPendingMessages();
    EXPECT_EQ (dialog.nameEditor->getText(), "BRIGHT SWEEP");
    EXPECT_EQ (dialog.categoriesSelector->selectedCategories, (std::vector<juce::String> { "sweep", "bright" }));

    showSelected (rowOf ("DEFAULT"));
    dispatchPendingMessages();
    // Showing DEFAULT leaves the dialog as the last preset left it: the same name and the same two
    // categories.
    EXPECT_EQ (dialog.nameEditor->getText(), "BRIGHT SWEEP");
    EXPECT_EQ (dialog.categoriesSelector->selectedCategories.size(), 2u);

    // The dialog opens with them and reports them.
    click (*browser->saveAsButton);
    ASSERT_TRUE (dialog.isVisible());
    EXPECT_TRUE (dialog.saveButton->isEnabled());
    // The save reports the name and categories shown, in their stored order.
    click (*dialog.saveButton);
    EXPECT_FALSE (dialog.isVisible());
    EXPECT_EQ (reports.log, (Log { "saveAsConfirmed BRIGHT SWEEP [sweep,bright]" }));
}

TEST_F (PresetBrowserInWindow, SaveAsWithTheEngineNameCheckSavesGoodNamesOnly)
{
    auto& dialog = *browser->saveAsDialog;
    // The engine's own check decides which names are refused, and its message is shown as the
    // dialog title.
    dialog.checkName = browsertest::enginePresetNameCheck;
    click (*browser->saveAsButton);
    ASSERT_TRUE (dialog.isVisible());
    EXPECT_FALSE (dialog.saveButton->isEnabled()) << "empty";

    // Names that climb out of a folder, contain a separator, are blank, use a reserved device
    // name, or run to 300 characters.
    for (const auto& refused : { juce::String ("../x"), juce::String ("a/b"), juce::String (" "), juce::String ("CON"),
                                 juce::String::repeatedString ("n", 300) })
    {
        // The editor is cleared before typing, so each refused name is typed on its own.
        dialog.nameEditor->setText ({}, true);
        window->type (*dialog.nameEditor, refused);
        EXPECT_FALSE (dialog.saveButton->isEnabled()) << refused;
        EXPECT_EQ (dialog.titleLabel->getText(), browsertest::enginePresetNameCheck (refused));
        EXPECT_EQ (dialog.titleLabel->findColour (juce::Label::textColourId), UIColours::red);

        // Neither Return nor the save button closes the dialog or reports anything while the name
        // is refused.
        window->pressKey (*dialog.nameEditor, juce::KeyPress (juce::KeyPress::returnKey));
        click (*dialog.saveButton);
        EXPECT_TRUE (dialog.isVisible()) << refused;
        EXPECT_TRUE (reports.log.empty()) << refused;
    }

    dialog.nameEditor->setText ({}, true);
    window->type (*dialog.nameEditor, "My Sweep");
    EXPECT_TRUE (dialog.saveButton->isEnabled());
    // An accepted name brings back the normal title, no longer in red.
    EXPECT_EQ (dialog.titleLabel->getText(), "Save preset as...");
    EXPECT_NE (dialog.titleLabel->findColour (juce::Label::textColourId), UIColours::red);

    // Return saves as the save button would, with an empty category list because no preset was
    // shown first.
    window->pressKey (*dialog.nameEditor, juce::KeyPress (juce::KeyPress::returnKey));
    EXPECT_FALSE (dialog.isVisible());
    EXPECT_EQ (reports.log, (Log { "saveAsConfirmed My Sweep []" }));
}

//==============================================================================
// Closing, and working without a delegate

TEST_F (PresetBrowserInWindow, DoneAndAPressOutsideThePanelHideTheBrowser)
{
    click (*browser->doneButton);
    EXPECT_FALSE (browser->isVisible());

    // Shown again so the second way of closing can be checked.
    browser->setVisible (true);
    // A press at (5, 100), outside the panel but inside the browser, hides it without reporting
    // anything.
    window->click ({ 5.0f, 100.0f });
    EXPECT_FALSE (browser->isVisible());
    EXPECT_TRUE (reports.log.empty());
}

TEST_F (PresetBrowserInWindow, WithoutADelegateEverythingWorksLocallyAndNothingIsReported)
{
    // With no delegate, every action still updates the browser itself.
    browser->delegate = nullptr;
    const int row = rowOf ("BRIGHT SWEEP");

    clickRow (row);
    EXPECT_EQ (browser->presetListBox->getSelectedRow(), row);
    clickStar (row);
    EXPECT_TRUE (presetAt (row)->isFavourite);
    window->type (*browser->searchEditor, "x");
    EXPECT_EQ (browser->searchEditor->getText(), "x");

    showSelected (row);
    click (*browser->deleteButton);
    // The confirmed delete still closes the dialog and clears the selection.
    click (*browser->confirmDialog->actionButton);
    EXPECT_FALSE (browser->confirmDialog->isVisible());
    EXPECT_EQ (browser->presetListBox->getNumSelectedRows(), 0);

    clickPack (1);
    EXPECT_EQ (browser->packListBox->getSelectedRow(), 1);
    EXPECT_TRUE (reports.log.empty());
}

//==============================================================================
// Keyboard focus. The harness windows of all test processes take turns on the display, so the
// window can hold the display's keyboard focus while a test runs.

TEST_F (PresetBrowserInWindow, OpeningGivesTheFocusToThePresetListAndTheDialogsToTheirControls)
{
    // The window must hold the display's keyboard focus first; otherwise the focus checks below
    // would not mean anything.
    ASSERT_TRUE (window->takeKeyboardFocus());

    // Hiding and showing the browser again is the opening that moves focus to the preset list.
    browser->setVisible (false);
    browser->setVisible (true);
    EXPECT_TRUE (browser->presetListBox->hasKeyboardFocus (true));

    showSelected (rowOf ("BRIGHT SWEEP"));
    click (*browser->deleteButton);
    // The confirm dialog puts the focus on its action button.
    EXPECT_TRUE (browser->confirmDialog->actionButton->hasKeyboardFocus (false));
    click (*browser->confirmDialog->cancelButton);

    click (*browser->saveAsButton);
    auto& name = *browser->saveAsDialog->nameEditor;
    EXPECT_TRUE (name.hasKeyboardFocus (false));
    // The whole name is selected, so typing replaces it.
    EXPECT_EQ (name.getHighlightedRegion(), juce::Range<int> (0, name.getTotalNumChars())) << "all of the name selected";
    // 12 is the length of "BRIGHT SWEEP", the name the dialog was filled with.
    EXPECT_EQ (name.getTotalNumChars(), 12);
}
} // namespace
