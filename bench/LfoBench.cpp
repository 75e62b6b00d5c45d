/*
 * Times one stereo LFO block, rendered as two per-channel calls that share constant rate, offset
 * and phase buffers, for every shape and block size in each mode. Each benchmark reports seconds
 * per frame.
 */
#include <benchmark/benchmark.h>

#include "engine/dsp/Lfo.h"

#include <vector>

// One stereo LFO block as the equaliser kernel renders it: rate, offset and stereo-phase
// buffers, smoothing on, 48 kHz. Reported per stereo sample frame (both channels).
namespace
{
// playingSynced sets both synced and isPlaying, so the free case has neither sync nor a running
// transport.
void renderLfo (benchmark::State& state, bool playingSynced, float syncMultiplier = 0.25f)
{
    // range(0) is cast straight to LfoShape, and shapesAndBlocks passes 0 to 5.
    const auto shape = static_cast<LfoShape> (state.range (0));
    const auto blockSize = static_cast<size_t> (state.range (1));
    constexpr double sampleRate = 48000.0;

    RandomGenerator rng;
    Lfo lfo (rng);
    lfo.prepare (2, sampleRate);
    lfo.smoothingEnabled = true;
    lfo.shape = shape;
    lfo.synced = playingSynced;
    lfo.isPlaying = playingSynced;
    lfo.bpm = 128.0f;
    lfo.syncMultiplier = syncMultiplier;

    const std::vector<float> rate (blockSize, 2.5f), offset (blockSize, 10.0f), phase (blockSize, 0.2f);
    std::vector<float> left (blockSize), right (blockSize);
    LfoParameters params;
    params.rate = rate.data();
    params.offset = offset.data();
    params.phase = phase.data();

    // This is the beats covered by one block at 128 bpm. For 64 samples, 64 * 128 / 60 / 48000 is
    // about 0.00284 beats, added to ppq after each block so synced rendering sees a moving
    // transport.
    const double beatsPerBlock = static_cast<double> (blockSize) * 128.0 / 60.0 / sampleRate;
    double ppq = 1000.0;

    for (auto _ : state)
    {
        lfo.ppqPosition = ppq;
        lfo.render (left.data(), blockSize, 0, params);
        lfo.render (right.data(), blockSize, 1, params);
        benchmark::DoNotOptimize (left.data());
        benchmark::DoNotOptimize (right.data());
        benchmark::ClobberMemory();
        ppq += beatsPerBlock;
    }

    // A rate over all rendered frames, inverted, reports seconds per frame.
    const auto frames = static_cast<double> (state.iterations()) * static_cast<double> (blockSize);
    state.counters["perFrame"] = benchmark::Counter (frames, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void LfoSyncedPlaying (benchmark::State& state) { renderLfo (state, true); }
void LfoFree (benchmark::State& state) { renderLfo (state, false); }
// A triplet rate: the period is not a power of two, so the synced loop divides.
void LfoSyncedPlayingTriplet (benchmark::State& state) { renderLfo (state, true, 0.333333f); }

// Registers 6 shapes by 3 block sizes, which gives 18 runs for each benchmark it is applied to.
void shapesAndBlocks (benchmark::internal::Benchmark* b)
{
    b->ArgNames ({ "shape", "block" });
    for (int shape = 0; shape <= 5; ++shape)
        for (int block : { 64, 512, 4096 })
            b->Args ({ shape, block });
}
} // namespace

BENCHMARK (LfoSyncedPlaying)->Apply (shapesAndBlocks);
BENCHMARK (LfoSyncedPlayingTriplet)->Apply (shapesAndBlocks);
BENCHMARK (LfoFree)->Apply (shapesAndBlocks);
