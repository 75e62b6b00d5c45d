#pragma once

#include <JuceHeader.h>

#include <map>
#include <memory>
#include <optional>
#include <vector>

class ParameterList;

// What a preset file holds beyond its parameter values.
struct PresetData
{
    juce::ValueTree state;                                  // deep copy of the base state with the file's values
    std::vector<juce::String> categories;                   // in file order
    std::map<juce::String, juce::String> stringProperties;  // text values of the parser's string keys
};

// A pack's description ("packInfo.plist").
struct PresetPackInfo
{
    bool hasMakerMarker = false;
    juce::String packName;
    juce::String packDescription;
    juce::URL webUrl;
};

// Turns a preset property list (`plist` / `dict` of alternating `key` and value elements) into
// a parameter state and back, and reads pack descriptions. Knows nothing of files: see the
// free functions below for the text on disk.
class PresetParser
{
public:
    explicit PresetParser (std::vector<juce::String> stringKeys = {});
    virtual ~PresetParser();

    // dict is the first child element of the document's root. Never fails: whatever does not
    // name a parameter, or names a destination that does not exist, is left out.
    virtual PresetData readPreset (juce::ValueTree baseState, const juce::XmlElement* dict, const ParameterList& parameters);

    // The `plist` element for a parameter state; the caller owns it. Keys follow the host
    // parameter order whatever the order of the state's children.
    virtual juce::XmlElement* writePreset (const juce::ValueTree& state, const ParameterList& parameters,
                                           std::vector<juce::String> categories);

    // Called after the categories; adds nothing in this product.
    virtual void writeExtraKeys (juce::XmlElement& dict);

    // dict is the first child element of the document's root.
    virtual PresetPackInfo readPackInfo (const juce::XmlElement& dict);

    // Keys whose text values readPreset keeps in PresetData::stringProperties.
    std::vector<juce::String> stringKeys;
};

// Preset files on disk ------------------------------------------------------------------------

// Larger files are not presets; reading stops there instead of filling memory.
constexpr juce::int64 maxPresetFileSize = 1 << 20;

// The exact text of a preset file: UTF-8 declaration, an empty line, two-space indentation,
// CR LF line ends and a final line end.
juce::String presetFileText (const juce::XmlElement& plist);

// The whole text of a stream or file as UTF-8 (a byte-order mark is honoured), or nothing when
// it cannot be read or is larger than maxPresetFileSize.
std::optional<juce::String> readPresetText (juce::InputStream& stream);
std::optional<juce::String> readPresetText (const juce::File& file);

// A decimal number with an optional sign, fraction and exponent, and nothing else around it
// but white space; "nan", "inf" and anything half-numeric are not.
bool isNumberText (const juce::String& text);

// False when the framework's XML parser must not be given text: text that is not valid UTF-8,
// declares its own entities, holds more than a few hundred elements (which could nest deep
// enough to overflow the stack) or a processing instruction after the XML declaration (which
// can send the parser into an endless loop).
bool isXmlSafeToParse (const juce::String& text);

// The document's root element, or null when the text is not well-formed XML or not safe to
// parse (isXmlSafeToParse). Parsed from the text alone: no DTD, external entity or other file is
// ever opened.
std::unique_ptr<juce::XmlElement> parsePresetText (const juce::String& text);
