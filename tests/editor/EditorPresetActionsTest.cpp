/*
 * Drives the preset actions of a real editor shown in a window, using clicks and typed text, over
 * a processor whose user folder holds two extra preset files. The fixture's helpers open the
 * browser, pick packs and rows, save under a new name, confirm dialogs and read host values. The
 * tests then check the processor's current and selected preset, the header's shown name, the files
 * on disk, and the values a fresh processor instance reads back. Further processor instances show
 * what the user folder and the settings file carry between instances. Failures are forced by
 * putting a plain file or folder where something else belongs, or by making the folder read-only.
 */
#include <gtest/gtest.h>

#include "engine/presets/UserPresetFiles.h"
#include "support/ImageTestSupport.h"
#include "toolkit/style/UIColours.h"
#include "tests/editor/EditorTestSupport.h"

#include <functional>
#include <map>
#include <set>
#include <unistd.h>

namespace
{
using namespace editortest;
using presettest::userFileNames;

// The editor in a window over a processor with two user presets beside the factory ones.
class EditorPresetActions : public EditorTest
{
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        // Written before openEditor; the tests then find BRIGHT SWEEP and COOL PAD in the user
        // pack without any rescan.
        presettest::writeUserFile ("Bright Sweep.eq3prs", presettest::presetText ({ { "EQGainLow", 3.0 } }, { "sweep", "bright" }));
        presettest::writeUserFile ("Cool Pad.eq3prs", presettest::presetText ({ { "EQGainMid", -4.0 } }));
        openEditor();
        showInWindow();
    }

    // The header's text can lag behind the processor's current preset until a tick refreshes it,
    // so the tests check both.
    juce::String shownName() { return header().presetNameButton->getButtonText(); }
    juce::String currentName() { return processor().currentPreset != nullptr ? processor().currentPreset->name : "(none)"; }

    void openBrowser()
    {
        // Clicks only when the browser is hidden, so the helper can be called with the browser
        // already open.
        if (! browser().isVisible())
            click (*header().presetNameButton);
        ASSERT_TRUE (browser().isVisible());
    }

    PresetPack& pack (PresetPackType type)
    {
        // Returns the first pack of that type; the exception fails the calling test when there is
        // none.
        for (auto* p : processor().packs)
            if (p->type == type)
                return *p;
        throw std::runtime_error ("no such pack");
    }

    // Clicks a row's text (or its star) in one of the browser's lists; the row must be in view.
    void clickRow (juce::ListBox& list, int row, bool onStar = false)
    {
        const int h = list.getRowHeight();
        // x is h/2 on the star or h + 40 on the text, and y is the row's middle. For example, with
        // h = 20, row 1's star is at (10, 30). The point is mapped from list to editor coordinates
        // before the window clicks it.
        const juce::Point<int> inList (onStar ? h / 2 : h + 40, row * h + h / 2);
        window->click (editor->getLocalPoint (&list, inList).toFloat());
    }

    int rowOf (const juce::String& name)
    {
        // Uses the processor's filtered list as the row order of the browser's preset list.
        const auto list = processor().getFilteredPresets();
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i]->name == name)
                return static_cast<int> (i);
        ADD_FAILURE() << "no row " << name;
        return -1;
    }

    // Clicks the pack's row in the browser's list of packs.
    void choosePack (PresetPackType type)
    {
        openBrowser();
        auto& packs = processor().packs;
        // A pack's row in the browser is its index in the processor's pack list.
        const auto position = std::find (packs.begin(), packs.end(), &pack (type)) - packs.begin();
        clickRow (*browser().packListBox, static_cast<int> (position));
        ASSERT_EQ (processor().selectedPack, &pack (type));
    }

    void chooseUserPack() { choosePack (PresetPackType::user); }

    void saveAs (const juce::String& name)
    {
        openBrowser();
        click (*browser().saveAsButton);
        auto& dialog = *browser().saveAsDialog;
        ASSERT_TRUE (dialog.isVisible());
        // Clears the field with notification before typing, so any earlier name is dropped.
        dialog.nameEditor->setText ({}, true);
        window->type (*dialog.nameEditor, name);
        click (*dialog.saveButton);
    }

    void confirm (juce::Button& browserButton)
    {
        openBrowser();
        // This button opens the confirm dialog, and its action button then goes ahead.
        click (browserButton);
        ASSERT_TRUE (browser().confirmDialog->isVisible());
        click (*browser().confirmDialog->actionButton);
    }

    std::map<juce::String, float> hostValues()
    {
        std::map<juce::String, float> values;
        // Plain values keyed by parameter id, for comparing whole states before and after an
        // action.
        for (auto* p : processor().getParameters())
            if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p))
                values[ranged->getParameterID()] = ranged->convertFrom0to1 (ranged->getValue());
        return values;
    }

    // The value a preset's file holds, as a new instance reads it.
    static float savedValue (const juce::String& presetName, const juce::String& id)
    {
        // A new processor reads the files afresh, so the result reflects what is on disk rather
        // than this instance's memory.
        QuillaroProcessor reader;
        EXPECT_TRUE (reader.selectPresetByName (presetName, true)) << presetName;
        return presettest::rawValue (reader, id);
    }
};

TEST_F (EditorPresetActions, NextAndPreviousWrapRoundTheFilteredList)
{
    const auto all = processor().getFilteredPresets();
    ASSERT_EQ (currentName(), "DEFAULT");

    // DEFAULT is the list's first entry, so previous wraps round to its last.
    click (*header().previousButton);
    EXPECT_EQ (currentName(), all.back()->name);
    EXPECT_EQ (shownName(), all.back()->name);
    click (*header().nextButton);
    EXPECT_EQ (currentName(), "DEFAULT");
    click (*header().nextButton);
    EXPECT_EQ (currentName(), all[1]->name);

    // The user bank does not list the current factory preset: next starts at its first preset,
    // previous at its last.
    chooseUserPack();
    // No row is selected because the current factory preset is not in this pack.
    ASSERT_EQ (browser().presetListBox->getSelectedRow(), -1);
    click (*header().nextButton);
    EXPECT_EQ (currentName(), "BRIGHT SWEEP");
    EXPECT_EQ (browser().presetListBox->getSelectedRow(), 0);
    click (*header().nextButton);
    EXPECT_EQ (currentName(), "COOL PAD");
    click (*header().nextButton);
    // With two user presets, the third press of next wraps back to the first.
    EXPECT_EQ (currentName(), "BRIGHT SWEEP");

    choosePack (PresetPackType::all);
    clickRow (*browser().presetListBox, rowOf ("AIR LIFT"));
    ASSERT_EQ (currentName(), "AIR LIFT");
    chooseUserPack();
    click (*header().previousButton);
    // Previous from a preset outside the list starts at the list's last preset, COOL PAD in row 1.
    EXPECT_EQ (currentName(), "COOL PAD");
    EXPECT_EQ (browser().presetListBox->getSelectedRow(), 1);
}

TEST_F (EditorPresetActions, SaveAsWritesTheTypedNameAndSaveRewritesThatFileAfterAChange)
{
    // Host positions come in steps: compare with what the parameter holds.
    set ("EQGainHigh", -3.0f);
    const float saved = valueOf ("EQGainHigh");
    ASSERT_NEAR (saved, -3.0f, 0.05f);
    saveAs ("My Sweep");

    // The file keeps the typed case, My Sweep.eq3prs, while the preset's name is shown in
    // capitals.
    EXPECT_EQ (userFileNames(), (std::vector<juce::String> { "Bright Sweep.eq3prs", "Cool Pad.eq3prs", "My Sweep.eq3prs" }));
    EXPECT_EQ (currentName(), "MY SWEEP");
    ASSERT_TRUE (processor().currentPreset->isUser);
    // The header's name updates only on a tick.
    tick();
    EXPECT_EQ (shownName(), "MY SWEEP");
    EXPECT_EQ (browser().presetListBox->getSelectedRow(), rowOf ("MY SWEEP"));
    EXPECT_NEAR (savedValue ("MY SWEEP", "EQGainHigh"), saved, 1.0e-4f);

    set ("EQGainHigh", 5.0f);
    const float changed = valueOf ("EQGainHigh");
    tick();
    // A change after saving marks the shown name with an asterisk.
    EXPECT_EQ (shownName(), "*MY SWEEP");

    // SAVE asks first and then writes over the current user file, so the list of files stays the
    // same.
    confirm (*browser().saveButton);
    EXPECT_EQ (userFileNames(), (std::vector<juce::String> { "Bright Sweep.eq3prs", "Cool Pad.eq3prs", "My Sweep.eq3prs" }));
    EXPECT_NEAR (savedValue ("MY SWEEP", "EQGainHigh"), changed, 1.0e-4f);
    tick();
    EXPECT_EQ (shownName(), "MY SWEEP");
    EXPECT_NEAR (valueOf ("EQGainHigh"), changed, 1.0e-4f);
}

TEST_F (EditorPresetActions, AFailedSaveAsKeepsTheDialogOpenWithTheReasonAndTheTypedName)
{
    auto& dialog = *browser().saveAsDialog;
    // The window holds the keyboard focus, as the user's does: the name takes it on opening.
    ASSERT_TRUE (window->takeKeyboardFocus());

    // Runs once with the Return key and once with the SAVE button. Each pass loads a factory
    // preset again, and the second pass uses a name whose file the first pass did not write.
    for (const bool withReturn : { true, false })
    {
        SCOPED_TRACE (withReturn ? "Return" : "SAVE");

        // A factory preset is current: the editor's refresh after the failure selects it again,
        // which puts its name into the dialog.
        const auto list = processor().getFilteredPresets();
        const auto factory = std::find_if (list.begin(), list.end(), [] (Preset* p) { return ! p->isUser && ! p->isDefault; });
        ASSERT_NE (factory, list.end());
        editor->loadPresetFromList (static_cast<int> (factory - list.begin()));
        tick();
        ASSERT_EQ (processor().currentPreset, *factory);
        const juce::String name = withReturn ? "My Sweep" : "Night Sweep";
        const auto nameBefore = shownName();

        // A plain file where the user folder belongs: no preset can be written, not even by root.
        ASSERT_TRUE (folder.deleteRecursively());
        ASSERT_TRUE (folder.replaceWithText ("a file where the folder belongs"));

        openBrowser();
        click (*browser().saveAsButton);
        ASSERT_TRUE (dialog.isVisible());
        // A freshly opened dialog shows the plain title; a reason appears only after a failure.
        EXPECT_EQ (dialog.titleLabel->getText(), SaveAsDialog::title) << "no old reason";
        dialog.nameEditor->setText ({}, true);
        // What the event loop delivers before the user's first key (the field's own notices).
        testsupport::dispatchPendingMessages();
        window->type (*dialog.nameEditor, name);
        // Picks the first category when the design has any, so the test can check that the choice
        // survives the failure.
        if (! dialog.categoriesSelector->buttons.empty())
            click (*dialog.categoriesSelector->buttons[0]);
        const auto chosen = dialog.categoriesSelector->selectedCategories;
        if (withReturn)
            window->pressKey (*dialog.nameEditor, juce::KeyPress (juce::KeyPress::returnKey));
        else
            click (*dialog.saveButton);
        tick();

        EXPECT_TRUE (dialog.isVisible());
        EXPECT_EQ (dialog.titleLabel->getText(), "The preset folder could not be created.");
        EXPECT_EQ (dialog.titleLabel->findColour (juce::Label::textColourId), UIColours::red);
        EXPECT_EQ (dialog.nameEditor->getText(), name);
        EXPECT_EQ (dialog.categoriesSelector->selectedCategories, chosen);
        EXPECT_TRUE (dialog.saveButton->isEnabled()) << "the same name may be tried again";
        EXPECT_EQ (shownName(), nameBefore) << "the header keeps the old name";
        EXPECT_TRUE (folder.existsAsFile());

        const auto image = testsupport::snapshot (*editor);
        testsupport::saveImage (image, juce::String ("EditorPresetActions-SaveAsFailed-") + (withReturn ? "Return" : "Save"));
        const auto title = editor->getLocalArea (&dialog, dialog.titleLabel->getBounds());
        EXPECT_GT (testsupport::countInk (image, title, UIColours::blue.darker (2.0f)), 0);

        // The folder mended, the same name saves, the dialog closes and forgets the reason.
        ASSERT_TRUE (folder.deleteFile());
        // With the folder back as a directory, the same submission now writes the file.
        ASSERT_TRUE (folder.createDirectory());
        if (withReturn)
            window->pressKey (*dialog.nameEditor, juce::KeyPress (juce::KeyPress::returnKey));
        else
            click (*dialog.saveButton);
        tick();
        EXPECT_FALSE (dialog.isVisible());
        // The preset's name is the typed name in capitals, while the file on disk keeps the typed
        // case.
        EXPECT_EQ (currentName(), name.toUpperCase());
        EXPECT_EQ (shownName(), name.toUpperCase());
        EXPECT_TRUE (folder.getChildFile (name + ".eq3prs").existsAsFile());

        click (*browser().saveAsButton);
        EXPECT_EQ (dialog.titleLabel->getText(), SaveAsDialog::title);
        EXPECT_NE (dialog.titleLabel->findColour (juce::Label::textColourId), UIColours::red);
        click (*dialog.cancelButton);
    }
}

TEST_F (EditorPresetActions, SavingAsDefaultWritesAUserPresetAndKeepsTheValues)
{
    set ("EQGainLow", 4.5f);
    set ("LFOAAmount", 30.0f);
    const auto before = hostValues();

    // The name default, in lower case, saves a user file rather than replacing the built-in
    // default.
    saveAs ("default");
    EXPECT_EQ (userFileNames(), (std::vector<juce::String> { "Bright Sweep.eq3prs", "Cool Pad.eq3prs", "default.eq3prs" }));
    ASSERT_NE (processor().currentPreset, nullptr);
    EXPECT_TRUE (processor().currentPreset->isUser);
    // It is shown in capitals like any preset name, the same as the built-in default's shown name.
    EXPECT_EQ (currentName(), "DEFAULT");
    for (const auto& [id, value] : hostValues())
        EXPECT_NEAR (value, before.at (id), 1.0e-4f * std::max (1.0f, std::abs (value))) << id;
    EXPECT_EQ (processor().presets.front()->isDefault, true) << "the built-in default stays first";
}

TEST_F (EditorPresetActions, UnsafeNamesWriteNothingUnderHomeAndShowTheReason)
{
    const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    // Comparing snapshots of the home folder before and after shows that neither name wrote
    // anything there.
    const auto before = presettest::snapshot (home);
    auto& dialog = *browser().saveAsDialog;

    // One name climbs out of the user folder; the other reaches into a subfolder.
    for (const juce::String name : { "../evil", "a/b" })
    {
        saveAs (name);
        EXPECT_TRUE (dialog.isVisible()) << name;
        // With an unsafe name SAVE is disabled, and the title gives checkPresetName's reason.
        EXPECT_FALSE (dialog.saveButton->isEnabled()) << name;
        EXPECT_EQ (dialog.titleLabel->getText(), UserPresetFiles::checkPresetName (name, "eq3prs")) << name;
        click (*dialog.cancelButton);

        // Confirmed all the same (as the SAVE question relays a name): the engine refuses it, the
        // header keeps its name and the dialog opens again with the reason.
        header().saveAsConfirmed (name, {});
        EXPECT_EQ (header().presetName, "DEFAULT") << name;
        EXPECT_EQ (shownName(), "DEFAULT") << name;
        EXPECT_TRUE (dialog.isVisible()) << name;
        EXPECT_EQ (dialog.titleLabel->getText(), UserPresetFiles::checkPresetName (name, "eq3prs")) << name;
        click (*dialog.cancelButton);
    }

    EXPECT_EQ (presettest::snapshot (home), before);
    EXPECT_EQ (currentName(), "DEFAULT");
    EXPECT_FALSE (editor->getUserPresetFile ("../evil").exists());
    // An unsafe name maps to an empty File rather than to a path outside the user folder; a safe
    // name maps to the folder's child with the extension added.
    EXPECT_EQ (editor->getUserPresetFile ("../evil"), juce::File());
    EXPECT_EQ (editor->getUserPresetFile ("My Sweep"), presettest::userFolder().getChildFile ("My Sweep.eq3prs"));
}

TEST_F (EditorPresetActions, DeleteRemovesTheFileAndClearsTheCurrentAndSelectedPreset)
{
    chooseUserPack();
    clickRow (*browser().presetListBox, 1);
    ASSERT_EQ (currentName(), "COOL PAD");

    // Deletion goes through the confirm question.
    confirm (*browser().deleteButton);
    EXPECT_EQ (userFileNames(), (std::vector<juce::String> { "Bright Sweep.eq3prs" }));
    EXPECT_EQ (processor().currentPreset, nullptr);
    EXPECT_EQ (processor().selectedPreset, nullptr);
    EXPECT_EQ (browser().presetListModel->getNumRows(), 1);
    EXPECT_EQ (browser().presetListBox->getSelectedRow(), -1);

    // Nothing is current: the next preset is the list's first.
    click (*header().nextButton);
    EXPECT_EQ (currentName(), "BRIGHT SWEEP");
}

// The deleted preset's values keep playing: the header marks them as modified under its name, and
// so does the saved state, which a reopened project shows the same way and saves byte for byte.
TEST_F (EditorPresetActions, AfterDeletingTheCurrentPresetItsNameIsShownAndSavedAsModified)
{
    chooseUserPack();
    clickRow (*browser().presetListBox, 1);
    ASSERT_EQ (currentName(), "COOL PAD");
    tick();
    ASSERT_EQ (shownName(), "COOL PAD");

    confirm (*browser().deleteButton);
    tick();
    EXPECT_EQ (shownName(), "*COOL PAD");
    EXPECT_FALSE (browser().saveButton->isEnabled()) << "no file to save over";
    EXPECT_FALSE (browser().deleteButton->isEnabled()) << "no file to delete";

    juce::MemoryBlock saved;
    // This state is saved after the deletion, when the preset's file is already gone.
    processor().getStateInformation (saved);

    // The project reopened: a new instance restores the state, then its editor opens.
    QuillaroProcessor reopened;
    reopened.setStateInformation (saved.getData(), static_cast<int> (saved.getSize()));
    reopened.prepareToPlay (48000.0, 512);
    {
        // The editor lives only in this scope and is destroyed before the state is saved again.
        Editor reopenedEditor (reopened, std::make_unique<TestDesign>(), std::make_unique<ContainerBuilder>());
        // One timer callback brings the header up to date.
        reopenedEditor.timerCallback();
        EXPECT_EQ (reopenedEditor.design->header->presetNameButton->getButtonText(), "*COOL PAD");

        // As after the deletion.
        EXPECT_FALSE (reopenedEditor.design->header->presetBrowser->saveButton->isEnabled());
        EXPECT_FALSE (reopenedEditor.design->header->presetBrowser->deleteButton->isEnabled());
    }
    auto& gainMid = *reopened.parameterState.getParameter ("EQGainMid");
    // EQGainMid still holds COOL PAD's -4, though its file no longer exists.
    EXPECT_NEAR (gainMid.convertFrom0to1 (gainMid.getValue()), -4.0f, 0.05f);

    juce::MemoryBlock savedAgain;
    reopened.getStateInformation (savedAgain);
    // Byte-for-byte equality shows that restoring and saving again loses nothing of the modified
    // name or the values.
    EXPECT_TRUE (savedAgain == saved);
}

// A file that cannot be deleted keeps the question open with the reason in red, as a failed save
// keeps its dialog open; the preset stays listed and current.
TEST_F (EditorPresetActions, ADeleteThatFailsKeepsTheQuestionOpenWithTheReason)
{
    auto& dialog = *browser().confirmDialog;
    const auto file = folder.getChildFile ("Cool Pad.eq3prs");
    const auto aside = folder.getSiblingFile ("Cool Pad kept aside");

    struct Case
    {
        const char* what;
        bool needsAnUnprivilegedUser; // root deletes from a folder whatever its permissions
        std::function<bool()> spoil, mend;
    };
    // Each case has a spoil step that makes the deletion fail and a mend step that undoes it. Both
    // return false if any step fails, which the ASSERTs catch.
    const Case cases[] = {
        // Not a plain file any more: for every user, root included.
        { "a folder in the file's place", false,
          [&] { return file.moveFileTo (aside) && file.getChildFile ("inside").create().wasOk(); },
          [&] { return file.deleteRecursively() && aside.moveFileTo (file); } },
        { "a folder the user may not change", true,
          [&] { return folder.setReadOnly (true, false); },
          [&] { return folder.setReadOnly (false, false); } },
    };

    for (const auto& c : cases)
    {
        if (c.needsAnUnprivilegedUser && geteuid() == 0)
            continue;

        SCOPED_TRACE (c.what);
        chooseUserPack();
        clickRow (*browser().presetListBox, 1);
        ASSERT_EQ (currentName(), "COOL PAD");
        ASSERT_TRUE (c.spoil());

        confirm (*browser().deleteButton);
        tick();
        EXPECT_TRUE (dialog.isVisible());
        EXPECT_EQ (dialog.messageLabel->getText(), "The preset file could not be deleted.");
        EXPECT_EQ (dialog.messageLabel->findColour (juce::Label::textColourId), UIColours::red);
        EXPECT_EQ (currentName(), "COOL PAD");
        EXPECT_EQ (browser().presetListModel->getNumRows(), 2);
        EXPECT_EQ (browser().presetListBox->getSelectedRow(), 1) << "still selected";
        EXPECT_TRUE (browser().deleteButton->isEnabled());
        testsupport::saveImage (testsupport::snapshot (*editor), "EditorPresetActions-DeleteFailed");

        // Closed, the dialog forgets the reason: the next DELETE asks again.
        click (*dialog.cancelButton);
        EXPECT_FALSE (dialog.isVisible());
        click (*browser().deleteButton);
        EXPECT_EQ (dialog.messageLabel->getText(), "Are you sure you want to delete this preset?");
        EXPECT_NE (dialog.messageLabel->findColour (juce::Label::textColourId), UIColours::red);

        // Mended, the same question deletes it and closes.
        ASSERT_TRUE (c.mend());
        // The dialog is still open from DELETE, so its action button now deletes the file.
        click (*dialog.actionButton);
        EXPECT_FALSE (dialog.isVisible());
        EXPECT_FALSE (file.exists());
        EXPECT_EQ (processor().currentPreset, nullptr);

        // For the next case.
        presettest::writeUserFile ("Cool Pad.eq3prs", presettest::presetText ({ { "EQGainMid", -4.0 } }));
        // Rescanning and refreshing put the rewritten file back into row 1.
        processor().rescanUserPresets();
        editor->refreshPresetList();
    }
}

TEST_F (EditorPresetActions, TheDiceAreUndoneByOneUndoAndRedoneByOneRedo)
{
    set ("EQGainLow", 2.0f);
    // Values before the roll, for checking the undo against.
    const auto before = hostValues();

    // What a host hears: each changed parameter in a gesture of its own.
    struct HostRecorder final : juce::AudioProcessorListener
    {
        void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float) override { changes.insert (index); }
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
        void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override { ++begun[index]; }
        void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override { ++ended[index]; }
        // Indices of the parameters the host was told changed, and how many gestures began and
        // ended for each.
        std::set<int> changes;
        std::map<int, int> begun, ended;
    } recorder;
    processor().addListener (&recorder);
    // The recorder listens only while the dice button is clicked.
    click (*header().randomizeButton);
    processor().removeListener (&recorder);

    const auto randomised = hostValues();
    int changed = 0;
    for (const auto& [id, value] : randomised)
        changed += value != before.at (id) ? 1 : 0;
    EXPECT_GT (changed, 10);
    // The host hears about each changed parameter and no other.
    EXPECT_EQ (static_cast<int> (recorder.changes.size()), changed);
    for (auto index : recorder.changes)
    {
        EXPECT_EQ (recorder.begun[index], 1) << index;
        EXPECT_EQ (recorder.ended[index], 1) << index;
    }

    // The tick refreshes the header, which enables undo after the roll.
    tick();
    ASSERT_TRUE (header().undoButton->isEnabled());
    click (*header().undoButton);
    for (const auto& [id, value] : hostValues())
        EXPECT_NEAR (value, before.at (id), 1.0e-3f * std::max (1.0f, std::abs (before.at (id)))) << id;

    tick();
    ASSERT_TRUE (header().redoButton->isEnabled());
    click (*header().redoButton);
    for (const auto& [id, value] : hostValues())
        EXPECT_NEAR (value, randomised.at (id), 1.0e-3f * std::max (1.0f, std::abs (randomised.at (id)))) << id;
}

TEST_F (EditorPresetActions, AStarIsWrittenToTheSettingsFileAtOnce)
{
    chooseUserPack();
    // The star click alone, with no explicit save, must reach the settings file, since a new
    // instance reads it below.
    clickRow (*browser().presetListBox, 1, true);
    EXPECT_TRUE (presettest::findPreset (processor(), "COOL PAD", true)->isFavourite);

    QuillaroProcessor other;
    EXPECT_TRUE (presettest::findPreset (other, "COOL PAD", true)->isFavourite);
    // Only the clicked preset is starred there.
    EXPECT_FALSE (presettest::findPreset (other, "BRIGHT SWEEP", true)->isFavourite);
}

// A browser opened before another instance starred a preset still shows it without a star; a
// star clicked there adds only itself to the settings file.
TEST_F (EditorPresetActions, AStarInABrowserOpenedEarlierKeepsAnotherInstancesStar)
{
    chooseUserPack();
    {
        QuillaroProcessor other;
        // Another instance stars BRIGHT SWEEP and saves before it is destroyed.
        presettest::findPreset (other, "BRIGHT SWEEP", true)->setFavourite (true);
        other.saveFavourites();
    }
    // This instance has not reread the settings yet.
    ASSERT_FALSE (presettest::findPreset (processor(), "BRIGHT SWEEP", true)->isFavourite);

    clickRow (*browser().presetListBox, 1, true);
    ASSERT_TRUE (presettest::findPreset (processor(), "COOL PAD", true)->isFavourite);

    QuillaroProcessor next;
    // A later instance sees both stars, so the write from this instance kept the other instance's
    // star.
    EXPECT_TRUE (presettest::findPreset (next, "BRIGHT SWEEP", true)->isFavourite);
    EXPECT_TRUE (presettest::findPreset (next, "COOL PAD", true)->isFavourite);
}

TEST_F (EditorPresetActions, OpeningTheBrowserRereadsFavouritesAnotherInstanceSaved)
{
    {
        QuillaroProcessor other;
        presettest::findPreset (other, "BRIGHT SWEEP", true)->setFavourite (true);
        other.saveFavourites();
    }
    EXPECT_FALSE (presettest::findPreset (processor(), "BRIGHT SWEEP", true)->isFavourite);

    // Opening the browser rereads the settings and brings in the other instance's star.
    openBrowser();
    EXPECT_TRUE (presettest::findPreset (processor(), "BRIGHT SWEEP", true)->isFavourite);
    // The favourites pack then lists that one preset.
    editor->selectPresetPack (&pack (PresetPackType::favourites));
    EXPECT_EQ (browser().presetListModel->getNumRows(), 1);
}
} // namespace
