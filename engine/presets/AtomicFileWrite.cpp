#include "engine/presets/AtomicFileWrite.h"

#include <cstring>
#include <random>

namespace AtomicFileWrite
{
namespace
{
// 128 bits from the system's random source, which any thread may draw from: a name that no other
// writer, in this process or another, picks too.
juce::String randomName()
{
    std::random_device source;
    juce::String name;
    for (int i = 0; i < 4; ++i)
        name << juce::String::toHexString (static_cast<juce::int64> (source())).paddedLeft ('0', 8);
    return name;
}

// Whether file holds exactly these bytes. Read through the stream itself: its status is the only
// sign of a read error (a failed read looks like the end of the file otherwise).
bool holdsExactly (const juce::File& file, const void* data, size_t size)
{
    juce::FileInputStream stream (file);
    if (stream.failedToOpen())
        return false;

    const auto* expected = static_cast<const char*> (data);
    char buffer[8192];
    size_t compared = 0;
    for (;;)
    {
        const int got = stream.read (buffer, static_cast<int> (sizeof (buffer)));
        if (got <= 0)
            break;
        const auto n = static_cast<size_t> (got);
        if (compared + n > size || std::memcmp (buffer, expected + compared, n) != 0)
            return false;
        compared += n;
    }

    return ! stream.getStatus().failed() && compared == size;
}
} // namespace

bool replaceFile (const juce::File& target, const void* data, size_t size)
{
    // No preset extension in the temporary name (the framework's default keeps the target's), so
    // a file left behind by a crash is never listed as a preset. The temporary file is deleted
    // whenever the write does not land.
    const auto folder = target.getParentDirectory();
    juce::TemporaryFile temporary (target, folder.getChildFile (".quillaro-save-" + randomName() + ".tmp"));

    {
        juce::FileOutputStream stream (temporary.getFile());
        if (stream.failedToOpen())
            return false;

        // A buffered write that comes up short when the buffer is flushed (a full disk, a quota, a
        // file-size limit) leaves the stream's status OK: only the read-back below notices it.
        const bool written = size == 0 || stream.write (data, size);
        stream.flush(); // also waits for the data to reach the disk
        if (! written || stream.getStatus().failed())
            return false;
    }

    if (! holdsExactly (temporary.getFile(), data, size))
        return false;

    return temporary.overwriteTargetFileWithTemporary();
}

bool replaceFile (const juce::File& target, const juce::MemoryBlock& bytes)
{
    return replaceFile (target, bytes.getData(), bytes.getSize());
}
} // namespace AtomicFileWrite
