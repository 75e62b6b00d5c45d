#pragma once

#include <JuceHeader.h>

#include "engine/presets/Preset.h"

#include <vector>

// What the preset browser reports: every decision the user makes in it. The browser knows nothing
// of the processor; its owner (the header) adds the processor's state and passes each on.
class PresetBrowserDelegate
{
public:
    virtual ~PresetBrowserDelegate() = default;

    virtual void presetPackSelected (PresetPack* pack, int row) = 0;
    // A row of the preset list (an index into the list last given to setPresets).
    virtual void presetSelected (int row) = 0;
    virtual void overwriteConfirmed() = 0;
    virtual void saveAsConfirmed (const juce::String& name, std::vector<juce::String> categories) = 0;
    virtual void deleteConfirmed() = 0;
    virtual void categoriesChanged (std::vector<juce::String> categories) = 0;
    virtual void searchTextChanged (const juce::String& text) = 0;
    // The preset's favourite flag is already set.
    virtual void favouriteToggled (Preset* preset) = 0;
};
