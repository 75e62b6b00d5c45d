#include <gtest/gtest.h>

#include "tests/product/ProductEditorTestSupport.h"

#include <atomic>
#include <chrono>
#include <random>
#include <thread>
#include <vector>

// A host saves and restores the state on a thread of its own (a background autosave, a project
// load) while the user works in the editor, the audio runs with both LFOs moving and automation
// plays. Nothing may crash or race, and a restored state is applied whole.
namespace
{
using namespace producttest;
using namespace presettest;

class HostStateBesideTheEditor : public ProductEditorTest
{
protected:
    juce::MemoryBlock saveState()
    {
        juce::MemoryBlock block;
        processor().getStateInformation (block);
        return block;
    }

    static juce::String presetNameIn (const juce::MemoryBlock& block)
    {
        const auto xml = juce::AudioProcessor::getXmlFromBinary (block.getData(), static_cast<int> (block.getSize()));
        return xml != nullptr ? xml->getStringAttribute ("PresetName") : juce::String();
    }

    // Both LFOs on the band gains and the crossovers, in stereo, one of them free-running.
    void startBothLfos()
    {
        set ("LFOAAmount", 100.0f);
        set ("LFOADestination", 2.0f);
        set ("LFOAPhase", 90.0f);
        set ("LFOASyncMode", 1.0f);
        set ("LFOAFreeRate", 8.0f);
        set ("LFOBAmount", 80.0f);
        set ("LFOBDestination", 1.0f);
        set ("LFOBType", 5.0f);
    }
};

TEST_F (HostStateBesideTheEditor, SaveAndRestoreOnAHostThreadWhileTheEditorAudioAndAutomationRun)
{
    for (int i = 0; i < 4; ++i)
        writeUserFile ("Stress " + juce::String (i) + ".eq3prs", presetText ({ { "EQGainLow", -6.0 + 3 * i } }));

    auto& p = processor();
    startBothLfos();

    // States naming different presets, each with a value of its own moved after the load.
    std::vector<juce::MemoryBlock> states;
    for (const auto* name : { "STRESS 1", "STRESS 3", "DEFAULT" })
    {
        ASSERT_TRUE (p.selectPresetByName (name, true)) << name;
        startBothLfos();
        set ("EQGainHigh", -4.0f + static_cast<float> (states.size()));
        states.push_back (saveState());
    }

    std::atomic<bool> running { true };
    std::atomic<int> blocks { 0 }, automationSteps { 0 }, stateCalls { 0 };

    std::thread audio ([&] {
        juce::AudioBuffer<float> buffer (std::max (p.getTotalNumInputChannels(), p.getTotalNumOutputChannels()), 256);
        juce::MidiBuffer midi;
        for (int block = 0; running.load(); ++block)
        {
            for (int c = 0; c < buffer.getNumChannels(); ++c)
                for (int i = 0; i < buffer.getNumSamples(); ++i)
                    buffer.setSample (c, i, c < 2 ? 0.25f * std::sin (0.03f * static_cast<float> (block * 256 + i)) : 0.0f);
            p.processBlock (buffer, midi);
            blocks.fetch_add (1);
        }
    });

    std::thread automation ([&] {
        std::mt19937 rng (7);
        std::uniform_real_distribution<float> unit (0.0f, 1.0f);
        const char* ids[] { "EQLowFrequency", "EQGainMid", "EQMuteLow", "LFOBPhase", "EQOutputHigh", "LFOASyncMode" };
        while (running.load())
        {
            auto& parameter = *p.parameterState.getParameter (ids[rng() % std::size (ids)]);
            parameter.beginChangeGesture();
            parameter.setValueNotifyingHost (unit (rng));
            parameter.endChangeGesture();
            automationSteps.fetch_add (1);
            std::this_thread::sleep_for (std::chrono::microseconds (300));
        }
    });

    std::thread hostState ([&] {
        for (size_t i = 0; running.load(); ++i)
        {
            juce::MemoryBlock block;
            p.getStateInformation (block);
            EXPECT_GT (block.getSize(), 8u);
            const auto& restored = states[i % states.size()];
            p.setStateInformation (restored.getData(), static_cast<int> (restored.getSize()));
            stateCalls.fetch_add (1);
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
        }
    });

    // The user, on the message thread: every preset and edit action ten times, the editor's
    // timer after each, and the editor closed and opened again now and then; on a busy machine,
    // more rounds, until each of the other threads has had its turns beside them.
    const int rounds = 90;
    const auto everyThreadWorked = [&] { return blocks.load() > 10 && automationSteps.load() > 10 && stateCalls.load() > 10; };
    const auto start = std::chrono::steady_clock::now();
    for (int round = 0; round < rounds || (! everyThreadWorked() && std::chrono::steady_clock::now() - start < std::chrono::minutes (1)); ++round)
    {
        if (editor == nullptr || round % 15 == 0)
        {
            closeEditor();
            openEditor();
        }
        auto& e = *editor;

        switch (round % 9)
        {
            case 0: e.loadPresetFromList (round % 5); break;
            case 1: e.loadNextPreset(); break;
            case 2: e.loadPreviousPreset(); break;
            case 3: e.savePresetAs ("Saved " + juce::String ((round / 9) % 3), { "Bass" }); break;
            case 4:
            {
                Preset* userPreset = nullptr;
                {
                    const juce::ScopedLock lock (p.presetListLock);
                    for (auto* preset : p.presets)
                        if (preset->isUser && preset->name.startsWith ("SAVED"))
                            userPreset = preset;
                }
                e.deletePreset (userPreset);
                break;
            }
            case 5:
            {
                // As the browser's star does: the row's preset flips, then the header hears it.
                const auto rows = p.getFilteredPresets();
                if (! rows.empty())
                {
                    auto* preset = rows[static_cast<size_t> (round) % rows.size()];
                    preset->setFavourite (! preset->isFavourite);
                    e.design->header->favouriteToggled (preset);
                }
                break;
            }
            case 6: e.randomizeParameters(); break;
            case 7: e.undo(); break;
            case 8: e.redo(); break;
            default: break;
        }

        e.timerCallback();
        // The framework's own timers (the state writing values into its tree) and async updates.
        juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
    }

    running.store (false);
    audio.join();
    automation.join();
    hostState.join();

    EXPECT_GT (blocks.load(), 10);
    EXPECT_GT (automationSteps.load(), 10);
    EXPECT_GT (stateCalls.load(), 10);

    // Quiet again: every state restores to itself, named preset and values alike.
    closeEditor();
    for (const auto& state : states)
    {
        p.setStateInformation (state.getData(), static_cast<int> (state.getSize()));
        const auto saved = saveState();
        EXPECT_EQ (presetNameIn (saved), presetNameIn (state));
        EXPECT_TRUE (saved == state) << presetNameIn (state);
    }
    const auto now = saveState();
    p.setStateInformation (now.getData(), static_cast<int> (now.getSize()));
    EXPECT_TRUE (saveState() == now);
}

// A save reads the values the parameters hold but leaves the undo history as it is: only what
// the user did can be undone.
TEST_F (HostStateBesideTheEditor, SavingAddsNoUndoStep)
{
    auto& p = processor();
    auto& e = openEditor();
    p.undoManager.clearUndoHistory();

    const float before = valueOf ("EQGainMid");
    set ("EQGainMid", 5.0f);
    const float after = valueOf ("EQGainMid");
    ASSERT_NE (before, after);
    const auto saved = saveState();
    EXPECT_FALSE (p.undoManager.canUndo()) << "the save wrote nothing through the undo history";

    const auto xml = juce::AudioProcessor::getXmlFromBinary (saved.getData(), static_cast<int> (saved.getSize()));
    ASSERT_NE (xml, nullptr);
    bool found = false;
    for (auto* child : xml->getChildWithTagNameIterator ("PARAM"))
        if (child->getStringAttribute ("id") == "EQGainMid")
            found = static_cast<float> (child->getDoubleAttribute ("value")) == after;
    EXPECT_TRUE (found) << "the save holds the value the parameter holds";

    // The edit is still one undo step of its own.
    e.undo();
    EXPECT_EQ (valueOf ("EQGainMid"), before);
}
} // namespace
