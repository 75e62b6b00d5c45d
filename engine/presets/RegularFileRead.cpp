/*
 * Reads a file whole only when the open descriptor is a regular file, mapping each way it can fail
 * to an Outcome; Descriptor closes the descriptor on every return path, so no branch leaks it.
 */
#include "engine/presets/RegularFileRead.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace RegularFileRead
{
namespace
{
struct Descriptor
{
    explicit Descriptor (int fd) : fd (fd) {}
    ~Descriptor()
    {
        if (fd >= 0)
            ::close (fd);
    }
    const int fd;
    JUCE_DECLARE_NON_COPYABLE (Descriptor)
};
} // namespace

Outcome readWhole (const juce::File& file, juce::int64 maxSize, juce::MemoryBlock& bytes)
{
    // O_NONBLOCK lets a pipe with no writer open at once instead of waiting, and the type check
    // below runs on this descriptor, not the path.
    const Descriptor descriptor (::open (file.getFullPathName().toRawUTF8(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (descriptor.fd < 0)
        return errno == ENOENT ? Outcome::missing : Outcome::failed;

    struct stat info {};
    if (::fstat (descriptor.fd, &info) != 0)
        return Outcome::failed;
    if (! S_ISREG (info.st_mode))
        return Outcome::notRegular;
    // Refuses an oversized file before reading any byte.
    if (info.st_size > maxSize)
        return Outcome::tooLarge;

    // The size may change while the file is read: the limit is checked on what was read.
    juce::MemoryOutputStream out;
    char buffer[8192];
    for (;;)
    {
        const auto got = ::read (descriptor.fd, buffer, sizeof (buffer));
        if (got < 0)
        {
            // A read interrupted by a signal is retried rather than reported as failed.
            if (errno == EINTR)
                continue;
            return Outcome::failed;
        }
        if (got == 0)
            break;
        out.write (buffer, static_cast<size_t> (got));
        // Checked after every chunk, so at most one 8192-byte buffer past maxSize is ever held.
        if (static_cast<juce::int64> (out.getDataSize()) > maxSize)
            return Outcome::tooLarge;
    }

    bytes = out.getMemoryBlock();
    return Outcome::read;
}
} // namespace RegularFileRead
