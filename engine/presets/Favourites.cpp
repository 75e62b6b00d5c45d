#include "engine/processor/PluginProcessor.h"
#include "engine/presets/PresetParser.h"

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

bool isRefusedSettingsFile (const juce::File& file)
{
    if (! file.existsAsFile() || isBinarySettingsFile (file))
        return false;

    if (file.getSize() > maxPresetFileSize)
        return true;

    // A file that cannot be read at all is no danger: the framework cannot read it either.
    // The framework's own files never name a document type; read from a file, one would let the
    // parser open whatever other file it names, and expand the entities declared there.
    const auto text = readPresetText (file);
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
// file is still in place (it could not be moved, and nobody else moved it).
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
    // moved aside leaves this instance without favourites, and the file untouched.
    const auto file = getSettingsFileLocation();
    if (setAsideIfRefused (file))
        settingsFile = new juce::PropertiesFile (file, options);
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
        if (setAsideIfRefused (settingsFile->getFile()))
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
