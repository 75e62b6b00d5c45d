#include "engine/processor/PluginProcessor.h"

#include "engine/parameters/ParameterList.h"
#include "engine/presets/PresetParser.h"
#include "engine/presets/UserPresetFiles.h"

#include <ProductInfo.h>
#include <QuillaroBinaryData.h>

#include <algorithm>
#include <optional>

namespace
{
// The preset name of an archive entry or a file name: the extension and its dot cut off.
juce::String withoutExtension (const juce::String& fileName, const std::string& extension)
{
    const int cut = static_cast<int> (extension.size()) + 1;
    return fileName.length() > cut ? fileName.dropLastCharacters (cut) : juce::String();
}

// The preset name the user folder's scan gives a file, before it reads it; none for a file the
// scan skips unread. An empty file is no preset; skipping it unopened also keeps a pipe or a
// device under a preset's name from blocking the scan.
std::optional<juce::String> userPresetNameOf (const juce::DirectoryEntry& entry, const std::string& extension)
{
    const auto fileName = entry.getFile().getFileName();
    if (! extension.empty() && ! fileName.contains (juce::String (extension)))
        return std::nullopt;
    if (entry.getFileSize() <= 0)
        return std::nullopt;
    return withoutExtension (fileName, extension).toUpperCase();
}

juce::String afterFirstSlash (const juce::String& text)
{
    return text.containsChar ('/') ? text.fromFirstOccurrenceOf ("/", false, false) : text;
}

// What identifies a user preset across a rescan, which replaces every user record.
struct UserPresetIdentity
{
    static UserPresetIdentity of (const Preset* preset)
    {
        if (preset == nullptr || ! preset->isUser)
            return {};
        return { true, preset->file, preset->name };
    }

    // The new record of the same file or, when the file was renamed, of the same name.
    Preset* findIn (const std::vector<Preset*>& presets) const
    {
        for (auto* p : presets)
            if (p->isUser && p->file == file)
                return p;
        for (auto* p : presets)
            if (p->isUser && p->name == name)
                return p;
        return nullptr;
    }

    bool isUser = false;
    juce::File file;
    juce::String name;
};

// The file a save under name writes: the file of the user preset of that name when one exists
// (its case kept: "My Sweep.eq3prs" is saved as "MY SWEEP" and must be overwritten, not joined
// by a second file), otherwise a new file named as typed. Invalid for an unsafe name.
juce::File userPresetFileFor (const std::vector<Preset*>& presets, const juce::File& folder,
                              const juce::String& name, const juce::String& extension)
{
    const auto typed = UserPresetFiles::fileForPresetName (folder, name, extension);
    if (typed == juce::File())
        return {};

    const auto upperName = name.toUpperCase();
    juce::File existing;
    for (const auto* p : presets)
    {
        if (! p->isUser || p->name != upperName || ! UserPresetFiles::isDirectlyInside (p->file, folder))
            continue;
        if (p->file == typed)
            return typed;
        if (existing == juce::File())
            existing = p->file;
    }

    return existing != juce::File() ? existing : typed;
}
} // namespace

void PluginProcessor::loadFactoryPresets()
{
    juce::MemoryInputStream archiveStream (factoryPresetData, factoryPresetSize, false);
    juce::ZipFile archive (archiveStream);

    PresetPack* currentPack = nullptr;
    int currentCount = 0;
    const juce::String extension (presetFileExtension);

    for (int i = 0; i < archive.getNumEntries(); ++i)
    {
        const auto* entry = archive.getEntry (i);
        const juce::String name = entry->filename;

        if (name == "Presets/")
            continue;

        if (name.endsWithChar ('/'))
        {
            if (currentPack != nullptr)
                currentPack->presetCount = currentCount;
            const auto packName = afterFirstSlash (name.dropLastCharacters (1).toUpperCase());
            currentPack = new PresetPack (packName, PresetPackType::pack);
            packs.push_back (currentPack);
            currentCount = 0;
            continue;
        }

        // Entries before any folder have no pack to belong to.
        if (currentPack == nullptr)
            continue;

        std::unique_ptr<juce::InputStream> stream (archive.createStreamForEntry (i));
        if (stream == nullptr)
            continue;

        if (extension.isNotEmpty() && ! name.contains (extension))
        {
            if (name.contains ("packInfo.plist"))
            {
                const auto text = readPresetText (*stream);
                if (auto xml = text ? parsePresetText (*text) : nullptr)
                {
                    if (auto* dict = xml->getFirstChildElement())
                    {
                        auto info = presetParser->readPackInfo (*dict);
                        currentPack->displayName = info.packName;
                        currentPack->description = info.packDescription;
                        // Moved: copying a juce::URL copies its empty post data with a null memcpy.
                        currentPack->webUrl = std::move (info.webUrl);
                        if (info.hasMakerMarker)
                            currentPack->type = PresetPackType::makerPack;
                    }
                }
            }
            else if (name.contains ("packImage.png"))
            {
                currentPack->image = juce::ImageFileFormat::loadFrom (*stream);
            }
            continue;
        }

        const auto presetName = afterFirstSlash (afterFirstSlash (withoutExtension (name, presetFileExtension))).toUpperCase();
        const auto text = readPresetText (*stream);
        auto xml = text ? parsePresetText (*text) : nullptr;
        if (xml == nullptr || xml->getFirstChildElement() == nullptr)
            continue;

        auto data = presetParser->readPreset (initialState, xml->getFirstChildElement(), *kernel->parameterList);
        presets.push_back (new Preset (presetName, data.state, currentPack, false, { currentPack->name },
                                       data.categories, data.stringProperties));
        ++currentCount;
    }

    if (currentPack != nullptr)
        currentPack->presetCount = currentCount;

    std::sort (packs.begin(), packs.end(), comparePresetPacks);
    std::sort (presets.begin(), presets.end(), comparePresets);
    presets.insert (presets.begin(), Preset::makeDefault (initialState, packs.front()));
}

juce::File PluginProcessor::getUserPresetFolder()
{
    return juce::File::getSpecialLocation (juce::File::userDocumentsDirectory)
        .getChildFile (ProductInfo::maker)
        .getChildFile (ProductInfo::name);
}

std::optional<PresetData> PluginProcessor::readUserPresetText (const juce::String& text) const
{
    auto xml = parsePresetText (text);
    if (xml == nullptr || xml->getFirstChildElement() == nullptr)
        return std::nullopt;
    return presetParser->readPreset (initialState, xml->getFirstChildElement(), *kernel->parameterList);
}

std::vector<Preset*> PluginProcessor::scanUserPresetFolder()
{
    std::vector<Preset*> scanned;
    const auto folder = getUserPresetFolder();
    if (! folder.isDirectory() && ! folder.createDirectory())
        return scanned;

    for (const auto& entry : juce::RangedDirectoryIterator (folder, false, "*", juce::File::findFiles))
    {
        const auto presetName = userPresetNameOf (entry, presetFileExtension);
        if (! presetName)
            continue;

        const auto file = entry.getFile();
        const auto text = readPresetText (file);
        auto data = text ? readUserPresetText (*text) : std::nullopt;
        if (! data)
            continue;

        auto* preset = new Preset (*presetName, data->state, userPack, true, { "USER" }, data->categories, data->stringProperties);
        preset->file = file;
        scanned.push_back (preset);
    }
    return scanned;
}

void PluginProcessor::replaceUserPresets (std::vector<Preset*> scanned)
{
    const juce::ScopedLock lock (presetListLock);

    // Stars clicked on the records about to go are kept as this instance's changes.
    collectFavouriteChanges();

    // The user records are about to be replaced: remember what the current and the selected
    // preset were, so that they never point at a deleted record afterwards.
    const auto currentUser = UserPresetIdentity::of (currentPreset);
    const auto selectedUser = UserPresetIdentity::of (selectedPreset);

    presets.erase (std::remove_if (presets.begin(), presets.end(),
                                   [] (Preset* p)
                                   {
                                       if (! p->isUser)
                                           return false;
                                       delete p;
                                       return true;
                                   }),
                   presets.end());

    presets.insert (presets.end(), scanned.begin(), scanned.end());
    std::sort (presets.begin(), presets.end(), comparePresets);

    if (currentUser.isUser)
        currentPreset = currentUser.findIn (presets);
    if (selectedUser.isUser)
        selectedPreset = selectedUser.findIn (presets);

    // The new records start without favourite marks; user favourites must survive a rescan.
    reapplyFavourites();
}

void PluginProcessor::rescanUserPresets()
{
    // The files are read first, without the lock; the records are exchanged under it.
    replaceUserPresets (scanUserPresetFolder());
}

bool PluginProcessor::userPresetFileExists (const juce::String& presetName) const
{
    const auto folder = getUserPresetFolder();
    if (! folder.isDirectory())
        return false;

    for (const auto& entry : juce::RangedDirectoryIterator (folder, false, "*", juce::File::findFiles))
        if (userPresetNameOf (entry, presetFileExtension) == presetName)
            return true;
    return false;
}

juce::Result PluginProcessor::saveUserPreset (const juce::String& name, std::vector<juce::String> categories)
{
    const juce::String extension (presetFileExtension);
    const auto reason = UserPresetFiles::checkPresetName (name, extension);
    if (reason.isNotEmpty())
        return juce::Result::fail (reason);

    const auto folder = getUserPresetFolder();
    const auto file = userPresetFileFor (presets, folder, name, extension);
    if (! UserPresetFiles::isDirectlyInside (file, folder))
        return juce::Result::fail ("The preset could not be saved under this name.");

    if (! folder.isDirectory() && ! folder.createDirectory())
        return juce::Result::fail ("The preset folder could not be created.");

    // copyState flushes the parameter values into the tree under the state's lock.
    const auto state = parameterState.copyState();
    std::unique_ptr<juce::XmlElement> plist (presetParser->writePreset (state, *kernel->parameterList, std::move (categories)));
    if (plist == nullptr)
        return juce::Result::fail ("The preset file could not be written.");
    const auto text = presetFileText (*plist);
    const auto written = UserPresetFiles::writeFileAtomically (file, text);

    rescanUserPresets();

    if (written.failed())
        return written;

    // Found by its file, not by name: a factory preset or "DEFAULT" may have the same name.
    const auto saved = std::find_if (presets.begin(), presets.end(),
                                     [&file] (Preset* p) { return p->isUser && p->file == file; });
    if (saved == presets.end())
        return juce::Result::fail ("The saved preset could not be read back.");

    // Another instance may have saved the same name between the write and the rescan: the values
    // this save wrote stay, and the clash is told rather than shown as done.
    const auto wrote = readUserPresetText (text);
    if (! wrote.has_value() || ! wrote->state.isEquivalentTo ((*saved)->state))
        return juce::Result::fail ("Another instance saved a preset under this name at the same time.");

    // The saved values are applied even when the preset was already the current one, so the
    // preset no longer counts as modified.
    const juce::ScopedLock lock (presetListLock);
    currentPreset = nullptr;
    loadPreset (static_cast<int> (saved - presets.begin()), false);
    return juce::Result::ok();
}

juce::Result PluginProcessor::deleteUserPreset (Preset* preset)
{
    juce::File file;
    {
        // Looked up before it is read, so a stale pointer is never followed.
        const juce::ScopedLock lock (presetListLock);
        if (preset == nullptr || std::find (presets.begin(), presets.end(), preset) == presets.end() || ! preset->isUser)
            return juce::Result::fail ("Only a user preset can be deleted.");
        file = preset->file;
    }

    if (! UserPresetFiles::isDirectlyInside (file, getUserPresetFolder()) || ! file.exists())
        return juce::Result::fail ("The preset file could not be found.");

    // Whatever is not a plain file under the preset's name is not this operation's to remove.
    if (! file.existsAsFile() || ! file.deleteFile())
        return juce::Result::fail ("The preset file could not be deleted.");

    auto scanned = scanUserPresetFolder();

    // One hold from the exchange of the records to the recorded name: a host's state save in
    // between would find neither the current preset nor the name its values keep.
    const juce::ScopedLock lock (presetListLock);
    const auto playingName = currentPreset != nullptr ? currentPreset->name : juce::String();
    replaceUserPresets (std::move (scanned));
    currentPreset = nullptr;
    selectedPreset = nullptr;

    // The values of the preset that was current keep playing, but no preset holds them any more:
    // they keep its name and count as modified, so a saved state says what plays.
    if (playingName.isNotEmpty())
    {
        namePlayingWithoutPreset = playingName;
        stateTreePlayingWithoutPreset = parameterState.state;
        presetModified = true;
        presetStateChanged = true;
    }
    return juce::Result::ok();
}

std::vector<Preset*> PluginProcessor::getFilteredPresets()
{
    const juce::ScopedLock lock (presetListLock);
    const juce::String bank = selectedPack != nullptr ? selectedPack->name : juce::String ("ALL");
    const auto search = searchText.toLowerCase();

    std::vector<Preset*> result;
    for (auto* preset : presets)
    {
        if (std::find (preset->packNames.begin(), preset->packNames.end(), bank) == preset->packNames.end())
            continue;

        if (! categoryFilter.empty())
        {
            const bool matches = std::any_of (categoryFilter.begin(), categoryFilter.end(), [preset] (const juce::String& c)
                                              { return std::find (preset->categories.begin(), preset->categories.end(), c) != preset->categories.end(); });
            if (! matches)
                continue;
        }

        if (search.isNotEmpty() && ! preset->name.toLowerCase().contains (search))
            continue;

        result.push_back (preset);
    }

    const auto found = std::find (result.begin(), result.end(), selectedPreset);
    selectedPresetIndex = found != result.end() ? static_cast<int> (found - result.begin()) : -1;
    return result;
}

bool PluginProcessor::loadPreset (int index, bool fromFilteredList)
{
    if (index < 0)
        return false;

    const juce::ScopedLock lock (presetListLock);

    const auto list = fromFilteredList ? getFilteredPresets() : presets;
    if (static_cast<size_t> (index) >= list.size())
        return false;

    auto* item = list[static_cast<size_t> (index)];
    selectedPreset = item;
    if (item == currentPreset)
        return false;

    // replaceState swaps the tree and clears the undo history inside the parameter state's own
    // lock, the one the state's timer holds while it records changed values in the history; a
    // host thread's first prepareToPlay loads the default preset here while that timer runs.
    parameterState.replaceState (item->state.createCopy());

    presetModified = false;
    presetStateChanged = true;
    presetLoaded (item);
    currentPreset = item;
    getFilteredPresets();
    return true;
}

bool PluginProcessor::selectPresetByName (const juce::String& name, bool load)
{
    const auto target = name.toUpperCase();
    const juce::ScopedLock lock (presetListLock);
    const auto found = std::find_if (presets.begin(), presets.end(), [&target] (Preset* p) { return p->name == target; });
    if (found == presets.end())
        return false;

    const int position = static_cast<int> (found - presets.begin());
    if (load)
    {
        loadPreset (position, false);
        return true;
    }

    currentPreset = *found;
    selectedPreset = *found;
    selectedPresetIndex = position;
    return true;
}

void PluginProcessor::updateCurrentPresetIndex()
{
    const juce::ScopedLock lock (presetListLock);
    if (selectedPreset == nullptr)
        return;

    const auto target = selectedPreset->name.toUpperCase();
    for (size_t i = 0; i < presets.size(); ++i)
    {
        if (presets[i]->name == target)
        {
            selectedPresetIndex = static_cast<int> (i);
            return;
        }
    }
}

void PluginProcessor::initialiseUserPack()
{
    userPack->image = juce::ImageFileFormat::loadFrom (BinaryData::UserPackImage_png,
                                                       static_cast<size_t> (BinaryData::UserPackImage_pngSize));
    userPack->displayName = "User Presets";
    userPack->description = "Your own amazing presets!";
}
