#pragma once

#include <JuceHeader.h>

#include "toolkit/controls/ControlEditorEntry.h"

// One parameter to edit in the value-entry overlay: the entry a control made, with the host
// parameter it writes. Copied by value.
struct ControlEditorTarget
{
    juce::RangedAudioParameter* parameter = nullptr;  // not owned
    ControlEditorEntry entry;
};
