/*
 * Exercises saving, overwriting and deleting user presets through the processor, and tests
 * UserPresetFiles' name check, folder check and atomic write on their own. The fixture's folder is
 * the user preset folder, and makeProcessor builds a processor that scans it. expectedText
 * predicts the exact file a save must write from the current parameter state. Each test checks
 * both the disk, through userFileNames or a snapshot, and the processor's list and its current and
 * selected presets.
 */
#include <gtest/gtest.h>

#include "engine/presets/PresetParser.h"
#include "engine/presets/UserPresetFiles.h"
#include "support/ProcessorTestSupport.h"
#include "tests/engine/presets/UserPresetTestSupport.h"

#include <set>

using namespace presettest;

namespace
{
// Both helpers read the fixture's processor member, so they describe whichever processor
// makeProcessor last built.
class UserPresetFilesTest : public UserFolderTest
{
protected:
    // The file a saved preset must have: the writer's text for the current parameter values.
    juce::String expectedText (std::vector<juce::String> categories)
    {
        // Serialises a copy of the current parameter state with the given categories, as a save
        // must, so comparing file text catches any difference in values or categories.
        PresetParser parser;
        std::unique_ptr<juce::XmlElement> plist (
            parser.writePreset (processor->parameterState.copyState(), *processor->kernel->parameterList, std::move (categories)));
        return presetFileText (*plist);
    }

    int countNamed (const juce::String& name)
    {
        // Counts factory and user records alike, so a user copy of a factory name gives 2.
        return static_cast<int> (std::count_if (processor->presets.begin(), processor->presets.end(),
                                                [&name] (const Preset* p) { return p->name == name; }));
    }
};
} // namespace

TEST_F (UserPresetFilesTest, SavingWritesTheFileAndLoadsTheSavedPreset)
{
    auto& p = makeProcessor();
    testsupport::setValue (p, "EQGainLow", -7.5f);
    testsupport::setValue (p, "LFOADestination", 7.0f);
    const auto text = expectedText ({ "Pads", "bass" });
    // Opens an undo transaction before the mid change; after the save, no undo step may remain.
    p.undoManager.beginNewTransaction();
    testsupport::setValue (p, "EQGainMid", 2.0f);
    p.parameterState.copyState();
    const auto textWithMid = expectedText ({ "Pads", "bass" });
    // The two texts must differ, or the file comparison could not tell which state was written.
    ASSERT_NE (text, textWithMid);

    const auto result = p.saveUserPreset ("My Sweep", { "Pads", "bass" });
    ASSERT_TRUE (result.wasOk()) << result.getErrorMessage();

    // One file, named as typed, holding exactly the writer's text; no temporary file is left.
    EXPECT_EQ (userFileNames(), (std::vector<juce::String> { "My Sweep.eq3prs" }));
    // The file keeps the name as typed, while the record below is found under its upper-case name.
    EXPECT_EQ (folder.getChildFile ("My Sweep.eq3prs").loadFileAsString(), textWithMid);

    // The saved preset is listed, current, selected and loaded.
    auto* saved = findPreset (p, "MY SWEEP", true);
    ASSERT_NE (saved, nullptr);
    EXPECT_EQ (p.currentPreset, saved);
    EXPECT_EQ (p.selectedPreset, saved);
    // The file was written with "Pads", yet the listed record holds "pads".
    EXPECT_EQ (saved->categories, (std::vector<juce::String> { "pads", "bass" }));
    EXPECT_EQ (saved->packNames, (std::vector<juce::String> { "ALL", "USER" }));
    EXPECT_FALSE (p.presetModified);
    EXPECT_TRUE (p.presetStateChanged);
    EXPECT_FALSE (p.undoManager.canUndo());
    // The parameter's own value, mapped back from 0..1, must equal the raw state value, so the
    // parameter and the state agree after loading.
    EXPECT_FLOAT_EQ (testsupport::parameter (p, "EQGainLow")->convertFrom0to1 (testsupport::parameter (p, "EQGainLow")->getValue()),
                     rawValue (p, "EQGainLow"));
    // A tolerance of 0.05 allows for the value passing through the saved file.
    EXPECT_NEAR (rawValue (p, "EQGainLow"), -7.5f, 0.05f);
    EXPECT_FLOAT_EQ (rawValue (p, "LFOADestination"), 7.0f);

    // With the user pack selected, the filtered list holds only the new preset, selected at index
    // 0.
    p.selectedPack = p.userPack;
    EXPECT_EQ (namesOf (p.getFilteredPresets()), (std::vector<juce::String> { "MY SWEEP" }));
    EXPECT_EQ (p.selectedPresetIndex, 0);

    // A new processor finds it.
    processor.reset();
    // The old processor was destroyed, so this one can only find the preset by scanning the
    // folder.
    auto& again = makeProcessor();
    EXPECT_EQ (namesOf (userPresets (again)), (std::vector<juce::String> { "MY SWEEP" }));
}

TEST_F (UserPresetFilesTest, MixedCaseFileIsOverwrittenInPlace)
{
    writeUserFile ("My Sweep.eq3prs", presetText ({ { "EQGainLow", -3.0 } }));
    auto& p = makeProcessor();
    ASSERT_TRUE (p.selectPresetByName ("MY SWEEP", true));

    // Saving the current preset again (as the browser's overwrite does, with the upper-case
    // name) rewrites its own file and leaves the preset unmodified.
    for (const auto* name : { "MY SWEEP", "my sweep", "My Sweep" })
    {
        SCOPED_TRACE (name);
        // Each round first marks the preset modified, so the save has something to clear.
        testsupport::setValue (p, "EQGainHigh", -12.0f);
        ASSERT_TRUE (p.presetModified);
        const auto text = expectedText ({});

        ASSERT_TRUE (p.saveUserPreset (name, {}).wasOk());
        // Every casing rewrites the existing "My Sweep.eq3prs" instead of adding a second file,
        // and the list keeps one record.
        EXPECT_EQ (userFileNames(), (std::vector<juce::String> { "My Sweep.eq3prs" }));
        EXPECT_EQ (folder.getChildFile ("My Sweep.eq3prs").loadFileAsString(), text);
        EXPECT_EQ (countNamed ("MY SWEEP"), 1);
        ASSERT_NE (p.currentPreset, nullptr);
        EXPECT_EQ (p.currentPreset, findPreset (p, "MY SWEEP", true));
        EXPECT_FALSE (p.presetModified);
        // Back to 0 so the next round's -12 is a real change; setting -12 twice would leave the
        // preset unmodified.
        testsupport::setValue (p, "EQGainHigh", 0.0f);
    }

    // Two files whose names differ only in case are two presets; each keeps its own file.
    writeUserFile ("MY SWEEP.eq3prs", presetText ({ { "EQGainLow", -1.0 } }));
    p.rescanUserPresets();
    ASSERT_EQ (countNamed ("MY SWEEP"), 2);
    // With two files that differ only in case, a save picks the file whose name matches exactly:
    // "MY SWEEP" goes to the upper-case file, "My Sweep" to the mixed-case one.
    ASSERT_TRUE (p.saveUserPreset ("MY SWEEP", {}).wasOk());
    EXPECT_EQ (p.currentPreset->file.getFileName(), "MY SWEEP.eq3prs");
    ASSERT_TRUE (p.saveUserPreset ("My Sweep", {}).wasOk());
    EXPECT_EQ (p.currentPreset->file.getFileName(), "My Sweep.eq3prs");
    EXPECT_EQ (userFileNames(), (std::vector<juce::String> { "MY SWEEP.eq3prs", "My Sweep.eq3prs" }));

    Preset* upperCaseRecord = nullptr;
    for (auto* preset : userPresets (p))
        if (preset->file.getFileName() == "MY SWEEP.eq3prs")
            upperCaseRecord = preset;
    ASSERT_NE (upperCaseRecord, nullptr);
    // Deleting the upper-case record removes only its file; the other record and its file stay.
    ASSERT_TRUE (p.deleteUserPreset (upperCaseRecord));
    EXPECT_EQ (userFileNames(), (std::vector<juce::String> { "My Sweep.eq3prs" }));
    EXPECT_EQ (countNamed ("MY SWEEP"), 1);
}

TEST_F (UserPresetFilesTest, SavingUnderAFactoryNameOrDefaultLoadsTheUserCopy)
{
    auto& p = makeProcessor();
    const auto* factory = findPreset (p, "MUD CUT", false);
    ASSERT_NE (factory, nullptr);
    // The factory record's own value, compared at the end to show the save left that record alone.
    const auto factoryLow = stateValue (factory->state, "EQGainLow");

    testsupport::setValue (p, "EQGainLow", 9.0f);
    const auto saved = rawValue (p, "EQGainLow");
    ASSERT_NE (saved, static_cast<float> (factoryLow));

    // The overwrite of a factory preset: a user preset of the same name, which is the one loaded.
    ASSERT_TRUE (p.saveUserPreset (factory->name, factory->categories).wasOk());
    // The user file takes the factory's upper-case name, and both records are listed, which gives
    // 2 for "MUD CUT".
    EXPECT_EQ (userFileNames(), (std::vector<juce::String> { "MUD CUT.eq3prs" }));
    EXPECT_EQ (countNamed ("MUD CUT"), 2);
    ASSERT_NE (p.currentPreset, nullptr);
    EXPECT_TRUE (p.currentPreset->isUser);
    EXPECT_EQ (p.currentPreset->categories, factory->categories);
    EXPECT_FLOAT_EQ (rawValue (p, "EQGainLow"), saved);
    EXPECT_EQ (stateValue (factory->state, "EQGainLow"), factoryLow);
    // Looking up with false still returns the very same factory record.
    EXPECT_EQ (findPreset (p, "MUD CUT", false), factory);

    // "DEFAULT" the same; the built-in one stays first.
    testsupport::setValue (p, "EQGainMid", -4.0f);
    ASSERT_TRUE (p.saveUserPreset ("Default", {}).wasOk());
    ASSERT_NE (p.currentPreset, nullptr);
    EXPECT_TRUE (p.currentPreset->isUser);
    EXPECT_EQ (p.currentPreset->name, "DEFAULT");
    EXPECT_TRUE (p.presets.front()->isDefault);
    EXPECT_NEAR (rawValue (p, "EQGainMid"), -4.0f, 0.05f);
}

TEST_F (UserPresetFilesTest, UnsafeNamesAreRejectedWithAReasonAndNothingIsWritten)
{
    auto& p = makeProcessor();
    writeUserFile ("Existing.eq3prs", presetText());
    p.rescanUserPresets();
    ASSERT_TRUE (p.selectPresetByName ("Existing", true));

    // Two levels above the user folder, so the snapshot also catches files written beside it or
    // above it.
    const auto documents = folder.getParentDirectory().getParentDirectory();
    // An absolute path outside the documents, in this process's own home: a file of that name in a
    // folder every user shares could be another run's.
    const auto outside = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("quillaro-escape");
    const auto before = snapshot (documents);
    const auto presetsBefore = p.presets;

    // Reserved device names are matched in any case ("CON", "con", "Aux") and with an extension
    // ("nul.txt"); the accepted list below shows that "Console", "COM10" and "LPT" do not count as
    // reserved.
    const juce::String unsafe[] = {
        "",
        "   ",
        "\t",
        ".",
        "..",
        "../escape",
        "../../escape",
        "a/b",
        outside.getFullPathName(),
        "a\\b",
        "..\\escape",
        "a<b",
        "a>b",
        "a:b",
        "C:escape",
        "a\"b",
        "a|b",
        "a?b",
        "a*b",
        "line\nbreak",
        "carriage\rreturn",
        juce::String ("nul") + juce::String::charToString (1) + "char",
        juce::String ("del") + juce::String::charToString (0x7f),
        juce::String ("c1") + juce::String::charToString (0x85),
        " leading",
        "trailing ",
        ".hidden",
        "trailing.",
        "CON",
        "con",
        "Aux",
        "nul.txt",
        "COM1",
        "lpt9",
        "PRN ",
        juce::String::repeatedString ("x", UserPresetFiles::maxNameLength + 1),
        juce::String::repeatedString (juce::String::charToString (0x1D11E), 70), // 280 bytes of UTF-8
    };

    // Collects the distinct reasons, which are counted once every name has been tried.
    std::set<juce::String> reasons;
    for (const auto& name : unsafe)
    {
        SCOPED_TRACE (("name \"" + name + "\"").toStdString());
        // The checker's reason must be exactly the save's error message, and fileForPresetName
        // must return an empty File, so no path is ever produced for an unsafe name.
        const auto reason = UserPresetFiles::checkPresetName (name, "eq3prs");
        EXPECT_TRUE (reason.isNotEmpty());
        reasons.insert (reason);

        const auto result = p.saveUserPreset (name, { "pads" });
        EXPECT_TRUE (result.failed());
        EXPECT_EQ (result.getErrorMessage(), reason);
        EXPECT_EQ (UserPresetFiles::fileForPresetName (folder, name, "eq3prs"), juce::File());
    }

    // Nothing anywhere was created, changed or removed, and the lists stand.
    EXPECT_EQ (snapshot (documents), before);
    // The outside path is checked with and without the extension, since a save could have appended
    // it.
    EXPECT_FALSE (outside.exists());
    EXPECT_FALSE (outside.withFileExtension ("eq3prs").exists());
    // The same record pointers in the same order, with the preset selected before still current.
    EXPECT_EQ (p.presets, presetsBefore);
    EXPECT_EQ (p.currentPreset, findPreset (p, "EXISTING", true));

    // One reason per kind of fault: empty, control character, forbidden character, leading or
    // trailing space or dot, too long, reserved device name.
    EXPECT_EQ (reasons.size(), 6u);
}

TEST_F (UserPresetFilesTest, UsualNamesAreAccepted)
{
    // In contrast with the rejected list, a dot inside a name, names that only begin like a device
    // name, and a name exactly maxNameLength long are all accepted.
    const juce::String safe[] = {
        "My Sweep",
        "0 first",
        "a.b",
        "Dots...in the middle",
        "Console",
        "COM10",
        "LPT",
        "Bass & Drums (v2) #1 - [wide]",
        juce::CharPointer_UTF8 ("Ch\xc3\xa2teau \xe9\x9f\xb3 \xf0\x9f\x8e\xb5"),
        juce::String::repeatedString ("x", UserPresetFiles::maxNameLength),
    };

    auto& p = makeProcessor();
    for (const auto& name : safe)
    {
        SCOPED_TRACE (name.toStdString());
        EXPECT_TRUE (UserPresetFiles::checkPresetName (name, "eq3prs").isEmpty());
        // An accepted name maps to a direct child of the folder: the name as typed plus the
        // extension.
        EXPECT_EQ (UserPresetFiles::fileForPresetName (folder, name, "eq3prs"), folder.getChildFile (name + ".eq3prs"));
    }

    // A name outside ASCII round-trips through its file.
    const auto& unicode = safe[8];
    // safe[8] is the name outside ASCII; its file keeps the exact characters, while the listed
    // name is their upper-case form.
    ASSERT_TRUE (p.saveUserPreset (unicode, {}).wasOk());
    EXPECT_TRUE (folder.getChildFile (unicode + ".eq3prs").existsAsFile());
    ASSERT_NE (p.currentPreset, nullptr);
    EXPECT_EQ (p.currentPreset->name, unicode.toUpperCase());
}

TEST_F (UserPresetFilesTest, FilesOutsideTheFolderAreNeverTouched)
{
    // The folder check holds on its own, whatever reaches it.
    EXPECT_FALSE (UserPresetFiles::isDirectlyInside (folder.getChildFile ("../x.eq3prs"), folder));
    EXPECT_FALSE (UserPresetFiles::isDirectlyInside (folder.getChildFile ("sub/x.eq3prs"), folder));
    EXPECT_FALSE (UserPresetFiles::isDirectlyInside (folder, folder));
    EXPECT_FALSE (UserPresetFiles::isDirectlyInside (juce::File(), folder));
    // Only a direct child passes: a path through "..", one in a subfolder, the folder itself and
    // an empty File all fail.
    EXPECT_TRUE (UserPresetFiles::isDirectlyInside (folder.getChildFile ("x.eq3prs"), folder));

    writeUserFile ("Victim.eq3prs", presetText());
    auto& p = makeProcessor();
    auto* victim = findPreset (p, "VICTIM", true);
    ASSERT_NE (victim, nullptr);

    // A record whose file lies elsewhere is neither deleted nor overwritten.
    const auto outside = folder.getParentDirectory().getChildFile ("Victim.eq3prs");
    ASSERT_TRUE (outside.replaceWithText ("keep me"));
    // The record now points at a file of the same name one level up, outside the folder.
    victim->file = outside;
    EXPECT_FALSE (p.deleteUserPreset (victim));
    EXPECT_EQ (outside.loadFileAsString(), "keep me");

    // A save under the record's name writes into the folder instead of following the record's
    // file.
    ASSERT_TRUE (p.saveUserPreset ("Victim", {}).wasOk());
    EXPECT_EQ (outside.loadFileAsString(), "keep me");
    EXPECT_TRUE (folder.getChildFile ("Victim.eq3prs").existsAsFile());
    ASSERT_TRUE (outside.deleteFile());
}

TEST_F (UserPresetFilesTest, FailedWriteLeavesNoPartialFile)
{
    auto& p = makeProcessor();

    // A folder (not empty) where the file should go: the text cannot be moved into place.
    ASSERT_TRUE (folder.getChildFile ("Blocked.eq3prs").getChildFile ("inside.txt").create());
    // A factory preset is selected first, so the test can show that a failed save leaves the
    // current preset as it was.
    ASSERT_TRUE (p.selectPresetByName ("Mud Cut", true));
    auto* current = p.currentPreset;

    const auto result = p.saveUserPreset ("Blocked", {});
    EXPECT_TRUE (result.failed());
    EXPECT_TRUE (result.getErrorMessage().isNotEmpty());
    // Only the blocking folder is present: no user file or temporary file was written, and no
    // record was listed.
    EXPECT_EQ (userFileNames(), (std::vector<juce::String> { "Blocked.eq3prs" }));
    EXPECT_TRUE (folder.getChildFile ("Blocked.eq3prs").isDirectory());
    EXPECT_TRUE (userPresets (p).empty());
    EXPECT_EQ (p.currentPreset, current);

    // Replacing an existing file: the old text stays until the new one is complete.
    const auto target = folder.getChildFile ("Atomic.eq3prs");
    ASSERT_TRUE (target.replaceWithText ("old"));
    // Over an existing file the write succeeds and leaves exactly the new text.
    EXPECT_TRUE (UserPresetFiles::writeFileAtomically (target, "new text\r\n"));
    EXPECT_EQ (target.loadFileAsString(), "new text\r\n");
    // With a missing parent folder the write fails instead of creating the folder.
    EXPECT_FALSE (UserPresetFiles::writeFileAtomically (folder.getChildFile ("missing/x.eq3prs"), "text"));
    EXPECT_FALSE (folder.getChildFile ("missing").exists());
    // Listing just these two names shows that neither write left a temporary file behind.
    EXPECT_EQ (userFileNames(), (std::vector<juce::String> { "Atomic.eq3prs", "Blocked.eq3prs" }));
}

TEST_F (UserPresetFilesTest, DeletingRemovesTheFileAndClearsTheSelection)
{
    writeUserFile ("My Sweep.eq3prs", presetText ({ { "EQGainLow", -3.0 } }));
    writeUserFile ("Other.eq3prs", presetText());
    auto& p = makeProcessor();
    ASSERT_TRUE (p.selectPresetByName ("my sweep", true));
    auto* sweep = p.currentPreset;
    ASSERT_NE (sweep, nullptr);

    EXPECT_TRUE (p.deleteUserPreset (sweep));
    EXPECT_EQ (userFileNames(), (std::vector<juce::String> { "Other.eq3prs" }));
    EXPECT_EQ (namesOf (userPresets (p)), (std::vector<juce::String> { "OTHER" }));
    EXPECT_EQ (p.currentPreset, nullptr);
    EXPECT_EQ (p.selectedPreset, nullptr);
    EXPECT_EQ (p.presets.size(), 41u);

    // The parameters keep their values: deleting loads nothing.
    EXPECT_NEAR (rawValue (p, "EQGainLow"), -3.0f, 0.05f);

    // Not a listed user preset, or its file is gone: nothing happens.
    const auto listBefore = p.presets;
    ASSERT_TRUE (p.selectPresetByName ("Mud Cut", false));
    // Null, the first entry (the built-in default) and a factory record are all refused.
    EXPECT_FALSE (p.deleteUserPreset (nullptr));
    EXPECT_FALSE (p.deleteUserPreset (p.presets.front()));
    EXPECT_FALSE (p.deleteUserPreset (findPreset (p, "MUD CUT", false)));
    // A record that is not in the list is refused even though it names a real user file, so
    // deletion needs the listed record itself.
    Preset stray ("OTHER", p.initialState, p.userPack, true, { "USER" }, {}, {});
    stray.file = folder.getChildFile ("Other.eq3prs");
    EXPECT_FALSE (p.deleteUserPreset (&stray));

    auto* other = findPreset (p, "OTHER", true);
    // Once its file has been moved away, the listed record is refused and the moved file is left
    // alone.
    ASSERT_TRUE (folder.getChildFile ("Other.eq3prs").moveFileTo (folder.getChildFile ("Elsewhere.txt")));
    EXPECT_FALSE (p.deleteUserPreset (other));
    EXPECT_TRUE (folder.getChildFile ("Elsewhere.txt").existsAsFile());

    // None of the refused calls changed the list, and the factory selection stays current.
    EXPECT_EQ (p.presets, listBefore);
    EXPECT_EQ (p.currentPreset, findPreset (p, "MUD CUT", false));
}
