#pragma once

#include <JuceHeader.h>
#include <gtest/gtest.h>

#include "editor/browser/PresetBrowser.h"
#include "product/QuillaroProcessor.h"
#include "support/ScopedUIMetrics.h"
#include "tests/editor/browser/PresetNameCheck.h"
#include "tests/engine/presets/UserPresetTestSupport.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace browsertest
{
// Logs every report of the browser as one line, e.g. "presetSelected 4".
class RecordingBrowserDelegate final : public PresetBrowserDelegate
{
public:
    void presetPackSelected (PresetPack* pack, int row) override
    {
        record ("presetPackSelected " + (pack != nullptr ? pack->name.toStdString() : "null") + " " + std::to_string (row));
    }
    void presetSelected (int row) override { record ("presetSelected " + std::to_string (row)); }
    void overwriteConfirmed() override { record ("overwriteConfirmed"); }
    void saveAsConfirmed (const juce::String& name, std::vector<juce::String> categories) override
    {
        record ("saveAsConfirmed " + name.toStdString() + " [" + joined (categories) + "]");
    }
    void deleteConfirmed() override { record ("deleteConfirmed"); }
    void categoriesChanged (std::vector<juce::String> categories) override
    {
        record ("categoriesChanged [" + joined (categories) + "]");
    }
    void searchTextChanged (const juce::String& text) override { record ("searchTextChanged " + text.toStdString()); }
    void favouriteToggled (Preset* preset) override
    {
        record ("favouriteToggled " + (preset != nullptr ? preset->name.toStdString() : "null"));
    }

    std::vector<std::string> log;
    // Runs at every report, before it is logged (to look at the browser at that moment).
    std::function<void (const std::string&)> onReport;

private:
    static std::string joined (const std::vector<juce::String>& names)
    {
        return juce::StringArray (names.data(), static_cast<int> (names.size())).joinIntoString (",").toStdString();
    }

    void record (const std::string& line)
    {
        if (onReport)
            onReport (line);
        log.push_back (line);
    }
};

// A browser at the size the editor gives it (850 x 352 under a 35-unit header of an 850 x 390
// editor), filled from a real processor with two user presets beside the factory ones.
class FilledBrowser : public presettest::UserFolderTest
{
protected:
    static constexpr int width = 850;
    static constexpr int height = 352;

    void SetUp() override
    {
        UserFolderTest::SetUp();
        // Favourites marked by an earlier test of the same process stay out.
        PluginProcessor::getSettingsFileLocation().deleteFile();
        presettest::writeUserFile ("Bright Sweep.eq3prs", presettest::presetText ({ { "EQGainLow", 3.0 } }, { "sweep", "bright" }));
        presettest::writeUserFile ("Cool Pad.eq3prs", presettest::presetText ({ { "EQGainMid", -4.0 } }));
        makeProcessor();

        browser = std::make_unique<PresetBrowser> (std::vector<juce::String> {}, false);
        browser->setSize (width, height);
        browser->delegate = &reports;
        browser->setPresetPacks (processor->packs);
        refill();
    }

    void TearDown() override
    {
        browser.reset();
        UserFolderTest::TearDown();
    }

    // The processor's filtered list into the browser, as the header hands it on.
    void refill()
    {
        presets = processor->getFilteredPresets();
        browser->setPresets (presets);
    }

    int rowOf (const juce::String& name) const
    {
        for (size_t i = 0; i < presets.size(); ++i)
            if (presets[i]->name == name)
                return static_cast<int> (i);
        ADD_FAILURE() << "no preset " << name << " in the list";
        return -1;
    }

    Preset* presetAt (int row) const { return presets.at (static_cast<size_t> (row)); }

    int packRowOf (const juce::String& name) const
    {
        for (size_t i = 0; i < processor->packs.size(); ++i)
            if (processor->packs[i]->name == name)
                return static_cast<int> (i);
        ADD_FAILURE() << "no pack " << name;
        return -1;
    }

    // Where to click in a list: on the row's text, or on its glyph.
    static juce::Point<float> rowText (const juce::ListBox& list, int row)
    {
        const auto h = list.getRowHeight();
        return { static_cast<float> (list.getX() + h + 40), static_cast<float> (list.getY() + row * h + h / 2) };
    }
    static juce::Point<float> rowGlyph (const juce::ListBox& list, int row)
    {
        const auto h = list.getRowHeight();
        return { static_cast<float> (list.getX() + h / 2), static_cast<float> (list.getY() + row * h + h / 2) };
    }
    // The centre of a component, in the coordinates of the browser.
    juce::Point<float> centreOf (const juce::Component& c) const
    {
        return browser->getLocalPoint (&c, c.getLocalBounds().getCentre()).toFloat();
    }

    testsupport::ScopedUIMetrics metrics { 390.0f };
    RecordingBrowserDelegate reports;
    std::unique_ptr<PresetBrowser> browser;
    std::vector<Preset*> presets;
};
} // namespace browsertest
