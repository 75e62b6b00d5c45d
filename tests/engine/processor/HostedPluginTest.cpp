/*
 * Loads the built VST3 bundle through JUCE's VST3 hosting and compares it with a QuillaroProcessor
 * constructed directly. It first checks what a host would see: the description, the buses, and the
 * parameter names, defaults and texts. It then checks the audio output sample for sample over 24
 * blocks, for three parameter settings. builtBundlePath walks up from the binary path the build
 * defines, loadBuiltPlugin scans that bundle and instantiates the first type found, and apply
 * gives one setting to both at the same normalised position. The parameterised suite takes its
 * settings from hostedSettings and its test names from settingName, whose orders must agree.
 */
#include "engine/processor/QuillaroProcessor.h"
#include "support/ProcessorTestSupport.h"

#include <ProductInfo.h>
#include <gtest/gtest.h>

using namespace testsupport;

namespace
{
// The bundle folder around the built shared object: <bundle>/Contents/<arch>/<name>.so
juce::String builtBundlePath()
{
    // Three steps up: from the shared object to <arch>, then to Contents, then to the bundle
    // folder.
    return juce::File (QUILLARO_VST3_BINARY).getParentDirectory().getParentDirectory().getParentDirectory().getFullPathName();
}

// Loads the built VST3 bundle through the framework's own VST3 hosting, as a DAW would.
std::unique_ptr<juce::AudioPluginInstance> loadBuiltPlugin (double sampleRate, int blockSize)
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> types;
    format.findAllTypesForFile (types, builtBundlePath());
    // Returning null instead of dereferencing lets each test's ASSERT_NE report the bundle path
    // that could not be loaded.
    if (types.isEmpty())
        return nullptr;

    juce::String error;
    // Only the first type found in the bundle is instantiated; a non-empty error is reported but
    // the instance is still returned.
    auto instance = format.createInstanceFromDescription (*types[0], sampleRate, blockSize, error);
    EXPECT_TRUE (error.isEmpty()) << error;
    return instance;
}

// One parameter setting in display units, converted to a normalised position by apply.
struct Setting
{
    const char* id;
    float value;
};

// Lets gtest print a setting as id=value in failure messages.
void PrintTo (const Setting& s, std::ostream* os) { *os << s.id << "=" << s.value; }

// Applies a setting to the hosted module and to the processor called directly, at the same
// normalised position (computed from our own range, as a host's automation would carry it).
void apply (juce::AudioPluginInstance& hosted, QuillaroProcessor& direct, const Setting& s)
{
    auto* ours = parameter (direct, s.id);
    ASSERT_NE (ours, nullptr) << s.id;
    // Both sides receive this same normalised value, so a difference in output cannot come from
    // two different range conversions.
    const float normalised = ours->convertTo0to1 (s.value);
    ours->setValueNotifyingHost (normalised);

    for (auto* p : hosted.getParameters())
    {
        // The hosted parameters are matched by name, which equals the parameter ID on the direct
        // processor.
        if (p->getName (100) == s.id)
        {
            p->setValueNotifyingHost (normalised);
            return;
        }
    }
    // FAIL returns from apply only; the test continues with the direct processor changed and the
    // hosted one not.
    FAIL() << "the hosted module has no parameter " << s.id;
}
} // namespace

TEST (HostedPlugin, ReportsItselfAsAHostSeesIt)
{
    auto plugin = loadBuiltPlugin (48000.0, 512);
    ASSERT_NE (plugin, nullptr) << "could not load " << builtBundlePath();

    const auto description = plugin->getPluginDescription();
    EXPECT_EQ (description.name, "ORVANE Quillaro");
    EXPECT_EQ (description.manufacturerName, "ORVANE");
    EXPECT_EQ (description.version, "1.0.1");
    // The code's constants are the very facts the build gave the module.
    EXPECT_EQ (description.name, ProductInfo::name);
    EXPECT_EQ (description.manufacturerName, ProductInfo::maker);
    EXPECT_EQ (description.version, ProductInfo::version);
    EXPECT_EQ (description.category, "Fx|EQ");
    EXPECT_FALSE (description.isInstrument);

    ASSERT_EQ (plugin->getBusCount (true), 1);
    // One input bus and three output buses, each checked by name below.
    ASSERT_EQ (plugin->getBusCount (false), 3);
    EXPECT_EQ (plugin->getBus (true, 0)->getName(), "Main Input");
    EXPECT_EQ (plugin->getBus (false, 0)->getName(), "Output 1");
    EXPECT_EQ (plugin->getBus (false, 1)->getName(), "Output 2");
    EXPECT_EQ (plugin->getBus (false, 2)->getName(), "Output 3");

    // The 27 parameters plus the wrapper's own bypass.
    QuillaroProcessor direct;
    const auto& ours = direct.getParameters();
    const auto& hosted = plugin->getParameters();
    // Parameters are compared by index over the direct processor's list, which holds while the
    // wrapper's extra bypass comes after them.
    ASSERT_EQ (hosted.size(), ours.size() + 1);
    for (int i = 0; i < ours.size(); ++i)
    {
        EXPECT_EQ (hosted[i]->getName (100), ours[i]->getName (100));
        EXPECT_FLOAT_EQ (hosted[i]->getDefaultValue(), ours[i]->getDefaultValue()) << ours[i]->getName (100);
        EXPECT_EQ (hosted[i]->getCurrentValueAsText(), ours[i]->getCurrentValueAsText()) << ours[i]->getName (100);
        // Texts are compared at five normalised positions across each range, not only at the
        // default.
        for (float n : { 0.0f, 0.25f, 0.5f, 0.75f, 1.0f })
            EXPECT_EQ (hosted[i]->getText (n, 100), ours[i]->getText (n, 100)) << ours[i]->getName (100) << " at " << n;
    }
}

// Each instance receives a list of settings to apply; an empty list runs at the defaults.
class HostedPluginProcessing : public ::testing::TestWithParam<std::vector<Setting>>
{
};

// The hosted module and the processor called directly give the same output, sample for sample.
TEST_P (HostedPluginProcessing, OutputEqualsTheProcessorCalledDirectly)
{
    const double sampleRate = 48000.0;
    const int blockSize = 512;
    auto plugin = loadBuiltPlugin (sampleRate, blockSize);
    ASSERT_NE (plugin, nullptr);
    QuillaroProcessor direct;

    // Both processors are prepared with the same rate and block size, so their ramps and LFOs
    // start from the same state.
    for (juce::AudioProcessor* p : { static_cast<juce::AudioProcessor*> (plugin.get()), static_cast<juce::AudioProcessor*> (&direct) })
    {
        p->setRateAndBufferSizeDetails (sampleRate, blockSize);
        p->prepareToPlay (sampleRate, blockSize);
    }

    // Six channels are three stereo outputs; the test signal is written to the first two.
    const int channels = 6;
    ASSERT_EQ (hostBufferChannels (*plugin), channels);
    ASSERT_EQ (hostBufferChannels (direct), channels);

    juce::AudioBuffer<float> hostedBuffer (channels, blockSize), directBuffer (channels, blockSize);
    juce::MidiBuffer midi;

    // One block at the defaults, then the settings, then enough blocks for the ramps and LFOs.
    for (int block = 0; block < 24; ++block)
    {
        // Block 0 compares the defaults; from block 1 both processors ramp towards the new values
        // together for the remaining 23 blocks.
        if (block == 1)
        {
            for (const auto& s : GetParam())
                apply (*plugin, direct, s);
        }

        // The same sample offset on both sides makes the inputs identical and continuous from
        // block to block.
        fillTestSignal (hostedBuffer, 2, block * blockSize);
        fillTestSignal (directBuffer, 2, block * blockSize);
        plugin->processBlock (hostedBuffer, midi);
        direct.processBlock (directBuffer, midi);

        for (int c = 0; c < channels; ++c)
            for (int i = 0; i < blockSize; ++i)
                ASSERT_EQ (hostedBuffer.getSample (c, i), directBuffer.getSample (c, i))
                    << "block " << block << " channel " << c << " sample " << i;
    }

    plugin->releaseResources();
}

namespace
{
std::vector<std::vector<Setting>> hostedSettings()
{
    // The order here is the order of the names in settingName: defaults, every band sent to output
    // value 2, then the LFO A setting.
    return {
        {},
        { { "EQOutputLow", 2.0f }, { "EQOutputMid", 2.0f }, { "EQOutputHigh", 2.0f } },
        { { "LFOAAmount", 75.0f }, { "LFOADestination", 2.0f }, { "LFOAPhase", 45.0f },
          { "LFOASyncMode", 1.0f }, { "LFOAFreeRate", 4.0f }, { "LFOAType", 1.0f } },
    };
}

std::string settingName (const ::testing::TestParamInfo<std::vector<Setting>>& info)
{
    // Indexed by the instance's position, so this array needs one name for each entry of
    // hostedSettings.
    const char* names[] = { "Defaults", "EveryBandToBus2", "LfoOnLowCrossover" };
    return names[info.index];
}
} // namespace

INSTANTIATE_TEST_SUITE_P (Settings, HostedPluginProcessing, ::testing::ValuesIn (hostedSettings()), settingName);
