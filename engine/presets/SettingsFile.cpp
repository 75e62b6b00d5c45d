#include "engine/presets/SettingsFile.h"

#include "engine/presets/AtomicFileWrite.h"
#include "engine/presets/PresetParser.h"
#include "engine/presets/RegularFileRead.h"

#include <cerrno>
#include <fcntl.h>
#include <map>
#include <unistd.h>

// A write lock on the lock file, taken with fcntl as the framework's inter-process lock takes
// it, so that older builds, which use that lock, are kept out too. Unlike the framework's lock it
// reports held only when the system granted it: a lock file that cannot be opened for writing (a
// folder in its place, a file of another user) counts as busy. A read-only descriptor would do no
// good: it allows only a read lock, which does not keep out other read locks, and a flock would
// not keep out the fcntl locks of other instances and older builds.
class SettingsLockFile
{
public:
    explicit SettingsLockFile (juce::String pathToUse) : path (std::move (pathToUse)) {}
    ~SettingsLockFile() { release(); }

    // Without waiting. A thread that holds it may take it again (counted).
    bool tryEnter()
    {
        if (fd >= 0)
        {
            ++count;
            return true;
        }

        // Never waits on whatever sits at the path (a pipe opens without a reader).
        const int opened = ::open (path.toRawUTF8(), O_RDWR | O_CREAT | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0644);
        if (opened < 0)
            return false;

        struct flock whole {};
        whole.l_type = F_WRLCK;
        whole.l_whence = SEEK_SET;
        int result;
        do
            result = ::fcntl (opened, F_SETLK, &whole);
        while (result != 0 && errno == EINTR);

        if (result != 0)
        {
            ::close (opened);
            return false;
        }

        fd = opened;
        count = 1;
        return true;
    }

    void exit()
    {
        if (fd >= 0 && --count == 0)
            release();
    }

private:
    // Closing the descriptor drops the lock: no other descriptor of this process is ever open on
    // the lock file (one object per file for the process), so none can drop it early.
    void release()
    {
        if (fd >= 0)
            ::close (fd);
        fd = -1;
        count = 0;
    }

    const juce::String path;
    int fd = -1;
    int count = 0;

    JUCE_DECLARE_NON_COPYABLE (SettingsLockFile)
};

namespace
{
// The framework's settings-file magic numbers, read and written little-endian.
const int magicCompressed = static_cast<int> (juce::ByteOrder::makeInt ('C', 'P', 'R', 'P'));
const int magicPlain = static_cast<int> (juce::ByteOrder::makeInt ('P', 'R', 'O', 'P'));

// The framework's own compression level for these files, so the bytes match its save.
constexpr int compressionLevel = 9;

// A binary file larger than this is no settings file of ours; reading stops there.
constexpr juce::int64 maxBinaryFileSize = 16 << 20;

const char* const fileTag = "PROPERTIES";
const char* const valueTag = "VALUE";

using ReadOutcome = RegularFileRead::Outcome;

// The whole file, when it is a regular file: anything else at the path is never opened in a way
// that blocks (a pipe would hold up every new instance).
ReadOutcome readBytes (const juce::File& file, juce::MemoryBlock& bytes)
{
    return RegularFileRead::readWhole (file, maxBinaryFileSize, bytes);
}

bool hasBinaryMagic (const juce::MemoryBlock& bytes)
{
    if (bytes.getSize() < 4)
        return false;
    const auto magic = static_cast<int> (juce::ByteOrder::littleEndianInt (bytes.getData()));
    return magic == magicCompressed || magic == magicPlain;
}

// The framework hands a settings file's bytes to its XML parser as they are (only text with a
// UTF-16 byte-order mark is converted first), and the parser steps through them by lead bytes
// alone, so a broken sequence at the end makes it read past them. Text converted to a string is
// always valid UTF-8, so the check is made on the bytes.
bool isUtf8ThatTheParserCanRead (const juce::MemoryBlock& bytes)
{
    const auto* data = static_cast<const char*> (bytes.getData());
    const auto size = static_cast<int> (bytes.getSize());

    if (size >= 2 && (juce::CharPointer_UTF16::isByteOrderMarkBigEndian (data)
                      || juce::CharPointer_UTF16::isByteOrderMarkLittleEndian (data)))
        return true;

    const int start = size >= 3 && juce::CharPointer_UTF8::isByteOrderMark (data) ? 3 : 0;
    return juce::CharPointer_UTF8::isValidString (data + start, size - start);
}

// Content that older builds and the framework (which reads a file without one of its binary magic
// numbers as XML, with a parser that recurses once per nesting level) must not be given. Once the
// magic number matches, the framework never parses XML.
bool isRefusedContent (const juce::MemoryBlock& bytes)
{
    if (hasBinaryMagic (bytes))
        return false;

    if (static_cast<juce::int64> (bytes.getSize()) > maxPresetFileSize || ! isUtf8ThatTheParserCanRead (bytes))
        return true;

    // The framework's own files never name a document type; read from a file, one would let the
    // parser open whatever other file it names, and expand the entities declared there.
    juce::MemoryInputStream stream (bytes, false);
    const auto text = readPresetText (stream);
    return text.has_value() && (! isXmlSafeToParse (*text) || text->containsIgnoreCase ("<!DOCTYPE"));
}

// As the framework reads its binary format: a count, then key and value strings until the count
// or the stream ends.
void readBinaryValues (juce::InputStream& input, juce::StringPairArray& values)
{
    juce::BufferedInputStream in (input, 2048);
    int count = in.readInt();
    while (--count >= 0 && ! in.isExhausted())
    {
        const auto key = in.readString();
        const auto value = in.readString();
        if (key.isNotEmpty())
            values.set (key, value);
    }
}

// The values of content that is not refused, as the framework reads them; none when the content
// is no settings file.
juce::StringPairArray valuesOf (const juce::MemoryBlock& bytes)
{
    juce::StringPairArray values (false);
    const auto* data = static_cast<const char*> (bytes.getData());

    if (hasBinaryMagic (bytes))
    {
        juce::MemoryInputStream raw (data + 4, bytes.getSize() - 4, false);
        if (static_cast<int> (juce::ByteOrder::littleEndianInt (data)) == magicCompressed)
        {
            juce::GZIPDecompressorInputStream unzipped (raw);
            readBinaryValues (unzipped, values);
        }
        else
        {
            readBinaryValues (raw, values);
        }
        return values;
    }

    juce::MemoryInputStream stream (bytes, false);
    const auto text = readPresetText (stream);
    const auto xml = text.has_value() ? parsePresetText (*text) : nullptr;
    if (xml == nullptr || ! xml->hasTagName (fileTag))
        return values;

    for (auto* e : xml->getChildWithTagNameIterator (valueTag))
    {
        const auto name = e->getStringAttribute ("name");
        if (name.isEmpty())
            continue;

        // A value that holds XML is stored as a child element.
        values.set (name, e->getFirstChildElement() != nullptr
                              ? e->getFirstChildElement()->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader())
                              : e->getStringAttribute ("val"));
    }
    return values;
}

bool isRefusedFile (const juce::File& file)
{
    juce::MemoryBlock bytes;
    const auto outcome = readBytes (file, bytes);
    return outcome == ReadOutcome::tooLarge || (outcome == ReadOutcome::read && isRefusedContent (bytes));
}

juce::File keptAsideFile (const juce::File& file)
{
    auto kept = file.getSiblingFile (file.getFileName() + ".corrupt");
    for (int n = 2; kept.exists(); ++n)
        kept = file.getSiblingFile (file.getFileName() + ".corrupt-" + juce::String (n));
    return kept;
}

// A process's fcntl lock lets every thread of the process in, and a second descriptor on the same
// file in one process would not keep the first one's holder out (closing it would even drop the
// lock): one lock object per file for the process, entered under a lock of the process's own.
juce::CriticalSection& processLock()
{
    static juce::CriticalSection lock;
    return lock;
}

std::map<juce::String, std::unique_ptr<SettingsLockFile>>& locksByName()
{
    static std::map<juce::String, std::unique_ptr<SettingsLockFile>> locks;
    return locks;
}
} // namespace

SettingsFile::SettingsFile (juce::File settingsFile) : file (std::move (settingsFile)) {}

SettingsFile::Contents SettingsFile::read() const
{
    Contents contents;
    juce::MemoryBlock bytes;
    switch (readBytes (file, bytes))
    {
        case ReadOutcome::missing:
            contents.status = Status::missing;
            break;
        case ReadOutcome::failed:
        case ReadOutcome::notRegular:
            contents.status = Status::unreadable;
            break;
        case ReadOutcome::tooLarge:
            contents.status = Status::refused;
            break;
        case ReadOutcome::read:
            if (isRefusedContent (bytes))
            {
                contents.status = Status::refused;
            }
            else
            {
                contents.status = Status::read;
                contents.values = valuesOf (bytes);
            }
            break;
    }
    return contents;
}

bool SettingsFile::write (const juce::StringPairArray& values) const
{
    const auto folder = file.getParentDirectory();
    if (! folder.isDirectory() && ! folder.createDirectory().wasOk())
        return false;
    return AtomicFileWrite::replaceFile (file, bytesOf (values)) == AtomicFileWrite::Outcome::written;
}

bool SettingsFile::setAsideIfRefused() const
{
    if (! isRefusedFile (file))
        return true;

    return AtomicFileWrite::renameOver (file, keptAsideFile (file)) || ! isRefusedFile (file);
}

juce::MemoryBlock SettingsFile::bytesOf (const juce::StringPairArray& values)
{
    juce::MemoryOutputStream out;
    out.writeInt (magicCompressed);
    {
        // Finished as it goes out of scope.
        juce::GZIPCompressorOutputStream zipped (out, compressionLevel);
        const auto& keys = values.getAllKeys();
        const auto& texts = values.getAllValues();
        zipped.writeInt (values.size());
        for (int i = 0; i < values.size(); ++i)
        {
            zipped.writeString (keys[i]);
            zipped.writeString (texts[i]);
        }
    }
    return out.getMemoryBlock();
}

SettingsFile::Lock::Lock (const SettingsFile& settings, int maxWaitMilliseconds)
{
    // Beside the settings file, where older builds' framework lock puts it too.
    const auto& settingsFile = settings.getFile();
    const auto name = settingsFile.getSiblingFile ("." + settingsFile.getFileName() + ".lock").getFullPathName();
    settingsFile.getParentDirectory().createDirectory();
    const auto start = juce::Time::getMillisecondCounter();

    for (;;)
    {
        // Another thread of this process holds it only for a read and a write, never while it
        // waits for another process.
        processLock().enter();
        auto& lock = locksByName()[name];
        if (lock == nullptr)
            lock = std::make_unique<SettingsLockFile> (name);
        if (lock->tryEnter())
        {
            held = lock.get();
            return;
        }
        processLock().exit();

        if (juce::Time::getMillisecondCounter() - start >= static_cast<juce::uint32> (juce::jmax (0, maxWaitMilliseconds)))
            return;
        juce::Thread::sleep (5);
    }
}

SettingsFile::Lock::~Lock()
{
    if (held != nullptr)
    {
        held->exit();
        processLock().exit();
    }
}
