#include "engine/processor/PluginProcessor.h"

#include <ProductInfo.h>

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

    settingsFile = new juce::PropertiesFile (getSettingsFileLocation(), options);
}

void PluginProcessor::saveFavourites()
{
    if (settingsFile == nullptr)
        return;

    const auto text = favouritesText (presets);
    favouritesInSync = text;
    settingsFile->setValue (favouritesKey, text);

    const juce::ScopedLock lock (settingsFile->getLock());
    if (settingsFile->needsToBeSaved())
        settingsFile->save();
}

void PluginProcessor::loadFavourites()
{
    if (settingsFile == nullptr)
        return;

    // The framework's reload only adds what it finds: forget the old values first, so a file
    // that is gone or unreadable gives no favourites instead of the last ones seen.
    {
        const juce::ScopedLock lock (settingsFile->getLock());
        settingsFile->getAllProperties().clear();
        settingsFile->reload();
    }

    reapplyFavourites();
}

void PluginProcessor::reapplyFavourites()
{
    if (settingsFile == nullptr)
        return;

    const auto text = settingsFile->getValue (favouritesKey);
    {
        // Marking changes the records' pack memberships, which a host thread's preset load
        // reads through the filtered list.
        const juce::ScopedLock lock (presetListLock);
        markFavourites (presets, text);
    }
    favouritesInSync = favouritesText (presets);
}

void PluginProcessor::saveFavouritesIfChanged()
{
    if (favouritesText (presets) != favouritesInSync)
        saveFavourites();
}
