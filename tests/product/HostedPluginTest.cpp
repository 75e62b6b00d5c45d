/*
 * Loads the built VST3 module through JUCE's own VST3 hosting and checks it against a
 * QuillaroProcessor built directly in the test. One test compares the hosted description, buses
 * and parameters with the direct processor's. Another reads the program list and factory info
 * straight from the module's VST3 interfaces, with VstPtr releasing each reference it obtained.
 * The parameterised test sends the same normalised settings to both and requires their output to
 * match sample for sample, once for each settings list.
 */
#include "product/QuillaroProcessor.h"
#include "support/HostedPlugin.h"
#include "support/ProcessorTestSupport.h"

#include <ProductInfo.h>
#include <gtest/gtest.h>
#include <pluginterfaces/base/ipluginbase.h>
#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivsteditcontroller.h>
#include <pluginterfaces/vst/ivstmessage.h>
#include <pluginterfaces/vst/ivstunits.h>

using namespace testsupport;

namespace
{
// Loads the built VST3 bundle through the framework's own VST3 hosting, as a DAW would.
std::unique_ptr<juce::AudioPluginInstance> loadBuiltPlugin (double sampleRate, int blockSize)
{
    juce::String error;
    // A non-empty error is recorded as a non-fatal failure, and the instance, possibly null, is
    // still returned; every caller asserts it is non-null.
    auto instance = testsupport::loadBuiltPlugin (sampleRate, blockSize, error);
    EXPECT_TRUE (error.isEmpty()) << error;
    return instance;
}

// The module's own VST3 objects, for what the framework's hosting does not pass on.
struct Release
{
    // unique_ptr never calls its deleter on a null pointer, so object is never null here; each
    // owned reference is released exactly once.
    void operator() (Steinberg::FUnknown* object) const { object->release(); }
};

template <typename Interface>
using VstPtr = std::unique_ptr<Interface, Release>;

template <typename Interface>
VstPtr<Interface> queryVst (Steinberg::FUnknown* object)
{
    void* result = nullptr;
    // On success queryInterface hands back a reference that the VstPtr then owns; a null object or
    // any result other than kResultOk gives an empty pointer.
    if (object == nullptr || object->queryInterface (Interface::iid, &result) != Steinberg::kResultOk)
        return nullptr;
    return VstPtr<Interface> (static_cast<Interface*> (result));
}

juce::String fromString128 (const Steinberg::Vst::String128 text)
{
    // String128 holds UTF-16 units, so it is read as JUCE's UTF-16 type and ends at its first zero
    // unit.
    return juce::String (juce::CharPointer_UTF16 (reinterpret_cast<const juce::CharPointer_UTF16::CharType*> (text)));
}

// The component of a hosted instance, as a host holds it.
Steinberg::Vst::IComponent* componentOf (juce::AudioPluginInstance& instance)
{
    struct Visitor : juce::ExtensionsVisitor
    {
        // getExtensions calls this only for a VST3 client; for any other instance component stays
        // null, and the test asserts against that.
        void visitVST3Client (const VST3Client& client) override { component = client.getIComponentPtr(); }
        Steinberg::Vst::IComponent* component = nullptr;
    } visitor;
    instance.getExtensions (visitor);
    // The pointer is not wrapped in a VstPtr, so this code never releases it.
    return visitor.component;
}

// The built module's factory, from the same loaded library the hosting uses.
struct ModuleFactory
{
    ModuleFactory()
    {
        // If the library does not open or has no GetPluginFactory, factory stays empty and the
        // test's ASSERT_NE on it fails.
        if (! library.open (QUILLARO_VST3_BINARY))
            return;
        using GetFactory = Steinberg::IPluginFactory* (PLUGIN_API*)();
        if (auto getFactory = reinterpret_cast<GetFactory> (library.getFunction ("GetPluginFactory")))
            factory.reset (getFactory());
    }

    // Must be declared before factory: members are destroyed in reverse order of declaration.
    juce::DynamicLibrary library; // closed after the factory is released
    VstPtr<Steinberg::IPluginFactory> factory;
};

// What a host reads of the program list through one object's unit interface.
struct ProgramListView
{
    // These defaults stand when there is no list or list 0 gives no info, so a missing list shows
    // as zero counts.
    int listCount = 0;
    int programCount = 0;
    bool rootUnitPointsAtTheList = false;
    juce::StringArray names;
};

ProgramListView readProgramList (Steinberg::Vst::IUnitInfo& units)
{
    ProgramListView view;
    view.listCount = units.getProgramListCount();
    Steinberg::Vst::ProgramListInfo list {};
    if (view.listCount < 1 || units.getProgramListInfo (0, list) != Steinberg::kResultTrue)
        return view;

    view.programCount = list.programCount;
    Steinberg::Vst::UnitInfo root {};
    // The root unit is asked for at index 0 and must name the same list id the program list
    // reports.
    view.rootUnitPointsAtTheList = units.getUnitInfo (0, root) == Steinberg::kResultTrue && root.programListId == list.id;
    for (Steinberg::int32 i = 0; i < list.programCount; ++i)
    {
        Steinberg::Vst::String128 name {};
        // A failed name call stores a marker text, so names keeps one entry per program and the
        // failure shows up as an unexpected name.
        view.names.add (units.getProgramName (list.id, i, name) == Steinberg::kResultTrue ? fromString128 (name) : "<no answer>");
    }
    return view;
}

struct Setting
{
    const char* id;
    // Given in the parameter's own units, not normalised; apply converts it.
    float value;
};

// Googletest finds this through argument-dependent lookup, so failures print each setting as
// id=value.
void PrintTo (const Setting& s, std::ostream* os) { *os << s.id << "=" << s.value; }

// Applies a setting to the hosted module and to the processor called directly, at the same
// normalised position (computed from our own range, as a host's automation would carry it).
void apply (juce::AudioPluginInstance& hosted, QuillaroProcessor& direct, const Setting& s)
{
    auto* ours = parameter (direct, s.id);
    ASSERT_NE (ours, nullptr) << s.id;
    // Normalised once from the direct processor's range and passed unchanged to both, so a range
    // that differs in the hosted module shows up as differing output.
    const float normalised = ours->convertTo0to1 (s.value);
    ours->setValueNotifyingHost (normalised);

    for (auto* p : hosted.getParameters())
    {
        // The first parameter whose name, cut to 100 characters, equals the id is set, and the
        // function returns.
        if (p->getName (100) == s.id)
        {
            p->setValueNotifyingHost (normalised);
            return;
        }
    }
    // FAIL returns from apply only; the calling test keeps running and is marked failed.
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
    // One input bus and three output buses, named as the checks below expect.
    ASSERT_EQ (plugin->getBusCount (false), 3);
    EXPECT_EQ (plugin->getBus (true, 0)->getName(), "Main Input");
    EXPECT_EQ (plugin->getBus (false, 0)->getName(), "Output 1");
    EXPECT_EQ (plugin->getBus (false, 1)->getName(), "Output 2");
    EXPECT_EQ (plugin->getBus (false, 2)->getName(), "Output 3");

    // The 27 parameters plus the wrapper's own bypass.
    QuillaroProcessor direct;
    const auto& ours = direct.getParameters();
    const auto& hosted = plugin->getParameters();
    // The loop runs over ours only, so it relies on the hosted list starting with the processor's
    // parameters in the same order and the bypass coming after them.
    ASSERT_EQ (hosted.size(), ours.size() + 1);
    for (int i = 0; i < ours.size(); ++i)
    {
        EXPECT_EQ (hosted[i]->getName (100), ours[i]->getName (100));
        EXPECT_FLOAT_EQ (hosted[i]->getDefaultValue(), ours[i]->getDefaultValue()) << ours[i]->getName (100);
        EXPECT_EQ (hosted[i]->getCurrentValueAsText(), ours[i]->getCurrentValueAsText()) << ours[i]->getName (100);
        // Both ends of the range are included, so the clamping and the end labels are compared as
        // well.
        for (float n : { 0.0f, 0.25f, 0.5f, 0.75f, 1.0f })
            EXPECT_EQ (hosted[i]->getText (n, 100), ours[i]->getText (n, 100)) << ours[i]->getName (100) << " at " << n;
    }
}

// Hosts list the module's programs and show its maker's page from the factory; the framework's
// hosting passes on neither, so they are read through the module's own interfaces, on the
// hosted component and on an edit controller made for it, as a host makes one.
TEST (HostedPlugin, PublishesOneNamedProgramAndTheMakersWebAddress)
{
    auto plugin = loadBuiltPlugin (48000.0, 512);
    ASSERT_NE (plugin, nullptr) << "could not load " << builtBundlePath();
    auto* component = componentOf (*plugin);
    ASSERT_NE (component, nullptr);

    ModuleFactory module;
    ASSERT_NE (module.factory, nullptr);

    Steinberg::PFactoryInfo info {};
    ASSERT_EQ (module.factory->getFactoryInfo (&info), Steinberg::kResultOk);
    EXPECT_STREQ (info.vendor, "ORVANE");
    EXPECT_STREQ (info.url, "https://www.orvane.com/");
    EXPECT_STREQ (info.url, ProductInfo::webAddress) << "the module and the code's constant disagree";
    EXPECT_STREQ (info.email, "");

    Steinberg::TUID controllerId {};
    ASSERT_EQ (component->getControllerClassId (controllerId), Steinberg::kResultTrue);
    void* made = nullptr;
    // The new controller's reference is taken over by the VstPtr below and released when the test
    // ends.
    ASSERT_EQ (module.factory->createInstance (controllerId, Steinberg::Vst::IEditController::iid, &made), Steinberg::kResultOk);
    VstPtr<Steinberg::Vst::IEditController> controller (static_cast<Steinberg::Vst::IEditController*> (made));
    // Initialised with no host context, and connected to the hosted component before either object
    // is read.
    ASSERT_EQ (controller->initialize (nullptr), Steinberg::kResultOk);
    auto controllerConnection = queryVst<Steinberg::Vst::IConnectionPoint> (controller.get());
    auto componentConnection = queryVst<Steinberg::Vst::IConnectionPoint> (component);
    ASSERT_NE (controllerConnection, nullptr);
    ASSERT_NE (componentConnection, nullptr);
    ASSERT_EQ (controllerConnection->connect (componentConnection.get()), Steinberg::kResultOk);

    const std::pair<const char*, Steinberg::FUnknown*> sources[] = { { "component", component }, { "edit controller", controller.get() } };
    // Both objects must answer identically; SCOPED_TRACE names which one a failure came from.
    for (const auto& [what, object] : sources)
    {
        SCOPED_TRACE (what);
        auto units = queryVst<Steinberg::Vst::IUnitInfo> (object);
        ASSERT_NE (units, nullptr);
        const auto view = readProgramList (*units);
        EXPECT_EQ (view.listCount, 1);
        EXPECT_EQ (view.programCount, 1);
        EXPECT_TRUE (view.rootUnitPointsAtTheList);
        ASSERT_EQ (view.names.size(), 1);
        EXPECT_TRUE (view.names[0].trim().isNotEmpty());
        EXPECT_EQ (view.names[0].toStdString(), "Current Settings");
    }

    // Torn down in reverse order of setup, before the VstPtrs release their references.
    controllerConnection->disconnect (componentConnection.get());
    controller->terminate();
}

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

    // Both processors get the rate and block size before prepareToPlay, so each starts from the
    // same state.
    for (juce::AudioProcessor* p : { static_cast<juce::AudioProcessor*> (plugin.get()), static_cast<juce::AudioProcessor*> (&direct) })
    {
        p->setRateAndBufferSizeDetails (sampleRate, blockSize);
        p->prepareToPlay (sampleRate, blockSize);
    }

    const int channels = 6;
    // Both must use the same buffer width, or the sample-by-sample comparison would cover
    // different channels.
    ASSERT_EQ (hostBufferChannels (*plugin), channels);
    ASSERT_EQ (hostBufferChannels (direct), channels);

    juce::AudioBuffer<float> hostedBuffer (channels, blockSize), directBuffer (channels, blockSize);
    juce::MidiBuffer midi;

    // One block at the defaults, then the settings, then enough blocks for the ramps and LFOs.
    for (int block = 0; block < 24; ++block)
    {
        // Block 0 runs at the defaults; the settings go to both processors just before block 1.
        if (block == 1)
        {
            for (const auto& s : GetParam())
                apply (*plugin, direct, s);
        }

        // The offset block * blockSize keeps the test signal continuous from block to block,
        // identically in both buffers.
        fillTestSignal (hostedBuffer, 2, block * blockSize);
        fillTestSignal (directBuffer, 2, block * blockSize);
        plugin->processBlock (hostedBuffer, midi);
        direct.processBlock (directBuffer, midi);

        // Exact float equality, no tolerance; ASSERT_EQ stops at the first sample that differs and
        // reports the block, channel and sample.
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
    // The empty list runs every block at the defaults.
    return {
        {},
        { { "EQOutputLow", 2.0f }, { "EQOutputMid", 2.0f }, { "EQOutputHigh", 2.0f } },
        { { "LFOAAmount", 75.0f }, { "LFOADestination", 2.0f }, { "LFOAPhase", 45.0f },
          { "LFOASyncMode", 1.0f }, { "LFOAFreeRate", 4.0f }, { "LFOAType", 1.0f } },
    };
}

std::string settingName (const ::testing::TestParamInfo<std::vector<Setting>>& info)
{
    // Indexed by info.index, so it must keep the same order and count as hostedSettings.
    const char* names[] = { "Defaults", "EveryBandToBus2", "LfoOnLowCrossover" };
    return names[info.index];
}
} // namespace

INSTANTIATE_TEST_SUITE_P (Settings, HostedPluginProcessing, ::testing::ValuesIn (hostedSettings()), settingName);
