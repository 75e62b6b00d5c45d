#pragma once

#include <JuceHeader.h>
#include <gtest/gtest.h>

#include "engine/processor/PluginProcessor.h"

#include <algorithm>
#include <optional>
#include <vector>

// The favourites' settings file as another program (or another instance) sees it on disk.
namespace favouritestest
{
inline juce::PropertiesFile::Options settingsOptions()
{
    juce::PropertiesFile::Options options;
    options.applicationName = "ORVANE Quillaro";
    options.filenameSuffix = ".settings";
    options.folderName = "ORVANE/ORVANE Quillaro";
    options.osxLibrarySubFolder = "Application Support";
    options.millisecondsBeforeSaving = -1;
    options.storageFormat = juce::PropertiesFile::storeAsCompressedBinary;
    return options;
}

// Worked out here rather than asked of the processor.
inline juce::File settingsFile()
{
    return juce::File::getSpecialLocation (juce::File::userHomeDirectory)
        .getChildFile (".config/ORVANE/ORVANE Quillaro/ORVANE Quillaro.settings");
}

// The "favorites" text read back from disk by a fresh properties object; nothing when the file
// or the key is missing.
inline std::optional<juce::String> favouritesOnDisk()
{
    juce::PropertiesFile file (settingsFile(), settingsOptions());
    if (! file.containsKey ("favorites"))
        return std::nullopt;
    return file.getValue ("favorites");
}

inline void writeFavouritesOnDisk (const juce::String& text)
{
    juce::PropertiesFile file (settingsFile(), settingsOptions());
    file.setValue ("favorites", text);
    ASSERT_TRUE (file.save());
}

// Everything beside the settings file whose name starts with the settings file's name, in name
// order: where a refused file is kept.
inline std::vector<juce::File> keptAside()
{
    const auto found = settingsFile().getParentDirectory().findChildFiles (juce::File::findFilesAndDirectories, false,
                                                                           settingsFile().getFileName() + "?*");
    std::vector<juce::File> files (found.begin(), found.end());
    std::sort (files.begin(), files.end());
    return files;
}

// No settings file, none kept aside, no user presets: each test starts so, also when several run
// in one process.
inline void clearFavouritesFiles()
{
    settingsFile().deleteFile();
    for (const auto& kept : keptAside())
        kept.deleteFile();
    PluginProcessor::getUserPresetFolder().deleteRecursively();
}
using Names = std::vector<juce::String>;

// The presets marked as favourites, as "<pack>/<preset>", in list order.
inline Names favouriteNames (PluginProcessor& processor)
{
    Names names;
    for (auto* preset : processor.presets)
        if (preset->isFavourite)
            names.push_back (preset->pack->name + "/" + preset->name);
    return names;
}
} // namespace favouritestest
