#include "engine/processor/PluginProcessor.h"

#include "engine/presets/PresetParser.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace
{
// The framework's binary XML: "VC2!", the text's length, the text, a zero byte.
constexpr juce::uint32 binaryXmlMagic = 0x21324356;
constexpr int binaryXmlHeaderSize = 8;

const juce::Identifier presetNameProperty ("PresetName");
const juce::Identifier presetModifiedProperty ("HasPresetBeenModified");
const juce::Identifier parameterTag ("PARAM");
const juce::Identifier idProperty ("id");
const juce::Identifier valueProperty ("value");

// The XML text of a state block, or nothing when the block is not one. A length field larger
// than the block reads only the bytes present.
juce::String textOfStateBlock (const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes <= binaryXmlHeaderSize)
        return {};

    const auto* bytes = static_cast<const char*> (data);

    if (juce::ByteOrder::littleEndianInt (bytes) != binaryXmlMagic)
        return {};

    const auto length = static_cast<int> (juce::ByteOrder::littleEndianInt (bytes + 4));

    if (length <= 0)
        return {};

    return juce::String::fromUTF8 (bytes + binaryXmlHeaderSize, juce::jmin (sizeInBytes - binaryXmlHeaderSize, length));
}

// A whole decimal number that stays finite in single precision; "nan", "inf", "1e39" and
// anything with trailing garbage are not.
bool readFiniteNumber (const juce::String& text, float& result)
{
    if (! isNumberText (text))
        return false;

    const auto value = static_cast<float> (text.trim().getDoubleValue());

    if (! std::isfinite (value))
        return false;

    result = value;
    return true;
}

// The block's tree as the parameter state may take it: every parameter once, each with a value
// that is a finite number within its range.
std::unique_ptr<juce::XmlElement> makeRestorableState (const juce::XmlElement& xml,
                                                      juce::AudioProcessorValueTreeState& parameterState)
{
    // The last child given for each known parameter (the one the framework would apply), in
    // the block's order. Children that name no parameter are left out, so they never travel on
    // into saved states or preset files.
    std::vector<juce::String> order;
    std::map<juce::String, const juce::XmlElement*> lastChild;

    for (auto* child : xml.getChildWithTagNameIterator (parameterTag.toString()))
    {
        const auto id = child->getStringAttribute (idProperty);

        if (parameterState.getParameter (id) == nullptr)
            continue;

        if (lastChild.find (id) == lastChild.end())
            order.push_back (id);

        lastChild[id] = child;
    }

    auto result = std::make_unique<juce::XmlElement> (xml.getTagName());

    for (int i = 0; i < xml.getNumAttributes(); ++i)
        result->setAttribute (xml.getAttributeName (i), xml.getAttributeValue (i));

    auto addParameter = [&result] (const juce::String& id, const juce::String& value)
    {
        auto* child = result->createNewChildElement (parameterTag.toString());
        child->setAttribute (idProperty, id);
        child->setAttribute (valueProperty, value);
    };
    auto currentValue = [&parameterState] (const juce::String& id)
    {
        return juce::String (static_cast<double> (parameterState.getRawParameterValue (id)->load()));
    };

    for (const auto& id : order)
    {
        const auto* source = lastChild[id];
        auto* parameter = parameterState.getParameter (id);
        const auto& range = parameter->getNormalisableRange();
        const auto text = source->getStringAttribute (valueProperty);
        float given = 0.0f;

        // Without a value: the default, as the framework would give it. Not a finite number: the
        // parameter keeps the value it has. Out of range: the nearest end, as the host
        // parameter would clamp it (a mapper outside its range may not).
        if (! source->hasAttribute (valueProperty))
            addParameter (id, juce::String (static_cast<double> (parameter->convertFrom0to1 (parameter->getDefaultValue()))));
        else if (! readFiniteNumber (text, given))
            addParameter (id, currentValue (id));
        else if (given < range.start || given > range.end)
            addParameter (id, juce::String (static_cast<double> (juce::jlimit (range.start, range.end, given))));
        else
            addParameter (id, text);
    }

    // A parameter the block does not mention keeps its value, as with the framework; written
    // into the tree, so the next saved state holds it too (the framework would leave it out
    // until the parameter next changes).
    for (auto* base : parameterState.processor.getParameters())
        if (auto* parameter = dynamic_cast<juce::RangedAudioParameter*> (base))
            if (lastChild.find (parameter->getParameterID()) == lastChild.end())
                addParameter (parameter->getParameterID(), currentValue (parameter->getParameterID()));

    return result;
}
} // namespace

juce::ValueTree PluginProcessor::copyStateForSaving() const
{
    auto state = installedState.createCopy();

    // The state connects each parameter to the last child holding its id.
    std::map<juce::String, juce::ValueTree> childById;
    for (auto child : state)
        childById[child.getProperty (idProperty).toString()] = child;

    // A value is written where the state's own flush would write it: where the child has none or
    // one that differs from the parameter's. A parameter without a child gets one at the end, in
    // the order of the IDs, as the state adds them.
    std::vector<juce::String> withoutChild;
    for (auto* base : getParameters())
    {
        const auto* parameter = dynamic_cast<const juce::RangedAudioParameter*> (base);
        if (parameter == nullptr)
            continue;

        const auto& id = parameter->paramID;
        const auto found = childById.find (id);
        if (found == childById.end())
        {
            withoutChild.push_back (id);
            continue;
        }

        auto& child = found->second;
        const float value = parameterState.getRawParameterValue (id)->load();
        const auto* stored = child.getPropertyPointer (valueProperty);
        if (stored == nullptr || static_cast<float> (*stored) != value)
            child.setProperty (valueProperty, value, nullptr);
    }

    std::sort (withoutChild.begin(), withoutChild.end());
    for (const auto& id : withoutChild)
    {
        juce::ValueTree child (parameterTag);
        child.setProperty (idProperty, id, nullptr);
        child.setProperty (valueProperty, parameterState.getRawParameterValue (id)->load(), nullptr);
        state.appendChild (child, nullptr);
    }

    return state;
}

void PluginProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    // A restored state that named no preset keeps its name until another preset is loaded
    // (which replaces the parameter tree) or made current, so saving the project again does
    // not rename it. Trees are compared by identity, so a re-created record never passes for
    // the one that was current. The name and the values are taken together under the list
    // lock: the message thread may be replacing the preset records or the tree meanwhile. The
    // values come from the parameters, not from the live tree.
    juce::String name;
    juce::ValueTree state;
    {
        const juce::ScopedLock lock (presetListLock);
        const auto* current = currentPreset;
        const bool keepsRestoredName = restoredPresetName.isNotEmpty()
                                       && restoredStateTree.isValid()
                                       && parameterState.state == restoredStateTree
                                       && (current == nullptr || current->state == presetStateAtRestore);

        // After the current preset was deleted, its name (marked as modified) until the tree is
        // replaced; "Default" only when no preset was ever current.
        const bool keepsDeletedName = current == nullptr && namePlayingWithoutPreset.isNotEmpty()
                                      && stateTreePlayingWithoutPreset.isValid()
                                      && parameterState.state == stateTreePlayingWithoutPreset;

        name = keepsRestoredName ? restoredPresetName
             : current != nullptr ? current->name
             : keepsDeletedName   ? namePlayingWithoutPreset
                                  : juce::String ("Default");
        state = copyStateForSaving();
    }

    saveExtraState (state);
    state.setProperty (presetNameProperty, name, nullptr);
    state.setProperty (presetModifiedProperty, presetModified.load(), nullptr);

    if (auto xml = state.createXml())
        copyXmlToBinary (*xml, destData);
}

void PluginProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    // Parsed by the preset reader's parser, which refuses what would make the framework's XML
    // parser recurse without bound (entity declarations, absurd nesting).
    auto xml = parsePresetText (textOfStateBlock (data, sizeInBytes));

    if (xml == nullptr)
        return;

    // The state and the preset it names change together, and the name is looked up in a list
    // the message thread may be sorting. The message thread replaces the tree under this lock too.
    const juce::ScopedLock lock (presetListLock);

    // Exactly the state's type: the framework's hasTagName would also take "parameters".
    if (xml->getTagName() != parameterState.state.getType().toString())
        return;

    parameterState.replaceState (juce::ValueTree::fromXml (*makeRestorableState (*xml, parameterState)));
    loadExtraState (*xml);
    restoredPresetName = xml->getStringAttribute (presetNameProperty);
    presetModified = xml->getBoolAttribute (presetModifiedProperty, false);
    restoredPresetFound = selectPresetByName (restoredPresetName, false);
    stateRestored = true;

    // The host's state is what this instance plays: the first prepareToPlay must not replace
    // it with the default preset.
    defaultPresetApplied = true;

    if (restoredPresetFound)
    {
        restoredStateTree = {};
        presetStateAtRestore = {};
    }
    else
    {
        restoredStateTree = parameterState.state;
        presetStateAtRestore = currentPreset != nullptr ? currentPreset->state : juce::ValueTree();
    }
}
