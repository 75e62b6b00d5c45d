#pragma once

#include <JuceHeader.h>

#include <memory>

namespace testsupport
{
// The bundle folder around the VST3 that this build produced: <bundle>/Contents/<arch>/<name>.so
inline juce::String builtBundlePath()
{
    return juce::File (QUILLARO_VST3_BINARY).getParentDirectory().getParentDirectory().getParentDirectory().getFullPathName();
}

// The built VST3 loaded through the framework's own VST3 hosting, as a DAW loads it; null when
// it cannot be (the error, if any, in `error`).
inline std::unique_ptr<juce::AudioPluginInstance> loadBuiltPlugin (double sampleRate, int blockSize, juce::String& error)
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> types;
    format.findAllTypesForFile (types, builtBundlePath());
    if (types.isEmpty())
        return nullptr;
    return format.createInstanceFromDescription (*types[0], sampleRate, blockSize, error);
}
} // namespace testsupport
