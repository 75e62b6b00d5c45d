#pragma once

#include <JuceHeader.h>

#include "engine/presets/Preset.h"

#include <vector>

// What the header reports: every preset and edit action of the header and of the preset browser
// it owns. The editor implements it; the header calls it only while its delegate is set.
class PluginHeaderDelegate
{
public:
    virtual ~PluginHeaderDelegate() = default;

    virtual void selectPresetPack (PresetPack* pack) = 0;
    // A row of the browser's preset list: an index into the filtered list.
    virtual void loadPresetFromList (int index) = 0;
    virtual void loadPreviousPreset() = 0;
    virtual void loadNextPreset() = 0;
    // The SAVE question was confirmed while the processor has a current preset.
    virtual void overwritePreset (Preset* preset) = 0;
    // The save-as dialog was confirmed, or the SAVE question without a current preset.
    virtual void savePresetAs (const juce::String& name, std::vector<juce::String> categories) = 0;
    // The delete question was confirmed while the processor has a current preset.
    virtual void deletePreset (Preset* preset) = 0;
    virtual void setCategoryFilter (std::vector<juce::String> categories) = 0;
    virtual void setSearchText (const juce::String& text) = 0;
    // A favourite star was toggled; the preset's flag is already set.
    virtual void favouritesChanged() = 0;
    virtual void randomizeParameters() = 0;
    virtual void undo() = 0;
    virtual void redo() = 0;
    // The preset-name button has just shown the browser.
    virtual void presetBrowserOpened() = 0;
};
