/*
 * Tests the preset library of the three-band EQ effect processor. It covers how the embedded
 * archive becomes packs and presets, how the user folder is scanned, and how filtering, loading,
 * selecting by name and rescanning behave. Each test builds a processor through the fixture's
 * makeProcessor, often after writing user files into its folder with writeUserFile, then checks
 * packs, presets, parameter values and kernel values. The helpers below read pack names and kernel
 * values, run audio blocks and leave one undo step. Many expected lists assume the code-point
 * order that the factory list below is checked to have.
 */
#include <gtest/gtest.h>

#include "engine/kernel/EQ3DSPKernel.h"
#include "engine/presets/PresetParser.h"
#include "engine/processor/EffectProcessor.h"
#include "support/ProcessorTestSupport.h"
#include "tests/engine/presets/UserPresetTestSupport.h"

#include <cmath>
#include <future>
#include <set>
#include <string>

#if JUCE_LINUX || JUCE_MAC
 #include <fcntl.h>
 #include <sys/stat.h>
 #include <unistd.h>
#endif

using namespace presettest;

namespace
{
// The factory pack as the archive carries it, in code-point order.
const std::vector<juce::String> factoryNames {
    "AIR LIFT", "BAND PASS WAH QUARTERS", "BREATHING BAND 8 BARS", "CHAOTIC RATE STEPS",
    "CLOSING FILTER 1 BAR", "DOTTED EIGHTH WOBBLE", "FILTER WOBBLE EIGHTHS", "GATED HIGHS SIXTEENTHS",
    "GENTLE WARMTH", "GLACIAL DRIFT 32 BARS", "HIGHS TO OUTPUT 3", "ISOLATE HIGHS",
    "ISOLATE LOWS", "ISOLATE MIDS", "KILL HIGH", "KILL LOW",
    "KILL MID", "LOWS TO OUTPUT 2", "MUD CUT", "OFFBEAT HIGH DUCK",
    "PING PONG HIGHS EIGHTHS", "PULSING HIGHS TO OUTPUT 3", "PUMPING LOWS QUARTERS", "PUMPING MIDS EIGHTHS",
    "RANDOM MIDS EIGHTHS", "RISING FILTER 2 BARS", "SAMPLE AND HOLD FILTER", "SLOW HIGH SWEEP",
    "SLOW LOW SWEEP", "SMILE CURVE", "SPLIT THREE WAYS", "STEREO RANDOM HIGHS",
    "STEREO SHIMMER HIGHS", "STUTTER HIGHS 32NDS", "TELEPHONE BAND", "TREMOLO SPEED DRIFT",
    "TRIPLET LOW CHOP", "WIDE MID SWIRL", "WOBBLE SWELL 4 BARS",
};

// Code-point order, compared on the UTF-8 bytes (which keep that order).
bool inCodePointOrder (const std::vector<juce::String>& names)
{
    // Compares each neighbouring pair, so an empty or one-name list passes and equal neighbours
    // are allowed. std::string compares its chars as unsigned char, so UTF-8 byte order matches
    // code-point order.
    for (size_t i = 1; i < names.size(); ++i)
        if (names[i - 1].toStdString() > names[i].toStdString())
            return false;
    return true;
}

// Keeps the processor's own pack order, which the tests compare against fixed lists such as ALL,
// USER, FAVOURITES, FACTORY.
std::vector<juce::String> packNamesOf (const PluginProcessor& processor)
{
    std::vector<juce::String> names;
    for (const auto* pack : processor.packs)
        names.push_back (pack->name);
    return names;
}

// Note numbers, as the kernel ramps frequencies.
float frequencyToNote (float hz)
{
    // Logarithmic in hz and only defined for hz above zero. The tests compare its result with
    // parameter buffer 0 within 1e-3.
    return static_cast<float> (17.31234 * std::log (0.1223122 * hz));
}

float kernelDiscreteValue (PluginProcessor& processor, int id)
{
    // Reads the kernel's own atomic copy of a parameter by numeric id rather than the host
    // parameter state, so a test can see whether a load reached the kernel at once.
    return processor.kernel->parameterList->getParameter (id)->value->value.load();
}

void runBlocks (juce::AudioProcessor& processor, int numBlocks, int blockSize = 512)
{
    // Takes the channel count from the support helper so the buffer matches the host layout. One
    // audio buffer and one empty MIDI buffer are reused for every block.
    juce::AudioBuffer<float> buffer (testsupport::hostBufferChannels (processor), blockSize);
    juce::MidiBuffer midi;
    for (int b = 0; b < numBlocks; ++b)
    {
        // Passes b * blockSize as the block's starting sample, so the test signal runs on across
        // blocks.
        testsupport::fillTestSignal (buffer, processor.getTotalNumInputChannels(), b * blockSize);
        processor.processBlock (buffer, midi);
    }
}

// Leaves one undoable parameter change in the history.
void makeUndoableChange (PluginProcessor& processor)
{
    // A fresh transaction keeps this change apart from earlier ones, so exactly one undo step
    // covers it.
    processor.undoManager.beginNewTransaction();
    testsupport::setValue (processor, "EQGainHigh", -9.0f);
    processor.parameterState.copyState(); // records the change in the undo history
    // ASSERT_TRUE in a void helper only returns from the helper, so the calling test keeps running
    // after a failure here.
    ASSERT_TRUE (processor.undoManager.canUndo());
}

// Adds nothing. The user folder and the processor and preset helpers come from the base fixture or
// the presettest namespace.
class PresetLibraryTest : public UserFolderTest
{
};
} // namespace

TEST_F (PresetLibraryTest, EmbeddedArchiveGivesTheFactoryPackAndDefaultComesFirst)
{
    auto& p = makeProcessor();

    // The three built-in packs come first in this fixed order, and the archive's one pack follows
    // them.
    ASSERT_EQ (packNamesOf (p), (std::vector<juce::String> { "ALL", "USER", "FAVOURITES", "FACTORY" }));
    EXPECT_EQ (p.packs[0]->type, PresetPackType::all);
    EXPECT_EQ (p.packs[1]->type, PresetPackType::user);
    EXPECT_EQ (p.packs[2]->type, PresetPackType::favourites);
    EXPECT_EQ (p.packs[1], p.userPack);

    const auto* factory = p.packs[3];
    EXPECT_EQ (factory->type, PresetPackType::pack);
    // 39 matches the length of factoryNames. A plain pack has no display texts and no image,
    // unlike the user pack checked next.
    EXPECT_EQ (factory->presetCount, 39);
    EXPECT_TRUE (factory->displayName.isEmpty());
    EXPECT_TRUE (factory->description.isEmpty());
    EXPECT_TRUE (factory->image.isNull());

    // The user pack's own image and texts.
    EXPECT_EQ (p.userPack->displayName, "User Presets");
    EXPECT_EQ (p.userPack->description, "Your own amazing presets!");
    ASSERT_TRUE (p.userPack->image.isValid());
    EXPECT_EQ (p.userPack->image.getWidth(), 480);
    EXPECT_EQ (p.userPack->image.getHeight(), 480);

    // With an empty user folder: "DEFAULT", then the 39 factory presets in code-point order.
    ASSERT_EQ (p.presets.size(), 40u);
    const auto* defaultPreset = p.presets.front();
    EXPECT_EQ (defaultPreset->name, "DEFAULT");
    EXPECT_TRUE (defaultPreset->isDefault);
    EXPECT_FALSE (defaultPreset->isUser);
    EXPECT_EQ (defaultPreset->pack, p.packs[0]);
    EXPECT_EQ (defaultPreset->packNames, (std::vector<juce::String> { "ALL" }));
    // DEFAULT carries the processor's initialState, the state that loading it is later expected to
    // restore.
    EXPECT_TRUE (defaultPreset->state.isEquivalentTo (p.initialState));

    // Everything after DEFAULT must equal factoryNames, order included.
    const std::vector<Preset*> rest (p.presets.begin() + 1, p.presets.end());
    EXPECT_EQ (namesOf (rest), factoryNames);
    // Checks that the expected list is itself in code-point order, so the equality above also
    // proves the sort.
    EXPECT_TRUE (inCodePointOrder (factoryNames));

    for (const auto* preset : rest)
    {
        EXPECT_EQ (preset->pack, factory) << preset->name;
        EXPECT_FALSE (preset->isUser || preset->isDefault || preset->isFavourite) << preset->name;
        EXPECT_EQ (preset->packNames, (std::vector<juce::String> { "ALL", "FACTORY" })) << preset->name;
        // Only the root type and the child count are compared, because each factory preset's
        // values differ from the initial state.
        EXPECT_EQ (preset->state.getType(), p.initialState.getType()) << preset->name;
        EXPECT_EQ (preset->state.getNumChildren(), p.initialState.getNumChildren()) << preset->name;
    }

    // Two presets' values as their files hold them.
    const auto* wah = findPreset (p, "BAND PASS WAH QUARTERS", false);
    // ASSERT_NE ends the test before a null pointer would be dereferenced below.
    ASSERT_NE (wah, nullptr);
    EXPECT_EQ (stateValue (wah->state, "EQLowFrequency"), 500.0);
    EXPECT_EQ (stateValue (wah->state, "EQGainMid"), 6.0);
    EXPECT_EQ (stateValue (wah->state, "LFOADestination"), 2.0); // "LowFreq"
    EXPECT_EQ (stateValue (wah->state, "LFOASyncRate"), 10.0);
    EXPECT_EQ (stateValue (wah->state, "EQMuteLow"), 0.0);
    EXPECT_EQ (wah->categories, (std::vector<juce::String> { "sweep", "rhythmic" }));

    const auto* split = findPreset (p, "SPLIT THREE WAYS", false);
    ASSERT_NE (split, nullptr);
    EXPECT_EQ (stateValue (split->state, "EQOutputMid"), 1.0);
    EXPECT_EQ (stateValue (split->state, "EQOutputHigh"), 2.0);
    EXPECT_EQ (split->categories, (std::vector<juce::String> { "routing" }));
}

TEST_F (PresetLibraryTest, UserFolderIsCreatedAndItsFilesFollowTheNamingRules)
{
    writeUserFile ("My Sweep.eq3prs", presetText ({ { "EQGainLow", -6.5 } }, { "Pads" }));
    writeUserFile ("notes.txt", presetText());                       // no preset extension
    // This name ends in .bak, yet the file is expected to load, as X.EQ3.
    writeUserFile ("x.eq3prs.bak", presetText ({ { "EQGainMid", 3.0 } }));
    writeUserFile ("0 first.eq3prs", presetText());                  // sorts before "DEFAULT"
    // A truncated plist, expected to be skipped.
    writeUserFile ("broken.eq3prs", "<plist><dict><key>EQGainLow</key>");
    writeUserFile ("not xml.eq3prs", "just some words");
    // A root element with no children, expected to be skipped.
    writeUserFile ("childless.eq3prs", "<plist version=\"1.0\"/>");
    // A zero-byte file, expected to be skipped.
    writeUserFile ("empty.eq3prs", "");
    ASSERT_TRUE (folder.getChildFile ("mark only.eq3prs").replaceWithData ("\xEF\xBB\xBF", 3)); // UTF-8 byte-order mark
    // A valid preset followed by 70000 sixteen-character comments, 1,120,000 extra bytes in all.
    // It is expected not to load, although its plist part is valid.
    writeUserFile ("huge.eq3prs", presetText() + juce::String::repeatedString ("<!-- padding -->", 70000));
    ASSERT_TRUE (folder.getChildFile ("folder.eq3prs").createDirectory()); // not a file

    auto& p = makeProcessor();

    // Broken files are skipped; the others load.
    const auto users = userPresets (p);
    // Only three of the eleven entries load, and their names come back upper-case.
    EXPECT_EQ (namesOf (users), (std::vector<juce::String> { "0 FIRST", "MY SWEEP", "X.EQ3" }));
    // The 40 built-in entries plus the 3 user presets.
    EXPECT_EQ (p.presets.size(), 43u);

    // "DEFAULT" stays first although "0 FIRST" sorts before it; the rest is in code-point order.
    EXPECT_EQ (p.presets[0]->name, "DEFAULT");
    EXPECT_EQ (p.presets[1]->name, "0 FIRST");
    const std::vector<Preset*> rest (p.presets.begin() + 1, p.presets.end());
    EXPECT_TRUE (inCodePointOrder (namesOf (rest)));

    const auto* sweep = findPreset (p, "MY SWEEP", true);
    ASSERT_NE (sweep, nullptr);
    EXPECT_EQ (sweep->packNames, (std::vector<juce::String> { "ALL", "USER" }));
    EXPECT_EQ (sweep->pack, p.userPack);
    EXPECT_FALSE (sweep->isDefault);
    EXPECT_EQ (sweep->file, folder.getChildFile ("My Sweep.eq3prs"));
    // The file's category "Pads" is expected lower-cased.
    EXPECT_EQ (sweep->categories, (std::vector<juce::String> { "pads" }));
    EXPECT_EQ (stateValue (sweep->state, "EQGainLow"), -6.5);
    // EQGainMid is not in the file and is expected to read 0.0.
    EXPECT_EQ (stateValue (sweep->state, "EQGainMid"), 0.0);

    const auto* x = findPreset (p, "X.EQ3", true);
    ASSERT_NE (x, nullptr);
    EXPECT_EQ (x->file.getFileName(), "x.eq3prs.bak");
    EXPECT_EQ (stateValue (x->state, "EQGainMid"), 3.0);

    // The folder is created when it is missing.
    ASSERT_TRUE (folder.deleteRecursively());
    // The rescan recreates the deleted folder and drops every user preset, which leaves DEFAULT
    // and the 39 factory presets.
    p.rescanUserPresets();
    EXPECT_TRUE (folder.isDirectory());
    EXPECT_TRUE (userPresets (p).empty());
    EXPECT_EQ (p.presets.size(), 40u);
}

#if JUCE_LINUX || JUCE_MAC
TEST_F (PresetLibraryTest, PipeUnderAPresetNameDoesNotBlockTheScan)
{
    auto& p = makeProcessor();
    writeUserFile ("Real.eq3prs", presetText());
    const auto pipe = folder.getChildFile ("pipe.eq3prs");
    // The FIFO has the preset extension. A plain blocking open of it for reading would wait for a
    // writer, so the scan can only finish if it never opens it that way.
    ASSERT_EQ (mkfifo (pipe.getFullPathName().toRawUTF8(), 0600), 0);

    // The scan runs on another thread, so a hang shows up as a timeout instead of stalling the
    // whole test run.
    auto scan = std::async (std::launch::async, [&p] { p.rescanUserPresets(); });
    const bool finished = scan.wait_for (std::chrono::seconds (10)) == std::future_status::ready;
    EXPECT_TRUE (finished) << "the scan opened the pipe and waits for a writer";

    if (! finished)
    {
        // Let the blocked reader go so the test can end.
        const int fd = open (pipe.getFullPathName().toRawUTF8(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0)
            close (fd);
    }

    // get() waits for the scan to end and rethrows anything it threw. Without the release above,
    // this call would wait forever.
    scan.get();
    // The FIFO never appears as a preset, and the real file beside it still loads.
    EXPECT_EQ (namesOf (userPresets (p)), (std::vector<juce::String> { "REAL" }));
}
#endif

TEST_F (PresetLibraryTest, ArchiveLayoutRules)
{
    // Packs, a pack description with the maker marker, a pack image, stray files, and entries
    // that come before any folder.
    juce::Image image (juce::Image::ARGB, 16, 8, true);
    juce::MemoryOutputStream png;
    // A transparent 16 by 8 PNG. It is placed both at the archive root and in Alpha, and only
    // Alpha's copy is expected to become a pack image.
    ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (image, png));

    // PackName becomes the display name and PackDescription the description. The maker marker key,
    // set to true, makes Alpha a makerPack.
    const juce::String packInfo =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
        "<key>PackName</key><string>Pack Alpha</string>"
        "<key>PackDescription</key><string>Sweeping things.</string>"
        "<key>WebURL</key><string>https://example.com/alpha</string>"
        "<key>OrvanePack</key><true/>"
        "</dict></plist>";

    // Entries are expected to form packs only in the folders under Presets/. The root-level preset
    // and image, the directory entries, the hidden file and the broken preset all yield no preset.
    const std::vector<std::pair<juce::String, juce::MemoryBlock>> entries {
        { "Loose.eq3prs", juce::MemoryBlock (presetText().toRawUTF8(), presetText().getNumBytesAsUTF8()) },
        { "packImage.png", png.getMemoryBlock() },
        { "Presets/", {} },
        { "Presets/Alpha/", {} },
        { "Presets/Alpha/.DS_Store", juce::MemoryBlock (16, true) },
        { "Presets/Alpha/packInfo.plist", juce::MemoryBlock (packInfo.toRawUTF8(), packInfo.getNumBytesAsUTF8()) },
        { "Presets/Alpha/packImage.png", png.getMemoryBlock() },
        { "Presets/Alpha/One.eq3prs", juce::MemoryBlock (presetText ({ { "EQGainLow", 2.0 } }).toRawUTF8(),
                                                         presetText ({ { "EQGainLow", 2.0 } }).getNumBytesAsUTF8()) },
        { "Presets/Alpha/Broken.eq3prs", juce::MemoryBlock ("<plist>", 7) },
        { "Presets/Beta/", {} },
        { "Presets/Beta/Two.eq3prs", juce::MemoryBlock (presetText().toRawUTF8(), presetText().getNumBytesAsUTF8()) },
        { "Presets/Beta/Three.eq3prs", juce::MemoryBlock (presetText().toRawUTF8(), presetText().getNumBytesAsUTF8()) },
    };

    // Each MemoryInputStream refers to the data in entries without copying it, so entries must
    // outlive writeToStream. The 9 is the compression level.
    juce::ZipFile::Builder builder;
    for (const auto& [name, data] : entries)
        builder.addEntry (new juce::MemoryInputStream (data, false), 9, name, juce::Time::getCurrentTime());

    juce::MemoryOutputStream zip;
    ASSERT_TRUE (builder.writeToStream (zip, nullptr));
    const auto archive = zip.getMemoryBlock();

    // Builds an EffectProcessor from a given archive instead of the embedded one, with one stereo
    // input and three stereo outputs.
    struct ArchiveProcessor : EffectProcessor
    {
        explicit ArchiveProcessor (const juce::MemoryBlock& data)
            : EffectProcessor (new EQ3DSPKernel(), "eq3prs", data.getData(), data.getSize(), "Default", new PresetParser(),
                               BusesProperties()
                                   .withInput ("Main Input", juce::AudioChannelSet::stereo(), true)
                                   .withOutput ("Output 1", juce::AudioChannelSet::stereo(), true)
                                   .withOutput ("Output 2", juce::AudioChannelSet::stereo(), true)
                                   .withOutput ("Output 3", juce::AudioChannelSet::stereo(), true))
        {
        }

        juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    };

    {
        // The block scope destroys this processor before the garbage archive is tried.
        ArchiveProcessor p (archive);

        // The maker's pack sorts before the plain one.
        ASSERT_EQ (packNamesOf (p), (std::vector<juce::String> { "ALL", "USER", "FAVOURITES", "ALPHA", "BETA" }));
        const auto* alpha = p.packs[3];
        EXPECT_EQ (alpha->type, PresetPackType::makerPack);
        EXPECT_EQ (alpha->displayName, "Pack Alpha");
        EXPECT_EQ (alpha->description, "Sweeping things.");
        EXPECT_EQ (alpha->webUrl.toString (false), "https://example.com/alpha");
        EXPECT_EQ (alpha->image.getWidth(), 16);
        EXPECT_EQ (alpha->image.getHeight(), 8);
        // Only One counts: the broken preset, the info file, the image and the hidden file add
        // nothing.
        EXPECT_EQ (alpha->presetCount, 1);

        const auto* beta = p.packs[4];
        EXPECT_EQ (beta->type, PresetPackType::pack);
        EXPECT_TRUE (beta->image.isNull());
        EXPECT_EQ (beta->presetCount, 2);

        // Presets from every pack merge into one code-point-ordered list after DEFAULT, so THREE
        // comes before TWO. Loose.eq3prs at the root does not load.
        EXPECT_EQ (namesOf (p.presets), (std::vector<juce::String> { "DEFAULT", "ONE", "THREE", "TWO" }));
        EXPECT_EQ (p.presets[1]->pack, alpha);
        EXPECT_EQ (p.presets[1]->packNames, (std::vector<juce::String> { "ALL", "ALPHA" }));
        EXPECT_EQ (stateValue (p.presets[1]->state, "EQGainLow"), 2.0);
        EXPECT_EQ (p.presets[2]->pack, beta);
    }

    {
        // An archive that cannot be read leaves "DEFAULT" in the pack "ALL".
        const juce::MemoryBlock garbage ("not a zip archive at all", 24);
        ArchiveProcessor p (garbage);
        EXPECT_EQ (packNamesOf (p), (std::vector<juce::String> { "ALL", "USER", "FAVOURITES" }));
        ASSERT_EQ (namesOf (p.presets), (std::vector<juce::String> { "DEFAULT" }));
        EXPECT_EQ (p.presets[0]->pack, p.packs[0]);
    }
}

TEST_F (PresetLibraryTest, FilteringByBankCategoryAndSearchText)
{
    writeUserFile ("My Highs.eq3prs", presetText ({}, { "routing", "sweep" }));
    // Categories compare exactly (the writer would store this one in lower case).
    writeUserFile ("Other.eq3prs", presetText ({}, { "routing" }).replace ("<string>routing</string>", "<string>Routing</string>"));
    auto& p = makeProcessor();
    const auto* factory = p.packs[3];

    // No bank means "ALL".
    p.selectedPack = nullptr;
    EXPECT_EQ (p.getFilteredPresets(), p.presets);

    // Both nullptr and the ALL pack give the whole list, in the same order.
    p.selectedPack = p.packs[0];
    EXPECT_EQ (p.getFilteredPresets(), p.presets);

    p.selectedPack = p.packs[3];
    auto list = p.getFilteredPresets();
    EXPECT_EQ (namesOf (list), factoryNames);
    for (const auto* preset : list)
        EXPECT_EQ (preset->pack, factory);

    p.selectedPack = p.userPack;
    EXPECT_EQ (namesOf (p.getFilteredPresets()), (std::vector<juce::String> { "MY HIGHS", "OTHER" }));

    p.selectedPack = p.packs[2]; // no favourites yet
    EXPECT_TRUE (p.getFilteredPresets().empty());

    // Category: any of the selected ones, exactly.
    p.selectedPack = nullptr;
    p.categoryFilter = { "routing" };
    // Matching is exact, so OTHER's "Routing" is missed. The four factory routing presets and MY
    // HIGHS come back in full-list order.
    EXPECT_EQ (namesOf (p.getFilteredPresets()),
               (std::vector<juce::String> { "HIGHS TO OUTPUT 3", "LOWS TO OUTPUT 2", "MY HIGHS", "PULSING HIGHS TO OUTPUT 3",
                                            "SPLIT THREE WAYS" }));
    // A preset passes if any of its categories equals any filter entry. OTHER matches on
    // "Routing", while MY HIGHS, tagged lower-case, does not.
    p.categoryFilter = { "Routing", "mute" };
    list = p.getFilteredPresets();
    EXPECT_NE (std::find (list.begin(), list.end(), findPreset (p, "OTHER", true)), list.end());
    EXPECT_EQ (std::find (list.begin(), list.end(), findPreset (p, "MY HIGHS", true)), list.end());

    // Search text: contained, in any letter case, together with bank and category.
    p.categoryFilter.clear();
    // Every preset whose name contains HIGHS, factory and user alike, in full-list order.
    const std::vector<juce::String> highs { "GATED HIGHS SIXTEENTHS", "HIGHS TO OUTPUT 3", "ISOLATE HIGHS", "MY HIGHS",
                                            "PING PONG HIGHS EIGHTHS", "PULSING HIGHS TO OUTPUT 3", "STEREO RANDOM HIGHS",
                                            "STEREO SHIMMER HIGHS", "STUTTER HIGHS 32NDS" };
    // All three spellings must give the same list, which shows that the match ignores letter case.
    for (const auto* text : { "highs", "HiGhS", "HIGHS" })
    {
        p.searchText = text;
        EXPECT_EQ (namesOf (p.getFilteredPresets()), highs) << text;
    }

    // Pack, category and search text apply together: the factory pack, the routing category and
    // "highs" leave two presets.
    p.selectedPack = p.packs[3];
    p.categoryFilter = { "routing" };
    EXPECT_EQ (namesOf (p.getFilteredPresets()), (std::vector<juce::String> { "HIGHS TO OUTPUT 3", "PULSING HIGHS TO OUTPUT 3" }));

    // The selected preset's position in the filtered list, or -1.
    p.selectedPreset = findPreset (p, "PULSING HIGHS TO OUTPUT 3", false);
    // Called for its side effect of setting selectedPresetIndex; the returned list is not used.
    p.getFilteredPresets();
    EXPECT_EQ (p.selectedPresetIndex, 1);
    p.selectedPreset = findPreset (p, "MY HIGHS", true);
    p.getFilteredPresets();
    // MY HIGHS is a user preset, so the factory pack filters it out and the index becomes -1.
    EXPECT_EQ (p.selectedPresetIndex, -1);

    // The full-list position, whatever the filter.
    p.updateCurrentPresetIndex();
    // updateCurrentPresetIndex measures against p.presets and ignores the filter.
    EXPECT_EQ (p.selectedPresetIndex, static_cast<int> (std::find (p.presets.begin(), p.presets.end(), p.selectedPreset) - p.presets.begin()));

    p.searchText = "no preset is called this";
    // A search that matches nothing gives an empty list, not an error.
    EXPECT_TRUE (p.getFilteredPresets().empty());
}

TEST_F (PresetLibraryTest, LoadingAPresetAppliesItToTheStateAndTheKernel)
{
    auto& p = makeProcessor();
    p.setRateAndBufferSizeDetails (48000.0, 512);
    p.prepareToPlay (48000.0, 512); // the first preparation loads "DEFAULT"
    ASSERT_EQ (p.currentPreset, p.presets.front());
    runBlocks (p, 4);

    // Records every kernel parameter's value after DEFAULT has loaded, to compare with when
    // DEFAULT is loaded again at the end.
    std::map<juce::String, float> constructionValues;
    for (auto* parameter : p.kernel->parameterList->parameters)
        constructionValues[parameter->name] = rawValue (p, parameter->name);

    // Out of range: nothing happens.
    EXPECT_FALSE (p.loadPreset (-1, false));
    // size() is one past the last valid index.
    EXPECT_FALSE (p.loadPreset (static_cast<int> (p.presets.size()), false));

    // By index in the filtered list.
    makeUndoableChange (p);
    // With a filter active and true passed below, index 0 means the first filtered entry, not
    // DEFAULT.
    p.searchText = "wah";
    const auto filtered = p.getFilteredPresets();
    ASSERT_EQ (namesOf (filtered), (std::vector<juce::String> { "BAND PASS WAH QUARTERS" }));
    // Cleared so that the check below shows this load set it again.
    p.presetStateChanged = false;

    EXPECT_TRUE (p.loadPreset (0, true));
    auto* wah = filtered[0];
    EXPECT_EQ (p.currentPreset, wah);
    EXPECT_EQ (p.selectedPreset, wah);
    EXPECT_EQ (p.selectedPresetIndex, 0);
    EXPECT_FALSE (p.presetModified);
    EXPECT_TRUE (p.presetStateChanged);
    // The load clears the undo history, so the change made above can no longer be undone.
    EXPECT_FALSE (p.undoManager.canUndo());

    // The parameter state holds the preset's values as the host parameters take them.
    const std::map<juce::String, float> wahValues {
        { "EQLowFrequency", 500.0f }, { "EQHighFrequency", 1500.0f }, { "EQGainLow", -24.0f }, { "EQGainMid", 6.0f },
        { "EQGainHigh", -24.0f },     { "LFOAAmount", 50.0f },        { "LFOADestination", 2.0f }, { "LFOASyncRate", 10.0f },
        { "LFOBDestination", 1.0f },  { "EQMuteLow", 0.0f },          { "LFOAPhase", 0.0f },
    };
    // Preset file values pass through the host parameter's mapping, so rawValue is compared with
    // hostValue rather than with the file value.
    for (const auto& [id, value] : wahValues)
        EXPECT_FLOAT_EQ (rawValue (p, id), hostValue (p, id, value)) << id;
    // Even after the mapping, the low frequency lands within 1 percent of the file's 500.
    EXPECT_NEAR (rawValue (p, "EQLowFrequency"), 500.0f, 500.0f * 0.01f);

    // The kernel follows: discrete values at once, ramps by the end of their 20 ms.
    auto* kernel = static_cast<EQ3DSPKernel*> (p.kernel);
    EXPECT_EQ (kernelDiscreteValue (p, 17), 2.0f); // LFOADestination
    EXPECT_EQ (kernelDiscreteValue (p, 13), 10.0f); // LFOASyncRate
    // Each LFO's destinationIndex is set as soon as the preset loads: 2 and 1, as in wahValues.
    EXPECT_EQ (kernel->destinationIndex[0].load(), 2);
    EXPECT_EQ (kernel->destinationIndex[1].load(), 1);
    // Three 512-sample blocks are 1536 samples, 32 ms at 48 kHz. That is longer than the 20 ms
    // ramp, so sample 511 of the last block holds the target.
    runBlocks (p, 3);
    EXPECT_FLOAT_EQ (kernel->getParameterBuffer (3)[511], hostValue (p, "EQGainMid", 6.0f));
    EXPECT_FLOAT_EQ (kernel->getParameterBuffer (2)[511], hostValue (p, "EQGainLow", -24.0f));
    EXPECT_FLOAT_EQ (kernel->getParameterBuffer (16)[511], 50.0f);
    // The frequency buffer holds a converted value, so the host value goes through frequencyToNote
    // first.
    EXPECT_NEAR (kernel->getParameterBuffer (0)[511], frequencyToNote (hostValue (p, "EQLowFrequency", 500.0f)), 1.0e-3f);

    // Loading the current preset again loads nothing and keeps the history, but selects it.
    makeUndoableChange (p);
    // Cleared to show that the repeated load still selects the preset.
    p.selectedPreset = nullptr;
    // Returns false because wah is already current. The undo step and the EQGainHigh change both
    // survive.
    EXPECT_FALSE (p.loadPreset (0, true));
    EXPECT_EQ (p.selectedPreset, wah);
    EXPECT_TRUE (p.undoManager.canUndo());
    EXPECT_TRUE (p.presetModified);
    EXPECT_FLOAT_EQ (rawValue (p, "EQGainHigh"), hostValue (p, "EQGainHigh", -9.0f));

    // Entry 0 of the full list is "DEFAULT": back to the construction values.
    p.searchText.clear();
    EXPECT_TRUE (p.loadPreset (0, false));
    EXPECT_EQ (p.currentPreset, p.presets.front());
    EXPECT_FALSE (p.undoManager.canUndo());
    EXPECT_FALSE (p.presetModified);
    for (const auto& [id, value] : constructionValues)
    {
        // Positions are thousandths, so a mapped value comes back at its nearest thousandth.
        EXPECT_FLOAT_EQ (rawValue (p, id), hostValue (p, id, value)) << id;
        // The tolerance is 1 percent plus 1e-6, so a parameter whose value is zero still gets a
        // nonzero margin.
        EXPECT_NEAR (rawValue (p, id), value, std::abs (value) * 0.01f + 1.0e-6f) << id;
    }
    // The kernel's LFOADestination is back at 0 right away, without running any blocks.
    EXPECT_EQ (kernelDiscreteValue (p, 17), 0.0f);
    EXPECT_EQ (kernel->destinationIndex[0].load(), 0);
    runBlocks (p, 3);
    EXPECT_FLOAT_EQ (kernel->getParameterBuffer (3)[511], rawValue (p, "EQGainMid"));
    // After three blocks the ramped values have reached the DEFAULT targets.
    EXPECT_FLOAT_EQ (kernel->getParameterBuffer (16)[511], 0.0f);
}

TEST_F (PresetLibraryTest, SelectingByName)
{
    // A user preset with its own LFO settings, loaded by name at the end.
    writeUserFile ("Lfo Play.eq3prs", presetText ({ { "LFOADestination", 7.0 }, { "LFOAAmount", 40.0 } }));
    auto& p = makeProcessor();
    auto* wobble = findPreset (p, "WOBBLE SWELL 4 BARS", false);
    ASSERT_NE (wobble, nullptr);

    // Unknown name: nothing changes.
    EXPECT_FALSE (p.selectPresetByName ("No Such Preset", true));
    // No prepareToPlay has run in this test, so nothing is current yet and the failed lookup
    // leaves it that way.
    EXPECT_EQ (p.currentPreset, nullptr);
    EXPECT_EQ (p.selectedPreset, nullptr);

    // Any letter case; loading on.
    EXPECT_TRUE (p.selectPresetByName ("wobble swell 4 bars", true));
    EXPECT_EQ (p.currentPreset, wobble);
    EXPECT_EQ (p.selectedPreset, wobble);
    EXPECT_FLOAT_EQ (rawValue (p, "LFOADestination"), 7.0f); // "Lfo2Amount"
    EXPECT_FLOAT_EQ (rawValue (p, "EQGainHigh"), hostValue (p, "EQGainHigh", -30.0f));

    // Already current: still true, nothing loaded.
    makeUndoableChange (p);
    // Returns true even though nothing loads, because the preset is already current. The undo
    // history survives.
    EXPECT_TRUE (p.selectPresetByName ("Wobble Swell 4 Bars", true));
    EXPECT_TRUE (p.undoManager.canUndo());

    // Loading off: selects "DEFAULT" by its full-list position, parameters untouched.
    EXPECT_TRUE (p.selectPresetByName ("Default", false));
    EXPECT_EQ (p.currentPreset, p.presets.front());
    EXPECT_EQ (p.selectedPreset, p.presets.front());
    EXPECT_EQ (p.selectedPresetIndex, 0);
    // With loading off, EQGainHigh keeps the earlier -9 change and LFOADestination keeps the 7 set
    // by WOBBLE SWELL.
    EXPECT_FLOAT_EQ (rawValue (p, "EQGainHigh"), hostValue (p, "EQGainHigh", -9.0f));
    EXPECT_FLOAT_EQ (rawValue (p, "LFOADestination"), 7.0f);

    // A user preset, by name.
    EXPECT_TRUE (p.selectPresetByName ("lfo play", true));
    ASSERT_NE (p.currentPreset, nullptr);
    EXPECT_TRUE (p.currentPreset->isUser);
    EXPECT_FLOAT_EQ (rawValue (p, "LFOAAmount"), 40.0f);
    // Loading the user preset brings EQGainHigh back to 0 and sets LFOAAmount to the file's 40.
    EXPECT_FLOAT_EQ (rawValue (p, "EQGainHigh"), hostValue (p, "EQGainHigh", 0.0f));
}

TEST_F (PresetLibraryTest, RescanKeepsCurrentAndSelectedPointingAtLiveRecords)
{
    writeUserFile ("Keep.eq3prs", presetText ({ { "EQGainLow", 1.0 } }));
    writeUserFile ("Gone.eq3prs", presetText ({ { "EQGainLow", 2.0 } }));
    auto& p = makeProcessor();

    // A user preset that survives the rescan is found again; one that does not is cleared.
    ASSERT_TRUE (p.selectPresetByName ("KEEP", true));
    // Selected but not current. Its file is deleted before the rescan.
    p.selectedPreset = findPreset (p, "GONE", true);
    ASSERT_TRUE (folder.getChildFile ("Gone.eq3prs").deleteFile());
    writeUserFile ("New.eq3prs", presetText());
    // The rescan rebuilds the records, so the held pointers must be matched again: Keep is found
    // by name and Gone is cleared.
    p.rescanUserPresets();

    auto* keep = findPreset (p, "KEEP", true);
    ASSERT_NE (keep, nullptr);
    EXPECT_EQ (p.currentPreset, keep);
    EXPECT_EQ (p.selectedPreset, nullptr);
    EXPECT_EQ (namesOf (userPresets (p)), (std::vector<juce::String> { "KEEP", "NEW" }));

    // A renamed file keeps the selection by name; a factory preset is never touched.
    p.selectedPreset = keep;
    // The rename only changes letter case, so the preset name KEEP stays the same. The selection
    // moves to the new record, which carries the new file name.
    ASSERT_TRUE (folder.getChildFile ("Keep.eq3prs").moveFileTo (folder.getChildFile ("KEEP.eq3prs")));
    p.rescanUserPresets();
    ASSERT_NE (p.selectedPreset, nullptr);
    EXPECT_EQ (p.selectedPreset, findPreset (p, "KEEP", true));
    EXPECT_EQ (p.selectedPreset->file.getFileName(), "KEEP.eq3prs");

    auto* factoryPreset = findPreset (p, "MUD CUT", false);
    ASSERT_TRUE (p.selectPresetByName ("Mud Cut", true));
    // A factory preset is current here, and the rescan leaves it in place.
    p.rescanUserPresets();
    EXPECT_EQ (p.currentPreset, factoryPreset);

    // With the folder impossible to create, only the factory presets and "DEFAULT" remain.
    p.selectPresetByName ("New", false);
    ASSERT_TRUE (folder.getParentDirectory().deleteRecursively());
    // A plain file where the parent folder belongs makes it impossible to create the user folder.
    ASSERT_TRUE (folder.getParentDirectory().replaceWithText ("a file where the folder belongs"));
    p.rescanUserPresets();
    EXPECT_TRUE (userPresets (p).empty());
    EXPECT_EQ (p.presets.size(), 40u);
    EXPECT_EQ (p.currentPreset, nullptr);
    EXPECT_EQ (p.selectedPreset, nullptr);
    // Removes the plain file so that nothing is left in the folder's parent path.
    ASSERT_TRUE (folder.getParentDirectory().deleteFile());
}
