#pragma once

#include <JuceHeader.h>

#include "engine/presets/UserPresetFiles.h"

namespace browsertest
{
// The engine's own check of user preset names, as the editor plugs it into the save-as dialog.
inline juce::String enginePresetNameCheck (const juce::String& name)
{
    return UserPresetFiles::checkPresetName (name, "eq3prs");
}
} // namespace browsertest
