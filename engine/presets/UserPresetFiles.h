#pragma once

#include <JuceHeader.h>

// The file side of user presets. A preset name typed by the user becomes a file name in the
// user preset folder, so every name passes checkPresetName first, and every file is checked
// to lie directly in that folder before it is written or deleted.
namespace UserPresetFiles
{
// Longest preset name, in characters.
constexpr int maxNameLength = 100;

// Why name cannot be used for a preset file, as a sentence for the user; empty when it can.
// Rejects empty names, names that leave the folder or name a device, characters that file
// systems refuse, and names too long for a file name.
juce::String checkPresetName (const juce::String& name, const juce::String& extension);

// True when file lies directly in folder (not in a sub-folder, not elsewhere).
bool isDirectlyInside (const juce::File& file, const juce::File& folder);

// The file a preset of this name is saved to: folder / "<name>.<extension>", or an invalid
// File when the name fails checkPresetName or the result would not lie directly in folder.
juce::File fileForPresetName (const juce::File& folder, const juce::String& name, const juce::String& extension);

// Writes text (UTF-8, as it stands) over target through AtomicFileWrite: target holds either its
// old content or all of the new one. OK only when the new text landed, otherwise the reason as a
// sentence for the user; no temporary file is left behind.
juce::Result writeFileAtomically (const juce::File& target, const juce::String& text);
} // namespace UserPresetFiles
