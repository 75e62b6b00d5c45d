#include "engine/presets/PresetParser.h"

#include "engine/parameters/ModulationDestination.h"
#include "engine/parameters/ParameterList.h"
#include "engine/presets/RegularFileRead.h"

#include <algorithm>
#include <cmath>
#include <cstring>

// A decimal number with an optional sign, fraction and exponent, and nothing else around
// it but white space; "nan", "inf" and anything half-numeric are not.
bool isNumberText (const juce::String& text)
{
    const auto trimmed = text.trim(); // must outlive p
    auto p = trimmed.getCharPointer();
    auto isDigit = [] (juce::juce_wchar c) { return c >= '0' && c <= '9'; };

    if (*p == '+' || *p == '-')
        ++p;

    int digits = 0;
    while (isDigit (*p)) { ++p; ++digits; }

    if (*p == '.')
    {
        ++p;
        while (isDigit (*p)) { ++p; ++digits; }
    }

    if (digits == 0)
        return false;

    if (*p == 'e' || *p == 'E')
    {
        ++p;

        if (*p == '+' || *p == '-')
            ++p;

        int exponentDigits = 0;
        while (isDigit (*p)) { ++p; ++exponentDigits; }

        if (exponentDigits == 0)
            return false;
    }

    return p.isEmpty();
}

namespace
{
    const juce::Identifier idProperty { "id" };
    const juce::Identifier valueProperty { "value" };
    const juce::String categoriesKey { "Categories" };

    const Parameter* findParameter (const ParameterList& parameters, const juce::String& name)
    {
        const auto wanted = name.toStdString();

        for (const auto* parameter : parameters.parameters)
            if (parameter != nullptr && parameter->name == wanted)
                return parameter;

        return nullptr;
    }

    juce::ValueTree findStateChild (const juce::ValueTree& state, const juce::String& id)
    {
        return state.getChildWithProperty (idProperty, id);
    }

    bool isFiniteNumberText (const juce::String& text)
    {
        return isNumberText (text) && std::isfinite (text.trim().getDoubleValue());
    }

    // Truncated choice index, kept inside the list even for a state that was never clamped.
    int choiceIndexFor (double value, const Parameter& parameter)
    {
        const auto count = static_cast<int> (parameter.choices->size());

        if (! std::isfinite (value))
            value = parameter.defaultValue;

        const auto index = static_cast<int> (juce::jlimit (-1.0, static_cast<double> (count), value));
        return juce::jlimit (0, juce::jmax (0, count - 1), index);
    }

    void appendKey (juce::XmlElement& dict, const juce::String& key)
    {
        dict.createNewChildElement ("key")->addTextElement (key);
    }

    void appendValue (juce::XmlElement& dict, const juce::String& tag, const juce::String& text)
    {
        dict.createNewChildElement (tag)->addTextElement (text);
    }

    void appendParameter (juce::XmlElement& dict, const juce::String& id, double value, const Parameter* parameter)
    {
        appendKey (dict, id);

        if (parameter != nullptr && parameter->choices != nullptr && ! parameter->choices->empty())
        {
            const auto& destination = (*parameter->choices)[static_cast<size_t> (choiceIndexFor (value, *parameter))];
            appendValue (dict, "string", juce::String (destination.name));
        }
        else if (parameter != nullptr && hasFlag (parameter->flags, ParameterFlags::storedAsText))
        {
            const auto whole = std::isfinite (value) ? static_cast<int> (juce::jlimit (-2.0e9, 2.0e9, value)) : 0;
            appendValue (dict, "string", juce::String (parameter->getText (static_cast<float> (whole))));
        }
        else
        {
            appendValue (dict, "real", juce::String (static_cast<float> (value)));
        }
    }

    bool hasEntityDeclaration (const juce::String& text)
    {
        return text.containsIgnoreCase ("<!ENTITY");
    }

    // JUCE's parser, and an element's destructor, recurse once per nesting level, so a document
    // nested a few thousand deep overflows the stack. Every level needs its own "<" that could
    // start an element (not "</", "<!" or "<?"), so counting those bounds the depth. Presets
    // and host states hold fewer than a hundred elements.
    constexpr int maxElementStarts = 512;

    bool hasTooManyElements (const juce::String& text)
    {
        int count = 0;

        for (auto* p = text.toRawUTF8(); *p != 0; ++p)
            if (p[0] == '<' && p[1] != '/' && p[1] != '!' && p[1] != '?' && ++count > maxElementStarts)
                return true;

        return false;
    }

    // JUCE's parser loops forever on a processing instruction followed by text inside an
    // element ("<a><?x?>b</a>"). Our documents hold none but the declaration at the start.
    bool hasProcessingInstruction (const juce::String& text)
    {
        const auto* start = text.toRawUTF8();
        while (*start == ' ' || *start == '\t' || *start == '\r' || *start == '\n')
            ++start;

        const auto* first = std::strstr (start, "<?");
        if (first == nullptr)
            return false;

        if (first != start || std::strncmp (start, "<?xml", 5) != 0)
            return true;

        const auto* declarationEnd = std::strstr (start + 2, "?>");
        return declarationEnd == nullptr || std::strstr (declarationEnd + 2, "<?") != nullptr;
    }

    // JUCE's parser steps through the text by lead bytes alone, so a broken UTF-8 sequence at
    // its end makes it read past the string. Text that is not UTF-8 is no document anyway.
    bool isValidUtf8 (const juce::String& text)
    {
        const auto* bytes = text.toRawUTF8();
        return juce::CharPointer_UTF8::isValidString (bytes, static_cast<int> (std::strlen (bytes)));
    }
}

PresetParser::PresetParser (std::vector<juce::String> keys)
    : stringKeys (std::move (keys))
{
}

PresetParser::~PresetParser() = default;

PresetData PresetParser::readPreset (juce::ValueTree baseState, const juce::XmlElement* dict, const ParameterList& parameters)
{
    PresetData data;
    data.state = baseState.createCopy();

    if (dict == nullptr)
        return data;

    juce::String currentKey;

    for (auto* element : dict->getChildIterator())
    {
        const auto& tag = element->getTagName();

        if (tag == "key")
        {
            currentKey = element->getAllSubText();
        }
        else if (tag == "real" || tag == "integer")
        {
            const auto text = element->getAllSubText();
            auto child = findStateChild (data.state, currentKey);

            if (text.isEmpty() || ! child.isValid())
                continue;

            if (isFiniteNumberText (text))
            {
                child.setProperty (valueProperty, text.trim(), nullptr);
            }
            else if (const auto* parameter = findParameter (parameters, currentKey))
            {
                // "nan", "inf" or garbage must never reach the engine.
                child.setProperty (valueProperty, juce::String (parameter->defaultValue), nullptr);
            }
        }
        else if (tag == "string")
        {
            const auto text = element->getAllSubText();

            if (text.isEmpty())
                continue;

            if (std::find (stringKeys.begin(), stringKeys.end(), currentKey) != stringKeys.end())
                data.stringProperties[currentKey] = text;

            const auto* parameter = findParameter (parameters, currentKey);

            if (parameter == nullptr)
                continue;

            auto child = findStateChild (data.state, currentKey);

            if (parameter->choices != nullptr)
            {
                const auto& choices = *parameter->choices;
                const auto wanted = text.toStdString();

                for (size_t i = 0; i < choices.size(); ++i)
                {
                    if (choices[i].name == wanted)
                    {
                        if (child.isValid())
                            child.setProperty (valueProperty, juce::String (static_cast<int> (i)), nullptr);

                        break;
                    }
                }
            }
            else if (hasFlag (parameter->flags, ParameterFlags::storedAsText))
            {
                const auto wanted = text.toStdString();
                int found = 0;

                for (auto v = static_cast<int> (parameter->min); static_cast<float> (v) <= parameter->max; ++v)
                {
                    if (parameter->getText (static_cast<float> (v)) == wanted)
                    {
                        found = v;
                        break;
                    }
                }

                if (child.isValid())
                    child.setProperty (valueProperty, juce::String (found), nullptr);
            }
        }
        else if (tag == "array" && currentKey == categoriesKey)
        {
            for (auto* item : element->getChildIterator())
            {
                const auto text = item->getAllSubText();

                if (text.isNotEmpty())
                    data.categories.push_back (text);
            }
        }
    }

    return data;
}

juce::XmlElement* PresetParser::writePreset (const juce::ValueTree& state, const ParameterList& parameters,
                                             std::vector<juce::String> categories)
{
    auto plist = std::make_unique<juce::XmlElement> ("plist");
    plist->setAttribute ("version", "1.0");
    auto* dict = plist->createNewChildElement ("dict");

    if (! categories.empty())
    {
        appendKey (*dict, categoriesKey);
        auto* array = dict->createNewChildElement ("array");

        for (const auto& category : categories)
            appendValue (*array, "string", category.toLowerCase());
    }

    writeExtraKeys (*dict);

    // Host parameter order, whatever order a restored state brought its children in.
    for (const auto* parameter : parameters.parameters)
    {
        if (parameter == nullptr)
            continue;

        const juce::String id (parameter->name);
        const auto child = findStateChild (state, id);

        if (child.isValid())
            appendParameter (*dict, id, static_cast<double> (child.getProperty (valueProperty)), parameter);
    }

    // Children that name no parameter still go out, after the known ones, as plain numbers.
    for (const auto& child : state)
    {
        const auto id = child.getProperty (idProperty).toString();

        if (findParameter (parameters, id) == nullptr)
            appendParameter (*dict, id, static_cast<double> (child.getProperty (valueProperty)), nullptr);
    }

    return plist.release();
}

void PresetParser::writeExtraKeys (juce::XmlElement&)
{
}

PresetPackInfo PresetParser::readPackInfo (const juce::XmlElement& dict)
{
    PresetPackInfo info;
    juce::String currentKey;

    for (auto* element : dict.getChildIterator())
    {
        if (element->hasTagName ("key"))
        {
            currentKey = element->getAllSubText();

            if (currentKey == "OrvanePack")
                info.hasMakerMarker = true;
        }
        else if (element->hasTagName ("string"))
        {
            const auto text = element->getAllSubText();

            if (currentKey == "PackName")
                info.packName = text;
            else if (currentKey == "PackDescription")
                info.packDescription = text;
            else if (currentKey == "WebURL")
                info.webUrl = juce::URL (text);
        }
    }

    return info;
}

juce::String presetFileText (const juce::XmlElement& plist)
{
    // JUCE's default text format is the file format: UTF-8 declaration, empty line, two-space
    // indentation, CR LF.
    return plist.toString (juce::XmlElement::TextFormat());
}

std::optional<juce::String> readPresetText (juce::InputStream& stream)
{
    const auto total = stream.getTotalLength();

    if (total > maxPresetFileSize)
        return std::nullopt;

    juce::MemoryBlock bytes;
    const auto read = stream.readIntoMemoryBlock (bytes, static_cast<ssize_t> (maxPresetFileSize + 1));

    if (read > static_cast<size_t> (maxPresetFileSize))
        return std::nullopt;

    // The framework's decoder looks at the first byte after a byte-order mark even when nothing
    // follows it, so the bytes end with a zero that is not counted.
    const auto size = bytes.getSize();
    bytes.append ("", 1);
    return juce::String::createStringFromData (bytes.getData(), static_cast<int> (size));
}

std::optional<juce::String> readPresetText (const juce::File& file)
{
    // Only a regular file is opened, and never in a way that waits: a pipe or a device put in
    // place of a preset cannot block the scan.
    juce::MemoryBlock bytes;
    if (RegularFileRead::readWhole (file, maxPresetFileSize, bytes) != RegularFileRead::Outcome::read)
        return std::nullopt;

    juce::MemoryInputStream stream (bytes, false);
    return readPresetText (stream);
}

bool isXmlSafeToParse (const juce::String& text)
{
    // Our documents never declare entities; JUCE would expand them recursively.
    return isValidUtf8 (text) && ! hasEntityDeclaration (text) && ! hasTooManyElements (text)
           && ! hasProcessingInstruction (text);
}

std::unique_ptr<juce::XmlElement> parsePresetText (const juce::String& text)
{
    if (text.isEmpty() || ! isXmlSafeToParse (text))
        return nullptr;

    // Built from the text alone, the document has no input source, so a DOCTYPE's DTD or an
    // external entity can never be opened.
    juce::XmlDocument document (text);
    return document.getDocumentElement();
}
