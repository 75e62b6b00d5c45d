#include "engine/processor/QuillaroProcessor.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>

// The whole processor as a host drives it: ns per stereo frame at 48 kHz.
namespace
{
void setValue (juce::AudioProcessor& processor, const char* id, float value)
{
    for (auto* p : processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p))
            if (ranged->getParameterID() == id)
                ranged->setValueNotifyingHost (ranged->convertTo0to1 (value));
}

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

    juce::AudioBuffer<float> buffer (6, blockSize);
    juce::MidiBuffer midi;
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < blockSize; ++i)
            buffer.setSample (c, i, static_cast<float> (0.5 * std::sin (0.01 * i + c)));

    int block = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
    {
        if (heaviest && (block++ % 4) == 0)
        {
            // All gains ramping, all the time.
            const float g = static_cast<float> ((block / 4) % 2 == 0 ? -6 : 3);
            setValue (processor, "EQGainLow", g);
            setValue (processor, "EQGainMid", -g);
            setValue (processor, "EQGainHigh", g * 0.5f);
        }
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
