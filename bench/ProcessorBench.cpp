#include "product/QuillaroProcessor.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

// The whole engine as hosts run it, over the space of settings: each LFO free or synced to a
// playing host, on every destination of its list, with and without stereo phase, at 64 and 512
// samples per block, 48 kHz. Each setting runs twice: the processor called directly, and the
// built VST3 module loaded through the framework's own VST3 hosting, so that the wrapper's share
// is in the figure a user's host shows.
//
// Reported per stereo frame in thread CPU time (ns_per_stereo_frame), which a busy machine
// disturbs less than wall time, and as the share of one core real-time work at 48 kHz takes.
// QUILLARO_BENCH_SWEEP=1 adds the whole cross product of LFO settings (processor only).
namespace
{
constexpr double sampleRate = 48000.0;
constexpr double tempo = 120.0;

struct Value
{
    const char* id;
    float value;
};

struct Setting
{
    std::string name;
    std::vector<Value> values;
    bool automation = false; // crossovers, gains and mutes get a new target every 256 samples
    bool playing = true;     // the host's transport runs
};

// A host at 120 bpm that plays from bar 1, moving on by each block's length, or stands stopped.
class PlayingHost final : public juce::AudioPlayHead
{
public:
    explicit PlayingHost (bool isPlaying) : playing (isPlaying) {}

    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setBpm (tempo);
        info.setTimeSignature (TimeSignature {});
        info.setIsPlaying (playing);
        info.setTimeInSamples (samples);
        info.setTimeInSeconds (static_cast<double> (samples) / sampleRate);
        info.setPpqPosition (static_cast<double> (samples) / sampleRate * tempo / 60.0);
        return info;
    }

    void advance (int numSamples)
    {
        if (playing)
            samples += numSamples;
    }

private:
    bool playing;
    int64_t samples = 0;
};

// One LFO's parameters at 80 % amount. Sync mode 0 is synced (to the playing host), 1 free.
std::vector<Value> lfo (char which, bool synced, int destination, int shape, float stereoPhase)
{
    static const char* const ids[2][6] = {
        { "LFOAAmount", "LFOADestination", "LFOASyncMode", "LFOAType", "LFOAPhase", "LFOAFreeRate" },
        { "LFOBAmount", "LFOBDestination", "LFOBSyncMode", "LFOBType", "LFOBPhase", "LFOBFreeRate" }
    };
    const auto& id = ids[which == 'A' ? 0 : 1];
    return { { id[0], 80.0f },
             { id[1], static_cast<float> (destination) },
             { id[2], synced ? 0.0f : 1.0f },
             { id[3], static_cast<float> (shape) },
             { id[4], stereoPhase },
             { id[5], which == 'A' ? 3.0f : 1.5f } };
}

std::vector<Value> operator+ (std::vector<Value> a, const std::vector<Value>& b)
{
    a.insert (a.end(), b.begin(), b.end());
    return a;
}

// Destinations: A 1 HighFreq, 2 LowFreq, 3 HighGain, 4 MidGain, 5 LowGain, 6 Lfo2FreeRate,
// 7 Lfo2Amount; B the same up to 5. Shapes: 0 sine, 1 triangle, 2 ramp up, 3 ramp down,
// 4 square, 5 random.
std::vector<Setting> representativeSettings()
{
    constexpr bool synced = true, free = false;
    return {
        { "Defaults", {} },
        { "Defaults_stopped", {}, false, false },
        { "Automation", {}, true },
        { "A_free_LowFreq_stereo", lfo ('A', free, 2, 0, 90.0f) },
        { "A_synced_HighFreq_stereo", lfo ('A', synced, 1, 1, -90.0f) + std::vector<Value> { { "LFOAOffset", 25.0f } } },
        { "A_free_MidGain", lfo ('A', free, 4, 4, 0.0f) },
        { "A_synced_LowGain_stereo", lfo ('A', synced, 5, 0, 120.0f) },
        { "B_free_HighGain_stereo", lfo ('B', free, 3, 0, 90.0f) },
        { "B_synced_LowFreq_stereo", lfo ('B', synced, 2, 5, -45.0f) },
        { "A_free_Lfo2FreeRate_B_free_HighGain_stereo", lfo ('A', free, 6, 1, 90.0f) + lfo ('B', free, 3, 0, 90.0f) },
        { "A_synced_Lfo2FreeRate_B_free_LowFreq", lfo ('A', synced, 6, 0, 0.0f) + lfo ('B', free, 2, 2, 0.0f) },
        { "A_free_Lfo2Amount_B_free_MidGain_stereo", lfo ('A', free, 7, 3, 90.0f) + lfo ('B', free, 4, 0, -90.0f) },
        { "A_synced_Lfo2Amount_B_synced_HighFreq_stereo", lfo ('A', synced, 7, 0, 45.0f) + lfo ('B', synced, 1, 0, 45.0f) },
        { "A_free_LowFreq_B_free_HighFreq_stereo_automation", lfo ('A', free, 2, 0, 90.0f) + lfo ('B', free, 1, 0, 0.0f), true },
        { "A_synced_MidGain_B_synced_HighGain_stereo", lfo ('A', synced, 4, 0, 90.0f) + lfo ('B', synced, 3, 0, -90.0f) },
        { "A_free_HighGain_B_free_LowGain_random_stereo", lfo ('A', free, 3, 5, 90.0f) + lfo ('B', free, 5, 5, 90.0f) },
    };
}

// Every combination of LFO A and LFO B settings: mode, destination and stereo phase, with the
// shape varying along.
std::vector<Setting> sweepSettings()
{
    std::vector<Setting> settings;
    int shape = 0;
    for (const bool syncedA : { false, true })
        for (int destinationA = 0; destinationA <= 7; ++destinationA)
            for (const bool syncedB : { false, true })
                for (int destinationB = 0; destinationB <= 5; ++destinationB)
                    for (const float phase : { 0.0f, 90.0f })
                    {
                        shape = (shape + 1) % 6;
                        const auto name = std::string ("A_") + (syncedA ? "synced_" : "free_") + std::to_string (destinationA)
                                          + "_B_" + (syncedB ? "synced_" : "free_") + std::to_string (destinationB)
                                          + (phase != 0.0f ? "_stereo" : "") + "_shape" + std::to_string (shape);
                        settings.push_back ({ name, lfo ('A', syncedA, destinationA, shape, phase)
                                                        + lfo ('B', syncedB, destinationB, (shape + 3) % 6, -phase) });
                    }
    return settings;
}

juce::AudioProcessorParameter* findParameter (juce::AudioProcessor& processor, const char* id)
{
    // The hosted module's parameters are named by their IDs.
    for (auto* p : processor.getParameters())
        if (p->getName (100) == id)
            return p;
    return nullptr;
}

// A value in the parameter's own units, normalised by our own range as a host's automation
// carries it.
float normalised (juce::AudioProcessor& reference, const char* id, float value)
{
    for (auto* p : reference.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p))
            if (ranged->getParameterID() == id)
                return ranged->convertTo0to1 (value);
    return 0.0f;
}

void setValue (juce::AudioProcessor& processor, juce::AudioProcessor& reference, const char* id, float value)
{
    if (auto* p = findParameter (processor, id))
        p->setValueNotifyingHost (normalised (reference, id, value));
}

std::unique_ptr<juce::AudioPluginInstance> loadBuiltModule (int blockSize)
{
    // The bundle folder around the built shared object: <bundle>/Contents/<arch>/<name>.so
    const auto bundle = juce::File (QUILLARO_VST3_BINARY).getParentDirectory().getParentDirectory().getParentDirectory();
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> types;
    format.findAllTypesForFile (types, bundle.getFullPathName());
    if (types.isEmpty())
        return nullptr;
    juce::String error;
    return format.createInstanceFromDescription (*types[0], sampleRate, blockSize, error);
}

double threadCpuNanoseconds()
{
    timespec t {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double> (t.tv_sec) * 1.0e9 + static_cast<double> (t.tv_nsec);
}

void runSetting (benchmark::State& state, const Setting& setting, bool throughModule)
{
    const int blockSize = static_cast<int> (state.range (0));

    juce::ScopedJuceInitialiser_GUI juce;
    std::unique_ptr<juce::AudioProcessor> processor;
    if (throughModule)
        processor = loadBuiltModule (blockSize);
    else
        processor = std::make_unique<QuillaroProcessor>();
    if (processor == nullptr)
    {
        state.SkipWithError ("the built VST3 module did not load");
        return;
    }

    QuillaroProcessor reference;
    PlayingHost host (setting.playing);
    processor->setPlayHead (&host);
    processor->setRateAndBufferSizeDetails (sampleRate, blockSize);
    processor->prepareToPlay (sampleRate, blockSize);
    for (const auto& v : setting.values)
        setValue (*processor, reference, v.id, v.value);

    // The processor works in place, so the input is put back before every block: fed its own
    // output, the signal would grow into infinities and the figures would time arithmetic on NaN.
    const int channels = std::max (processor->getTotalNumInputChannels(), processor->getTotalNumOutputChannels());
    juce::AudioBuffer<float> input (2, blockSize);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < blockSize; ++i)
            input.setSample (c, i, static_cast<float> (0.5 * std::sin (0.01 * i + c)));
    juce::AudioBuffer<float> buffer (channels, blockSize);
    buffer.clear();
    juce::MidiBuffer midi;

    // Found once: the timed loop should measure the processor, not a search by name.
    const char* const automatedIds[] = { "EQGainLow", "EQGainMid", "EQGainHigh", "EQLowFrequency", "EQHighFrequency", "EQMuteMid" };
    juce::AudioProcessorParameter* automated[std::size (automatedIds)] {};
    float targets[2][std::size (automatedIds)] {};
    const float lowTargets[] = { -6.0f, 3.0f, -3.0f, 150.0f, 2000.0f, 0.0f };
    const float highTargets[] = { 3.0f, -6.0f, 1.5f, 400.0f, 5000.0f, 1.0f };
    for (size_t k = 0; k < std::size (automatedIds); ++k)
    {
        automated[k] = findParameter (*processor, automatedIds[k]);
        targets[0][k] = normalised (reference, automatedIds[k], lowTargets[k]);
        targets[1][k] = normalised (reference, automatedIds[k], highTargets[k]);
    }

    // Automation keeps every ramp moving: a new target every 256 samples (or every block, if
    // longer) stays well inside the 20 ms ramps.
    const int blocksPerChange = std::max (1, 256 / blockSize);
    int block = 0;
    const auto processOneBlock = [&]
    {
        if (setting.automation && (block % blocksPerChange) == 0)
        {
            const auto& t = targets[(block / blocksPerChange) % 2];
            for (size_t k = 0; k < std::size (automatedIds); ++k)
                if (automated[k] != nullptr)
                    automated[k]->setValueNotifyingHost (t[k]);
        }
        ++block;
        for (int c = 0; c < 2; ++c)
            buffer.copyFrom (c, 0, input, c, 0, blockSize);
        processor->processBlock (buffer, midi);
        host.advance (blockSize);
    };

    // A second of audio first: the ramps and LFOs are under way, and a profiler that counts
    // instructions over the whole run sees the same work per block as the timed loop.
    for (int i = 0; i < 48000 / blockSize; ++i)
        processOneBlock();

    const double start = threadCpuNanoseconds();
    for (auto _ : state)
    {
        processOneBlock();
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }
    const double elapsed = threadCpuNanoseconds() - start;

    if (! buffer.getMagnitude (0, blockSize) || ! std::isfinite (buffer.getMagnitude (0, blockSize)))
        state.SkipWithError ("the output is silent or not finite");

    processor->releaseResources();
    processor.reset();

    const double nsPerFrame = elapsed / (static_cast<double> (state.iterations()) * blockSize);
    state.counters["ns_per_stereo_frame"] = nsPerFrame;
    // Share of one core that real-time processing at 48 kHz takes.
    state.counters["core_percent_48k"] = nsPerFrame * sampleRate * 1.0e-9 * 100.0;
}

void registerSettings (const char* prefix, const std::vector<Setting>& settings, bool throughModule)
{
    for (const auto& setting : settings)
        benchmark::RegisterBenchmark ((std::string (prefix) + "/" + setting.name).c_str(),
                                      [setting, throughModule] (benchmark::State& state) { runSetting (state, setting, throughModule); })
            ->Arg (64)
            ->Arg (512)
            ->Unit (benchmark::kMicrosecond)
            // With --benchmark_repetitions: the fastest run, the one other work disturbed least.
            ->ComputeStatistics ("min", [] (const std::vector<double>& v) { return *std::min_element (v.begin(), v.end()); });
}

[[maybe_unused]] const bool registered = []
{
    registerSettings ("Processor", representativeSettings(), false);
    registerSettings ("Module", representativeSettings(), true);
    if (const char* sweep = std::getenv ("QUILLARO_BENCH_SWEEP"); sweep != nullptr && std::string (sweep) == "1")
        registerSettings ("Sweep", sweepSettings(), false);
    return true;
}();
} // namespace
