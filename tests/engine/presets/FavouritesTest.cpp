#include "product/QuillaroProcessor.h"
#include "engine/presets/PresetParser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace
{
// The settings file as another program (or another instance) sees it on disk.
juce::PropertiesFile::Options settingsOptions()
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

juce::File settingsFile()
{
    return juce::File::getSpecialLocation (juce::File::userHomeDirectory)
        .getChildFile (".config/ORVANE/ORVANE Quillaro/ORVANE Quillaro.settings");
}

// The "favorites" text read back from disk by a fresh properties object; nothing when the file
// or the key is missing.
std::optional<juce::String> favouritesOnDisk()
{
    juce::PropertiesFile file (settingsFile(), settingsOptions());
    if (! file.containsKey ("favorites"))
        return std::nullopt;
    return file.getValue ("favorites");
}

void writeFavouritesOnDisk (const juce::String& text)
{
    juce::PropertiesFile file (settingsFile(), settingsOptions());
    file.setValue ("favorites", text);
    ASSERT_TRUE (file.save());
}

Preset* presetNamed (PluginProcessor& processor, const juce::String& name, bool user = false)
{
    for (auto* preset : processor.presets)
        if (preset->name == name && preset->isUser == user)
            return preset;
    return nullptr;
}

using Names = std::vector<juce::String>;

Names favouriteNames (PluginProcessor& processor)
{
    Names names;
    for (auto* preset : processor.presets)
        if (preset->isFavourite)
            names.push_back (preset->pack->name + "/" + preset->name);
    return names;
}

// What the browser's bank "FAVOURITES" lists.
Names favouritesBank (PluginProcessor& processor)
{
    auto* pack = *std::find_if (processor.packs.begin(), processor.packs.end(),
                                [] (PresetPack* p) { return p->type == PresetPackType::favourites; });
    processor.selectedPack = pack;
    Names names;
    for (auto* preset : processor.getFilteredPresets())
        names.push_back (preset->pack->name + "/" + preset->name);
    processor.selectedPack = nullptr;
    return names;
}

// A user preset file as the editor would save it, from the processor's default state.
void writeUserPreset (const juce::String& name)
{
    QuillaroProcessor writer;
    std::unique_ptr<juce::XmlElement> plist (writer.presetParser->writePreset (writer.initialState, *writer.kernel->parameterList, {}));
    const auto folder = PluginProcessor::getUserPresetFolder();
    ASSERT_TRUE (folder.createDirectory());
    ASSERT_TRUE (folder.getChildFile (name + ".eq3prs").replaceWithText (presetFileText (*plist)));
}

// Each test starts without settings file and without user presets, also when several run in one
// process.
class Favourites : public ::testing::Test
{
protected:
    void SetUp() override { clear(); }
    void TearDown() override { clear(); }

    static void clear()
    {
        settingsFile().deleteFile();
        PluginProcessor::getUserPresetFolder().deleteRecursively();
    }
};
} // namespace

TEST_F (Favourites, SettingsFileLivesInTheXdgConfigFolder)
{
    EXPECT_EQ (PluginProcessor::getSettingsFileLocation(), settingsFile());
    QuillaroProcessor processor;
    ASSERT_NE (processor.settingsFile, nullptr);
    EXPECT_EQ (processor.settingsFile->getFile(), settingsFile());
}

TEST_F (Favourites, SavingWritesTheFileAtOnceInListOrder)
{
    QuillaroProcessor processor;
    auto* second = processor.presets[2];
    auto* first = processor.presets[1];
    ASSERT_EQ (first->pack->name, "FACTORY");

    // Marked in reverse order: the text follows the preset list.
    second->setFavourite (true);
    first->setFavourite (true);
    processor.presets[0]->setFavourite (true);
    processor.saveFavourites();

    const juce::String expected = "ALL/DEFAULT\nFACTORY/" + first->name + "\nFACTORY/" + second->name + "\n";
    EXPECT_EQ (favouritesOnDisk(), expected) << "saved at once, not after the properties file's delay";

    // Stored in the framework's compressed binary format.
    juce::MemoryBlock bytes;
    ASSERT_TRUE (settingsFile().loadFileAsData (bytes));
    ASSERT_GE (bytes.getSize(), 4u);
    EXPECT_EQ (juce::String::fromUTF8 (static_cast<const char*> (bytes.getData()), 4), "CPRP") << "the framework's magic number of a compressed file";

    EXPECT_EQ (favouritesBank (processor), Names ({ "ALL/DEFAULT", "FACTORY/" + first->name, "FACTORY/" + second->name }));

    // Unmarked again: the key holds empty text and the bank lists nothing.
    for (auto* preset : processor.presets)
        preset->setFavourite (false);
    processor.saveFavourites();
    EXPECT_EQ (favouritesOnDisk(), juce::String());
    EXPECT_TRUE (favouritesBank (processor).empty());
}

TEST_F (Favourites, LoadingReadsPairsOfPackAndName)
{
    writeUserPreset ("Smile Curve");
    QuillaroProcessor processor;
    auto* factory = presetNamed (processor, "SMILE CURVE");
    auto* user = presetNamed (processor, "SMILE CURVE", true);
    ASSERT_NE (factory, nullptr);
    ASSERT_NE (user, nullptr);
    const auto other = processor.presets[1]->name;

    struct Case
    {
        const char* what;
        juce::String text;
        Names expected;
    };
    const Case cases[] = {
        { "default and a factory preset", "ALL/DEFAULT\nFACTORY/" + other + "\n", { "ALL/DEFAULT", "FACTORY/" + other } },
        { "a user preset and a factory preset of the same name: only the one named", "USER/SMILE CURVE\n", { "USER/SMILE CURVE" } },
        { "a deleted preset, then one that exists", "FACTORY/GONE FOR GOOD\nFACTORY/SMILE CURVE\n", { "FACTORY/SMILE CURVE" } },
        { "no final line feed", "ALL/DEFAULT", { "ALL/DEFAULT" } },
        { "names compare exactly", "factory/smile curve\nFACTORY/SMILE CURVE \n", {} },
        { "three parts", "FACTORY/SMILE/CURVE\n", {} },
        { "empty", "", {} },
        { "garbage", "\n\n/\n//\nno slash\n\"ALL/DEFAULT\"\n", {} },
    };

    for (const auto& c : cases)
    {
        writeFavouritesOnDisk (c.text);
        processor.loadFavourites();
        EXPECT_EQ (favouriteNames (processor), c.expected) << c.what;
    }

    // Marked presets list "FAVOURITES" once, unmarked ones not at all.
    writeFavouritesOnDisk ("USER/SMILE CURVE\n");
    processor.loadFavourites();
    processor.loadFavourites();
    EXPECT_EQ (std::count (user->packNames.begin(), user->packNames.end(), "FAVOURITES"), 1);
    EXPECT_EQ (std::count (factory->packNames.begin(), factory->packNames.end(), "FAVOURITES"), 0);
}

TEST_F (Favourites, NameWithASlashCanBeMarkedButDoesNotSurviveALoad)
{
    QuillaroProcessor processor;
    auto* preset = processor.presets[1];
    preset->name = "A/B";
    preset->setFavourite (true);
    processor.saveFavourites();
    EXPECT_EQ (favouritesOnDisk(), "FACTORY/A/B\n");
    processor.loadFavourites();
    EXPECT_FALSE (preset->isFavourite);
}

TEST_F (Favourites, TwoInstancesShareTheFile)
{
    QuillaroProcessor first, second;
    presetNamed (first, "SMILE CURVE")->setFavourite (true);
    first.saveFavourites();

    EXPECT_FALSE (presetNamed (second, "SMILE CURVE")->isFavourite);
    second.loadFavourites(); // as when its browser opens
    EXPECT_TRUE (presetNamed (second, "SMILE CURVE")->isFavourite);

    // An instance that changed nothing does not write its older view back when it goes away.
    presetNamed (first, "KILL LOW")->setFavourite (true);
    first.saveFavourites();
    {
        QuillaroProcessor third;
        third.loadFavourites();
        EXPECT_EQ (favouriteNames (third), Names ({ "FACTORY/KILL LOW", "FACTORY/SMILE CURVE" }));
    }
    EXPECT_EQ (favouritesOnDisk(), "FACTORY/KILL LOW\nFACTORY/SMILE CURVE\n");

    // Nor one whose list lacks a preset that another instance marked (a user preset it has not
    // rescanned yet), although its own list cannot hold that mark.
    {
        QuillaroProcessor stale;
        QuillaroProcessor other;
        ASSERT_TRUE (other.saveUserPreset ("Fresh", {}).wasOk());
        presetNamed (other, "FRESH", true)->setFavourite (true);
        other.saveFavourites();
        stale.loadFavourites();
        EXPECT_EQ (presetNamed (stale, "FRESH", true), nullptr);
    }
    EXPECT_EQ (favouritesOnDisk(), "USER/FRESH\nFACTORY/KILL LOW\nFACTORY/SMILE CURVE\n");
}

TEST_F (Favourites, DestructionSavesThem)
{
    {
        QuillaroProcessor processor;
        presetNamed (processor, "MUD CUT")->setFavourite (true);
    }
    EXPECT_EQ (favouritesOnDisk(), "FACTORY/MUD CUT\n");

    QuillaroProcessor next;
    EXPECT_TRUE (presetNamed (next, "MUD CUT")->isFavourite);
}

TEST_F (Favourites, UserFavouritesSurviveRescansAndDestruction)
{
    writeUserPreset ("My Sweep");
    {
        QuillaroProcessor processor;
        auto* sweep = presetNamed (processor, "MY SWEEP", true);
        ASSERT_NE (sweep, nullptr);
        sweep->setFavourite (true);
        presetNamed (processor, "KILL MID")->setFavourite (true);
        processor.saveFavourites();

        // Saving a new user preset re-creates every user record.
        ASSERT_TRUE (processor.saveUserPreset ("Another One", {}).wasOk());
        sweep = presetNamed (processor, "MY SWEEP", true);
        ASSERT_NE (sweep, nullptr);
        EXPECT_TRUE (sweep->isFavourite);
        EXPECT_FALSE (presetNamed (processor, "ANOTHER ONE", true)->isFavourite);
        EXPECT_EQ (favouritesBank (processor), Names ({ "FACTORY/KILL MID", "USER/MY SWEEP" }));

        // So does deleting another one, and a plain rescan.
        ASSERT_TRUE (processor.deleteUserPreset (presetNamed (processor, "ANOTHER ONE", true)));
        processor.rescanUserPresets();
        EXPECT_TRUE (presetNamed (processor, "MY SWEEP", true)->isFavourite);
    }
    EXPECT_EQ (favouritesOnDisk(), "FACTORY/KILL MID\nUSER/MY SWEEP\n");
}

// A settings file that cannot be read gives no favourites, and the next save writes a good one.
TEST_F (Favourites, MissingOrCorruptSettingsFile)
{
    juce::MemoryBlock garbage;
    for (int i = 0; i < 300; ++i)
        garbage.append ("\x93\x01\xff\x00", 4);
    juce::MemoryOutputStream compressedMagicThenGarbage;
    compressedMagicThenGarbage.writeInt (static_cast<int> (juce::ByteOrder::makeInt ('C', 'P', 'R', 'P')));
    compressedMagicThenGarbage.write (garbage.getData(), garbage.getSize());
    juce::MemoryOutputStream plainMagicHugeCount;
    plainMagicHugeCount.writeInt (static_cast<int> (juce::ByteOrder::makeInt ('P', 'R', 'O', 'P')));
    plainMagicHugeCount.writeInt (0x7fffffff);
    plainMagicHugeCount.writeString ("favorites");

    struct Case
    {
        const char* what;
        juce::MemoryBlock bytes;
    };
    const Case cases[] = {
        { "garbage", garbage },
        { "compressed magic, then garbage", compressedMagicThenGarbage.getMemoryBlock() },
        { "plain magic, a huge count and a key without value", plainMagicHugeCount.getMemoryBlock() },
        { "XML of another kind", juce::MemoryBlock ("<?xml version=\"1.0\"?><PROPERTIES><VALUE name=\"x\"", 40) },
        { "empty", {} },
    };

    for (const auto& c : cases)
    {
        ASSERT_TRUE (settingsFile().getParentDirectory().createDirectory());
        ASSERT_TRUE (settingsFile().replaceWithData (c.bytes.getData(), c.bytes.getSize())) << c.what;

        QuillaroProcessor processor;
        EXPECT_TRUE (favouriteNames (processor).empty()) << c.what;

        presetNamed (processor, "KILL LOW")->setFavourite (true);
        processor.saveFavourites();
        EXPECT_EQ (favouritesOnDisk(), "FACTORY/KILL LOW\n") << c.what;
    }

    // A file that disappears takes the favourites with it at the next load.
    QuillaroProcessor processor;
    EXPECT_EQ (favouriteNames (processor), Names ({ "FACTORY/KILL LOW" }));
    ASSERT_TRUE (settingsFile().deleteFile());
    processor.loadFavourites();
    EXPECT_TRUE (favouriteNames (processor).empty());
    presetNamed (processor, "MUD CUT")->setFavourite (true);
    processor.saveFavourites();
    EXPECT_EQ (favouritesOnDisk(), "FACTORY/MUD CUT\n");
}
