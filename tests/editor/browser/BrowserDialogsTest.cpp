/*
 * Checks the preset browser's two dialogs, ConfirmDialog and SaveAsDialog: where they lay out
 * their parts, which texts and colours each mode or name state shows, what clicks and keys report
 * to a delegate, and how they paint. The recording delegates keep every call, so tests compare
 * what was reported. DialogHost places a dialog in a parent away from the origin, as the browser
 * does, so WindowHarness clicks go through a real coordinate conversion. The save-as tests share a
 * fixture whose members are built in the order metrics, delegate, dialog, host.
 */
#include <gtest/gtest.h>

#include "editor/browser/ConfirmDialog.h"
#include "editor/browser/SaveAsDialog.h"
#include "support/ImageTestSupport.h"
#include "support/ScopedUIMetrics.h"
#include "support/WindowHarness.h"
#include "tests/editor/browser/PresetNameCheck.h"
#include "toolkit/style/UIColours.h"

namespace
{
using namespace testsupport;
using Rect = juce::Rectangle<int>;

// Pixel colours the picture tests expect for the dimmed area and the box frame.
const juce::Colour dimming (0x801d1d1d);
const juce::Colour boxColour (0xff003d52);

// Stores each confirmed mode in call order, so a test sees both which modes were reported and how
// often.
struct RecordingConfirmDelegate final : ConfirmDialogDelegate
{
    void dialogConfirmed (int mode) override { modes.push_back (mode); }
    std::vector<int> modes;
};

// Keeps the name and categories of every save, in call order.
struct RecordingSaveAsDelegate final : SaveAsDialogDelegate
{
    void saveAsConfirmed (const juce::String& name, std::vector<juce::String> categories) override
    {
        saves.push_back ({ name, categories });
    }
    std::vector<std::pair<juce::String, std::vector<juce::String>>> saves;
};

// A parent with the dialog placed away from its origin, as the browser places it on its panel.
struct DialogHost
{
    // The default bounds put the dialog 17, 3 into an 850 x 352 parent. It ends at 833, 349, which
    // leaves a margin on every side.
    explicit DialogHost (juce::Component& dialog, Rect bounds = { 17, 3, 816, 346 })
    {
        parent.setSize (850, 352);
        parent.addAndMakeVisible (dialog);
        dialog.setBounds (bounds);
    }
    juce::Component parent;
};

//==============================================================================
// Confirmation

TEST (ConfirmDialogLayout, PlacesTheBoxMessageAndButtonsInA1000By500Area)
{
    ScopedUIMetrics metrics (390.0f);
    ConfirmDialog dialog (nullptr);
    dialog.setSize (1000, 500);

    // The box is centred and takes 40% of the width and 20% of the height: 400 x 100 at (300,
    // 200).
    EXPECT_EQ (dialog.box, juce::Rectangle<float> (300.0f, 200.0f, 400.0f, 100.0f));
    // The message takes the top 47 of the box's 100. The buttons share the row from 255 to 300,
    // each 197 wide with a 5-pixel gap: 300 + 197 = 497, then 502.
    EXPECT_EQ (dialog.messageLabel->getBounds(), Rect (300, 200, 400, 47));
    EXPECT_EQ (dialog.actionButton->getBounds(), Rect (300, 255, 197, 45));
    EXPECT_EQ (dialog.cancelButton->getBounds(), Rect (502, 255, 197, 45));
}

struct ModeCase
{
    int mode;
    const char* action;
    juce::Colour outline;
    const char* message;
};

TEST (ConfirmDialogModes, SetTheQuestionAndTheConfirmingButton)
{
    ScopedUIMetrics metrics (390.0f);
    ConfirmDialog dialog (nullptr);
    EXPECT_EQ (dialog.mode, 0);
    EXPECT_EQ (dialog.actionButton->getButtonText(), "DELETE");
    EXPECT_EQ (dialog.cancelButton->getButtonText(), "CANCEL");
    EXPECT_EQ (dialog.messageLabel->getText(), "Are you sure you want to delete this preset?");
    EXPECT_EQ (dialog.cancelButton->findColour (juce::TextButton::textColourOnId), UIColours::grey);

    // Modes 2 and -1 are unknown: mode still stores them, but both texts go empty and the colour
    // becomes transparent. Ending on mode 1 again shows that a valid mode restores its texts after
    // an unknown one.
    for (const auto& c : { ModeCase { 1, "SAVE", UIColours::blue, "Are you sure you want to overwrite this preset?" },
                           ModeCase { 0, "DELETE", UIColours::red, "Are you sure you want to delete this preset?" },
                           ModeCase { 2, "", juce::Colours::transparentBlack, "" },
                           ModeCase { -1, "", juce::Colours::transparentBlack, "" },
                           ModeCase { 1, "SAVE", UIColours::blue, "Are you sure you want to overwrite this preset?" } })
    {
        SCOPED_TRACE (c.mode);
        dialog.setMode (c.mode);
        EXPECT_EQ (dialog.mode, c.mode);
        EXPECT_EQ (dialog.actionButton->getButtonText(), c.action);
        // textColourOnId carries the action's colour: blue to save, red to delete.
        EXPECT_EQ (dialog.actionButton->findColour (juce::TextButton::textColourOnId), c.outline);
        EXPECT_EQ (dialog.messageLabel->getText(), c.message);
    }
}

TEST (ConfirmDialogAnswers, ConfirmingReportsTheModeAndHidesCancellingOnlyHides)
{
    ScopedUIMetrics metrics (390.0f);
    RecordingConfirmDelegate reports;
    ConfirmDialog dialog (&reports);
    DialogHost host (dialog);
    WindowHarness window (host.parent);
    // Converts a child's centre into the parent's coordinates, which are the ones the harness
    // clicks in.
    const auto centreOf = [&] (juce::Component& c) { return host.parent.getLocalPoint (&c, c.getLocalBounds().getCentre()).toFloat(); };

    // Even the unknown mode 2 reaches the delegate, and the dialog hides after each confirmation.
    for (int mode : { 0, 1, 2 })
    {
        dialog.setMode (mode);
        dialog.setVisible (true);
        window.click (centreOf (*dialog.actionButton));
        EXPECT_FALSE (dialog.isVisible());
    }
    EXPECT_EQ (reports.modes, (std::vector<int> { 0, 1, 2 }));

    dialog.setVisible (true);
    window.click (centreOf (*dialog.cancelButton));
    EXPECT_FALSE (dialog.isVisible());
    EXPECT_EQ (reports.modes.size(), 3u);

    // Clicks on the dimmed area around the box do nothing.
    dialog.setVisible (true);
    // (40, 40) lies inside the dialog, which spans 17 to 833 across, but well outside its centred
    // box.
    window.click ({ 40.0f, 40.0f });
    EXPECT_TRUE (dialog.isVisible());
}

TEST (ConfirmDialogAnswers, WithoutADelegateTheConfirmingButtonDoesNothing)
{
    ScopedUIMetrics metrics (390.0f);
    ConfirmDialog dialog (nullptr);
    DialogHost host (dialog);
    WindowHarness window (host.parent);

    dialog.setVisible (true);
    // With no delegate to report to, the confirming click leaves the dialog shown.
    window.click (host.parent.getLocalPoint (dialog.actionButton.get(), dialog.actionButton->getLocalBounds().getCentre()).toFloat());
    EXPECT_TRUE (dialog.isVisible());
}

//==============================================================================
// Painting

TEST (DialogPicture, DimsItsWholeAreaAndDrawsTheBoxTenPercentLarger)
{
    ScopedUIMetrics metrics (390.0f);
    ConfirmDialog dialog (nullptr);
    // At 500 x 250 the box is 200 x 50 at (150, 100), by the same 40% and 20% as at 1000 x 500.
    DialogHost host (dialog, { 100, 50, 500, 250 });  // away from the parent's origin
    dialog.setVisible (true);

    const auto image = snapshot (dialog);
    // Box (150, 100, 200, 50), drawn as (130, 95, 240, 60).
    EXPECT_TRUE (pixelIs (image, 10, 125, dimming)) << "dimmed left of the box";
    EXPECT_TRUE (pixelIs (image, 490, 240, dimming)) << "near the far corner";
    EXPECT_TRUE (pixelIs (image, 250, 2, dimming)) << "along the top";
    // 128 lies two pixels outside the frame's left edge at 130, and 133 lies three inside it,
    // which pins that edge.
    EXPECT_TRUE (pixelIs (image, 128, 125, dimming)) << "just outside the box's frame";
    EXPECT_TRUE (pixelIs (image, 133, 125, boxColour)) << "the frame, left of the box";
    EXPECT_TRUE (pixelIs (image, 250, 97, boxColour)) << "the frame, above the box";
    EXPECT_TRUE (pixelIs (image, 366, 153, boxColour));
    // The top-left pixel falls in the dimming's rounded corner, with radius 3.75, so it is only
    // partly covered.
    EXPECT_LT (pixel (image, 0, 0).getAlpha(), 0x70) << "rounded corners, 0.015 x 250";
}

TEST (DialogPicture, TheBoxOfAnEmptyDialogHasNoNegativeSize)
{
    ScopedUIMetrics metrics (390.0f);
    ConfirmDialog dialog (nullptr);
    dialog.setSize (0, 0);
    // With a zero-size dialog and a negative box, the whole 20 x 20 canvas must stay transparent.
    dialog.box = { 5.0f, 5.0f, -10.0f, -10.0f };
    const auto image = render (20, 20, [&] (juce::Graphics& g) { dialog.paint (g); });
    EXPECT_TRUE (hasNoInk (image, image.getBounds(), juce::Colours::transparentBlack));
}

//==============================================================================
// Save as

class SaveAs : public ::testing::Test
{
protected:
    // Three categories, so the buttons 0 to 2 exist for the tests to click.
    SaveAs() { dialog.categoriesSelector->setCategories ({ "Bass", "Sweep", "Pad" }); }

    juce::Point<float> centreOf (juce::Component& c)
    {
        return host.parent.getLocalPoint (&c, c.getLocalBounds().getCentre()).toFloat();
    }

    // Members are built in declaration order: the metrics before the dialog, the delegate before
    // the dialog that points to it, and the dialog before the host that places it.
    ScopedUIMetrics metrics { 390.0f };
    RecordingSaveAsDelegate reports;
    SaveAsDialog dialog { &reports };
    DialogHost host { dialog };
};

TEST_F (SaveAs, LaysOutTitleNameCategoriesAndButtonsInFourRows)
{
    dialog.setSize (1000, 500);
    // Box (250, 150, 500, 200); rows of 50 with margin 5.
    EXPECT_EQ (dialog.box, juce::Rectangle<float> (250.0f, 150.0f, 500.0f, 200.0f));
    // The title and name rows keep 2 pixels above and 3 below, 45 tall. The categories row is
    // inset 7 above and 8 below, 35 tall. The buttons split the last row with a 5-pixel gap.
    EXPECT_EQ (dialog.titleLabel->getBounds(), Rect (250, 152, 500, 45));
    EXPECT_EQ (dialog.nameEditor->getBounds(), Rect (250, 202, 500, 45));
    EXPECT_EQ (dialog.categoriesSelector->getBounds(), Rect (250, 257, 500, 35));
    EXPECT_EQ (dialog.saveButton->getBounds(), Rect (250, 302, 247, 45));
    EXPECT_EQ (dialog.cancelButton->getBounds(), Rect (502, 302, 247, 45));
    // The name's font is 0.75 of its 50-pixel row: 37.5.
    EXPECT_NEAR (dialog.nameEditor->getFont().getHeight(), 37.5f, 0.01f);
    EXPECT_TRUE (dialog.categoriesSelector->singleRow);
    // Single row: 5 : 6 : 4 of 500.
    EXPECT_EQ (dialog.categoriesSelector->buttons[1]->getBounds(), Rect (166, 0, 200, 35));
}

TEST_F (SaveAs, StartsWithItsTextsAndSaveDisabled)
{
    EXPECT_EQ (dialog.titleLabel->getText(), "Save preset as...");
    EXPECT_EQ (dialog.nameEditor->getTextToShowWhenEmpty(), "ENTER PRESET NAME...");
    EXPECT_EQ (dialog.saveButton->getButtonText(), "SAVE");
    EXPECT_EQ (dialog.cancelButton->getButtonText(), "CANCEL");
    EXPECT_FALSE (dialog.saveButton->isEnabled());
    EXPECT_FALSE (dialog.nameEditor->isMultiLine());
}

TEST_F (SaveAs, TypingEnablesSaveAndReturnReportsTheNameAndCategories)
{
    WindowHarness window (host.parent);
    dialog.setVisible (true);

    // One character enables SAVE and deleting it disables SAVE again, so the button follows the
    // text as it is typed.
    window.type (*dialog.nameEditor, "x");
    EXPECT_TRUE (dialog.saveButton->isEnabled());
    window.pressKey (*dialog.nameEditor, juce::KeyPress (juce::KeyPress::backspaceKey));
    EXPECT_FALSE (dialog.saveButton->isEnabled());
    window.pressKey (*dialog.nameEditor, juce::KeyPress (juce::KeyPress::returnKey));
    EXPECT_TRUE (dialog.isVisible()) << "Return with an empty name is ignored";

    // Categories are reported in click order, Pad then Bass, not in the order they were set.
    window.click (centreOf (*dialog.categoriesSelector->buttons[2]));
    window.click (centreOf (*dialog.categoriesSelector->buttons[0]));
    window.type (*dialog.nameEditor, "  ");
    window.pressKey (*dialog.nameEditor, juce::KeyPress (juce::KeyPress::returnKey));
    EXPECT_FALSE (dialog.isVisible());
    ASSERT_EQ (reports.saves.size(), 1u);
    EXPECT_EQ (reports.saves[0].first, "  ") << "without a name check, spaces are a name, reported untrimmed";
    EXPECT_EQ (reports.saves[0].second, (std::vector<juce::String> { "Pad", "Bass" }));

    // The name and categories stay for the next opening; CANCEL reports nothing.
    dialog.setVisible (true);
    // Reopening does not clear the editor, so the last name is still there.
    EXPECT_EQ (dialog.nameEditor->getText(), "  ");
    window.click (centreOf (*dialog.cancelButton));
    EXPECT_FALSE (dialog.isVisible());
    EXPECT_EQ (reports.saves.size(), 1u);
}

TEST_F (SaveAs, WithoutADelegateSaveDoesNothing)
{
    SaveAsDialog lonely (nullptr);
    DialogHost lonelyHost (lonely);
    lonely.nameEditor->setText ("Name", true);
    lonely.setVisible (true);
    // confirmSave is called directly, without the button, and still does nothing when there is no
    // delegate.
    lonely.confirmSave();
    EXPECT_TRUE (lonely.isVisible());
}

struct RefusedName
{
    const char* label;
    juce::String name;
};

class SaveAsRefusedName : public SaveAs, public ::testing::WithParamInterface<RefusedName>
{
};

TEST_P (SaveAsRefusedName, KeepsSaveDisabledIgnoresReturnAndShowsTheReason)
{
    dialog.checkName = browsertest::enginePresetNameCheck;
    // The reason comes from the same check the dialog uses. It must be non-empty, or the case
    // would not test a refusal at all.
    const auto reason = browsertest::enginePresetNameCheck (GetParam().name);
    ASSERT_TRUE (reason.isNotEmpty());

    WindowHarness window (host.parent);
    dialog.setVisible (true);
    window.type (*dialog.nameEditor, GetParam().name);

    EXPECT_FALSE (dialog.saveButton->isEnabled());
    EXPECT_EQ (dialog.titleLabel->getText(), reason);
    EXPECT_EQ (dialog.titleLabel->findColour (juce::Label::textColourId), UIColours::red);
    window.pressKey (*dialog.nameEditor, juce::KeyPress (juce::KeyPress::returnKey));
    // Both Return and a direct confirmSave are refused while the name fails its check.
    dialog.confirmSave();
    EXPECT_TRUE (dialog.isVisible());
    EXPECT_TRUE (reports.saves.empty());

    // Mended, the name saves and the title comes back.
    dialog.nameEditor->setText ("My Sweep", true);
    // JUCE delivers the editor's text-change notice through the message queue, so it has to be
    // dispatched before the dialog can react.
    dispatchPendingMessages();
    EXPECT_TRUE (dialog.saveButton->isEnabled());
    EXPECT_EQ (dialog.titleLabel->getText(), "Save preset as...");
    EXPECT_NE (dialog.titleLabel->findColour (juce::Label::textColourId), UIColours::red);
    window.click (centreOf (*dialog.saveButton));
    ASSERT_EQ (reports.saves.size(), 1u);
    EXPECT_EQ (reports.saves[0].first, "My Sweep");
}

// Each name breaks a different rule of the engine's check, including a 300-character name for the
// length rule. The labels become the test names.
INSTANTIATE_TEST_SUITE_P (EngineCheck, SaveAsRefusedName,
                          ::testing::Values (RefusedName { "parentFolder", "../x" }, RefusedName { "separator", "a/b" },
                                             RefusedName { "space", " " }, RefusedName { "device", "CON" },
                                             RefusedName { "tooLong", juce::String::repeatedString ("n", 300) }),
                          [] (const ::testing::TestParamInfo<RefusedName>& info) { return std::string (info.param.label); });

TEST_F (SaveAs, AProblemShownAfterAFailedSaveStaysUntilTheNameIsEdited)
{
    dialog.checkName = browsertest::enginePresetNameCheck;
    dialog.nameEditor->setText ("My Sweep", true);
    dispatchPendingMessages();

    WindowHarness window (host.parent);
    // The problem replaces the title in red, yet SAVE stays enabled because the name itself passes
    // the check.
    dialog.showProblem ("The preset could not be written.");
    EXPECT_TRUE (dialog.isVisible());
    EXPECT_EQ (dialog.titleLabel->getText(), "The preset could not be written.");
    EXPECT_EQ (dialog.titleLabel->findColour (juce::Label::textColourId), UIColours::red);
    EXPECT_TRUE (dialog.saveButton->isEnabled()) << "the same name may be tried again";

    // Any edit, here one typed character, brings back the normal title and colour.
    window.type (*dialog.nameEditor, "!");
    EXPECT_EQ (dialog.titleLabel->getText(), "Save preset as...");
    EXPECT_NE (dialog.titleLabel->findColour (juce::Label::textColourId), UIColours::red);
}

} // namespace
