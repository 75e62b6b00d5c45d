#pragma once

#include "editor/Editor.h"
#include "editor/header/PluginHeader.h"
#include "support/ScopedUIMetrics.h"
#include "support/WindowHarness.h"
#include "tests/editor/TestDesign.h"
#include "tests/engine/presets/UserPresetTestSupport.h"
#include "builder/ContainerBuilder.h"
#include "toolkit/controls/UIContainer.h"

#include <JuceHeader.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace editortest
{
// The real processor, prepared as a host has it, with an editor of the test design. Each test
// starts from an empty user folder and no favourites, and gets the process-wide UI metrics back
// as they were.
class EditorTest : public presettest::UserFolderTest
{
protected:
    void SetUp() override
    {
        UserFolderTest::SetUp();
        PluginProcessor::getSettingsFileLocation().deleteFile();
    }

    void TearDown() override
    {
        window.reset();
        editor.reset();
        UserFolderTest::TearDown();
    }

    // A prepared processor (made once per test).
    QuillaroProcessor& processor()
    {
        if (UserFolderTest::processor == nullptr)
            makeProcessor().prepareToPlay (48000.0, 512);
        return *UserFolderTest::processor;
    }

    Editor& openEditor (TestDesign::Options options = {})
    {
        editor = std::make_unique<Editor> (processor(), std::make_unique<TestDesign> (options), std::make_unique<ContainerBuilder>());
        editor->startListening();
        return *editor;
    }

    void closeEditor()
    {
        window.reset();
        editor.reset();
    }

    void closeWindow() { window.reset(); }

    // The editor in a window, for clicks.
    testsupport::WindowHarness& showInWindow()
    {
        window = std::make_unique<testsupport::WindowHarness> (*editor);
        return *window;
    }

    TestDesign& design() { return static_cast<TestDesign&> (*editor->design); }
    PluginHeader& header() { return *editor->design->header; }
    PresetBrowser& browser() { return *header().presetBrowser; }
    UIContainer& control (int id) { return *editor->containers.at (id); }

    // One tick of the editor's timer.
    void tick() { editor->timerCallback(); }

    juce::RangedAudioParameter& host (const juce::String& id) { return *processor().parameterState.getParameter (id); }
    float valueOf (const juce::String& id) { return host (id).convertFrom0to1 (host (id).getValue()); }
    void set (const juce::String& id, float value) { host (id).setValueNotifyingHost (host (id).convertTo0to1 (value)); }

    // Clicks the centre of a component inside the editor's window.
    void click (const juce::Component& c)
    {
        window->click (editor->getLocalPoint (&c, c.getLocalBounds().getCentre()).toFloat());
    }

    testsupport::ScopedUIMetrics savedMetrics { UIMetrics::values };
    std::unique_ptr<Editor> editor;
    std::unique_ptr<testsupport::WindowHarness> window;
};
} // namespace editortest
