#pragma once

#include <JuceHeader.h>

// Reads a user's file (a preset, the settings file) whole, and only when it is a regular file.
// Anything else at the path (a pipe, a device, a socket, a folder) is refused without blocking:
// the file is opened without waiting for a writer and checked on the open descriptor, so a pipe
// put in the file's place between a look at the path and the open cannot hang the reader.
namespace RegularFileRead
{
enum class Outcome
{
    read,
    missing,    // nothing at the path (or a link to nothing)
    notRegular, // a pipe, a device, a socket or a folder
    failed,     // could not be opened or read now
    tooLarge    // larger than the caller's limit; reading stopped there
};

Outcome readWhole (const juce::File& file, juce::int64 maxSize, juce::MemoryBlock& bytes);
} // namespace RegularFileRead
