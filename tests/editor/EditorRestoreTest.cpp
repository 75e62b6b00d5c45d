/*
 * Tests how the editor shows a project state that a host restores, whether the editor is open,
 * opened later, or left with a preset name that matches nothing. Each state comes from a second
 * processor that loads a preset, moves EQGainHigh and has its saved PresetName attribute
 * rewritten, and is fed through setStateInformation. The helpers find rows by exact preset name in
 * the filtered and full lists, read every ranged host parameter as a normalized value, and pick
 * the factory bank. Checks follow a tick and pending messages, so they see what the editor applies
 * on its timer.
 */
#include <gtest/gtest.h>

#include "tests/editor/EditorTestSupport.h"

#include <map>

namespace
{
using namespace editortest;

// A host restores a project's state while the editor is open.
class EditorRestore : public EditorTest
{
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        // Every test starts with one user preset on disk, "Cool Pad", which differs from the
        // defaults only in EQGainMid.
        presettest::writeUserFile ("Cool Pad.eq3prs", presettest::presetText ({ { "EQGainMid", -4.0 } }));
    }

    // The state another instance saves after loading a preset and changing a value, under the
    // preset name it is given.
    static juce::MemoryBlock savedState (const juce::String& presetToLoad, const juce::String& presetName, float gainHigh)
    {
        // A separate processor, so that saving the state never touches the one under test.
        QuillaroProcessor other;
        other.prepareToPlay (48000.0, 512);
        EXPECT_TRUE (other.selectPresetByName (presetToLoad, true));
        auto& gain = *other.parameterState.getParameter ("EQGainHigh");
        // convertTo0to1 maps the plain value into the parameter's range, so 6.0f means 6 in the
        // parameter's own units.
        gain.setValueNotifyingHost (gain.convertTo0to1 (gainHigh));

        juce::MemoryBlock block;
        other.getStateInformation (block);
        auto xml = juce::AudioProcessor::getXmlFromBinary (block.getData(), static_cast<int> (block.getSize()));
        EXPECT_NE (xml, nullptr);
        // Only the stored name is replaced, so a state can name a preset in other letter case, or
        // a preset that does not exist, while its values stay those of the loaded preset.
        xml->setAttribute ("PresetName", presetName);
        juce::MemoryBlock renamed;
        juce::AudioProcessor::copyXmlToBinary (*xml, renamed);
        return renamed;
    }

    void restore (const juce::MemoryBlock& block) { processor().setStateInformation (block.getData(), static_cast<int> (block.getSize())); }

    // Keyed by parameter ID and holding normalized values, so two snapshots compare equal only if
    // no host parameter moved.
    std::map<juce::String, float> hostValues()
    {
        std::map<juce::String, float> values;
        for (auto* p : processor().getParameters())
            if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p))
                values[ranged->getParameterID()] = ranged->getValue();
        return values;
    }

    // Returns the first pack of either factory type in the processor's order, and throws if there
    // is none so the test fails loudly.
    PresetPack& factoryPack()
    {
        for (auto* p : processor().packs)
            if (p->type == PresetPackType::pack || p->type == PresetPackType::makerPack)
                return *p;
        throw std::runtime_error ("no factory pack");
    }

    // Returns the index of the exact name in the list the browser shows, or -1 when the current
    // bank and search filter it out.
    int rowInFilteredList (const juce::String& name)
    {
        const auto list = processor().getFilteredPresets();
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i]->name == name)
                return static_cast<int> (i);
        return -1;
    }

    int rowInFullList (const juce::String& name)
    {
        for (size_t i = 0; i < processor().presets.size(); ++i)
            if (processor().presets[i]->name == name)
                return static_cast<int> (i);
        return -1;
    }
};

TEST_F (EditorRestore, WithTheFactoryBankChosenTheRestoredPresetsOwnRowIsSelected)
{
    openEditor();
    showInWindow();
    editor->selectPresetPack (&factoryPack());
    // Guards the test: if both indexes were equal, selecting by the full-list index would pass by
    // chance.
    ASSERT_NE (rowInFilteredList ("AIR LIFT"), rowInFullList ("AIR LIFT")) << "the bank's rows lie off the full list";

    // The saved name differs from the preset's only in case; the header is expected to show the
    // preset's own spelling.
    restore (savedState ("BREATHING BAND 8 BARS", "Breathing Band 8 Bars", 6.0f));
    // Taken before the editor's tick, so the next check proves the editor applies the restore
    // without writing any parameter back to the host.
    const auto restored = hostValues();
    tick();
    testsupport::dispatchPendingMessages();

    EXPECT_EQ (hostValues(), restored);
    EXPECT_NEAR (valueOf ("EQGainHigh"), 6.0f, 0.05f);
    EXPECT_EQ (browser().presetListBox->getSelectedRow(), rowInFilteredList ("BREATHING BAND 8 BARS"));
    EXPECT_EQ (header().presetName, "BREATHING BAND 8 BARS");
    // The leading "*" marks the state as modified, since EQGainHigh was moved after the preset
    // loaded.
    EXPECT_EQ (header().presetNameButton->getButtonText(), "*BREATHING BAND 8 BARS");
    // The processor's flag is cleared once the editor has taken the restore.
    EXPECT_FALSE (processor().stateRestored.load());

    // Filtered out of the chosen bank: no row is selected.
    editor->selectPresetPack (nullptr);
    restore (savedState ("COOL PAD", "Cool Pad", 6.0f));
    // "AIR" hides COOL PAD, so the name stays in the header while no row is selected.
    editor->setSearchText ("AIR");
    tick();
    EXPECT_EQ (browser().presetListBox->getSelectedRow(), -1);
    EXPECT_EQ (header().presetName, "COOL PAD");
}

TEST_F (EditorRestore, AnEditorOpenedAfterARestoreShowsTheRestoredPresetsRow)
{
    processor();
    // The bank is chosen before the editor exists, so the editor must read it and the restored
    // name when it opens.
    processor().selectedPack = &factoryPack();
    restore (savedState ("AIR LIFT", "Air Lift", 1.0f));
    openEditor();
    EXPECT_EQ (browser().presetListBox->getSelectedRow(), rowInFilteredList ("AIR LIFT"));
    EXPECT_EQ (header().presetName, "AIR LIFT");
    EXPECT_FALSE (processor().stateRestored.load());

    // A name no preset has: shown as it is, with nothing current or selected.
    closeEditor();
    restore (savedState ("AIR LIFT", "Night Drive", 1.0f));
    openEditor();
    EXPECT_EQ (header().presetName, "Night Drive");
    // Nothing is current, so later save and delete cannot act on a preset the name does not belong
    // to.
    EXPECT_EQ (processor().currentPreset, nullptr);
    EXPECT_EQ (processor().selectedPreset, nullptr);
    EXPECT_EQ (browser().presetListBox->getSelectedRow(), -1);
    EXPECT_FALSE (processor().stateRestored.load());
}

TEST_F (EditorRestore, ANameNoPresetHasIsShownWithNothingCurrentSoSaveAndDeleteSpareTheOldPreset)
{
    processor().selectPresetByName ("COOL PAD", true);
    openEditor();
    showInWindow();
    ASSERT_EQ (header().presetName, "COOL PAD");
    const auto coolPad = presettest::userFolder().getChildFile ("Cool Pad.eq3prs");
    const auto coolPadText = coolPad.loadFileAsString();

    // Cool Pad was current before this restore; the new state names a preset no list holds.
    restore (savedState ("DEFAULT", "Night Drive", -2.0f));
    tick();
    EXPECT_EQ (header().presetName, "Night Drive");
    EXPECT_EQ (header().presetNameButton->getButtonText(), "*Night Drive");
    EXPECT_EQ (processor().currentPreset, nullptr);
    EXPECT_EQ (processor().selectedPreset, nullptr);
    EXPECT_EQ (browser().presetListBox->getSelectedRow(), -1);

    // The modified mark follows edits without a current preset.
    set ("EQGainLow", 1.0f);
    tick();
    EXPECT_EQ (header().presetNameButton->getButtonText(), "*Night Drive");

    click (*header().presetNameButton);
    ASSERT_TRUE (browser().isVisible());
    // Delete is enabled, yet with no current preset the confirmed delete removes no file.
    ASSERT_TRUE (browser().deleteButton->isEnabled());
    click (*browser().deleteButton);
    click (*browser().confirmDialog->actionButton);
    EXPECT_EQ (presettest::userFileNames(), (std::vector<juce::String> { "Cool Pad.eq3prs" }));

    ASSERT_TRUE (browser().saveButton->isEnabled());
    click (*browser().saveButton);
    click (*browser().confirmDialog->actionButton);
    // Save writes a new file under the shown name, leaving Cool Pad's file as it was.
    EXPECT_EQ (presettest::userFileNames(), (std::vector<juce::String> { "Cool Pad.eq3prs", "Night Drive.eq3prs" }));
    EXPECT_EQ (coolPad.loadFileAsString(), coolPadText);
    // The saved preset becomes current under its name in capitals.
    EXPECT_EQ (processor().currentPreset->name, "NIGHT DRIVE");
    EXPECT_EQ (header().presetName, "NIGHT DRIVE");
}
} // namespace
