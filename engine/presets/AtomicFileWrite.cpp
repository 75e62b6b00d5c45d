#include "engine/presets/AtomicFileWrite.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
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

bool renameOver (const juce::File& source, const juce::File& destination)
{
    return ::rename (source.getFullPathName().toRawUTF8(), destination.getFullPathName().toRawUTF8()) == 0;
}

juce::File fileBehindLinks (const juce::File& path)
{
    // As the system follows links: a relative link is read from its own folder, with that
    // folder's own links resolved first.
    constexpr int maxLinks = 40;
    auto current = path;
    for (int i = 0; i <= maxLinks; ++i)
    {
        char link[PATH_MAX];
        const auto length = ::readlink (current.getFullPathName().toRawUTF8(), link, sizeof (link));
        if (length < 0 || static_cast<size_t> (length) >= sizeof (link))
            return current;

        const auto linked = juce::String::fromUTF8 (link, static_cast<int> (length));
        if (juce::File::isAbsolutePath (linked))
        {
            current = juce::File (linked);
            continue;
        }

        auto folder = current.getParentDirectory();
        if (char* real = ::realpath (folder.getFullPathName().toRawUTF8(), nullptr))
        {
            folder = juce::File (juce::String::fromUTF8 (real));
            std::free (real);
        }
        current = folder.getChildFile (linked);
    }
    return {};
}

Outcome replaceFile (const juce::File& target, const void* data, size_t size)
{
    const auto destination = fileBehindLinks (target);
    if (destination == juce::File())
        return Outcome::failed;

    // An existing file keeps its permission bits; one this user may not write is left as it is
    // (checked with the user's own rights: root's would pass any file).
    struct stat existing {};
    const bool exists = ::stat (destination.getFullPathName().toRawUTF8(), &existing) == 0;
    if (exists && ::faccessat (AT_FDCWD, destination.getFullPathName().toRawUTF8(), W_OK, AT_EACCESS) != 0
        && (errno == EACCES || errno == EROFS))
        return Outcome::readOnly;

    // No preset extension in the temporary name (the framework's default keeps the target's), so
    // a file left behind by a crash is never listed as a preset. The temporary file is in the
    // destination's folder, so the rename never crosses file systems, and it is deleted whenever
    // the write does not land.
    const auto folder = destination.getParentDirectory();
    juce::TemporaryFile temporary (destination, folder.getChildFile (".quillaro-save-" + randomName() + ".tmp"));

    const auto temporaryPath = temporary.getFile().getFullPathName();
    mode_t finalMode = existing.st_mode & 07777;
    {
        juce::FileOutputStream stream (temporary.getFile());
        if (stream.failedToOpen())
            return Outcome::failed;

        // Only this user can read the bytes until they are complete; then the file takes the
        // target's bits (or, for a new file, those it was made with).
        struct stat made {};
        if (::stat (temporaryPath.toRawUTF8(), &made) != 0 || ::chmod (temporaryPath.toRawUTF8(), S_IRUSR | S_IWUSR) != 0)
            return Outcome::failed;
        if (! exists || ! S_ISREG (existing.st_mode))
            finalMode = made.st_mode & 07777;

        // A buffered write that comes up short when the buffer is flushed (a full disk, a quota, a
        // file-size limit) leaves the stream's status OK: only the read-back below notices it.
        const bool written = size == 0 || stream.write (data, size);
        stream.flush(); // also waits for the data to reach the disk
        if (! written || stream.getStatus().failed())
            return Outcome::failed;
    }

    if (! holdsExactly (temporary.getFile(), data, size))
        return Outcome::failed;

    if (::chmod (temporaryPath.toRawUTF8(), finalMode) != 0)
        return Outcome::failed;

    return renameOver (temporary.getFile(), destination) ? Outcome::written : Outcome::failed;
}

Outcome replaceFile (const juce::File& target, const juce::MemoryBlock& bytes)
{
    return replaceFile (target, bytes.getData(), bytes.getSize());
}
} // namespace AtomicFileWrite
