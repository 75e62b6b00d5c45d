/*
 * Checks the state block the processor hands a host and how it takes one back. The block is four
 * magic bytes, a little-endian length, the XML text in UTF-8 and a trailing zero byte. Helpers
 * build, decode, save and restore such blocks, and drive new instances through restore and prepare
 * in both orders a host may use. The tests cover round trips, the preset name and modified flag,
 * bad blocks and values, and the first audio block's list work on the message thread. The last
 * test repeats the round trip through the built VST3 module loaded by a host wrapper.
 */
#include "engine/kernel/EQ3DSPKernel.h"
#include "engine/parameters/Parameter.h"
#include "engine/parameters/ParameterList.h"
#include "product/QuillaroProcessor.h"
#include "support/HostedPlugin.h"
#include "support/MessageLoop.h"
#include "support/ProcessorTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <optional>
#include <thread>

using namespace testsupport;

namespace
{
constexpr juce::uint32 magicNumber = 0x21324356; // "VC2!"

// Fields as read from a block: the length field is taken as stored and never checked against the
// block's size. A block of fewer than 9 bytes leaves every field at its default.
struct DecodedBlock
{
    juce::uint32 magic = 0;
    juce::uint32 length = 0;
    juce::String text;          // bytes 8 .. size - 2
    // Set from the block's last byte, which is dropped from text whether or not it is zero.
    bool endsWithZero = false;
};

// Takes the text from the block's size rather than from its length field, so a test can compare
// the two. Nine bytes is the least a block can hold: the 8 header bytes and the final byte. A
// 40-byte block gives 31 bytes of text, bytes 8 to 38.
DecodedBlock decode (const juce::MemoryBlock& block)
{
    DecodedBlock decoded;
    if (block.getSize() < 9)
        return decoded;

    const auto* bytes = static_cast<const char*> (block.getData());
    decoded.magic = juce::ByteOrder::littleEndianInt (bytes);
    decoded.length = juce::ByteOrder::littleEndianInt (bytes + 4);
    // Size minus 9 drops the 8 header bytes and the final byte.
    decoded.text = juce::String::fromUTF8 (bytes + 8, static_cast<int> (block.getSize()) - 9);
    decoded.endsWithZero = bytes[block.getSize() - 1] == 0;
    return decoded;
}

// A block in the framework's layout around any text; the length field may lie.
juce::MemoryBlock makeBlock (const juce::String& text, std::optional<juce::uint32> length = {}, juce::uint32 magic = magicNumber)
{
    const auto utf8 = text.toRawUTF8();
    // The default length counts UTF-8 bytes, not characters: "é" counts 2.
    const auto size = static_cast<juce::uint32> (std::strlen (utf8));
    juce::MemoryOutputStream out;
    // MemoryOutputStream::writeInt writes little-endian, matching what decode reads back.
    out.writeInt (static_cast<int> (magic));
    // A given length is written whatever the text, so a block can claim zero bytes or far more
    // than it holds.
    out.writeInt (static_cast<int> (length.value_or (size)));
    out.write (utf8, size);
    // The block's size is always 9 plus the text's byte count.
    out.writeByte (0);
    return out.getMemoryBlock();
}

// The same path a host takes when it saves a project.
juce::MemoryBlock save (juce::AudioProcessor& processor)
{
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    return block;
}

void restore (juce::AudioProcessor& processor, const juce::MemoryBlock& block)
{
    processor.setStateInformation (block.getData(), static_cast<int> (block.getSize()));
}

std::unique_ptr<juce::XmlElement> savedXml (juce::AudioProcessor& processor)
{
    // Null when the text does not parse; callers dereference the result, so they expect a
    // well-formed block.
    return juce::parseXML (decode (save (processor)).text);
}

void prepare (juce::AudioProcessor& processor, double sampleRate = 48000.0, int blockSize = 512)
{
    // Rate and block size are set before prepareToPlay, as a host does, so the processor reports
    // the rate it was prepared at.
    processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
    processor.prepareToPlay (sampleRate, blockSize);
}

// A project reopened, as hosts do it: the state restored into a new instance before its first
// preparation, and then into another after it. check sees each; beforeRestore, when given, the
// instance just before its restore.
void forEachRestoreOrder (const juce::MemoryBlock& block, const std::function<void (QuillaroProcessor&)>& check,
                          const std::function<void (QuillaroProcessor&)>& beforeRestore = {})
{
    // In the first order the restore lands on an instance that was never prepared, and the prepare
    // that follows must not replace the restored state.
    for (bool prepareFirst : { false, true })
    {
        SCOPED_TRACE (prepareFirst ? "restored after the first prepare" : "restored before the first prepare");
        QuillaroProcessor processor;
        if (prepareFirst)
            prepare (processor);
        // Called after the optional prepare, so it sees the instance exactly as it stands when the
        // restore arrives.
        if (beforeRestore)
            beforeRestore (processor);
        restore (processor, block);
        // Both orders end prepared before check runs.
        if (! prepareFirst)
            prepare (processor);
        check (processor);
    }
}

void runBlock (juce::AudioProcessor& processor, int numSamples = 512)
{
    // One block of test signal with empty MIDI, sized to the host's channel count.
    juce::AudioBuffer<float> buffer (hostBufferChannels (processor), numSamples);
    fillTestSignal (buffer, 2);
    juce::MidiBuffer midi;
    processor.processBlock (buffer, midi);
}

// A parameter's value in its own units, as the host parameter holds it.
float valueOf (juce::AudioProcessor& processor, const juce::String& id)
{
    auto* p = parameter (processor, id);
    // convertFrom0to1 maps the host's normalised position back into the parameter's range.
    return p->convertFrom0to1 (p->getValue());
}

// Values in the parameters' own units (a Boolean parameter keeps any position, but only its
// on/off value is saved).
std::vector<float> allValues (juce::AudioProcessor& processor)
{
    std::vector<float> values;
    for (auto* p : processor.getParameters())
        values.push_back (dynamic_cast<juce::RangedAudioParameter*> (p)->convertFrom0to1 (p->getValue()));
    return values;
}

// Raw normalised positions, so even a Boolean parameter's exact position counts; Snapshot uses
// these because a bad block may move nothing at all.
std::vector<float> allNormalisedValues (juce::AudioProcessor& processor)
{
    std::vector<float> values;
    for (auto* p : processor.getParameters())
        values.push_back (p->getValue());
    return values;
}

// Exact, case-sensitive comparison; the first match in list order, or null.
Preset* presetNamed (QuillaroProcessor& processor, const juce::String& name)
{
    for (auto* preset : processor.presets)
        if (preset->name == name)
            return preset;
    return nullptr;
}

// A state text as the framework writes it, with some parameters given and the rest absent.
juce::String stateText (const std::vector<std::pair<juce::String, juce::String>>& values,
                        const juce::String& presetName = "DEFAULT", const juce::String& modified = "0",
                        const juce::String& rootTag = "Parameters")
{
    // One line, declaration and root separated by a space, PresetName before
    // HasPresetBeenModified: the layout the processor itself writes.
    juce::String text ("<?xml version=\"1.0\" encoding=\"UTF-8\"?> <" + rootTag + " PresetName=\"" + presetName
                       + "\" HasPresetBeenModified=\"" + modified + "\">");
    for (const auto& [id, value] : values)
        text << "<PARAM id=\"" << id << "\" value=\"" << value << "\"/>";
    return text + "</" + rootTag + ">";
}

// Everything a bad block must leave alone.
struct Snapshot
{
    // The saved bytes catch changes to root attributes that the other fields would miss.
    std::vector<float> values;
    Preset* current;
    Preset* selected;
    bool modified, restored, found;
    juce::String restoredName;
    juce::MemoryBlock saved;

    static Snapshot of (QuillaroProcessor& p)
    {
        // Aggregate order follows the field declarations; the atomic flags are read with load.
        return { allNormalisedValues (p), p.currentPreset, p.selectedPreset, p.presetModified.load(),
                 p.stateRestored.load(), p.restoredPresetFound, p.restoredPresetName, save (p) };
    }

    void expectSame (QuillaroProcessor& p, const std::string& what) const
    {
        EXPECT_EQ (allNormalisedValues (p), values) << what;
        EXPECT_EQ (p.currentPreset, current) << what;
        EXPECT_EQ (p.selectedPreset, selected) << what;
        EXPECT_EQ (p.presetModified.load(), modified) << what;
        EXPECT_EQ (p.stateRestored.load(), restored) << what;
        EXPECT_EQ (p.restoredPresetFound, found) << what;
        EXPECT_EQ (p.restoredPresetName, restoredName) << what;
        // Compares whole blocks, name, flag and every value included.
        EXPECT_TRUE (save (p) == saved) << what;
    }
};

// After one block every continuous parameter's ramp and every discrete value is finite.
void expectFiniteEngine (QuillaroProcessor& processor, const std::string& what)
{
    // Ramps are read back for the 256 samples this block just computed.
    runBlock (processor, 256);
    const auto& kernel = static_cast<const EQ3DSPKernel&> (*processor.kernel);
    for (auto* p : kernel.parameterList->parameters)
    {
        // A discrete parameter is checked by its stored value instead of a ramp buffer.
        if (p->isDiscrete())
        {
            EXPECT_TRUE (std::isfinite (p->value->value.load())) << what << ": " << p->name;
            continue;
        }
        const float* ramp = kernel.getParameterBuffer (p->id);
        for (int i = 0; i < 256; ++i)
            ASSERT_TRUE (std::isfinite (ramp[i])) << what << ": " << p->name << " sample " << i;
    }
    // A NaN fails both comparisons, so a NaN position is caught here too.
    for (auto* p : processor.getParameters())
        EXPECT_TRUE (p->getValue() >= 0.0f && p->getValue() <= 1.0f) << what << ": " << p->getName (100);
}
} // namespace

//==============================================================================
TEST (HostState, BlockIsTheFrameworksBinaryXml)
{
    QuillaroProcessor processor;
    // Prepared, so the default preset is current and its name is saved.
    prepare (processor);

    // Once unmodified and once after an edit, which must flip the flag to "1".
    for (bool modified : { false, true })
    {
        if (modified)
            setValue (processor, "EQGainMid", -6.0f);

        const auto block = save (processor);
        const auto* bytes = static_cast<const unsigned char*> (block.getData());
        // More than 9 bytes: the header and the trailing zero plus at least one byte of text.
        ASSERT_GT (block.getSize(), 9u);
        EXPECT_EQ (juce::String::fromUTF8 (reinterpret_cast<const char*> (bytes), 4), "VC2!");

        const auto decoded = decode (block);
        EXPECT_EQ (decoded.magic, magicNumber);
        // The length field counts only the text: size minus 8 header bytes minus the zero.
        EXPECT_EQ (decoded.length, block.getSize() - 9);
        EXPECT_TRUE (decoded.endsWithZero);
        // containsAnyOf fails if either a carriage return or a line feed appears.
        EXPECT_FALSE (decoded.text.containsAnyOf ("\r\n")) << "a single line";
        EXPECT_TRUE (decoded.text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?> <Parameters ")) << decoded.text;

        auto xml = juce::parseXML (decoded.text);
        ASSERT_NE (xml, nullptr);
        EXPECT_TRUE (xml->hasTagName ("Parameters"));
        // The attribute order is part of the format, not only the values.
        EXPECT_EQ (xml->getAttributeName (0), "PresetName");
        EXPECT_EQ (xml->getAttributeName (1), "HasPresetBeenModified");
        EXPECT_EQ (xml->getStringAttribute ("PresetName"), "DEFAULT");
        EXPECT_EQ (xml->getStringAttribute ("HasPresetBeenModified"), modified ? "1" : "0");

        // One PARAM per host parameter (in the framework's order, which sorts them by ID), with
        // the value in the parameter's own units.
        ASSERT_EQ (xml->getNumChildElements(), 27);
        // With 27 children, 27 distinct ids means every parameter appears exactly once.
        juce::StringArray ids;
        for (auto* child : xml->getChildIterator())
        {
            EXPECT_TRUE (child->hasTagName ("PARAM"));
            auto* p = parameter (processor, child->getStringAttribute ("id"));
            ASSERT_NE (p, nullptr) << child->getStringAttribute ("id");
            ids.addIfNotAlreadyThere (p->getParameterID());
            // The saved value is in the parameter's own units, so it is compared with the
            // converted host position.
            EXPECT_FLOAT_EQ (static_cast<float> (child->getDoubleAttribute ("value")), p->convertFrom0to1 (p->getValue()));
        }
        EXPECT_EQ (ids.size(), 27);
    }
}

TEST (HostState, NameIsDefaultBeforeTheFirstPrepareAndTheDefaultPresetAfterIt)
{
    // Before a prepare no preset has been loaded, and the block names "Default" in mixed case.
    QuillaroProcessor neverPrepared;
    const auto unpreparedBlock = save (neverPrepared);
    EXPECT_EQ (juce::parseXML (decode (unpreparedBlock).text)->getStringAttribute ("PresetName"), "Default");

    QuillaroProcessor prepared;
    prepare (prepared);
    const auto preparedBlock = save (prepared);
    EXPECT_EQ (juce::parseXML (decode (preparedBlock).text)->getStringAttribute ("PresetName"), "DEFAULT");

    // Both select the default preset, whose name is compared in upper case.
    for (const auto* block : { &unpreparedBlock, &preparedBlock })
    {
        QuillaroProcessor target;
        restore (target, *block);
        ASSERT_NE (target.currentPreset, nullptr);
        EXPECT_EQ (target.currentPreset->name, "DEFAULT");
        EXPECT_EQ (target.selectedPreset, target.currentPreset);
        // The default preset stands first in the list.
        EXPECT_EQ (target.selectedPresetIndex, 0);
        EXPECT_TRUE (target.restoredPresetFound);
        EXPECT_TRUE (target.stateRestored);
        EXPECT_FALSE (target.presetModified);
    }
}

TEST (HostState, FreshInstanceStartsOnTheDefaultPresetOnce)
{
    // No preset is current until the first prepare loads the default one.
    QuillaroProcessor processor;
    EXPECT_EQ (processor.currentPreset, nullptr);
    prepare (processor);
    ASSERT_NE (processor.currentPreset, nullptr);
    EXPECT_EQ (processor.currentPreset->name, "DEFAULT");
    // Loading the default preset leaves no undo step.
    EXPECT_FALSE (processor.undoManager.canUndo());

    // A second preparation (new sample rate) loads nothing.
    setValue (processor, "EQGainHigh", 5.0f);
    // A new rate after an edit: the edited value and the modified flag both survive.
    prepare (processor, 96000.0);
    EXPECT_NEAR (valueOf (processor, "EQGainHigh"), 5.0f, 0.05f);
    EXPECT_TRUE (processor.presetModified);
}

TEST (HostState, RoundTripKeepsEveryParameterTheNameAndTheFlag)
{
    QuillaroProcessor source;
    prepare (source);
    ASSERT_TRUE (source.selectPresetByName ("Wide mid swirl", true));

    // Every parameter away from its preset value, at positions a host can hold.
    int i = 0;
    // Positions fmod(0.137·i + 0.05, 1): i = 1 gives 0.187, i = 2 gives 0.324, i = 7 gives 1.009,
    // which wraps to 0.009; each stays within [0, 1).
    for (auto* p : source.getParameters())
        p->setValueNotifyingHost (std::fmod (0.137f * static_cast<float> (++i) + 0.05f, 1.0f));
    // Compared in parameter units, since only a Boolean parameter's on/off value is saved.
    const auto expected = allValues (source);
    ASSERT_TRUE (source.presetModified);
    const auto block = save (source);

    forEachRestoreOrder (block, [&] (QuillaroProcessor& target)
    {
        // Exact equality: a save and a restore lose nothing in parameter units.
        EXPECT_EQ (allValues (target), expected);
        ASSERT_NE (target.currentPreset, nullptr);
        // The block carries the preset's stored name, upper case.
        EXPECT_EQ (target.currentPreset->name, "WIDE MID SWIRL");
        EXPECT_TRUE (target.presetModified);
        EXPECT_TRUE (target.restoredPresetFound);
        // A restore leaves no undo step.
        EXPECT_FALSE (target.undoManager.canUndo());

        // Saved again, the same bytes.
        EXPECT_TRUE (save (target) == block);
    });
}

// A host may restore before it first prepares: the restored values, not the default preset's,
// reach the engine.
TEST (HostState, RestoreBeforeTheFirstPrepareSurvivesIt)
{
    // One name matches a factory preset and one matches nothing; either way the block's values
    // must win over the default preset the first prepare would load.
    for (const char* name : { "SMILE CURVE", "NO SUCH PRESET" })
    {
        SCOPED_TRACE (name);
        QuillaroProcessor processor;
        // Six parameters given, flag "1"; the rest are absent from the block.
        restore (processor, makeBlock (stateText ({ { "EQLowFrequency", "1234" }, { "EQGainLow", "-12" },
                                                    { "EQOutputHigh", "2" }, { "EQMuteMid", "1" },
                                                    { "LFOAAmount", "40" }, { "LFOBType", "3" } },
                                                  name, "1")));
        // 44.1 kHz, not the helper's default, so the engine is prepared at a rate the block never
        // saw.
        prepare (processor, 44100.0);
        runBlock (processor);

        EXPECT_NEAR (valueOf (processor, "EQGainLow"), -12.0f, 0.05f);
        EXPECT_NEAR (valueOf (processor, "EQLowFrequency"), 1234.0f, 5.0f);
        EXPECT_EQ (valueOf (processor, "EQOutputHigh"), 2.0f);
        EXPECT_TRUE (processor.presetModified);
        EXPECT_FALSE (processor.undoManager.canUndo());

        // The kernel stands at the restored values, without a ramp from the defaults.
        const auto& kernel = static_cast<const EQ3DSPKernel&> (*processor.kernel);
        const float gain = valueOf (processor, "EQGainLow");
        // The frequency's ramp runs in note numbers: 69 + 12·log2(f / 440). For 1234 Hz that is
        // about 69 + 12 · 1.488 = 86.85.
        const float note = static_cast<float> (69.0 + 12.0 * std::log2 (valueOf (processor, "EQLowFrequency") / 440.0));
        const float amount = valueOf (processor, "LFOAAmount");
        // Every sample of the first block already equals the target, so the engine started there
        // instead of gliding from the defaults.
        for (int i = 0; i < 512; ++i)
        {
            ASSERT_NEAR (kernel.getParameterBuffer (2)[i], gain, 1.0e-4f) << i;
            ASSERT_NEAR (kernel.getParameterBuffer (0)[i], note, 1.0e-3f) << i;
            ASSERT_NEAR (kernel.getParameterBuffer (16)[i], amount, 1.0e-4f) << i;
        }
        EXPECT_EQ (kernel.parameterList->getParameter (7)->value->value.load(), 2.0f);  // EQOutputHigh
        EXPECT_EQ (kernel.getParameterBuffer (9)[511], 1.0f);                          // EQMuteMid, ramped
        EXPECT_EQ (kernel.parameterList->getParameter (27)->value->value.load(), 3.0f); // LFOBType
        EXPECT_EQ (kernel.bandBus[2].load(), 2);
    }
}

TEST (HostState, UnmatchedPresetNameIsKeptUntilAnotherPresetIsLoaded)
{
    // A name no preset carries, with the flag set.
    const auto block = makeBlock (stateText ({ { "EQGainLow", "-3" } }, "Lost Sweep", "1"));

    // Filled by beforeRestore with the preset current just before the restore: null in the
    // restore-first order, since no prepare has run yet.
    Preset* before = nullptr;
    forEachRestoreOrder (block, [&] (QuillaroProcessor& processor)
    {
        EXPECT_FALSE (processor.restoredPresetFound);
        EXPECT_TRUE (processor.stateRestored);
        EXPECT_EQ (processor.restoredPresetName, "Lost Sweep");
        EXPECT_EQ (processor.currentPreset, before) << "the selection stays as it was";
        EXPECT_NEAR (valueOf (processor, "EQGainLow"), -3.0f, 0.05f);

        // Saved again (also after more edits, or after the current preset is dropped, as
        // deleting a user preset does), the state keeps the restored name.
        EXPECT_EQ (savedXml (processor)->getStringAttribute ("PresetName"), "Lost Sweep");
        setValue (processor, "EQGainMid", 2.0f);
        auto xml = savedXml (processor);
        EXPECT_EQ (xml->getStringAttribute ("PresetName"), "Lost Sweep");
        EXPECT_EQ (xml->getStringAttribute ("HasPresetBeenModified"), "1");
        // Dropping the current preset directly stands in for deleting it; it is put back right
        // after.
        auto* current = processor.currentPreset;
        processor.currentPreset = nullptr;
        EXPECT_EQ (savedXml (processor)->getStringAttribute ("PresetName"), "Lost Sweep");
        processor.currentPreset = current;

        // Choosing the preset that is already current loads nothing: the name stays.
        EXPECT_FALSE (processor.loadPreset (static_cast<int> (std::find (processor.presets.begin(), processor.presets.end(), current) - processor.presets.begin()), false));
        EXPECT_EQ (savedXml (processor)->getStringAttribute ("PresetName"), "Lost Sweep");

        // A preset made current by name, or loaded, ends it.
        ASSERT_TRUE (processor.selectPresetByName ("SMILE CURVE", false));
        EXPECT_EQ (savedXml (processor)->getStringAttribute ("PresetName"), "SMILE CURVE");

        // The remembered preset is made current again so the second restore starts from the same
        // selection.
        processor.currentPreset = current;
        restore (processor, block);
        ASSERT_TRUE (processor.selectPresetByName ("SMILE CURVE", true));
        EXPECT_EQ (savedXml (processor)->getStringAttribute ("PresetName"), "SMILE CURVE");

        // Restoring again brings the unmatched name back before the next case.
        restore (processor, block);
        EXPECT_EQ (savedXml (processor)->getStringAttribute ("PresetName"), "Lost Sweep");
        processor.currentPreset = nullptr;
        // With no preset current, loading index 0, the default preset, must take effect and return
        // EQGainLow to 0.
        ASSERT_TRUE (processor.loadPreset (0, false));
        EXPECT_EQ (savedXml (processor)->getStringAttribute ("PresetName"), "DEFAULT");
        EXPECT_NEAR (valueOf (processor, "EQGainLow"), 0.0f, 0.05f);
    }, [&] (QuillaroProcessor& processor) { before = processor.currentPreset; });
}

// Deleting the current user preset leaves its values playing with no preset current. The state
// says what plays: the deleted preset's name, marked as modified (what the header shows), and the
// project reopened and saved again gives the same bytes. Loading a preset ends the name; an
// instance on which no preset was ever current still saves "Default", unmodified.
TEST (HostState, AfterTheCurrentUserPresetIsDeletedTheStateNamesItModified)
{
    // Deletes the user preset folder on entry and on exit, so "Cool Pad" neither meets an older
    // file nor outlives the test.
    struct RemovedUserFolder
    {
        RemovedUserFolder() { PluginProcessor::getUserPresetFolder().deleteRecursively(); }
        ~RemovedUserFolder() { PluginProcessor::getUserPresetFolder().deleteRecursively(); }
    } userFolder;

    // Right after a save the new preset is current; otherwise it is made current again by name
    // after another preset.
    for (bool justSaved : { true, false })
    {
        SCOPED_TRACE (justSaved ? "deleted right after saving it" : "deleted after loading it");
        QuillaroProcessor processor;
        prepare (processor);
        setValue (processor, "EQGainLow", -20.0f);
        ASSERT_TRUE (processor.saveUserPreset ("Cool Pad", {}).wasOk());
        if (! justSaved)
        {
            ASSERT_TRUE (processor.selectPresetByName ("DEFAULT", true));
            ASSERT_TRUE (processor.selectPresetByName ("Cool Pad", true));
        }
        ASSERT_NE (processor.currentPreset, nullptr);
        ASSERT_EQ (processor.currentPreset->name, "COOL PAD");
        ASSERT_FALSE (processor.presetModified);
        // Cleared so the check after the deletion shows that deleteUserPreset raised it.
        processor.presetStateChanged = false;

        ASSERT_TRUE (processor.deleteUserPreset (processor.currentPreset));
        EXPECT_EQ (processor.currentPreset, nullptr);
        EXPECT_TRUE (processor.presetModified);
        EXPECT_TRUE (processor.presetStateChanged) << "the header redraws its name";

        auto xml = savedXml (processor);
        ASSERT_NE (xml, nullptr);
        EXPECT_EQ (xml->getStringAttribute ("PresetName"), "COOL PAD");
        EXPECT_EQ (xml->getStringAttribute ("HasPresetBeenModified"), "1");

        // Edits keep the name.
        setValue (processor, "EQGainMid", 1.0f);
        const auto block = save (processor);
        EXPECT_EQ (juce::parseXML (decode (block).text)->getStringAttribute ("PresetName"), "COOL PAD");

        // The project reopened (restored before or after the first preparation) and saved
        // again: the same bytes, the values still playing, marked as modified.
        forEachRestoreOrder (block, [&] (QuillaroProcessor& restored)
        {
            EXPECT_FALSE (restored.restoredPresetFound);
            EXPECT_TRUE (restored.presetModified);
            EXPECT_NEAR (valueOf (restored, "EQGainLow"), -20.0f, 0.05f);
            EXPECT_NEAR (valueOf (restored, "EQGainMid"), 1.0f, 0.05f);
            // Equal bytes show a restored instance keeps "COOL PAD" and flag "1" without any
            // preset of that name.
            EXPECT_TRUE (save (restored) == block);
        });

        // A loaded preset ends it.
        ASSERT_TRUE (processor.selectPresetByName ("Smile Curve", true));
        xml = savedXml (processor);
        EXPECT_EQ (xml->getStringAttribute ("PresetName"), "SMILE CURVE");
        EXPECT_EQ (xml->getStringAttribute ("HasPresetBeenModified"), "0");
    }

    // No prepare and no preset: the save falls back to "Default", unmodified.
    QuillaroProcessor neverPrepared;
    const auto xml = savedXml (neverPrepared);
    EXPECT_EQ (xml->getStringAttribute ("PresetName"), "Default");
    EXPECT_EQ (xml->getStringAttribute ("HasPresetBeenModified"), "0");
}

TEST (HostState, RestoredFlagAndSelectionOfANamedPreset)
{
    QuillaroProcessor source;
    prepare (source);
    ASSERT_TRUE (source.selectPresetByName ("SMILE CURVE", true));
    EXPECT_FALSE (source.presetModified);
    setValue (source, "EQGainHigh", -4.0f);
    const auto block = save (source);
    EXPECT_EQ (juce::parseXML (decode (block).text)->getStringAttribute ("HasPresetBeenModified"), "1");

    QuillaroProcessor target;
    prepare (target);
    // Cleared so the check below shows the restore raised it.
    target.presetStateChanged = false;
    restore (target, block);
    auto* smileCurve = presetNamed (target, "SMILE CURVE");
    ASSERT_NE (smileCurve, nullptr);
    EXPECT_EQ (target.currentPreset, smileCurve);
    EXPECT_EQ (target.selectedPreset, smileCurve);
    // selectedPresetIndex points at the same preset in the list.
    EXPECT_EQ (target.presets[static_cast<size_t> (target.selectedPresetIndex)], smileCurve);
    EXPECT_TRUE (target.presetModified);
    EXPECT_TRUE (target.presetStateChanged);
    EXPECT_NEAR (valueOf (target, "EQGainHigh"), -4.0f, 0.05f);
    // A parameter left at its preset value: the block holds the preset's own value, read here from
    // the preset's state tree.
    EXPECT_NEAR (valueOf (target, "EQGainLow"), static_cast<float> (smileCurve->state.getChildWithProperty ("id", "EQGainLow")["value"]), 0.05f)
        << "the preset's own value, from the block";

    // Flags as the framework reads a Boolean attribute.
    for (const auto& [text, expected] : std::initializer_list<std::pair<const char*, bool>> {
             { "1", true }, { "true", true }, { " Yes", true }, { "T", true }, { "0", false }, { "false", false }, { "", false } })
    {
        // No PARAM children, so only the flag varies between these restores.
        restore (target, makeBlock (stateText ({}, "SMILE CURVE", text)));
        EXPECT_EQ (target.presetModified.load(), expected) << "\"" << text << "\"";
    }
}

// Blocks that are not a state of this processor: ignored, nothing changes, nothing crashes.
TEST (HostState, BadBlocksChangeNothing)
{
    QuillaroProcessor processor;
    prepare (processor);
    // Values moved and one block run, so the snapshot holds non-default state on a running engine.
    setValue (processor, "EQGainLow", -9.0f);
    setValue (processor, "LFOADestination", 3.0f);
    setValue (processor, "LFOAFreeRate", 2.5f);
    runBlock (processor);
    const auto before = Snapshot::of (processor);

    // The processor's own text, the base for each corrupted block below.
    const auto valid = decode (save (processor)).text;
    juce::MemoryOutputStream deepText;
    deepText << "<?xml version=\"1.0\"?><Parameters>";
    // 100000 opening tags with none closed: the restore must neither crash on the depth nor accept
    // the text.
    for (int i = 0; i < 100000; ++i)
        deepText << "<a>";
    const auto deep = deepText.toString();
    // An entity defined through itself; restoring must not expand it or change anything.
    const juce::String bomb ("<?xml version=\"1.0\"?><!DOCTYPE Parameters [<!ENTITY a \"&a;&a;\">]>"
                             "<Parameters PresetName=\"&a;\"><PARAM id=\"EQGainLow\" value=\"3\"/></Parameters>");
    // Each entity repeats the one before eight times; the restore must reject the text rather than
    // expand it.
    const juce::String lol ("<?xml version=\"1.0\"?><!DOCTYPE P [<!ENTITY l \"lol\"><!ENTITY l2 \"&l;&l;&l;&l;&l;&l;&l;&l;\">"
                            "<!ENTITY l3 \"&l2;&l2;&l2;&l2;&l2;&l2;&l2;&l2;\">]><Parameters PresetName=\"&l3;\"/>");

    // Appends the first byte of each int in memory, its low byte on a little-endian machine.
    auto bytes = [] (std::initializer_list<int> list)
    {
        juce::MemoryBlock block;
        for (int b : list)
            block.append (&b, 1);
        return block;
    };
    // A byte of the block replaced (a negative position counts from the end).
    auto withByte = [] (juce::MemoryBlock block, int position, int byte)
    {
        // A negative position counts from the end: -2 on an n-byte block gives n - 2, the last
        // text byte before the zero.
        const auto index = position >= 0 ? static_cast<size_t> (position) : block.getSize() - static_cast<size_t> (-position);
        static_cast<unsigned char*> (block.getData())[index] = static_cast<unsigned char> (byte);
        return block;
    };
    auto truncated = makeBlock (valid);
    // Half the block: the trailing zero and half the text are gone while the length field still
    // claims all of it.
    truncated.setSize (truncated.getSize() / 2);

    struct Case
    {
        const char* what;
        juce::MemoryBlock block;
    };
    // "8 bytes of a valid header" stays under the 9 bytes a block needs; "negative length" sets
    // the top bit, negative as a signed 32-bit int.
    const Case cases[] = {
        { "empty", {} },
        { "8 bytes of a valid header", bytes ({ 'V', 'C', '2', '!', 4, 0, 0, 0 }) },
        { "wrong magic", makeBlock (valid, {}, 0x21324357) },
        { "magic in the wrong byte order", makeBlock (valid, {}, juce::ByteOrder::swap (magicNumber)) },
        { "zero length", makeBlock (valid, 0u) },
        { "negative length", makeBlock (valid, 0x80000000u) },
        { "truncated in the middle of the XML", truncated },
        { "garbage", makeBlock ("\x01\x02garbage<<>>") },
        { "not well-formed XML", makeBlock ("<?xml version=\"1.0\"?> <Parameters PresetName=\"X\"><PARAM id=\"EQGainLow\" value=\"3\">") },
        { "another root tag", makeBlock (stateText ({ { "EQGainLow", "3" } }, "SMILE CURVE", "1", "Settings")) },
        { "root tag in another case", makeBlock (stateText ({ { "EQGainLow", "3" } }, "SMILE CURVE", "1", "parameters")) },
        { "self-referencing entity", makeBlock (bomb) },
        { "billion laughs", makeBlock (lol) },
        { "nested 100000 deep", makeBlock (deep) },
        { "a processing instruction before text", makeBlock ("<?xml version=\"1.0\"?> <Parameters PresetName=\"SMILE CURVE\"><?pi?>text</Parameters>") },
        { "a broken UTF-8 sequence at the end", withByte (makeBlock (valid), -2, 0xf0) },
        { "a byte that is never UTF-8", withByte (makeBlock (valid), 60, 0xff) },
        { "the text of a preset file", makeBlock ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>EQGainLow</key><real>3</real></dict></plist>") },
    };

    // One processor for every case, compared after each against the same snapshot.
    for (const auto& c : cases)
    {
        restore (processor, c.block);
        before.expectSame (processor, c.what);
    }
    // Null data with a zero and a nonzero size.
    processor.setStateInformation (nullptr, 0);
    processor.setStateInformation (nullptr, 100);
    before.expectSame (processor, "null data");
    // After everything the engine still runs and every ramp and position is finite.
    expectFiniteEngine (processor, "after the bad blocks");
}

TEST (HostState, LengthLargerThanTheDataReadsOnlyWhatIsThere)
{
    QuillaroProcessor processor;
    prepare (processor);
    const auto text = stateText ({ { "EQGainLow", "-7" } }, "SMILE CURVE", "1");

    // Lengths beyond the data: 5000, and 0x7fffffff, the largest positive 32-bit int; only the
    // bytes present are read.
    for (juce::uint32 length : { 5000u, 0x7fffffffu })
    {
        restore (processor, makeBlock (text, length));
        EXPECT_TRUE (processor.stateRestored);
        EXPECT_NEAR (valueOf (processor, "EQGainLow"), -7.0f, 0.05f) << length;
        ASSERT_NE (processor.currentPreset, nullptr);
        EXPECT_EQ (processor.currentPreset->name, "SMILE CURVE");

        // Without the trailing zero byte too.
        setValue (processor, "EQGainLow", 0.0f);
        auto block = makeBlock (text, length);
        // Without the zero the text runs to the block's last byte.
        block.setSize (block.getSize() - 1);
        restore (processor, block);
        EXPECT_NEAR (valueOf (processor, "EQGainLow"), -7.0f, 0.05f) << length;
        // Reset so the next length's restore is seen to move the value again.
        setValue (processor, "EQGainLow", 0.0f);
    }
}

// A value that is not a finite number keeps the parameter where it is; one outside the range
// lands on the nearest end. Neither may reach the host parameter or the engine as a NaN.
TEST (HostState, ValuesThatAreNotFiniteNumbersChangeNothing)
{
    struct Case
    {
        const char* text;
        std::optional<float> expected; // empty: the value before the restore
    };
    // Out-of-range numbers land on LFOAFreeRate's ends: "-5", "-0" and "0.001" give 0.025, "11"
    // and "1e30" give 10. "1e39" overflows a float, so it counts as not finite and changes
    // nothing.
    const Case cases[] = {
        { "nan", {} }, { "NaN", {} }, { "-nan", {} }, { "inf", {} }, { "-inf", {} }, { "Infinity", {} },
        { "1e39", {} }, { "-1e39", {} }, { "1e400", {} }, { "abc", {} }, { "", {} }, { "  ", {} },
        { "12abc", {} }, { "0x10", {} }, { "1,5", {} }, { "--1", {} }, { "1e", {} }, { ".", {} },
        { "base64:AAAA", {} },
        { "3", 3.0f }, { " 2.5 ", 2.5f }, { "+1.5e0", 1.5f }, { "-0", 0.025f },
        { "-5", 0.025f }, { "1e30", 10.0f }, { "11", 10.0f }, { "0.001", 0.025f },
    };

    // Also never prepared, since a restore before the first prepare must survive that prepare.
    for (bool prepared : { true, false })
    {
        for (const auto& c : cases)
        {
            SCOPED_TRACE (juce::String ("\"") + c.text + "\"" + (prepared ? ", prepared" : ", never prepared"));
            QuillaroProcessor processor;
            if (prepared)
                prepare (processor);
            // Both moved off their defaults so "unchanged" can be told apart from a reset.
            setValue (processor, "LFOAFreeRate", 4.0f);
            setValue (processor, "LFOBPhase", 33.0f);
            const float before = valueOf (processor, "LFOAFreeRate");

            // EQGainMid is valid in every case, to show the rest of the block still applies.
            restore (processor, makeBlock (stateText ({ { "LFOAFreeRate", c.text }, { "LFOBPhase", c.text }, { "EQGainMid", "-2" } })));

            EXPECT_TRUE (processor.stateRestored) << "the rest of the block is restored";
            EXPECT_NEAR (valueOf (processor, "EQGainMid"), -2.0f, 0.05f);
            const float rate = valueOf (processor, "LFOAFreeRate");
            ASSERT_TRUE (std::isfinite (rate));
            if (c.expected.has_value())
                EXPECT_NEAR (rate, *c.expected, 0.01f);
            else
            {
                EXPECT_EQ (rate, before);
                // LFOBPhase is checked only when the text is rejected; a number would land within
                // its own range instead.
                EXPECT_NEAR (valueOf (processor, "LFOBPhase"), 33.0f, 0.01f);
            }

            // A never-prepared instance is prepared before the engine check.
            if (! prepared)
                prepare (processor);
            expectFiniteEngine (processor, c.text);

            // Whatever was restored saves as numbers again.
            const auto saved = savedXml (processor);
            for (auto* child : saved->getChildIterator())
                EXPECT_TRUE (std::isfinite (child->getDoubleAttribute ("value", std::nan ("")))) << child->getStringAttribute ("id");
        }
    }
}

TEST (HostState, UnknownAndRepeatedParametersAndForeignChildren)
{
    QuillaroProcessor processor;
    prepare (processor);
    // Unknown and wrong-case ids, a PARAM without id, a repeated id, one without value, PARAMs
    // under a foreign element, and an extra root attribute.
    const juce::String text ("<?xml version=\"1.0\"?> <Parameters PresetName=\"DEFAULT\" HasPresetBeenModified=\"1\" Extra=\"kept\">"
                             "<PARAM id=\"NoSuchParameter\" value=\"5\"/>"
                             "<PARAM id=\"LFOAMeter\" value=\"0.5\"/>"
                             "<PARAM id=\"eqgainlow\" value=\"5\"/>"
                             "<PARAM value=\"5\"/>"
                             "<PARAM id=\"EQGainHigh\" value=\"3\"/>"
                             "<PARAM id=\"EQGainHigh\" value=\"-3\"/>"
                             "<PARAM id=\"EQGainMid\"/>"
                             "<Other id=\"EQGainLow\" value=\"7\"><PARAM id=\"EQGainLow\" value=\"8\"/></Other>"
                             "</Parameters>");
    // EQGainMid at 4 makes its reset to the default visible; EQGainLow at 1 would show any of the
    // 5, 7 or 8 offered.
    setValue (processor, "EQGainMid", 4.0f);
    setValue (processor, "EQGainLow", 1.0f);
    restore (processor, makeBlock (text));

    EXPECT_TRUE (processor.stateRestored);
    EXPECT_NEAR (valueOf (processor, "EQGainHigh"), -3.0f, 0.05f) << "the last value given counts";
    EXPECT_NEAR (valueOf (processor, "EQGainMid"), 0.0f, 0.05f) << "a PARAM without value gets the default, as the framework does";
    EXPECT_NEAR (valueOf (processor, "EQGainLow"), 1.0f, 0.05f) << "ids are case-sensitive; nested or foreign elements are no parameters";

    // Saved again: the 27 parameters, each once, and the root's own attributes in place.
    auto xml = savedXml (processor);
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getNumChildElements(), 27);
    juce::StringArray ids;
    for (auto* child : xml->getChildIterator())
    {
        EXPECT_TRUE (child->hasTagName ("PARAM"));
        EXPECT_EQ (child->getNumChildElements(), 0);
        ids.addIfNotAlreadyThere (child->getStringAttribute ("id"));
        EXPECT_NE (parameter (processor, child->getStringAttribute ("id")), nullptr) << child->getStringAttribute ("id");
    }
    EXPECT_EQ (ids.size(), 27);
    // The root keeps its attribute order and the foreign attribute survives the save.
    EXPECT_EQ (xml->getAttributeName (0), "PresetName");
    EXPECT_EQ (xml->getAttributeName (1), "HasPresetBeenModified");
    EXPECT_EQ (xml->getStringAttribute ("Extra"), "kept");
}

TEST (HostState, PropertiesAlreadyOnTheRootKeepTheirPositions)
{
    QuillaroProcessor processor;
    prepare (processor);
    // A root with its attributes out of order and another between them: the save updates them in
    // place rather than moving them to the front.
    restore (processor, makeBlock ("<?xml version=\"1.0\"?> <Parameters HasPresetBeenModified=\"0\" A=\"x\" PresetName=\"SMILE CURVE\"/>"));
    auto xml = savedXml (processor);
    EXPECT_EQ (xml->getAttributeName (0), "HasPresetBeenModified");
    EXPECT_EQ (xml->getAttributeName (1), "A");
    EXPECT_EQ (xml->getAttributeName (2), "PresetName");
    EXPECT_EQ (xml->getStringAttribute ("PresetName"), "SMILE CURVE");
}

//==============================================================================
// The first audio block only raises a flag; the list work (sort, current preset, favourites
// from the settings file) happens once on the message thread, where the editor reads the lists.
TEST (ProcessorLifecycle, FirstBlockBookkeepingRunsOnceOnTheMessageThread)
{
    QuillaroProcessor processor;
    prepare (processor);

    // A favourite written by another instance is seen by the first block's reload.
    {
        QuillaroProcessor other;
        // Both fresh instances list the same presets in the same order, so this stars the preset
        // named secondName; the settings file is shared between instances.
        other.presets[1]->setFavourite (true);
        other.saveFavourites();
    }
    const auto secondName = processor.presets[1]->name;
    EXPECT_FALSE (processor.presets[1]->isFavourite);

    // Out of order, as a rescan on another path could leave them.
    std::swap (processor.presets[1], processor.presets[2]);
    processor.selectedPreset = processor.presets[2];
    // Cleared so the test sees when the message thread raises it.
    processor.presetListChanged = false;

    runBlock (processor);
    // After the audio block the list is still out of order and only presetListNeedsSorting is set.
    EXPECT_FALSE (processor.presetListChanged) << "nothing of it on the audio thread";
    EXPECT_TRUE (processor.presetListNeedsSorting);
    EXPECT_EQ (processor.presets[2]->name, secondName);

    // Pumps the message loop until the flag rises.
    testsupport::dispatchMessagesUntil ([&processor] { return processor.presetListChanged.load(); });
    EXPECT_TRUE (processor.presetListChanged);
    EXPECT_FALSE (processor.presetListNeedsSorting);
    EXPECT_EQ (processor.presets[1]->name, secondName) << "sorted";
    EXPECT_EQ (processor.selectedPresetIndex, 1) << "the selected preset located in the sorted list";
    EXPECT_TRUE (processor.presets[1]->isFavourite) << "favourites reloaded from the file";

    // Once: later blocks and later timer ticks leave the flag alone.
    processor.presetListChanged = false;
    runBlock (processor);
    runBlock (processor);
    // 200 ms of message dispatch gives any timer tick its chance to run.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (200);
    // Called directly once more: the work has been done and nothing is raised again.
    processor.performFirstBlockBookkeeping();
    EXPECT_FALSE (processor.presetListChanged);
}

TEST (ProcessorLifecycle, FirstBlockOnAnotherThreadLeavesTheListsToTheMessageThread)
{
    QuillaroProcessor processor;
    prepare (processor);
    processor.presetListChanged = false;

    // The block runs on a separate thread and is joined before the check, so nothing may be raised
    // until messages are dispatched.
    std::thread audio ([&processor] { runBlock (processor); });
    audio.join();
    EXPECT_FALSE (processor.presetListChanged);

    testsupport::dispatchMessagesUntil ([&processor] { return processor.presetListChanged.load(); });
    EXPECT_TRUE (processor.presetListChanged);
}

//==============================================================================
namespace
{
// 48 kHz, 512 samples; the error text is dropped and a failed load returns null.
std::unique_ptr<juce::AudioPluginInstance> loadBuiltPlugin()
{
    juce::String error;
    return testsupport::loadBuiltPlugin (48000.0, 512, error);
}

// The framework's VST3 host keeps the module's own state block, base64-encoded, as the
// "IComponent" child of its "VST3PluginState"; the module's wrapper appends its private data
// after our block.
juce::MemoryBlock componentState (const juce::MemoryBlock& hostedState)
{
    // Null when the hosted state is not the framework's binary XML; the block then stays empty.
    auto xml = juce::AudioProcessor::getXmlFromBinary (hostedState.getData(), static_cast<int> (hostedState.getSize()));
    juce::MemoryBlock component;
    if (xml != nullptr)
        if (auto* child = xml->getChildByName ("IComponent"))
            component.fromBase64Encoding (child->getAllSubText());
    return component;
}

juce::MemoryBlock withComponentState (const juce::MemoryBlock& hostedState, const juce::MemoryBlock& component)
{
    // The hosted state is taken to hold an IComponent child.
    auto xml = juce::AudioProcessor::getXmlFromBinary (hostedState.getData(), static_cast<int> (hostedState.getSize()));
    auto* child = xml->getChildByName ("IComponent");
    child->deleteAllTextElements();
    // Only the component's text is replaced; everything else in the hosted state stays as it was.
    child->addTextElement (component.toBase64Encoding());
    juce::MemoryBlock result;
    juce::AudioProcessor::copyXmlToBinary (*xml, result);
    return result;
}

// The text of our block at the start of the module's component state.
juce::String leadingStateText (const juce::MemoryBlock& component)
{
    const auto* bytes = static_cast<const char*> (component.getData());
    if (component.getSize() < 9 || juce::ByteOrder::littleEndianInt (bytes) != magicNumber)
        return {};
    const auto length = static_cast<int> (juce::ByteOrder::littleEndianInt (bytes + 4));
    // The length field is trusted but clipped to the bytes that follow the header.
    return juce::String::fromUTF8 (bytes + 8, juce::jmin (length, static_cast<int> (component.getSize()) - 8));
}

std::pair<juce::String, juce::String> presetProperties (const juce::MemoryBlock& component)
{
    auto xml = juce::parseXML (leadingStateText (component));
    // An empty pair when our text does not parse.
    if (xml == nullptr)
        return {};
    return { xml->getStringAttribute ("PresetName"), xml->getStringAttribute ("HasPresetBeenModified") };
}

// Each parameter as the module shows it: its text, and for a float parameter its position too
// (an integer or Boolean parameter's position is snapped to its steps when it is restored).
std::vector<std::pair<juce::String, float>> hostedValues (juce::AudioPluginInstance& plugin)
{
    // Used only to learn each parameter's type by its id.
    QuillaroProcessor reference;
    std::vector<std::pair<juce::String, float>> values;
    for (auto* p : plugin.getParameters())
    {
        // The hosted parameter's name, up to 100 characters, is looked up as an id in the
        // reference processor.
        const auto id = p->getName (100);
        // Bypass belongs to the wrapper, not to our parameters.
        if (id != "Bypass")
            values.emplace_back (id + " = " + p->getCurrentValueAsText(),
                                 dynamic_cast<juce::AudioParameterFloat*> (parameter (reference, id)) != nullptr ? p->getValue() : 0.0f);
    }
    return values;
}

// Rate, prepare and one silent block, as a host starts playback.
void prepareHosted (juce::AudioPluginInstance& plugin)
{
    plugin.setRateAndBufferSizeDetails (48000.0, 512);
    plugin.prepareToPlay (48000.0, 512);
    juce::AudioBuffer<float> buffer (hostBufferChannels (plugin), 512);
    buffer.clear();
    juce::MidiBuffer midi;
    plugin.processBlock (buffer, midi);
}
} // namespace

// Through the built module, as a host saves and reopens a project: into a new instance before
// and after it is prepared, with the preset name the module wrote and one that names nothing.
TEST (HostedPluginState, RestoresIntoANewInstanceBeforeAndAfterPreparing)
{
    auto source = loadBuiltPlugin();
    ASSERT_NE (source, nullptr) << "could not load " << testsupport::builtBundlePath();
    prepareHosted (*source);

    int i = 0;
    for (auto* p : source->getParameters())
        if (p->getName (100) != "Bypass")
            p->setValueNotifyingHost (std::fmod (0.291f * static_cast<float> (++i) + 0.1f, 1.0f));
    juce::AudioBuffer<float> buffer (hostBufferChannels (*source), 512);
    buffer.clear();
    juce::MidiBuffer midi;
    // One block after the edits, before reading values and saving.
    source->processBlock (buffer, midi);
    const auto expected = hostedValues (*source);

    juce::MemoryBlock saved;
    source->getStateInformation (saved);
    const auto component = componentState (saved);
    // Every parameter moved, so the default preset's name is saved with the flag "1".
    ASSERT_EQ (presetProperties (component), std::make_pair (juce::String ("DEFAULT"), juce::String ("1")));

    // The same state under a preset name that no preset has, the wrapper's data after it kept.
    const auto text = leadingStateText (component);
    // Our block is the text plus 8 header bytes and the zero; whatever follows is the wrapper's
    // data.
    const auto ourBlockSize = static_cast<size_t> (text.getNumBytesAsUTF8()) + 9;
    // Only the name changes; makeBlock writes the new length.
    auto renamedComponent = makeBlock (text.replace ("PresetName=\"DEFAULT\"", "PresetName=\"Lost Sweep\""));
    // The wrapper's data is appended unchanged after our renamed block.
    renamedComponent.append (static_cast<const char*> (component.getData()) + ourBlockSize, component.getSize() - ourBlockSize);
    const auto savedRenamed = withComponentState (saved, renamedComponent);

    const juce::MemoryBlock* states[] = { &saved, &savedRenamed };
    for (const auto* state : states)
    {
        // Each state must come back under the name it was saved with.
        const juce::String name = state == &saved ? "DEFAULT" : "Lost Sweep";
        for (bool prepareFirst : { false, true })
        {
            SCOPED_TRACE (name + (prepareFirst ? ", restored after preparing" : ", restored before preparing"));
            auto target = loadBuiltPlugin();
            ASSERT_NE (target, nullptr);
            if (prepareFirst)
                prepareHosted (*target);
            target->setStateInformation (state->getData(), static_cast<int> (state->getSize()));
            if (! prepareFirst)
                prepareHosted (*target);

            const auto values = hostedValues (*target);
            ASSERT_EQ (values.size(), expected.size());
            for (size_t k = 0; k < values.size(); ++k)
            {
                EXPECT_EQ (values[k].first, expected[k].first);
                // Float positions must match to 1e-6 as well as the shown text.
                EXPECT_NEAR (values[k].second, expected[k].second, 1.0e-6f) << expected[k].first;
            }

            juce::MemoryBlock again;
            target->getStateInformation (again);
            // Saved again: the name, even one no preset has, and the flag "1" are kept.
            EXPECT_EQ (presetProperties (componentState (again)), std::make_pair (name, juce::String ("1")));
            // Resources are released before the instance is destroyed, as a host does.
            target->releaseResources();
        }
    }
    source->releaseResources();
}
