/*
 * Checks the factory preset archive built into the binary: its entry layout, that each preset
 * reads into in-range values and is byte for byte what the writer makes of them, that it matches
 * the source folder when that folder is known, and that the presets together cover the engine's
 * LFO, bus and mute settings. Each test gets a fresh fixture that opens the zip from the embedded
 * bytes. presets() walks the entries under the factory folder and reads each one's text. read()
 * then parses that text as a plist and hands its first child element to the parser, with the
 * default state as the base.
 */
#include <gtest/gtest.h>

#include "QuillaroBinaryData.h"
#include "engine/parameters/EQ3ParameterList.h"
#include "engine/presets/PresetParser.h"
#include "tests/engine/presets/PresetTestState.h"

#include <cmath>
#include <cstdlib>
#include <set>

namespace
{
// Ends in a slash, so the folder's own entry equals it exactly and can be told apart from the
// preset entries under it.
const juce::String packFolder ("Presets/Factory/");
const juce::String extension (".eq3prs");

struct ArchivedPreset
{
    juce::String entryName;
    juce::String text;
};

class FactoryPresetsTest : public ::testing::Test
{
protected:
    // The false keeps no internal copy, so the stream reads the embedded bytes where they are. It
    // is declared before archive because members are built in declaration order, and the zip reads
    // from this stream when it is built.
    juce::MemoryInputStream archiveStream { BinaryData::FactoryPresets_zip,
                                            static_cast<size_t> (BinaryData::FactoryPresets_zipSize), false };
    juce::ZipFile archive { archiveStream };

    EQ3ParameterList parameters;
    PresetParser parser;
    // Declared after parameters because the defaults are built from them.
    juce::ValueTree defaults = makeDefaultParameterState (parameters);

    std::vector<ArchivedPreset> presets()
    {
        std::vector<ArchivedPreset> result;

        for (int i = 0; i < archive.getNumEntries(); ++i)
        {
            const auto name = archive.getEntry (i)->filename;

            // Skips entries outside the folder and the folder entry itself, for example "Presets/"
            // and "Presets/Factory/".
            if (! name.startsWith (packFolder) || name == packFolder)
                continue;

            std::unique_ptr<juce::InputStream> stream (archive.createStreamForEntry (i));
            EXPECT_NE (stream, nullptr) << name;

            // A missing stream is already recorded as a failure; skipping it lets the remaining
            // entries still be checked.
            if (stream == nullptr)
                continue;

            const auto text = readPresetText (*stream);
            EXPECT_TRUE (text.has_value()) << name;
            // An unreadable text is still listed, as empty text, so the count of entries stays
            // right and the failure shows under its own name.
            result.push_back ({ name, text.value_or (juce::String()) });
        }

        return result;
    }

    PresetData read (const ArchivedPreset& preset)
    {
        auto root = parsePresetText (preset.text);
        EXPECT_NE (root, nullptr) << preset.entryName;

        // Returns an empty result instead of reading through a null root; the expectation above
        // has already recorded the failure.
        if (root == nullptr)
            return {};

        EXPECT_TRUE (root->hasTagName ("plist")) << preset.entryName;
        EXPECT_NE (root->getFirstChildElement(), nullptr) << preset.entryName;
        return parser.readPreset (defaults, root->getFirstChildElement(), parameters);
    }
};

// The preset name the library lists for an archive entry.
juce::String presetName (const juce::String& entryName)
{
    // For example, "Presets/Factory/Kill Low.eq3prs" becomes "Kill Low.eq3prs", then drops the
    // seven characters of ".eq3prs" to give "Kill Low", and upper case gives "KILL LOW".
    return entryName.fromLastOccurrenceOf ("/", false, false).dropLastCharacters (extension.length()).toUpperCase();
}
} // namespace

TEST_F (FactoryPresetsTest, ArchiveHoldsThirtyNinePresetsInTheFactoryFolder)
{
    ASSERT_GE (archive.getNumEntries(), 2);
    // The first two entries are the two folder entries, which is why the loop below starts at
    // index 2.
    EXPECT_EQ (archive.getEntry (0)->filename, "Presets/");
    EXPECT_EQ (archive.getEntry (1)->filename, packFolder);

    std::set<juce::String> names;
    int presetEntries = 0;

    for (int i = 2; i < archive.getNumEntries(); ++i)
    {
        const auto name = archive.getEntry (i)->filename;
        EXPECT_TRUE (name.startsWith (packFolder) && name.endsWith (extension)) << name;
        // Whatever follows the factory folder must hold no slash, so presets sit in no subfolder.
        EXPECT_FALSE (name.fromFirstOccurrenceOf (packFolder, false, false).containsChar ('/')) << name;

        ++presetEntries;
        names.insert (presetName (name));
    }

    EXPECT_EQ (presetEntries, 39);
    // Names are compared in upper case, so files such as "Mud Cut" and "MUD CUT" would count as
    // one name and fail this check.
    EXPECT_EQ (names.size(), 39u) << "preset names must differ in upper case";
    EXPECT_EQ (names.count ("DEFAULT"), 0u);
    // An entry named only ".eq3prs" would give an empty name.
    EXPECT_EQ (names.count (""), 0u);
}

TEST_F (FactoryPresetsTest, EveryPresetIsValidAndWrittenExactlyAsTheWriterWritesIt)
{
    const auto all = presets();
    ASSERT_EQ (all.size(), 39u);

    for (const auto& preset : all)
    {
        SCOPED_TRACE (preset.entryName.toStdString());
        const auto data = read (preset);
        ASSERT_TRUE (data.state.isValid());

        // Every value in range, whole where the parameter is.
        for (const auto* parameter : parameters.parameters)
        {
            const auto value = stateValue (data.state, parameter->name);
            EXPECT_TRUE (std::isfinite (value)) << parameter->name;
            EXPECT_GE (value, parameter->min) << parameter->name;
            EXPECT_LE (value, parameter->max) << parameter->name;

            if (parameter->unit == ParameterUnit::integer || parameter->unit == ParameterUnit::onOff)
            {
                // For integer and on/off parameters, the value must equal its own floor.
                EXPECT_EQ (value, std::floor (value)) << parameter->name;
            }
        }

        // Categories are stored in lower case.
        for (const auto& category : data.categories)
            EXPECT_EQ (category, category.toLowerCase());

        // Byte for byte what the writer makes of the values it read, so every key is known,
        // in host order, and every number is in the writer's format.
        std::unique_ptr<juce::XmlElement> plist (parser.writePreset (data.state, parameters, data.categories));
        // Compared with the entry's raw text, so any difference in key order, spacing or number
        // format fails.
        EXPECT_EQ (presetFileText (*plist), preset.text);
    }
}

TEST_F (FactoryPresetsTest, ArchiveCarriesTheSourceFilesUnchanged)
{
   #ifdef QUILLARO_SOURCE_DIR
    // A compile-time definition takes precedence over the environment variable.
    const char* sourceDir = QUILLARO_SOURCE_DIR;
   #else
    const char* sourceDir = std::getenv ("QUILLARO_SOURCE_DIR");
   #endif

    // Skips rather than fails when neither source gives the folder.
    if (sourceDir == nullptr)
        GTEST_SKIP() << "the source folder is not known";

    const auto folder = juce::File (juce::String (sourceDir)).getChildFile ("resources/presets/factory");
    const auto files = folder.findChildFiles (juce::File::findFiles, false, "*" + extension);
    const auto archived = presets();
    // Equal counts, together with each file finding its entry below, mean no preset is missing
    // from either side.
    ASSERT_EQ (files.size(), static_cast<int> (archived.size()));

    for (const auto& file : files)
    {
        const auto entry = std::find_if (archived.begin(), archived.end(),
                                         [&] (const ArchivedPreset& p) { return p.entryName == packFolder + file.getFileName(); });
        ASSERT_NE (entry, archived.end()) << file.getFileName();
        EXPECT_EQ (entry->text, file.loadFileAsString()) << file.getFileName();
    }
}

TEST_F (FactoryPresetsTest, TogetherTheyUseEveryFeatureOfTheEngine)
{
    struct LfoUse
    {
        std::set<int> shapes, syncModes, destinations, syncRates;
        bool offset = false, positivePhase = false, negativePhase = false;
    };

    LfoUse lfo[2];
    std::set<int> buses;
    std::set<juce::String> mutes;

    for (const auto& preset : presets())
    {
        const auto state = read (preset).state;

        for (int i = 0; i < 2; ++i)
        {
            const juce::String prefix (i == 0 ? "LFOA" : "LFOB");

            // An LFO is only counted when its amount is above zero.
            if (stateValue (state, prefix + "Amount") <= 0.0)
                continue;

            auto& use = lfo[i];
            // A sync mode of 0 is treated as synced; only synced LFOs add their sync rate and
            // count toward the offset.
            const auto synced = stateValue (state, prefix + "SyncMode") == 0.0;
            use.shapes.insert (static_cast<int> (stateValue (state, prefix + "Type")));
            use.syncModes.insert (static_cast<int> (stateValue (state, prefix + "SyncMode")));
            use.destinations.insert (static_cast<int> (stateValue (state, prefix + "Destination")));

            if (synced)
                use.syncRates.insert (static_cast<int> (stateValue (state, prefix + "SyncRate")));

            // The offset only moves a synced LFO.
            use.offset = use.offset || (synced && stateValue (state, prefix + "Offset") > 0.0);
            use.positivePhase = use.positivePhase || stateValue (state, prefix + "Phase") > 0.0;
            use.negativePhase = use.negativePhase || stateValue (state, prefix + "Phase") < 0.0;
        }

        for (const auto* band : { "Low", "Mid", "High" })
        {
            buses.insert (static_cast<int> (stateValue (state, juce::String ("EQOutput") + band)));

            // A mute value above 0.5 counts as on.
            if (stateValue (state, juce::String ("EQMute") + band) > 0.5)
                mutes.insert (band);
        }
    }

    for (int i = 0; i < 2; ++i)
    {
        SCOPED_TRACE (i == 0 ? "LFO A" : "LFO B");
        EXPECT_EQ (lfo[i].shapes, (std::set<int> { 0, 1, 2, 3, 4, 5 }));
        EXPECT_EQ (lfo[i].syncModes, (std::set<int> { 0, 1 }));
        EXPECT_TRUE (lfo[i].offset);
        EXPECT_TRUE (lfo[i].positivePhase);
        EXPECT_TRUE (lfo[i].negativePhase);
        EXPECT_GE (lfo[i].syncRates.size(), 5u);
    }

    // Every destination but "None", including LFO A on LFO B's rate and amount.
    EXPECT_EQ (lfo[0].destinations, (std::set<int> { 1, 2, 3, 4, 5, 6, 7 }));
    // LFO B is expected to reach only destinations 1 to 5, so destinations 6 and 7 must come from
    // LFO A alone.
    EXPECT_EQ (lfo[1].destinations, (std::set<int> { 1, 2, 3, 4, 5 }));
    EXPECT_EQ (buses, (std::set<int> { 0, 1, 2 }));
    EXPECT_EQ (mutes, (std::set<juce::String> { "Low", "Mid", "High" }));
}
