#include "engine/processor/PluginProcessor.h"
#include "engine/presets/PresetParser.h"

#include <ProductInfo.h>

#include <algorithm>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace
{
const char* const favouritesKey = "favorites";

// One favourite per line, "<pack>/<preset>"; a line that does not split into exactly two parts
// (the empty piece after the last line feed, a name holding "/") names nothing.
void markFavourites (const std::vector<Preset*>& presets, const juce::String& text)
{
    std::vector<std::pair<juce::String, juce::String>> pairs;

    // Lines split with no quoting: a name holding a double quote must not swallow the lines
    // after it.
    for (const auto& line : juce::StringArray::fromTokens (text, "\n", ""))
    {
        const auto parts = juce::StringArray::fromTokens (line, "/", "\"");
        if (parts.size() == 2)
            pairs.emplace_back (parts[0], parts[1]);
    }

    for (auto* preset : presets)
    {
        preset->setFavourite (false);

        if (preset->pack == nullptr)
            continue;

        for (const auto& [packName, presetName] : pairs)
        {
            if (presetName == preset->name && packName == preset->pack->name)
            {
                preset->setFavourite (true);
                break;
            }
        }
    }
}

// The framework reads a settings file without one of its binary magic numbers as XML, and its
// parser recurses once per nesting level: a file nested some thousands deep overflows the stack
// while the processor is being built. Such a file has to pass the preset files' guard before the
// framework sees it. (Once the magic number matches, the framework never parses XML.)
bool isBinarySettingsFile (const juce::File& file)
{
    juce::FileInputStream stream (file);
    if (stream.failedToOpen())
        return false;

    const auto magic = stream.readInt();
    return magic == static_cast<int> (juce::ByteOrder::makeInt ('C', 'P', 'R', 'P'))
           || magic == static_cast<int> (juce::ByteOrder::makeInt ('P', 'R', 'O', 'P'));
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

bool isRefusedSettingsFile (const juce::File& file)
{
    if (! file.existsAsFile() || isBinarySettingsFile (file))
        return false;

    if (file.getSize() > maxPresetFileSize)
        return true;

    // A file that cannot be read at all is no danger: the framework cannot read it either.
    juce::MemoryBlock bytes;
    if (! file.loadFileAsData (bytes))
        return false;

    if (! isUtf8ThatTheParserCanRead (bytes))
        return true;

    // The framework's own files never name a document type; read from a file, one would let the
    // parser open whatever other file it names, and expand the entities declared there.
    juce::MemoryInputStream stream (bytes, false);
    const auto text = readPresetText (stream);
    return text.has_value() && (! isXmlSafeToParse (*text) || text->containsIgnoreCase ("<!DOCTYPE"));
}

// "<name>.corrupt", or "<name>.corrupt-2" and on when that is taken: an older one is never
// replaced.
juce::File keptAsideFile (const juce::File& file)
{
    auto kept = file.getSiblingFile (file.getFileName() + ".corrupt");
    for (int n = 2; kept.exists(); ++n)
        kept = file.getSiblingFile (file.getFileName() + ".corrupt-" + juce::String (n));
    return kept;
}

// A refused file moves out of the framework's way to a name beside it that says what it is, so
// that the next save does not replace it and a person can still recover it. False when a refused
// file is still in place (it could not be moved, and nobody else moved it). Called under the
// settings file's lock, so two instances never pick the same free name for two files.
bool setAsideIfRefused (const juce::File& file)
{
    if (! isRefusedSettingsFile (file))
        return true;

    return file.moveFileTo (keptAsideFile (file)) || ! isRefusedSettingsFile (file);
}

juce::String favouritesText (const std::vector<Preset*>& presets)
{
    juce::String text;
    for (auto* preset : presets)
        if (preset->isFavourite && preset->pack != nullptr)
            text << preset->pack->name << "/" << preset->name << "\n";
    return text;
}

// The lines of a favourites text, each once, without the empty piece after the last line feed.
juce::StringArray linesOf (const juce::String& text)
{
    auto lines = juce::StringArray::fromTokens (text, "\n", "");
    lines.removeEmptyStrings (false);
    lines.removeDuplicates (false);
    return lines;
}

juce::StringArray linesMissingFrom (const juce::StringArray& lines, const juce::StringArray& others)
{
    juce::StringArray missing;
    for (const auto& line : lines)
        if (! others.contains (line))
            missing.add (line);
    return missing;
}

// The favourites on disk with one instance's changes applied, in the order of that instance's
// preset list; lines of presets it does not list (another instance's new user presets) follow in
// the order they had. A line on disk that names no preset any more (stillNamesAPreset) is left
// out.
template <typename Predicate>
juce::String applyChanges (const juce::String& onDisk, const juce::StringArray& added, const juce::StringArray& removed,
                           const std::vector<Preset*>& presets, Predicate stillNamesAPreset)
{
    juce::StringArray remaining;
    for (const auto& line : linesMissingFrom (linesOf (onDisk), removed))
        if (stillNamesAPreset (line))
            remaining.add (line);
    remaining.addArray (linesMissingFrom (added, remaining));

    juce::String text;
    for (auto* preset : presets)
    {
        if (preset->pack == nullptr)
            continue;

        const auto line = preset->pack->name + "/" + preset->name;
        if (remaining.contains (line))
        {
            text << line << "\n";
            remaining.removeString (line);
        }
    }

    for (const auto& line : remaining)
        text << line << "\n";
    return text;
}

// Held while the settings file is read, set aside, or read, changed and written: by one thread
// of the process at a time, and by one process at a time. The framework's inter-process lock lets
// every thread of a process in once the process holds it, and a second lock object on the same
// name in one process would not keep the first one's holder out, hence one lock object per file
// for the process, entered under a lock of the process's own.
class SettingsFileLock
{
public:
    explicit SettingsFileLock (const juce::File& settings)
        : threadLock (processLock())
    {
        // Beside the settings file: the framework takes a full path as the lock file's place
        // (and as the name of a system-wide mutex where there are no lock files).
        const auto name = settings.getSiblingFile ("." + settings.getFileName() + ".lock").getFullPathName();
        auto& lock = locksByName()[name];
        if (lock == nullptr)
            lock = std::make_unique<juce::InterProcessLock> (name);

        // Bounded: another process that hangs holding it costs this one a missed read or write,
        // never a frozen editor.
        if (lock->enter (maxWaitMilliseconds))
            held = lock.get();
    }

    ~SettingsFileLock()
    {
        if (held != nullptr)
            held->exit();
    }

    bool isLocked() const noexcept { return held != nullptr; }

private:
    static constexpr int maxWaitMilliseconds = 2000;

    static juce::CriticalSection& processLock()
    {
        static juce::CriticalSection lock;
        return lock;
    }

    static std::map<juce::String, std::unique_ptr<juce::InterProcessLock>>& locksByName()
    {
        static std::map<juce::String, std::unique_ptr<juce::InterProcessLock>> locks;
        return locks;
    }

    const juce::ScopedLock threadLock;
    juce::InterProcessLock* held = nullptr;

    JUCE_DECLARE_NON_COPYABLE (SettingsFileLock)
};

// Brings the framework's object up to date with the file, under the settings file's lock. The
// framework's reload only adds what it finds: the old values go first, so a file that is gone or
// unreadable gives no favourites instead of the last ones seen. False when a refused file is still
// in place, which is then neither read nor to be written over.
bool readFromDisk (juce::PropertiesFile& settings)
{
    const juce::ScopedLock lock (settings.getLock());
    settings.getAllProperties().clear();
    if (! setAsideIfRefused (settings.getFile()))
        return false;
    settings.reload();
    return true;
}
} // namespace

juce::File PluginProcessor::getSettingsFileLocation()
{
    // Where Linux users expect application settings (the XDG config folder); on Windows the
    // user's application-data folder, as the framework's own rule gives it there.
    const juce::String product (ProductInfo::name);
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
        .getChildFile (ProductInfo::maker)
        .getChildFile (product)
        .getChildFile (product + ".settings");
}

void PluginProcessor::createSettingsFile()
{
    juce::PropertiesFile::Options options;
    options.applicationName = ProductInfo::name;
    options.filenameSuffix = ".settings";
    options.folderName = juce::String (ProductInfo::maker) + "/" + ProductInfo::name;
    options.osxLibrarySubFolder = "Application Support";
    options.commonToAllUsers = false;
    options.ignoreCaseOfKeyNames = false;
    options.doNotSave = false;
    options.millisecondsBeforeSaving = 3000;
    options.storageFormat = juce::PropertiesFile::storeAsCompressedBinary;
    options.processLock = nullptr;

    // The framework reads the file as it is created. One that must not be read and cannot be
    // moved aside (or is not moved, because another process held the lock too long) leaves this
    // instance without favourites, and the file untouched.
    const auto file = getSettingsFileLocation();
    const SettingsFileLock lock (file);
    if (lock.isLocked() ? setAsideIfRefused (file) : ! isRefusedSettingsFile (file))
        settingsFile = new juce::PropertiesFile (file, options);
}

// A star changes one line of the file as it is now, not the whole list as this instance last saw
// it: another instance (or process) may have changed other lines since. What this instance
// changed is the difference between its marks and the favourites it last read or wrote.
void PluginProcessor::saveFavourites()
{
    if (settingsFile == nullptr)
        return;

    const juce::ScopedLock listLock (presetListLock);
    const auto marked = favouritesText (presets);
    const auto mine = linesOf (marked);
    const auto synced = linesOf (favouritesInSync);
    const auto added = linesMissingFrom (mine, synced);
    const auto removed = linesMissingFrom (synced, mine);
    if (added.isEmpty() && removed.isEmpty())
        return;

    const SettingsFileLock lock (settingsFile->getFile());
    if (! lock.isLocked())
        return;

    const juce::ScopedLock fileLock (settingsFile->getLock());
    if (! readFromDisk (*settingsFile))
        return;

    auto& properties = settingsFile->getAllProperties();
    const bool hadKey = properties.containsKey (favouritesKey);
    const auto onDisk = properties[favouritesKey];
    const auto changed = applyChanges (onDisk, added, removed, presets,
                                       [this] (const juce::String& line) { return namesAPreset (line); });
    if (hadKey && changed == onDisk)
    {
        favouritesInSync = marked;
        return;
    }

    properties.set (favouritesKey, changed);
    const bool saved = settingsFile->save();

    // Never written later (by the framework's own timer or destructor) outside the lock; a failed
    // save leaves the change to the next one.
    settingsFile->setNeedsToBeSaved (false);
    if (saved)
    {
        favouritesInSync = marked;
    }
    else if (hadKey)
    {
        properties.set (favouritesKey, onDisk);
    }
    else
    {
        properties.remove (favouritesKey);
    }
}

bool PluginProcessor::namesAPreset (const juce::String& line) const
{
    const auto parts = juce::StringArray::fromTokens (line, "/", "\"");
    if (parts.size() != 2)
        return false;

    const auto& packName = parts[0];
    const auto& presetName = parts[1];
    for (const auto* preset : presets)
        if (preset->pack != nullptr && preset->pack->name == packName && preset->name == presetName)
            return true;

    // Another instance may have saved a user preset since this one last read the folder: the
    // folder decides. A pack this instance does not hold is not its to judge.
    if (packName == userPack->name)
        return userPresetFileExists (presetName);

    return std::none_of (packs.begin(), packs.end(), [&packName] (const PresetPack* pack) { return pack->name == packName; });
}

void PluginProcessor::loadFavourites()
{
    if (settingsFile == nullptr)
        return;

    {
        const SettingsFileLock lock (settingsFile->getFile());
        if (lock.isLocked())
            readFromDisk (*settingsFile);
    }

    reapplyFavourites();
}

void PluginProcessor::reapplyFavourites()
{
    if (settingsFile == nullptr)
        return;

    const auto text = settingsFile->getValue (favouritesKey);

    // Marking changes the records' pack memberships, which a host thread's preset load reads
    // through the filtered list.
    const juce::ScopedLock lock (presetListLock);
    markFavourites (presets, text);
    favouritesInSync = favouritesText (presets);
}

void PluginProcessor::saveFavouritesIfChanged()
{
    // Only this instance's own changes reach the file.
    saveFavourites();
}
