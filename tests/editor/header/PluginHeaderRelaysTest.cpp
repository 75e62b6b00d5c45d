/*
 * Tests how PluginHeader passes the preset browser's events to its delegate when the header is
 * wired to a real processor. The fixture writes three user presets: one has the same name as a
 * factory preset and one the same name as the default preset. It then builds the processor and a
 * header with two categories. Its recording delegate answers a pack choice by setting the
 * processor's pack and refreshing the header's list, as the editor does. The tests cover pack
 * choice with same-named presets, saving, deleting, save-as, the forwarded star, category, search
 * and row reports, and the starred preset name.
 */
#include <gtest/gtest.h>

#include "editor/header/PluginHeader.h"
#include "support/LogoDocuments.h"
#include "support/ScopedUIMetrics.h"
#include "support/WindowHarness.h"
#include "tests/editor/header/RecordingHeaderDelegate.h"
#include "tests/engine/presets/UserPresetTestSupport.h"

#include <memory>

namespace
{
using namespace testsupport;
using headertest::RecordingHeaderDelegate;
using Log = std::vector<std::string>;

// A header wired to a real processor as the editor wires it, with user presets beside the
// factory ones; the recording delegate answers a pack choice as the editor does.
class HeaderWithProcessor : public presettest::UserFolderTest
{
protected:
    void SetUp() override
    {
        UserFolderTest::SetUp();
        // Removing the settings file keeps stored settings from an earlier run out of the
        // processor.
        PluginProcessor::getSettingsFileLocation().deleteFile();
        // Namesakes: of a factory preset, and of the default preset.
        presettest::writeUserFile ("Air Lift.eq3prs", presettest::presetText ({ { "EQGainLow", 3.0 } }));
        presettest::writeUserFile ("Default.eq3prs", presettest::presetText ({ { "EQGainMid", -4.0 } }));
        presettest::writeUserFile ("Cool Pad.eq3prs", presettest::presetText ({ { "EQGainHigh", 2.0 } }));
        // The processor is made after the user files are written, so its user presets include
        // these three.
        makeProcessor();

        // The logo documents are locals and are destroyed when SetUp returns, so the header cannot
        // rely on keeping them.
        const auto product = productLogoDocument();
        const auto company = companyLogoDocument();
        header = std::make_unique<PluginHeader> (product.get(), juce::Image(), juce::Image(), company.get(),
                                                 std::vector<juce::String> { "bright", "dark" }, false);
        header->setSize (850, 37);
        header->processor = processor.get();
        header->delegate = &reports;
        // Mirrors the editor: a pack choice sets the processor's pack and then gives the header
        // the processor's filtered list.
        reports.onSelectPresetPack = [this] (PresetPack* pack) {
            processor->selectedPack = pack;
            header->setPresetList (processor->getFilteredPresets());
        };
        // The browser is given a size and the packs before the first list is set, so its list box
        // has rows to select.
        header->presetBrowser->setSize (850, 352);
        header->presetBrowser->setPresetPacks (processor->packs);
        header->setPresetList (processor->getFilteredPresets());
    }

    void TearDown() override
    {
        header.reset();
        UserFolderTest::TearDown();
    }

    PresetPack* pack (const juce::String& name) const
    {
        for (auto* p : processor->packs)
            if (p->name == name)
                return p;
        // Records a failure and returns nullptr, so a misspelled pack name fails the test instead
        // of going unnoticed.
        ADD_FAILURE() << "no pack " << name;
        return nullptr;
    }

    int rowOf (const Preset* preset) const
    {
        const auto& list = header->presetList;
        const auto found = std::find (list.begin(), list.end(), preset);
        // Gives the preset's index in the header's current list, or -1 when the preset is absent.
        return found != list.end() ? static_cast<int> (found - list.begin()) : -1;
    }

    int selectedRow() const { return header->presetBrowser->presetListBox->getSelectedRow(); }

    // Declared first, so these metrics are in force while the header is built and torn down.
    ScopedUIMetrics metrics { 390.0f };
    RecordingHeaderDelegate reports;
    std::unique_ptr<PluginHeader> header;
};

//==============================================================================
// Choosing a pack

struct NamesakeCase
{
    const char* name;
};

class HeaderPackChoice : public HeaderWithProcessor,
                         public ::testing::WithParamInterface<NamesakeCase>
{
};

TEST_P (HeaderPackChoice, KeepsTheSelectedPresetItselfSelectedNotItsNamesake)
{
    // The last argument picks the user copy (true) or the factory or default copy (false) of the
    // same name.
    auto* user = presettest::findPreset (*processor, GetParam().name, true);
    auto* namesake = presettest::findPreset (*processor, GetParam().name, false);
    ASSERT_NE (user, nullptr);
    ASSERT_NE (namesake, nullptr);
    processor->selectedPreset = user;

    // Pack "ALL" is chosen at index 0, and both presets of the name are in its list.
    header->presetPackSelected (pack ("ALL"), 0);

    EXPECT_EQ (reports.log, (Log { "selectPresetPack ALL" }));
    ASSERT_NE (rowOf (user), -1);
    ASSERT_NE (rowOf (namesake), -1);
    // The row of the exact preset is selected, not the first row carrying its name.
    EXPECT_EQ (selectedRow(), rowOf (user));

    // And the other way round.
    processor->selectedPreset = namesake;
    header->presetPackSelected (pack ("ALL"), 0);
    EXPECT_EQ (selectedRow(), rowOf (namesake));
}

// The default preset always comes first, so a user preset named "DEFAULT" is never the first
// of its name in the list.
INSTANTIATE_TEST_SUITE_P (Namesakes, HeaderPackChoice,
                          ::testing::Values (NamesakeCase { "DEFAULT" }, NamesakeCase { "AIR LIFT" }),
                          [] (const ::testing::TestParamInfo<NamesakeCase>& info) {
                              // Spaces are removed because test parameter names may not contain
                              // them: "AIR LIFT" becomes "AIRLIFT".
                              return juce::String (info.param.name).removeCharacters (" ").toStdString();
                          });

TEST_F (HeaderWithProcessor, APackWithoutTheSelectedPresetSelectsTheFirstNamesakeOrNothing)
{
    // The factory AIR LIFT is selected; the user pack holds only its user namesake.
    auto* factory = presettest::findPreset (*processor, "AIR LIFT", false);
    processor->selectedPreset = factory;
    // The USER pack at index 1 lacks the factory preset, so the user preset of the same name is
    // selected in its place.
    header->presetPackSelected (pack ("USER"), 1);
    EXPECT_EQ (selectedRow(), rowOf (presettest::findPreset (*processor, "AIR LIFT", true)));

    // No namesake at all: the selection stays as it was.
    processor->selectedPreset = presettest::findPreset (*processor, "GENTLE WARMTH", false);
    ASSERT_NE (processor->selectedPreset, nullptr);
    // A row is set by hand. Since GENTLE WARMTH has no user preset of that name, the test expects
    // row 2 to survive the pack change.
    header->presetBrowser->presetListBox->selectRow (2);
    header->presetPackSelected (pack ("USER"), 1);
    EXPECT_EQ (selectedRow(), 2);

    // Nothing selected in the processor: nothing is looked for.
    processor->selectedPreset = nullptr;
    // With no selected preset the header looks for nothing, so row 2 stays even after the list
    // changes to ALL.
    header->presetPackSelected (pack ("ALL"), 0);
    EXPECT_EQ (selectedRow(), 2);
}

//==============================================================================
// The browser's other reports

TEST_F (HeaderWithProcessor, SaveWithoutACurrentPresetSavesUnderTheShownNameAndTheCategoryFilter)
{
    processor->currentPreset = nullptr;
    processor->categoryFilter = { "bright" };
    // The shown name is the one saved, because no current preset supplies a name.
    header->setPresetName ("RESTORED SOUND");

    header->overwriteConfirmed();
    // The processor's category filter is passed on with the save.
    EXPECT_EQ (reports.log, (Log { "savePresetAs RESTORED SOUND [bright]" }));

    // With a current preset, that preset is overwritten.
    reports.log.clear();
    processor->currentPreset = presettest::findPreset (*processor, "COOL PAD", true);
    header->overwriteConfirmed();
    EXPECT_EQ (reports.log, (Log { "overwritePreset COOL PAD" }));
}

TEST_F (HeaderWithProcessor, DeleteNeedsACurrentPreset)
{
    processor->currentPreset = nullptr;
    header->deleteConfirmed();
    EXPECT_TRUE (reports.log.empty());

    processor->currentPreset = presettest::findPreset (*processor, "COOL PAD", true);
    header->deleteConfirmed();
    EXPECT_EQ (reports.log, (Log { "deletePreset COOL PAD" }));
}

TEST_F (HeaderWithProcessor, SaveAsKeepsTheNewNameWithoutChangingTheButton)
{
    // The header keeps the new name but leaves the button text unchanged until it is redrawn.
    header->saveAsConfirmed ("NIGHT DRIVE", { "dark" });
    EXPECT_EQ (reports.log, (Log { "savePresetAs NIGHT DRIVE [dark]" }));
    EXPECT_EQ (header->presetName, "NIGHT DRIVE");
    EXPECT_EQ (header->presetNameButton->getButtonText(), "DEFAULT");

    // The editor shows it later; a plain redraw now shows the kept name.
    header->updatePresetNameButton();
    EXPECT_EQ (header->presetNameButton->getButtonText(), "NIGHT DRIVE");
}

TEST_F (HeaderWithProcessor, RowsStarsCategoriesAndSearchArePassedOn)
{
    // Through the browser's own reports, as the user's clicks produce them.
    auto* coolPad = presettest::findPreset (*processor, "COOL PAD", true);
    header->presetBrowser->favouriteToggled (coolPad);
    header->presetBrowser->categoriesChanged ({ "bright", "dark" });
    // Passing true asks for a change notification. It is delivered on the message loop, so
    // dispatching here puts "setSearchText" in the log before the row report.
    header->presetBrowser->searchEditor->setText ("air", true);
    dispatchPendingMessages();
    // The browser reports the row as well as the preset, and the header passes the row number on
    // to loadPresetFromList.
    header->presetBrowser->rowSelected (header->presetBrowser->presetListModel.get(), coolPad, rowOf (coolPad));

    EXPECT_EQ (reports.log, (Log { "favouritesChanged", "setCategoryFilter [bright,dark]", "setSearchText air",
                                   "loadPresetFromList " + std::to_string (rowOf (coolPad)) }));
}

//==============================================================================
// The shown name

TEST_F (HeaderWithProcessor, TheNameCarriesAStarWhileThePresetIsModified)
{
    processor->presetModified = true;
    header->updatePresetNameButton();
    // A modified preset's name is shown with a leading star.
    EXPECT_EQ (header->presetNameButton->getButtonText(), "*DEFAULT");

    header->setPresetName ("OTHER");
    // setPresetName updates the button at once, keeping the star while the processor still reports
    // a modification.
    EXPECT_EQ (header->presetNameButton->getButtonText(), "*OTHER") << "the new name at once, with the star";

    processor->presetModified = false;
    header->updatePresetNameButton();
    EXPECT_EQ (header->presetNameButton->getButtonText(), "OTHER");
}

TEST_F (HeaderWithProcessor, SelectingARowShowsTheCurrentPresetsNameOnlyWhenThereIsOne)
{
    auto* coolPad = presettest::findPreset (*processor, "COOL PAD", true);
    const int row = rowOf (coolPad);

    processor->currentPreset = nullptr;
    processor->selectedPreset = coolPad;
    // Without a current preset the row is still selected, but the shown name stays as it was.
    header->selectPreset (row);
    EXPECT_EQ (selectedRow(), row) << "the row is selected all the same";
    EXPECT_EQ (header->presetNameButton->getButtonText(), "DEFAULT");

    processor->currentPreset = coolPad;
    processor->presetModified = true;
    header->selectPreset (row);
    // With a current preset its name becomes the header's name and is starred while the preset is
    // modified.
    EXPECT_EQ (header->presetName, "COOL PAD");
    EXPECT_EQ (header->presetNameButton->getButtonText(), "*COOL PAD");
    // The browser shows the selected preset's state: a user preset can be saved and deleted.
    EXPECT_TRUE (header->presetBrowser->deleteButton->isEnabled());
}
} // namespace
