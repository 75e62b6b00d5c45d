/*
 * Test fixture around the real processor and the editor it creates: tests reach the editor's
 * design, header and controls and the host-facing parameters through these helpers, and can show
 * the editor in a window, push audio and set parameters from another thread. The processor is made
 * on first use and kept for the test, so the settings file removed in SetUp is never read by it.
 * openEditor must run before design, header, control, boundsInEditor, tick or showInWindow, since
 * they all dereference editor. The window refers to the editor, so it is always dropped first.
 */
#pragma once

#include "editor/header/PluginHeader.h"
#include "product/QuillaroDesign.h"
#include "product/QuillaroEditor.h"
#include "support/ScopedUIMetrics.h"
#include "support/WindowHarness.h"
#include "tests/engine/presets/UserPresetTestSupport.h"
#include "toolkit/controls/UIContainer.h"

#include <JuceHeader.h>
#include <gtest/gtest.h>

#include <memory>

namespace producttest
{
// The real processor, prepared as a host has it, with the editor its createEditor makes. Each test
// starts from an empty user folder and no favourites, and gets the process-wide UI metrics back.
class ProductEditorTest : public presettest::UserFolderTest
{
protected:
    void SetUp() override
    {
        UserFolderTest::SetUp();
        // Removed before any processor exists, because processor() only makes one lazily on first
        // call.
        PluginProcessor::getSettingsFileLocation().deleteFile();
    }

    void TearDown() override
    {
        // The editor refers to its processor, so it and its window are destroyed before the base
        // fixture's teardown runs.
        closeEditor();
        UserFolderTest::TearDown();
    }

    QuillaroProcessor& processor()
    {
        // First call makes the processor and prepares it at 48 kHz with 512-sample blocks; later
        // calls return the same object unprepared again.
        if (UserFolderTest::processor == nullptr)
            makeProcessor().prepareToPlay (48000.0, 512);
        return *UserFolderTest::processor;
    }

    // What a host gets from createEditor.
    QuillaroEditor& openEditor()
    {
        // Held in a unique_ptr until the cast is checked; on success ownership moves to editor by
        // release then reset, so the object is never deleted twice.
        std::unique_ptr<juce::AudioProcessorEditor> made (processor().createEditor());
        auto* product = dynamic_cast<QuillaroEditor*> (made.get());
        EXPECT_NE (product, nullptr) << "createEditor makes the product's editor";
        made.release();
        editor.reset (product);
        return *editor;
    }

    void closeEditor()
    {
        // The harness holds a reference to the editor, so it must go before the editor does.
        window.reset();
        editor.reset();
    }

    testsupport::WindowHarness& showInWindow (int windowStyleFlags = 0, void* hostWindow = nullptr)
    {
        // Replaces any earlier window; the editor must already be open.
        window = std::make_unique<testsupport::WindowHarness> (*editor, windowStyleFlags, hostWindow);
        return *window;
    }

    QuillaroDesign& design() { return static_cast<QuillaroDesign&> (*editor->design); }
    PluginHeader& header() { return *editor->design->header; }
    UIContainer& control (int id) { return *editor->containers.at (id); }
    template <typename Control>
    Control& control (int id) { return dynamic_cast<Control&> (*editor->containers.at (id)); }

    // A control's bounds in the editor's coordinates.
    juce::Rectangle<int> boundsInEditor (const juce::Component& c) const
    {
        return editor->getLocalArea (c.getParentComponent(), c.getBounds());
    }

    void tick() { editor->timerCallback(); }

    juce::RangedAudioParameter& host (const juce::String& id) { return *processor().parameterState.getParameter (id); }
    // Reads the normalised value and maps it back to the parameter's real range, so tests compare
    // in display units such as dB or Hz.
    float valueOf (const juce::String& id) { return host (id).convertFrom0to1 (host (id).getValue()); }
    // For example set ("EQGainLow", -6) maps -6 into 0..1 and notifies the host as an automation
    // change would.
    void set (const juce::String& id, float value) { host (id).setValueNotifyingHost (host (id).convertTo0to1 (value)); }

    // Parameters set from another thread, as a host's automation does.
    void setFromAnotherThread (std::vector<std::pair<juce::String, float>> values)
    {
        // Captures by reference; joining before return keeps values alive for the whole run.
        std::thread automation ([&] {
            for (const auto& [id, value] : values)
                set (id, value);
        });
        automation.join();
    }

    // A few blocks of a test signal through the processor.
    void processBlocks (int count)
    {
        // As many channels as the larger of the input and output counts, so processBlock can read
        // and write every bus; 512 samples matches prepareToPlay.
        juce::AudioBuffer<float> buffer (std::max (processor().getTotalNumInputChannels(), processor().getTotalNumOutputChannels()), 512);
        juce::MidiBuffer midi;
        for (int block = 0; block < count; ++block)
        {
            for (int c = 0; c < buffer.getNumChannels(); ++c)
                for (int i = 0; i < buffer.getNumSamples(); ++i)
                    buffer.setSample (c, i, c < 2 ? 0.3f * std::sin (0.02f * static_cast<float> (block * 512 + i)) : 0.0f);
            processor().processBlock (buffer, midi);
        }
    }

    // Declared first, so it is destroyed last and restores the metrics after the window and editor
    // are gone.
    testsupport::ScopedUIMetrics savedMetrics { UIMetrics::values };
    std::unique_ptr<QuillaroEditor> editor;
    std::unique_ptr<testsupport::WindowHarness> window;
};
} // namespace producttest
