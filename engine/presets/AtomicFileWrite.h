#pragma once

#include <JuceHeader.h>

// The one way a user's file (a preset, the settings file) is written. The bytes are made in
// memory first; they go to a temporary file of this write's own beside the target, are read back
// and compared, and only then replace the target in one rename. On any failure the temporary file
// is removed, the target keeps every byte it had, and the caller is told.
namespace AtomicFileWrite
{
bool replaceFile (const juce::File& target, const void* data, size_t size);
bool replaceFile (const juce::File& target, const juce::MemoryBlock& bytes);
} // namespace AtomicFileWrite
