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

// The preset list as a favourites write needs it, copied under the preset-list lock so that the
// write itself runs without it.
struct ListedPresets
{
    juce::StringArray lines; // "<pack>/<preset>" of every listed preset, in list order
    juce::StringArray packNames;
    juce::String userPackName;

    // Whether a line of the favourites still names a preset: one listed, a user preset whose file
    // is in the folder (another instance may have saved it since this one read the folder), or
    // one of a pack this instance does not hold, which is not its to judge.
    template <typename UserFileExists>
    bool stillNamed (const juce::String& line, UserFileExists userFileExists) const
    {
        const auto parts = juce::StringArray::fromTokens (line, "/", "\"");
        if (parts.size() != 2)
            return false;
        if (lines.contains (line))
            return true;
        if (parts[0] == userPackName)
            return userFileExists (parts[1]);
        return ! packNames.contains (parts[0]);
    }
};

// The favourites on disk with one instance's changes applied, in the order of that instance's
// preset list; lines of presets it does not list (another instance's new user presets) follow in
// the order they had. A line on disk that names no preset any more (stillNamesAPreset) is left
// out.
template <typename Predicate>
juce::String applyChanges (const juce::String& onDisk, const juce::StringArray& added, const juce::StringArray& removed,
                           const juce::StringArray& listedLines, Predicate stillNamesAPreset)
{
    juce::StringArray remaining;
    for (const auto& line : linesMissingFrom (linesOf (onDisk), removed))
        if (stillNamesAPreset (line))
            remaining.add (line);
    remaining.addArray (linesMissingFrom (added, remaining));

    juce::String text;
    for (const auto& line : listedLines)
    {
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

// How long a favourites write waits for another process's lock on the settings file on a star
// click or a browser opening: the change stays pending when the lock stays busy.
constexpr int briefLockWaitMilliseconds = 100;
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
    // Nothing is read here: loadFavourites reads the file, without waiting for any lock.
    settingsFile = std::make_unique<SettingsFile> (getSettingsFileLocation());
}

// What the user changed since the marks were last set (a star click sets a record's flag and
// nothing else) joins the pending changes. A pending change is measured against the favourites as
// this instance last read them: a line to add is not there, a line to remove is, so a star and
// its undo cancel out. Under presetListLock.
void PluginProcessor::collectFavouriteChanges()
{
    const auto marked = favouritesText (presets);
    const auto mine = linesOf (marked);
    const auto synced = linesOf (favouritesInSync);
    const auto lastRead = linesOf (favouritesLastRead);

    for (const auto& line : linesMissingFrom (mine, synced))
    {
        favouritesToRemove.removeString (line);
        if (! lastRead.contains (line))
            favouritesToAdd.addIfNotAlreadyThere (line);
    }
    for (const auto& line : linesMissingFrom (synced, mine))
    {
        favouritesToAdd.removeString (line);
        if (lastRead.contains (line))
            favouritesToRemove.addIfNotAlreadyThere (line);
    }
    favouritesInSync = marked;
}

// The favourites read (or written) now become the ones pending changes are measured against. A
// pending change whose line the file now shows as wanted is pending no more: either it landed,
// or another instance made the same change, or (the line changed since this instance last read
// it) another instance's later click decided it. Under presetListLock.
void PluginProcessor::setFavouritesLastRead (const juce::String& text)
{
    favouritesLastRead = text;
    const auto onDisk = linesOf (text);
    for (int i = favouritesToAdd.size(); --i >= 0;)
        if (onDisk.contains (favouritesToAdd[i]))
            favouritesToAdd.remove (i);
    for (int i = favouritesToRemove.size(); --i >= 0;)
        if (! onDisk.contains (favouritesToRemove[i]))
            favouritesToRemove.remove (i);
}

bool PluginProcessor::hasPendingFavourites()
{
    const juce::ScopedLock lock (presetListLock);
    collectFavouriteChanges();
    return ! favouritesToAdd.isEmpty() || ! favouritesToRemove.isEmpty();
}

bool PluginProcessor::saveFavourites()
{
    return writeFavourites (briefLockWaitMilliseconds);
}

void PluginProcessor::saveFavouritesIfChanged()
{
    // The last chance, still only under the lock: a change written without it could erase a star
    // that another process is writing at that moment, and that process has told its user the star
    // is saved. A change still pending when the lock stays busy for all of the wait is dropped.
    writeFavourites (finalFavouritesLockWaitMilliseconds);
}

// A star changes one line of the file as it is now, not the whole list as this instance last saw
// it: another instance (or process) may have changed other lines since. A change leaves the
// pending ones only once a write of it has landed.
bool PluginProcessor::writeFavourites (int maxLockWaitMilliseconds)
{
    if (settingsFile == nullptr)
        return true;

    juce::StringArray added, removed;
    ListedPresets listed;
    {
        const juce::ScopedLock listLock (presetListLock);
        collectFavouriteChanges();
        if (favouritesToAdd.isEmpty() && favouritesToRemove.isEmpty())
            return true;

        added = favouritesToAdd;
        removed = favouritesToRemove;
        for (const auto* preset : presets)
            if (preset->pack != nullptr)
                listed.lines.add (preset->pack->name + "/" + preset->name);
        for (const auto* pack : packs)
            listed.packNames.add (pack->name);
        listed.userPackName = userPack->name;
    }

    // Read, changed and written under the settings file's lock, without the preset-list lock: a
    // host thread's state call never waits for another process.
    juce::String written;
    {
        const SettingsFile::Lock lock (*settingsFile, maxLockWaitMilliseconds);
        if (! lock.isLocked())
            return false;

        // A refused file is moved aside only under the lock; one still in place is not written over.
        if (! settingsFile->setAsideIfRefused())
            return false;

        // A file that is there but cannot be read now is never replaced by this instance's lines
        // alone.
        auto contents = settingsFile->read();
        if (contents.status == SettingsFile::Status::unreadable || contents.status == SettingsFile::Status::refused)
            return false;

        const bool hadKey = contents.values.containsKey (favouritesKey);
        const auto onDisk = contents.values[favouritesKey];
        written = applyChanges (onDisk, added, removed, listed.lines, [this, &listed] (const juce::String& line)
                                { return listed.stillNamed (line, [this] (const juce::String& name) { return userPresetFileExists (name); }); });

        if (! hadKey || written != onDisk)
        {
            contents.values.set (favouritesKey, written);
            if (! settingsFile->write (contents.values))
                return false;
        }
    }

    // Clicks made meanwhile are collected against what was written: one that undoes a line just
    // written is a change of its own.
    const juce::ScopedLock listLock (presetListLock);
    setFavouritesLastRead (written);
    collectFavouriteChanges();
    return favouritesToAdd.isEmpty() && favouritesToRemove.isEmpty();
}

void PluginProcessor::loadFavourites()
{
    if (settingsFile == nullptr)
        return;

    // Read without a lock: every write replaces the file whole.
    const auto contents = settingsFile->read();
    if (contents.status == SettingsFile::Status::refused)
    {
        // Moved aside when nobody else holds the lock now; otherwise by a later load or save.
        const SettingsFile::Lock lock (*settingsFile, 0);
        if (lock.isLocked())
            settingsFile->setAsideIfRefused();
    }

    bool pending = false;
    {
        const juce::ScopedLock lock (presetListLock);
        collectFavouriteChanges();

        // A file that is gone, refused or unreadable gives no favourites but this instance's own
        // pending changes. A pending change the file already holds is pending no more.
        const bool known = contents.status == SettingsFile::Status::read || contents.status == SettingsFile::Status::missing;
        if (known)
            setFavouritesLastRead (contents.status == SettingsFile::Status::read ? contents.values[favouritesKey] : juce::String());
        else
            favouritesLastRead = {};

        reapplyFavourites();
        pending = ! favouritesToAdd.isEmpty() || ! favouritesToRemove.isEmpty();
    }

    // A change that could not be written before is tried again now.
    if (pending)
        saveFavourites();
}

void PluginProcessor::reapplyFavourites()
{
    if (settingsFile == nullptr)
        return;

    // Marking changes the records' pack memberships, which a host thread's preset load reads
    // through the filtered list.
    const juce::ScopedLock lock (presetListLock);

    // A star on a record that is gone (a deleted user preset) is no change to write any more.
    juce::StringArray listed;
    for (const auto* preset : presets)
        if (preset->pack != nullptr)
            listed.add (preset->pack->name + "/" + preset->name);
    for (int i = favouritesToAdd.size(); --i >= 0;)
        if (! listed.contains (favouritesToAdd[i]))
            favouritesToAdd.remove (i);

    auto lines = linesMissingFrom (linesOf (favouritesLastRead), favouritesToRemove);
    lines.addArray (linesMissingFrom (favouritesToAdd, lines));
    markFavourites (presets, lines.joinIntoString ("\n"));
    favouritesInSync = favouritesText (presets);
}
