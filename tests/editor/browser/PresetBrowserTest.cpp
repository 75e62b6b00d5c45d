/*
 * Renders a browser filled with presets, and then its two dialogs, into images and checks chosen
 * pixels and regions against the expected colours. The FilledBrowser fixture supplies the browser,
 * along with row lookup by name, preset access, refill, snapshot and message dispatch. Each test
 * changes state through the browser's own calls, takes a snapshot, saves it under a name and then
 * probes it. Probe points are computed from live component bounds where possible, instead of being
 * fixed numbers.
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

// Expected colours: the panel fill, the alternating even and odd row fills, the overlay behind an
// open dialog, and the dialog box frame.
const juce::Colour panelColour (0xe6003d52);
const juce::Colour evenRow (0xff252525);
const juce::Colour oddRow (0xff2d2d2d);
const juce::Colour dimming (0x801d1d1d);
const juce::Colour boxColour (0xff003d52);

//==============================================================================
// Painting

class PresetBrowserPicture : public FilledBrowser
{
};

TEST_F (PresetBrowserPicture, ShowsThePanelRowsStarsAndButtons)
{
    const int favouriteRow = rowOf ("AIR LIFT");
    const int plainRow = rowOf ("BAND PASS WAH QUARTERS");
    const int userRow = rowOf ("BRIGHT SWEEP");
    presetAt (favouriteRow)->setFavourite (true);
    refill();
    browser->selectPreset (userRow, presetAt (userRow));

    auto image = snapshot (*browser);
    saveImage (image, "PresetBrowser-filled");

    // Panel (17, 3, 816, 346): its colour between the two lists, nothing around it.
    EXPECT_TRUE (pixelIs (image, 302, 150, panelColour));
    EXPECT_TRUE (pixelIs (image, 425, 313, panelColour)) << "between the lists and the buttons";
    // Four points just outside each side of the panel (x 17 to 832, y 3 to 348) must be fully
    // transparent.
    for (auto [x, y] : { std::pair { 8, 150 }, std::pair { 841, 150 }, std::pair { 425, 1 }, std::pair { 425, 350 } })
        EXPECT_EQ (pixel (image, x, y).getAlpha(), 0) << x << ", " << y;

    // Rows of the preset list (307, 8, 520, 302), 30 high, filled inside a one-pixel gap.
    const auto& list = *browser->presetListBox;
    // Maps a row, and a point inside that row, to image coordinates; for example, row 2 at (450,
    // 15) gives (307 + 450, 8 + 2 x 30 + 15) = (757, 83).
    const auto rowPoint = [&list] (int row, int xInRow, int yInRow) {
        return juce::Point<int> (list.getX() + xInRow, list.getY() + row * list.getRowHeight() + yInRow);
    };
    // A point at mid-height far to the right of the row, where the row's fill shows.
    const auto filled = [&] (int row) { return rowPoint (row, 450, 15); };
    EXPECT_TRUE (pixelIs (image, filled (0).x, filled (0).y, evenRow)) << "DEFAULT, row 0";
    EXPECT_TRUE (pixelIs (image, filled (favouriteRow).x, filled (favouriteRow).y, oddRow));
    EXPECT_TRUE (pixelIs (image, filled (userRow).x, filled (userRow).y, UIColours::blue)) << "the selected row";
    // The gap shows the list's background (0xB21D1D1D) over the panel.
    const auto gap = rowPoint (1, 450, 0);
    // The tolerance of 3 allows for rounding when the list background is blended over the panel.
    EXPECT_TRUE (pixelIs (image, gap.x, gap.y, panelColour.overlaidWith (UIColours::background.withAlpha (0.7f)), 3));

    // The star's centre (14, 14 inside the 28 x 28 glyph at (1, 1) of its row).
    const auto favouriteStar = rowPoint (favouriteRow, 15, 15);
    // An unmarked star is hollow: its centre shows the row's own even or odd fill, while the 24 x
    // 24 square around it still holds outline ink.
    const auto plainStar = rowPoint (plainRow, 15, 15);
    EXPECT_TRUE (pixelIs (image, favouriteStar.x, favouriteStar.y, juce::Colours::white));
    EXPECT_TRUE (pixelIs (image, plainStar.x, plainStar.y, plainRow % 2 == 0 ? evenRow : oddRow));
    EXPECT_TRUE (hasInk (image, { plainStar.x - 12, plainStar.y - 12, 24, 24 }, plainRow % 2 == 0 ? evenRow : oddRow, 30))
        << "the plain star's outline";

    // Names in white, left of the glyph's column.
    EXPECT_TRUE (hasInk (image, { list.getX() + 34, rowPoint (userRow, 0, 4).y, 150, 22 }, UIColours::blue, 60));
    EXPECT_TRUE (hasNoInk (image, { list.getX() + 300, rowPoint (userRow, 0, 4).y, 150, 22 }, UIColours::blue));

    // Button outlines: a user preset is selected, so all four are enabled.
    const auto outlineOf = [&] (const juce::Component& b) { return pixel (image, b.getX(), b.getY() + b.getHeight() / 2); };
    EXPECT_TRUE (coloursMatch (UIColours::blue, outlineOf (*browser->saveButton), 40));
    EXPECT_TRUE (coloursMatch (UIColours::red, outlineOf (*browser->deleteButton), 40));
    EXPECT_TRUE (coloursMatch (UIColours::grey, outlineOf (*browser->doneButton), 40));
    // Save as is checked by its text instead, inside bounds reduced by 10 x 4 so that the outline
    // is left out.
    EXPECT_TRUE (hasInk (image, browser->saveAsButton->getBounds().reduced (10, 4), evenRow, 40)) << "the button's text";

    // The search text, as tall as the box allows, clear of its edges.
    browser->searchEditor->setText ("Sweep", false);
    image = snapshot (*browser);
    saveImage (image, "PresetBrowser-search-text");
    const auto box = browser->searchEditor->getBounds();
    EXPECT_TRUE (hasInk (image, box.reduced (2, 4), evenRow, 80));
    // Inside the one-pixel border, the top three and bottom three rows of the box must stay clear
    // of text.
    EXPECT_TRUE (hasNoInk (image, box.reduced (1, 1).withHeight (3), evenRow)) << "nothing touches the top";
    EXPECT_TRUE (hasNoInk (image, box.reduced (1, 1).withTop (box.getBottom() - 3), evenRow)) << "nor the bottom";
}
//==============================================================================
// Pictures of both dialogs over the filled browser

class BrowserDialogPictures : public FilledBrowser
{
};

TEST_F (BrowserDialogPictures, ShowTheQuestionAndTheSaveAsDialogOverTheDimmedBrowser)
{
    const int row = rowOf ("BRIGHT SWEEP");
    browser->selectPreset (row, presetAt (row));
    dispatchPendingMessages();

    // The confirm dialog is put in overwrite mode and shown directly, without going through a
    // button.
    browser->confirmDialog->setMode (ConfirmDialog::overwriteMode);
    browser->confirmDialog->setVisible (true);
    auto image = snapshot (*browser);
    saveImage (image, "PresetBrowser-confirm-dialog");

    const auto& confirm = *browser->confirmDialog;
    // box is a float rectangle in the dialog's own coordinates; rounding it and adding the
    // dialog's position gives browser coordinates, and 10 px left of its left edge lies on the
    // frame.
    const auto box = confirm.box.toNearestInt() + confirm.getPosition();
    EXPECT_TRUE (pixelIs (image, box.getX() - 10, box.getCentreY(), boxColour)) << "the box frame";
    EXPECT_TRUE (hasInk (image, confirm.messageLabel->getBounds() + confirm.getPosition(), boxColour, 200)) << "the question";
    const auto message = confirm.messageLabel->getBounds() + confirm.getPosition();
    // Empty 4 px strips at both ends of the label show that the question is not cut off by its
    // bounds.
    EXPECT_TRUE (hasNoInk (image, message.withWidth (4), boxColour)) << "the question fits: nothing at its left end";
    EXPECT_TRUE (hasNoInk (image, message.withLeft (message.getRight() - 4), boxColour)) << "nor at its right end";
    // The panel is dimmed: 0x801D1D1D over 0xE6003D52.
    EXPECT_TRUE (pixelIs (image, 302, 20, juce::Colour (0xe6003d52).overlaidWith (dimming), 3));

    // The confirm dialog is hidden first, so the save-as snapshot shows only the second dialog.
    browser->confirmDialog->setVisible (false);
    browser->saveAsDialog->setVisible (true);
    image = snapshot (*browser);
    saveImage (image, "PresetBrowser-save-as-dialog");

    auto& saveAs = *browser->saveAsDialog;
    const auto name = saveAs.nameEditor->getBounds() + saveAs.getPosition();
    EXPECT_TRUE (hasInk (image, name.reduced (4), juce::Colour (0xff252525), 150)) << "the name";
    EXPECT_TRUE (hasInk (image, saveAs.titleLabel->getBounds() + saveAs.getPosition(), boxColour, 150)) << "the title";

    // The longest reason the engine gives, in place of the title.
    saveAs.checkName = browsertest::enginePresetNameCheck;
    saveAs.nameEditor->setText ("a/b", true);
    dispatchPendingMessages();
    image = snapshot (*browser);
    saveImage (image, "PresetBrowser-save-as-refused");
    const auto title = saveAs.titleLabel->getBounds() + saveAs.getPosition();
    // Counts the pixels within 60 of the red colour across the title bounds; more than 100 means
    // the reason is shown there in red.
    int red = 0;
    for (int y = title.getY(); y < title.getBottom(); ++y)
        for (int x = title.getX(); x < title.getRight(); ++x)
            red += isClose (UIColours::red, pixel (image, x, y), 60) ? 1 : 0;
    EXPECT_GT (red, 100);
}
} // namespace
