/*
 * Tests the preset parser's round trip between a parameter value tree and plist text. The
 * fixture's write turns a state into file text via writePreset and presetFileText. Its read parses
 * the text with parsePresetText and hands the root's first child, the dict, to readPreset along
 * with the default state. Most tests write, read, or both, then compare each PARAM value against
 * the defaults plus an expected set of changes. Other tests cover reading files and streams
 * through readPresetText: byte-order marks, size limits, DTDs and entity declarations, pack
 * descriptions, and keeping string keys on request.
 */
#include <gtest/gtest.h>

#include "engine/parameters/EQ3ParameterList.h"
#include "engine/presets/PresetParser.h"
#include "tests/engine/presets/PresetTestState.h"

#include <cmath>
#include <cstring>
#include <memory>

namespace
{
// The file that writing the default state must give, byte for byte.
const char* const defaultPresetFile =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
    "\r\n"
    "<plist version=\"1.0\">\r\n"
    "  <dict>\r\n"
    "    <key>EQLowFrequency</key>\r\n"
    "    <real>250</real>\r\n"
    "    <key>EQHighFrequency</key>\r\n"
    "    <real>2500</real>\r\n"
    "    <key>EQGainLow</key>\r\n"
    "    <real>0</real>\r\n"
    "    <key>EQGainMid</key>\r\n"
    "    <real>0</real>\r\n"
    "    <key>EQGainHigh</key>\r\n"
    "    <real>0</real>\r\n"
    "    <key>EQOutputLow</key>\r\n"
    "    <real>0</real>\r\n"
    "    <key>EQOutputMid</key>\r\n"
    "    <real>0</real>\r\n"
    "    <key>EQOutputHigh</key>\r\n"
    "    <real>0</real>\r\n"
    "    <key>EQMuteLow</key>\r\n"
    "    <real>0</real>\r\n"
    "    <key>EQMuteMid</key>\r\n"
    "    <real>0</real>\r\n"
    "    <key>EQMuteHigh</key>\r\n"
    "    <real>0</real>\r\n"
    "    <key>LFOAAmount</key>\r\n"
    "    <real>0</real>\r\n"
    "    <key>LFOADestination</key>\r\n"
    "    <string>None</string>\r\n"
    "    <key>LFOAFreeRate</key>\r\n"
    "    <real>1</real>\r\n"
    "    <key>LFOASyncRate</key>\r\n"
    "    <real>4</real>\r\n"
    "    <key>LFOASyncMode</key>\r\n"
    "    <real>0</real>\r\n"
    "    <key>LFOAOffset</key>\r\n"
    "    <real>0</real>\r\n"
    "    <key>LFOAPhase</key>\r\n"
    "    <real>0</real>\r\n"
    "    <key>LFOAType</key>\r\n"
    "    <real>0</real>\r\n"
    "    <key>LFOBAmount</key>\r\n"
    "    <real>0</real>\r\n"
    "    <key>LFOBDestination</key>\r\n"
    "    <string>None</string>\r\n"
    "    <key>LFOBFreeRate</key>\r\n"
    "    <real>1</real>\r\n"
    "    <key>LFOBSyncRate</key>\r\n"
    "    <real>4</real>\r\n"
    "    <key>LFOBSyncMode</key>\r\n"
    "    <real>0</real>\r\n"
    "    <key>LFOBOffset</key>\r\n"
    "    <real>0</real>\r\n"
    "    <key>LFOBPhase</key>\r\n"
    "    <real>0</real>\r\n"
    "    <key>LFOBType</key>\r\n"
    "    <real>0</real>\r\n"
    "  </dict>\r\n"
    "</plist>\r\n";

// As another writer produced the factory files: a DOCTYPE with an external DTD, alphabetical
// keys with the meters, an empty category, 0.0 and whole numbers, no mutes, and a bus of 3.
const char* const factoryStyleFile =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<!DOCTYPE plist PUBLIC \"-//ORVANE//DTD PLIST 1.0//EN\" \"http://www.example.com/DTDs/PropertyList-1.0.dtd\">\n"
    "<plist version=\"1.0\">\n"
    "<dict>\n"
    "\t<key>Categories</key>\n"
    "\t<array>\n"
    "\t\t<string></string>\n"
    "\t</array>\n"
    "\t<key>EQGainHigh</key>\n"
    "\t<real>0.0</real>\n"
    "\t<key>EQGainLow</key>\n"
    "\t<real>0.0</real>\n"
    "\t<key>EQGainMid</key>\n"
    "\t<real>-7.5396995544433594</real>\n"
    "\t<key>EQHighFrequency</key>\n"
    "\t<real>17999.990234375</real>\n"
    "\t<key>EQLowFrequency</key>\n"
    "\t<real>1210.3779296875</real>\n"
    "\t<key>EQOutputHigh</key>\n"
    "\t<real>3</real>\n"
    "\t<key>EQOutputLow</key>\n"
    "\t<real>0.0</real>\n"
    "\t<key>EQOutputMid</key>\n"
    "\t<real>1</real>\n"
    "\t<key>LFOAAmount</key>\n"
    "\t<real>87.292015075683594</real>\n"
    "\t<key>LFOADestination</key>\n"
    "\t<string>Lfo2Amount</string>\n"
    "\t<key>LFOAFreeRate</key>\n"
    "\t<real>1</real>\n"
    "\t<key>LFOAMeter</key>\n"
    "\t<real>0.0</real>\n"
    "\t<key>LFOAOffset</key>\n"
    "\t<real>0.0</real>\n"
    "\t<key>LFOAPhase</key>\n"
    "\t<real>0.0</real>\n"
    "\t<key>LFOASyncMode</key>\n"
    "\t<real>0.0</real>\n"
    "\t<key>LFOASyncRate</key>\n"
    "\t<real>2</real>\n"
    "\t<key>LFOAType</key>\n"
    "\t<real>0.0</real>\n"
    "\t<key>LFOBAmount</key>\n"
    "\t<real>45.403892517089844</real>\n"
    "\t<key>LFOBDestination</key>\n"
    "\t<string>MidGain</string>\n"
    "\t<key>LFOBFreeRate</key>\n"
    "\t<real>5.7418274879455566</real>\n"
    "\t<key>LFOBMeter</key>\n"
    "\t<real>0.0</real>\n"
    "\t<key>LFOBOffset</key>\n"
    "\t<real>0.0</real>\n"
    "\t<key>LFOBPhase</key>\n"
    "\t<real>-90</real>\n"
    "\t<key>LFOBSyncMode</key>\n"
    "\t<real>1</real>\n"
    "\t<key>LFOBSyncRate</key>\n"
    "\t<real>4</real>\n"
    "\t<key>LFOBType</key>\n"
    "\t<real>5</real>\n"
    "</dict>\n"
    "</plist>\n";

// Each test gets a fresh parameter list, a parser that keeps no string keys, and a default state
// built from that list.
class PresetParserTest : public ::testing::Test
{
protected:
    EQ3ParameterList parameters;
    PresetParser parser;
    // Must be declared after parameters, because members initialise in declaration order and this
    // one reads the list.
    juce::ValueTree defaults = makeDefaultParameterState (parameters);

    // Categories are moved into the parser as given; any lower-casing is the writer's job, as the
    // round-trip test shows.
    juce::String write (const juce::ValueTree& state, std::vector<juce::String> categories = {})
    {
        // writePreset hands back a raw element; the unique_ptr frees it once it has been rendered
        // to text.
        std::unique_ptr<juce::XmlElement> plist (parser.writePreset (state, parameters, std::move (categories)));
        return presetFileText (*plist);
    }

    // Reads a file's text the way the preset library does: parse, then the root's first child.
    PresetData read (const juce::String& text)
    {
        // A failed parse is recorded as a test failure, but readPreset is still called with null
        // so the remaining checks run.
        auto root = parsePresetText (text);
        EXPECT_NE (root, nullptr) << text;
        return parser.readPreset (defaults, root != nullptr ? root->getFirstChildElement() : nullptr, parameters);
    }

    // A minimal file holding the given dict body.
    static juce::String file (const juce::String& dictBody)
    {
        // Has no DOCTYPE and no line breaks inside the plist, so each case tests only the dict
        // body it supplies.
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>" + dictBody + "</dict></plist>\n";
    }

    // Checks every PARAM in the defaults: an id listed in changed must hold the listed value, and
    // every other id must still hold its default.
    void expectDefaultsExcept (const juce::ValueTree& state, const std::map<juce::String, double>& changed)
    {
        // Checking the child count first makes a dropped or added PARAM fail here, instead of as a
        // string of lookups of missing ids.
        ASSERT_EQ (state.getNumChildren(), defaults.getNumChildren());

        for (const auto& child : defaults)
        {
            const auto id = child.getProperty ("id").toString();
            const auto found = changed.find (id);
            const auto expected = found != changed.end() ? found->second : static_cast<double> (child.getProperty ("value"));
            // Tolerance is one part per million plus 1e-9. For 1200 that allows 0.0012, and for 0
            // it allows only 1e-9, so text rounding passes but a wrong value does not.
            EXPECT_NEAR (stateValue (state, id), expected, std::abs (expected) * 1.0e-6 + 1.0e-9) << id;
        }
    }
};
} // namespace

TEST_F (PresetParserTest, DefaultStateWritesTheExactFileAndReadsBack)
{
    const auto text = write (defaults);
    // Matches byte for byte, with CRLF line ends, two-space indentation and no Categories key when
    // there are no categories.
    EXPECT_EQ (text, juce::String (defaultPresetFile));

    const auto data = read (text);
    expectDefaultsExcept (data.state, {});
    // Reading the default file yields no categories and no string properties, because the parser
    // keeps no string keys.
    EXPECT_TRUE (data.categories.empty());
    EXPECT_TRUE (data.stringProperties.empty());
}

TEST_F (PresetParserTest, KeysFollowHostOrderWhateverTheStateOrder)
{
    juce::ValueTree reversed ("Parameters");
    // Walks the children backwards, so the copy holds the same PARAMs in the reverse of host
    // order.
    for (int i = defaults.getNumChildren(); --i >= 0;)
        reversed.appendChild (defaults.getChild (i).createCopy(), nullptr);

    // Still gives the default file, so the writer orders keys by the parameter list and not by the
    // tree.
    EXPECT_EQ (write (reversed), juce::String (defaultPresetFile));
}

TEST_F (PresetParserTest, ValueTextUsesSixSignificantDigits)
{
    struct Case { const char* id; double value; const char* text; };
    // Each case changes one value and expects its exact text, for example 17999.99 becomes
    // "18000", 5.7418274879455566 becomes "5.74183", and 0.00001 becomes "1e-05".
    const Case cases[] = {
        { "EQLowFrequency", 250.0, "250" },
        { "EQHighFrequency", 17999.99, "18000" },
        { "EQGainMid", -7.5397, "-7.5397" },
        { "EQGainHigh", 6.2030029296875, "6.203" },
        { "LFOAFreeRate", 0.025, "0.025" },
        { "LFOBFreeRate", 5.7418274879455566, "5.74183" },
        { "LFOASyncRate", 17.0, "17" },
        { "EQMuteLow", 1.0, "1" },
        { "EQOutputHigh", 2.0, "2" },
        { "LFOBPhase", -180.0, "-180" },
        { "LFOAAmount", 0.00001, "1e-05" },
    };

    for (const auto& c : cases)
    {
        auto state = defaults.createCopy();
        setStateValue (state, c.id, c.value);
        // Includes the indentation and CRLF, so the check is on the whole written line, not on a
        // number inside some other key.
        const auto expected = "    <key>" + juce::String (c.id) + "</key>\r\n    <real>" + c.text + "</real>\r\n";
        EXPECT_TRUE (write (state).contains (expected)) << c.id << " should be written as " << c.text;
    }
}

// Changes EQ, mute, output, choice, sync and phase values at once, so every kind of value is
// written and read back in one file.
TEST_F (PresetParserTest, RoundTripsEveryKindOfValue)
{
    auto state = defaults.createCopy();
    setStateValue (state, "EQLowFrequency", 1200.0);
    setStateValue (state, "EQGainLow", -12.5);
    setStateValue (state, "EQOutputMid", 1.0);
    setStateValue (state, "EQOutputHigh", 2.0);
    setStateValue (state, "EQMuteHigh", 1.0);
    setStateValue (state, "LFOADestination", 7.0);
    setStateValue (state, "LFOASyncRate", 17.0);
    setStateValue (state, "LFOASyncMode", 1.0);
    setStateValue (state, "LFOAPhase", -90.0);
    setStateValue (state, "LFOBDestination", 5.0);
    setStateValue (state, "LFOBType", 5.0);
    setStateValue (state, "LFOBOffset", 62.5);

    const auto text = write (state, { "Bass", "Pads" });
    // Choice parameters are written as names, not indices: index 7 of LFO A becomes Lfo2Amount and
    // index 5 of LFO B becomes LowGain.
    EXPECT_TRUE (text.contains ("    <key>LFOADestination</key>\r\n    <string>Lfo2Amount</string>\r\n"));
    EXPECT_TRUE (text.contains ("    <key>LFOBDestination</key>\r\n    <string>LowGain</string>\r\n"));
    // Categories come first in the dict, before EQLowFrequency, and are lower-cased: "Bass" is
    // written as "bass".
    EXPECT_TRUE (text.contains ("  <dict>\r\n    <key>Categories</key>\r\n    <array>\r\n"
                                "      <string>bass</string>\r\n      <string>pads</string>\r\n    </array>\r\n"
                                "    <key>EQLowFrequency</key>\r\n"));

    const auto data = read (text);
    expectDefaultsExcept (data.state, { { "EQLowFrequency", 1200.0 }, { "EQGainLow", -12.5 }, { "EQOutputMid", 1.0 },
                                        { "EQOutputHigh", 2.0 }, { "EQMuteHigh", 1.0 }, { "LFOADestination", 7.0 },
                                        { "LFOASyncRate", 17.0 }, { "LFOASyncMode", 1.0 }, { "LFOAPhase", -90.0 },
                                        { "LFOBDestination", 5.0 }, { "LFOBType", 5.0 }, { "LFOBOffset", 62.5 } });
    // Reading gives the lower-cased names back, since lower-casing happens when the file is
    // written.
    EXPECT_EQ (data.categories, (std::vector<juce::String> { "bass", "pads" }));
}

TEST_F (PresetParserTest, ReadsTheTolerableVariants)
{
    // Each body is read against the defaults. changed lists the only values it may alter and
    // categories the only categories it may give.
    struct Case { const char* name; const char* body; std::map<juce::String, double> changed; std::vector<juce::String> categories; };
    const Case cases[] = {
        { "destination by name (A)", "<key>LFOADestination</key><string>Lfo2Amount</string>", { { "LFOADestination", 7.0 } }, {} },
        { "destination by name (B)", "<key>LFOBDestination</key><string>LowGain</string>", { { "LFOBDestination", 5.0 } }, {} },
        { "B has no LFO-B targets", "<key>LFOBDestination</key><string>Lfo2FreeRate</string>", {}, {} },
        { "wrong case changes nothing", "<key>LFOBDestination</key><string>lowgain</string>", {}, {} },
        { "integer element", "<key>EQMuteLow</key><integer>1</integer>", { { "EQMuteLow", 1.0 } }, {} },
        { "categories keep their case", "<key>Categories</key><array><string>Bass</string><string/><string>Pads</string></array>",
          {}, { "Bass", "Pads" } },
        { "array under another key", "<key>Other</key><array><string>Bass</string></array>", {}, {} },
        { "unknown and meter keys", "<key>LFOAMeter</key><real>0.5</real><key>Nothing</key><real>3</real>"
                                    "<key>Nothing</key><string>None</string>", {}, {} },
        { "other tags", "<key>EQGainLow</key><true/><key>EQGainMid</key><date>2024</date>", {}, {} },
        { "empty elements", "<key/><real/><key>EQGainLow</key><real></real><string/>", {}, {} },
        { "a later value wins", "<key>EQGainLow</key><real>-3</real><real>-6</real>", { { "EQGainLow", -6.0 } }, {} },
        { "white space around a number", "<key>EQGainLow</key><real> -3.5 </real>", { { "EQGainLow", -3.5 } }, {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto data = read (file (c.body));
        expectDefaultsExcept (data.state, c.changed);
        EXPECT_EQ (data.categories, c.categories);
        // Whatever the body holds, reading never adds or removes PARAM children.
        EXPECT_EQ (data.state.getNumChildren(), defaults.getNumChildren());
    }
}

TEST_F (PresetParserTest, NonFiniteOrGarbageNumbersGetTheDefault)
{
    // Covers NaN, infinity, values that overflow a double, and text that is not, or not wholly, a
    // number.
    for (const char* text : { "nan", "NaN", "inf", "-inf", "Infinity", "1e999", "-1e400", "abc", "12abc", "1.2.3", "--1", "e5", "." })
    {
        SCOPED_TRACE (text);
        auto base = defaults.createCopy();
        // The base is changed first so that the checks below can show where the fallback value
        // comes from.
        setStateValue (base, "EQLowFrequency", 1000.0);
        setStateValue (base, "LFOAFreeRate", 5.0);

        auto root = parsePresetText (file ("<key>EQLowFrequency</key><real>" + juce::String (text) + "</real>"
                                           "<key>LFOAFreeRate</key><integer>" + juce::String (text) + "</integer>"));
        ASSERT_NE (root, nullptr);
        const auto data = parser.readPreset (base, root->getFirstChildElement(), parameters);

        for (const auto* id : { "EQLowFrequency", "LFOAFreeRate" })
        {
            const auto value = stateValue (data.state, id);
            EXPECT_TRUE (std::isfinite (value)) << id;
        }

        // The results are 250 and 1, the parameter defaults, and not the base's 1000 and 5. A bad
        // number therefore falls back to the parameter's default, not to the value it replaces.
        EXPECT_EQ (stateValue (data.state, "EQLowFrequency"), 250.0);
        EXPECT_EQ (stateValue (data.state, "LFOAFreeRate"), 1.0);
    }
}

TEST_F (PresetParserTest, ReadsAFactoryStyleFileWithoutItsDtd)
{
    // The DOCTYPE points at an external DTD, yet the file parses from text. Mute keys the file
    // lacks keep their defaults, and meter keys are ignored.
    const auto data = read (factoryStyleFile);

    // The Categories array holds only an empty string, which gives no categories.
    EXPECT_TRUE (data.categories.empty());
    expectDefaultsExcept (data.state, { { "EQLowFrequency", 1210.3779296875 }, { "EQHighFrequency", 17999.990234375 },
                                        { "EQGainMid", -7.5396995544433594 }, { "EQOutputMid", 1.0 },
                                        { "EQOutputHigh", 3.0 }, // the host parameter clamps it to 2
                                        { "LFOAAmount", 87.292015075683594 }, { "LFOADestination", 7.0 },
                                        { "LFOASyncRate", 2.0 }, { "LFOBAmount", 45.403892517089844 },
                                        { "LFOBDestination", 4.0 }, { "LFOBFreeRate", 5.7418274879455566 },
                                        { "LFOBPhase", -90.0 }, { "LFOBSyncMode", 1.0 }, { "LFOBType", 5.0 } });
}

TEST_F (PresetParserTest, NeverOpensADtdOrExternalEntity)
{
    // A DTD beside the document that would define the entity if anything loaded it.
    juce::TemporaryFile dtd (".dtd");
    ASSERT_TRUE (dtd.getFile().replaceWithText ("<!ENTITY secret \"leaked\">"));

    const auto text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE plist SYSTEM \"" + dtd.getFile().getFullPathName()
                      + "\">\n<plist version=\"1.0\"><dict><key>Note</key><string>&secret;</string>"
                        "<key>EQGainLow</key><real>-3</real></dict></plist>";

    // Parsed as a file, JUCE would read the DTD and expand the entity to "leaked".
    PresetParser keeping ({ "Note" });
    auto root = parsePresetText (text);
    ASSERT_NE (root, nullptr);

    // The Note string is kept only because this parser was built with that key.
    const auto data = keeping.readPreset (defaults, root->getFirstChildElement(), parameters);
    ASSERT_EQ (data.stringProperties.count ("Note"), 1u);
    EXPECT_FALSE (data.stringProperties.at ("Note").contains ("leaked"));
    // The rest of the dict is still read, so the DOCTYPE did not stop parsing.
    EXPECT_EQ (stateValue (data.state, "EQGainLow"), -3.0);
}

TEST_F (PresetParserTest, RefusesBrokenDocumentsAndEntityDeclarations)
{
    // Empty text, non-XML, truncated and mismatched documents, a bare declaration, and any
    // internal entity declaration, in either case, all give null.
    for (const char* text : { "", "not xml at all", "<plist version=\"1.0\"><dict><key>EQGainLow</key>",
                              "<plist><dict></plist>", "<?xml version=\"1.0\"?>",
                              // JUCE expands this one until its stack overflows.
                              "<!DOCTYPE plist [<!ENTITY a \"&xa;\">]><plist><dict><string>&a;</string></dict></plist>",
                              "<!DOCTYPE plist [<!entity b \"x\">]><plist><dict><string>&b;</string></dict></plist>" })
    {
        EXPECT_EQ (parsePresetText (text), nullptr) << text;
    }

    // By contrast, a minimal well-formed file gives a plist root whose first child is the dict
    // that read passes on.
    auto root = parsePresetText (file ("<key>EQGainLow</key><real>-3</real>"));
    ASSERT_NE (root, nullptr);
    EXPECT_TRUE (root->hasTagName ("plist"));
    ASSERT_NE (root->getFirstChildElement(), nullptr);
    EXPECT_TRUE (root->getFirstChildElement()->hasTagName ("dict"));
}

TEST_F (PresetParserTest, StringKeysAreKeptOnlyWhenAsked)
{
    PresetParser keeping ({ "Author" });
    // Author appears twice and Other once, to test both the last-value rule and the filter on key
    // names.
    auto root = parsePresetText (file ("<key>Author</key><string>First</string><key>Author</key><string>Second</string>"
                                       "<key>Other</key><string>Ignored</string>"));
    ASSERT_NE (root, nullptr);

    const auto kept = keeping.readPreset (defaults, root->getFirstChildElement(), parameters);
    // The second Author wins, and Other is dropped because only the keys given to the constructor
    // are kept.
    EXPECT_EQ (kept.stringProperties, (std::map<juce::String, juce::String> { { "Author", "Second" } }));

    const auto plain = parser.readPreset (defaults, root->getFirstChildElement(), parameters);
    EXPECT_TRUE (plain.stringProperties.empty());
}

TEST_F (PresetParserTest, WritesAChoiceIndexOutsideItsListInsideIt)
{
    auto state = defaults.createCopy();
    // Neither index is in range: 12 is above the destination list and -3 is below it.
    setStateValue (state, "LFOADestination", 12.0);
    setStateValue (state, "LFOBDestination", -3.0);

    const auto text = write (state);
    // 12 is written as Lfo2Amount, the same name index 7 gets in the round-trip test, and -3 as
    // None.
    EXPECT_TRUE (text.contains ("<key>LFOADestination</key>\r\n    <string>Lfo2Amount</string>"));
    EXPECT_TRUE (text.contains ("<key>LFOBDestination</key>\r\n    <string>None</string>"));
}

TEST_F (PresetParserTest, ReadsAndWritesFilesThroughJuce)
{
    juce::TemporaryFile temp (".eq3prs");
    auto state = defaults.createCopy();
    setStateValue (state, "EQGainHigh", 4.5);
    // The text is written without a Unicode conversion or a byte-order mark, so the file's bytes
    // equal the text exactly, as the next check confirms.
    ASSERT_TRUE (temp.getFile().replaceWithText (write (state, { "Warm" }), false, false, nullptr));

    const auto bytes = [&] { juce::MemoryBlock b; temp.getFile().loadFileAsData (b); return b; }();
    EXPECT_EQ (bytes.toString(), write (state, { "Warm" }));

    // readPresetText returns an empty optional when it cannot read, and otherwise the file's text.
    const auto text = readPresetText (temp.getFile());
    ASSERT_TRUE (text.has_value());
    const auto data = read (*text);
    expectDefaultsExcept (data.state, { { "EQGainHigh", 4.5 } });
    EXPECT_EQ (data.categories, (std::vector<juce::String> { "warm" }));

    // A leading byte-order mark is fine.
    juce::MemoryOutputStream withMark;
    // The three bytes are the UTF-8 byte-order mark, written before the preset text.
    withMark.write ("\xEF\xBB\xBF", 3);
    withMark << write (state);
    juce::MemoryInputStream markedStream (withMark.getData(), withMark.getDataSize(), false);
    const auto marked = readPresetText (markedStream);
    ASSERT_TRUE (marked.has_value());
    ASSERT_NE (parsePresetText (*marked), nullptr);

    // A file that does not exist gives no text at all, not an empty string.
    EXPECT_FALSE (readPresetText (juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("no such preset.eq3prs")).has_value());
}

// A byte-order mark with nothing after it is an empty text, read without touching a byte past
// the file (the sanitizer build checks that), and no preset.
TEST_F (PresetParserTest, ByteOrderMarkAloneIsNoPreset)
{
    struct Case
    {
        const char* what;
        juce::MemoryBlock bytes;
    };
    const Case cases[] = {
        { "UTF-8 mark", juce::MemoryBlock ("\xEF\xBB\xBF", 3) },
        { "UTF-16 little-endian mark", juce::MemoryBlock ("\xFF\xFE", 2) },
        { "UTF-16 big-endian mark", juce::MemoryBlock ("\xFE\xFF", 2) },
        { "UTF-8 mark and one letter", juce::MemoryBlock ("\xEF\xBB\xBFx", 4) },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);

        // A stream over a block of exactly the file's size, as the fuzzer gives it.
        const std::unique_ptr<char[]> exact (new char[c.bytes.getSize()]);
        std::memcpy (exact.get(), c.bytes.getData(), c.bytes.getSize());
        juce::MemoryInputStream stream (exact.get(), c.bytes.getSize(), false);
        const auto fromStream = readPresetText (stream);

        juce::TemporaryFile temp (".eq3prs");
        ASSERT_TRUE (temp.getFile().replaceWithData (c.bytes.getData(), c.bytes.getSize()));
        const auto fromFile = readPresetText (temp.getFile());

        for (const auto& text : { fromStream, fromFile })
        {
            ASSERT_TRUE (text.has_value());
            // Only the four-byte case has anything after its mark, the letter x. The other marks
            // leave an empty text.
            EXPECT_EQ (*text, c.bytes.getSize() == 4 ? "x" : "");
            // Neither an empty text nor a lone letter parses, so none of these bytes can yield a
            // preset.
            EXPECT_EQ (parsePresetText (*text), nullptr);
        }
    }
}

TEST_F (PresetParserTest, RefusesOversizedFiles)
{
    juce::TemporaryFile big (".eq3prs");
    {
        juce::FileOutputStream out (big.getFile());
        ASSERT_TRUE (out.openedOk());
        out << write (defaults);
        // 65536 copies of a 16-byte comment add 1 MiB after a valid preset, so only the size can
        // make the read fail.
        const juce::String padding (juce::String::repeatedString ("<!-- padding -->", 1 << 16));
        out << padding;
    }

    // Makes sure the file really is larger than the limit; otherwise the refusal below would prove
    // nothing.
    ASSERT_GT (big.getFile().getSize(), maxPresetFileSize);
    EXPECT_FALSE (readPresetText (big.getFile()).has_value());

    // A stream that does not know its length is cut off at the limit as well.
    juce::MemoryBlock bytes;
    big.getFile().loadFileAsData (bytes);

    struct UnknownLength : public juce::MemoryInputStream
    {
        using juce::MemoryInputStream::MemoryInputStream;
        // Returning -1 stops the reader from refusing by the announced length, so only a limit
        // applied while reading can stop it.
        juce::int64 getTotalLength() override { return -1; }
    };

    UnknownLength stream (bytes, false);
    EXPECT_FALSE (readPresetText (stream).has_value());
}

TEST_F (PresetParserTest, ReadsPackDescriptions)
{
    // readPackInfo takes the dict element itself, not the plist root.
    auto readInfo = [this] (const juce::String& body)
    {
        auto root = parsePresetText (file (body));
        EXPECT_NE (root, nullptr);
        return parser.readPackInfo (*root->getFirstChildElement());
    };

    // A description with only a name leaves the other fields empty and the marker false.
    const auto nameOnly = readInfo ("<key>PackName</key><string>Deep Lows</string>");
    EXPECT_EQ (nameOnly.packName, "Deep Lows");
    EXPECT_TRUE (nameOnly.packDescription.isEmpty());
    EXPECT_TRUE (nameOnly.webUrl.isEmpty());
    EXPECT_FALSE (nameOnly.hasMakerMarker);

    // The marker key with a true element sets hasMakerMarker, while the Presets array and the
    // unknown key are skipped.
    const auto full = readInfo ("<key>PackName</key><string>Deep Lows</string>"
                                "<key>PackDescription</key><string>Sub-bass sculpting</string>"
                                "<key>WebURL</key><string>https://example.com/packs/deep</string>"
                                "<key>OrvanePack</key><true/>"
                                "<key>Presets</key><array><string>Ignored</string></array>"
                                "<key>Other</key><string>Ignored</string>");
    EXPECT_EQ (full.packName, "Deep Lows");
    EXPECT_EQ (full.packDescription, "Sub-bass sculpting");
    // toString (false) gives the URL without parameters, so it must match the stored string
    // exactly.
    EXPECT_EQ (full.webUrl.toString (false), "https://example.com/packs/deep");
    EXPECT_TRUE (full.hasMakerMarker);
}
