#pragma once

#include <JuceHeader.h>

#include <memory>

class SettingsLockFile;

// The per-user settings file that keeps the favourites, shared by every instance in every
// process. Stored in the framework's compressed binary properties format (its magic number, then
// a zlib stream of the count and the key and value strings), so files written by the framework,
// by older builds and by this class read alike; the framework's XML format is still read.
//
// Every write replaces the whole file in one rename (AtomicFileWrite), so reading needs no lock.
// Only a read-change-write does: it holds a Lock from the read to the rename.
class SettingsFile
{
public:
    explicit SettingsFile (juce::File file);

    const juce::File& getFile() const noexcept { return file; }

    enum class Status
    {
        read,       // the values (none when the content is no settings file)
        missing,    // there is no file: no values
        unreadable, // the file is there but could not be read now: its values are unknown
        refused     // content the framework's XML parser must not be given: no values
    };

    struct Contents
    {
        Status status = Status::missing;
        juce::StringPairArray values { false };
    };

    // The file as it is now.
    Contents read() const;

    // Writes values over the file, creating its folder when needed. False, and the file keeps
    // every byte it had, when the new file could not be written whole.
    bool write (const juce::StringPairArray& values) const;

    // Moves a refused file aside, to "<name>.corrupt" (or "<name>.corrupt-2" and on: an older one
    // is never replaced), so that the next write does not replace it and a person can still
    // recover it. False when a refused file is still in place. Under a Lock, so two instances
    // never pick the same free name for two files.
    bool setAsideIfRefused() const;

    // The bytes of a file holding values, exactly as the framework's compressed binary save makes
    // them.
    static juce::MemoryBlock bytesOf (const juce::StringPairArray& values);

    // Held from a read to the write that depends on it: by one thread of the process at a time,
    // and by one process at a time. Waits at most the given time; nothing waits on it while
    // holding the lock of the process's own, so a thread that gives up never held up another.
    class Lock
    {
    public:
        Lock (const SettingsFile& settings, int maxWaitMilliseconds);
        ~Lock();

        bool isLocked() const noexcept { return held != nullptr; }

    private:
        SettingsLockFile* held = nullptr;

        JUCE_DECLARE_NON_COPYABLE (Lock)
    };

private:
    juce::File file;
};
