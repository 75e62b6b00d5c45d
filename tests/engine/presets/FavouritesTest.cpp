#include "product/QuillaroProcessor.h"
#include "engine/presets/PresetParser.h"
#include "tests/engine/presets/FavouritesTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace
{
using namespace favouritestest;

Preset* presetNamed (PluginProcessor& processor, const juce::String& name, bool user = false)
{
    for (auto* preset : processor.presets)
        if (preset->name == name && preset->isUser == user)
            return preset;
    return nullptr;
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
    void SetUp() override { clearFavouritesFiles(); }
    void TearDown() override { clearFavouritesFiles(); }
};

juce::MemoryBlock contentOf (const juce::File& file)
{
    juce::MemoryBlock bytes;
    EXPECT_TRUE (file.loadFileAsData (bytes)) << file.getFullPathName();
    return bytes;
}

void writeSettingsBytes (const juce::MemoryBlock& bytes)
{
    ASSERT_TRUE (settingsFile().getParentDirectory().createDirectory());
    ASSERT_TRUE (settingsFile().replaceWithData (bytes.getData(), bytes.getSize()));
}

juce::MemoryBlock utf8 (const juce::String& text)
{
    return { text.toRawUTF8(), text.getNumBytesAsUTF8() };
}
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
        { "text that is no XML", utf8 ("\x01\x02 neither properties nor XML") },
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

    // None of these is kept aside: the next save replaces it, as it always did.
    EXPECT_TRUE (keptAside().empty());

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

// The framework reads a settings file without its binary magic number as XML, with a parser that
// recurses once per nesting level. A file it must not parse gives no favourites, crashes nothing,
// and is kept beside the new file, byte for byte, under a name that says what it is.
TEST_F (Favourites, SettingsFileTheParserMustNotSeeIsKeptAside)
{
    const juce::String header = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n\n";
    const auto deep = juce::String::repeatedString ("<a>", 30000);
    const auto deepClosed = deep + juce::String::repeatedString ("</a>", 30000);

    juce::MemoryOutputStream utf16;
    utf16.writeText (header + "<PROPERTIES>" + deep, true, true, nullptr);

    juce::MemoryOutputStream markedUtf8;
    markedUtf8.write ("\xEF\xBB\xBF", 3);
    markedUtf8 << header << "<PROPERTIES>" << deep;

    const auto padding = juce::String::repeatedString ("<!-- padding -->", 1 << 16);

    // The framework's parser reads a UTF-8 file's bytes as they are, by lead bytes alone.
    juce::MemoryOutputStream brokenAtTheEnd;
    brokenAtTheEnd << header << "<PROPERTIES><VALUE name=\"favorites\" val=\"FACTORY/MUD CUT&#10;\"/></PROPERTIES>";
    brokenAtTheEnd.write ("\xE2\x82", 2);
    juce::MemoryBlock garbage;
    for (int i = 0; i < 300; ++i)
        garbage.append ("\x93\x01\xff\x00", 4);

    struct Case
    {
        const char* what;
        juce::MemoryBlock bytes;
    };
    const Case cases[] = {
        { "30,000 levels, never closed (90 KB)", utf8 (header + "<PROPERTIES>" + deep) },
        { "30,000 levels inside a value, closed", utf8 (header + "<PROPERTIES><VALUE name=\"favorites\">" + deepClosed + "</VALUE></PROPERTIES>") },
        { "30,000 levels in UTF-16", utf16.getMemoryBlock() },
        { "30,000 levels after a UTF-8 byte-order mark", markedUtf8.getMemoryBlock() },
        { "an entity that expands itself", utf8 ("<!DOCTYPE PROPERTIES [<!ENTITY a \"&a;&a;\">]><PROPERTIES><VALUE name=\"favorites\" val=\"&a;\"/></PROPERTIES>") },
        { "a document type whose outside file declares an entity that expands itself",
          utf8 ("<!DOCTYPE PROPERTIES SYSTEM \"settings.dtd\"><PROPERTIES><VALUE name=\"favorites\" val=\"&a;\"/></PROPERTIES>") },
        { "a processing instruction inside the root", utf8 (header + "<PROPERTIES><?x?>text</PROPERTIES>") },
        { "larger than any settings file", utf8 (header + "<PROPERTIES>" + padding + "</PROPERTIES>") },
        { "a UTF-8 sequence broken off at the end", brokenAtTheEnd.getMemoryBlock() },
        { "garbage that is not UTF-8", garbage },
    };

    const auto dtd = settingsFile().getSiblingFile ("settings.dtd");

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        clearFavouritesFiles();
        writeSettingsBytes (c.bytes);
        ASSERT_TRUE (dtd.replaceWithText ("<!ENTITY a \"&a;&a;\">"));
        const auto kept = settingsFile().getSiblingFile (settingsFile().getFileName() + ".corrupt");

        QuillaroProcessor processor;
        EXPECT_TRUE (favouriteNames (processor).empty());
        EXPECT_FALSE (settingsFile().exists());
        ASSERT_EQ (keptAside(), std::vector<juce::File> ({ kept }));
        EXPECT_TRUE (contentOf (kept) == c.bytes);

        // The next save writes a new file beside the kept one.
        presetNamed (processor, "KILL LOW")->setFavourite (true);
        processor.saveFavourites();
        EXPECT_EQ (favouritesOnDisk(), "FACTORY/KILL LOW\n");
        EXPECT_TRUE (contentOf (kept) == c.bytes);
    }

    ASSERT_TRUE (dtd.deleteFile());

    // One that appears while an instance runs is caught at its next load (as when the browser
    // opens), and an older kept file is not replaced.
    clearFavouritesFiles();
    QuillaroProcessor processor;
    writeFavouritesOnDisk ("FACTORY/MUD CUT\n");
    processor.loadFavourites();
    EXPECT_EQ (favouriteNames (processor), Names ({ "FACTORY/MUD CUT" }));

    for (int round = 0; round < 2; ++round)
    {
        writeSettingsBytes (cases[round].bytes);
        processor.loadFavourites();
        EXPECT_TRUE (favouriteNames (processor).empty()) << round;
        EXPECT_FALSE (settingsFile().exists()) << round;
    }

    const auto files = keptAside();
    ASSERT_EQ (files.size(), 2u);
    EXPECT_EQ (files[0].getFileName(), "ORVANE Quillaro.settings.corrupt");
    EXPECT_EQ (files[1].getFileName(), "ORVANE Quillaro.settings.corrupt-2");
    EXPECT_TRUE (contentOf (files[0]) == cases[0].bytes);
    EXPECT_TRUE (contentOf (files[1]) == cases[1].bytes);
}

// The framework's own XML format is still read, and kept where it is.
TEST_F (Favourites, SettingsFileInTheFrameworksXmlFormatIsRead)
{
    {
        auto options = settingsOptions();
        options.storageFormat = juce::PropertiesFile::storeAsXML;
        juce::PropertiesFile file (settingsFile(), options);
        file.setValue ("favorites", "ALL/DEFAULT\nFACTORY/MUD CUT\n");
        ASSERT_TRUE (file.save());
    }
    ASSERT_TRUE (contentOf (settingsFile()).toString().contains ("<PROPERTIES>"));

    QuillaroProcessor processor;
    EXPECT_EQ (favouriteNames (processor), Names ({ "ALL/DEFAULT", "FACTORY/MUD CUT" }));
    EXPECT_TRUE (keptAside().empty());
}

// Every stored line is one entry whatever it holds: a user preset file named with a double quote
// (the folder scan accepts it, though the save dialog refuses it) keeps the favourites after it
// through a reload and a star toggle.
TEST_F (Favourites, DoubleQuoteInANameKeepsTheLinesAfterIt)
{
    writeUserPreset ("Quote\"Slash");
    writeUserPreset ("Zed");

    // In list order: the quoted name sorts before the last two.
    const Names marked { "ALL/DEFAULT", "USER/QUOTE\"SLASH", "FACTORY/SMILE CURVE", "USER/ZED" };
    {
        QuillaroProcessor processor;
        ASSERT_NE (presetNamed (processor, "QUOTE\"SLASH", true), nullptr);
        for (const auto& entry : marked)
            presetNamed (processor, entry.fromFirstOccurrenceOf ("/", false, false), entry.startsWith ("USER"))->setFavourite (true);
        processor.saveFavourites();
    }
    const auto saved = favouritesOnDisk();
    ASSERT_TRUE (saved.has_value());
    EXPECT_EQ (*saved, "ALL/DEFAULT\nUSER/QUOTE\"SLASH\nFACTORY/SMILE CURVE\nUSER/ZED\n");

    // Reloaded, then a star toggled as the browser does.
    QuillaroProcessor processor;
    EXPECT_EQ (favouriteNames (processor), marked);
    processor.loadFavourites();
    EXPECT_EQ (favouriteNames (processor), marked);

    presetNamed (processor, "MUD CUT")->setFavourite (true);
    processor.saveFavourites();

    QuillaroProcessor next;
    EXPECT_EQ (favouriteNames (next), Names ({ "ALL/DEFAULT", "FACTORY/MUD CUT", "USER/QUOTE\"SLASH", "FACTORY/SMILE CURVE", "USER/ZED" }));
    EXPECT_EQ (favouritesOnDisk(), "ALL/DEFAULT\nFACTORY/MUD CUT\nUSER/QUOTE\"SLASH\nFACTORY/SMILE CURVE\nUSER/ZED\n");
}
