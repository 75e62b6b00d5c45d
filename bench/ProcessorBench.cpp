#include "engine/processor/QuillaroProcessor.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>

// The whole processor as a host drives it: ns per stereo frame at 48 kHz.
namespace
{
juce::RangedAudioParameter* findParameter (juce::AudioProcessor& processor, const char* id)
{
    for (auto* p : processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p))
            if (ranged->getParameterID() == id)
                return ranged;
    return nullptr;
}

void setValue (juce::RangedAudioParameter* parameter, float value)
{
    if (parameter != nullptr)
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

void setValue (juce::AudioProcessor& processor, const char* id, float value) { setValue (findParameter (processor, id), value); }

void processorBench (benchmark::State& state, bool heaviest)
{
    const int blockSize = static_cast<int> (state.range (0));
    const double sampleRate = 48000.0;

    juce::ScopedJuceInitialiser_GUI juce;
    QuillaroProcessor processor;
    processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
    processor.prepareToPlay (sampleRate, blockSize);

    if (heaviest)
    {
        // Both LFOs on, A on the low crossover with stereo phase, B on the high crossover.
        setValue (processor, "LFOAAmount", 100.0f);
        setValue (processor, "LFOADestination", 2.0f);
        setValue (processor, "LFOAPhase", 90.0f);
        setValue (processor, "LFOASyncMode", 1.0f);
        setValue (processor, "LFOAFreeRate", 2.0f);
        setValue (processor, "LFOBAmount", 100.0f);
        setValue (processor, "LFOBDestination", 1.0f);
        setValue (processor, "LFOBSyncMode", 1.0f);
        setValue (processor, "LFOBFreeRate", 0.5f);
    }

    // The processor works in place, so the input is put back before every block: fed its own
    // output, the signal would grow into infinities within a second and the figures would time
    // arithmetic on NaN.
    juce::AudioBuffer<float> input (2, blockSize);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < blockSize; ++i)
            input.setSample (c, i, static_cast<float> (0.5 * std::sin (0.01 * i + c)));

    juce::AudioBuffer<float> buffer (6, blockSize);
    juce::MidiBuffer midi;

    // Found once: the timed loop should measure the processor, not a search by name.
    auto* gainLow = findParameter (processor, "EQGainLow");
    auto* gainMid = findParameter (processor, "EQGainMid");
    auto* gainHigh = findParameter (processor, "EQGainHigh");

    // All gains ramping, all the time: a new target every 256 samples (or every block, if longer)
    // keeps every gain well inside its 20 ms ramp.
    const int blocksPerChange = std::max (1, 256 / blockSize);
    int block = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
    {
        if (heaviest && (block++ % blocksPerChange) == 0)
        {
            const float g = static_cast<float> ((block / blocksPerChange) % 2 == 0 ? -6 : 3);
            setValue (gainLow, g);
            setValue (gainMid, -g);
            setValue (gainHigh, g * 0.5f);
        }
        for (int c = 0; c < 2; ++c)
            buffer.copyFrom (c, 0, input, c, 0, blockSize);
        processor.processBlock (buffer, midi);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }

    const auto elapsed = std::chrono::duration<double, std::nano> (std::chrono::steady_clock::now() - start).count();
    const double frames = static_cast<double> (state.iterations()) * blockSize;
    const double nsPerFrame = elapsed / frames;
    state.counters["ns_per_stereo_frame"] = nsPerFrame;
    // Share of one core that real-time processing at 48 kHz takes.
    state.counters["core_percent_48k"] = nsPerFrame * sampleRate * 1.0e-9 * 100.0;
}
} // namespace

static void BM_ProcessorDefaults (benchmark::State& state) { processorBench (state, false); }
static void BM_ProcessorHeaviest (benchmark::State& state) { processorBench (state, true); }
BENCHMARK (BM_ProcessorDefaults)->Arg (64)->Arg (512)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_ProcessorHeaviest)->Arg (64)->Arg (512)->Unit (benchmark::kMicrosecond);
