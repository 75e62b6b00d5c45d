#pragma once

#include <JuceHeader.h>

// The one way a user's file (a preset, the settings file) is written. The bytes are made in
// memory first; they go to a temporary file of this write's own beside the file, are read back
// and compared, and only then replace the file in one rename. On any failure the temporary file
// is removed, the file keeps every byte it had, and the caller is told.
//
// A target that is a symbolic link keeps the link: the file at the end of the links is replaced.
// The replaced file keeps its permission bits, and a file this user may not write is not
// replaced at all.
namespace AtomicFileWrite
{
enum class Outcome
{
    written,
    readOnly, // the file is there but this user may not write it
    failed
};

Outcome replaceFile (const juce::File& target, const void* data, size_t size);
Outcome replaceFile (const juce::File& target, const juce::MemoryBlock& bytes);

// Renames source over destination in one step, or fails with destination untouched: never the
// framework's fallback, which deletes the destination and copies without checking the writes.
bool renameOver (const juce::File& source, const juce::File& destination);

// The file a write to path lands in: the end of its chain of symbolic links (a link to nothing
// gives the path it names); path itself when it is no link. Invalid for a chain that loops.
juce::File fileBehindLinks (const juce::File& path);
} // namespace AtomicFileWrite
