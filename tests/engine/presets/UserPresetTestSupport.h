#pragma once

#include <JuceHeader.h>
#include <gtest/gtest.h>

#include "engine/parameters/EQ3ParameterList.h"
#include "engine/presets/PresetParser.h"
#include "product/QuillaroProcessor.h"
#include "tests/engine/presets/PresetTestState.h"

#include <map>
#include <memory>
#include <vector>

namespace presettest
{
// Where user presets live, worked out here rather than asked of the processor.
inline juce::File userFolder()
{
    return juce::File::getSpecialLocation (juce::File::userDocumentsDirectory)
        .getChildFile ("ORVANE")
        .getChildFile ("ORVANE Quillaro");
}

// The text of a preset file that sets the given values (display units) on top of the defaults.
inline juce::String presetText (const std::map<juce::String, double>& values = {}, std::vector<juce::String> categories = {})
{
    EQ3ParameterList parameters;
    PresetParser parser;
    auto state = makeDefaultParameterState (parameters);

    for (const auto& [id, value] : values)
        setStateValue (state, id, value);

    std::unique_ptr<juce::XmlElement> plist (parser.writePreset (state, parameters, std::move (categories)));
    return presetFileText (*plist);
}

inline juce::File writeUserFile (const juce::String& fileName, const juce::String& text)
{
    auto file = userFolder().getChildFile (fileName);
    EXPECT_TRUE (file.getParentDirectory().createDirectory());
    EXPECT_TRUE (file.replaceWithText (text, false, false, nullptr));
    return file;
}

inline std::vector<juce::String> namesOf (const std::vector<Preset*>& list)
{
    std::vector<juce::String> names;
    for (const auto* preset : list)
        names.push_back (preset->name);
    return names;
}

inline std::vector<Preset*> userPresets (const PluginProcessor& processor)
{
    std::vector<Preset*> result;
    for (auto* preset : processor.presets)
        if (preset->isUser)
            result.push_back (preset);
    return result;
}

inline Preset* findPreset (const PluginProcessor& processor, const juce::String& name, bool user)
{
    for (auto* preset : processor.presets)
        if (preset->name == name && preset->isUser == user)
            return preset;
    return nullptr;
}

// The names of everything in the user folder (hidden files too), sorted.
inline std::vector<juce::String> userFileNames()
{
    std::vector<juce::String> names;
    for (const auto& file : userFolder().findChildFiles (juce::File::findFilesAndDirectories, false))
        names.push_back (file.getFileName());
    std::sort (names.begin(), names.end());
    return names;
}

// Every file and folder below root with its size and modification time, to show that nothing
// was written.
inline std::map<juce::String, std::pair<juce::int64, juce::int64>> snapshot (const juce::File& root)
{
    std::map<juce::String, std::pair<juce::int64, juce::int64>> result;
    for (const auto& entry : juce::RangedDirectoryIterator (root, true, "*", juce::File::findFilesAndDirectories))
        result[entry.getFile().getFullPathName()] = { entry.getFileSize(), entry.getModificationTime().toMilliseconds() };
    return result;
}

// The value a host parameter holds after being given value: positions are thousandths.
inline float hostValue (juce::AudioProcessor& processor, const juce::String& id, float value)
{
    for (auto* p : processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p))
            if (ranged->getParameterID() == id)
                return ranged->convertFrom0to1 (ranged->convertTo0to1 (value));
    ADD_FAILURE() << "no parameter " << id;
    return 0.0f;
}

inline float rawValue (PluginProcessor& processor, const juce::String& id)
{
    auto* value = processor.parameterState.getRawParameterValue (id);
    EXPECT_NE (value, nullptr) << id;
    return value != nullptr ? value->load() : 0.0f;
}

inline void setValue (PluginProcessor& processor, const juce::String& id, float value)
{
    auto* parameter = processor.parameterState.getParameter (id);
    ASSERT_NE (parameter, nullptr) << id;
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

inline juce::MemoryBlock bytesOf (const juce::File& file)
{
    juce::MemoryBlock bytes;
    EXPECT_TRUE (file.loadFileAsData (bytes)) << file.getFullPathName();
    return bytes;
}

// What a failed write could leave beside its target.
inline std::vector<juce::String> temporaryFilesIn (const juce::File& folder)
{
    std::vector<juce::String> names;
    for (const auto& file : folder.findChildFiles (juce::File::findFilesAndDirectories, false, ".quillaro-save-*"))
        names.push_back (file.getFileName());
    return names;
}

// Each test starts from an empty user folder and without favourites, also when several tests
// share one process.
class UserFolderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        PluginProcessor::getSettingsFileLocation().deleteFile();
        folder = userFolder();
        ASSERT_TRUE (folder.getParentDirectory().deleteRecursively());
        ASSERT_FALSE (folder.exists());
    }

    void TearDown() override
    {
        processor.reset();
    }

    QuillaroProcessor& makeProcessor()
    {
        processor = std::make_unique<QuillaroProcessor>();
        return *processor;
    }

    juce::File folder;
    std::unique_ptr<QuillaroProcessor> processor;
};
} // namespace presettest
