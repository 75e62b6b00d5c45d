#pragma once

#include "engine/dsp/BiquadFilter.h"
#include "engine/dsp/ProcessBlock.h"
#include "engine/dsp/RandomGenerator.h"
#include "engine/dsp/SampleBuffer.h"
#include "engine/dsp/SignalPrimitives.h"

#include <atomic>
#include <cstddef>

enum class LfoShape : int
{
    sine = 0,
    triangle = 1,
    rampUp = 2,
    rampDown = 3,
    square = 4,
    randomSampleAndHold = 5
};

// 1..5 map to their shapes; anything else is a sine.
LfoShape toLfoShape (int value) noexcept;

// Per-sample inputs of one render call; any of them may be null.
struct LfoParameters
{
    const float* rate = nullptr;   // free rate in Hz; only the first sample counts
    const float* offset = nullptr; // phase offset in percent of a period (synced mode only)
    const float* phase = nullptr;  // stereo phase in cycles, -0.5..0.5; only the first sample counts
    const float* level = nullptr;  // percent; null means full level
};

// A bipolar (-1..1) low-frequency control signal in six shapes. Synced and playing, its phase
// comes from the song position so it stays aligned with the song; otherwise it runs from its own
// phase accumulator (at the free rate, or at the tempo-derived rate while the host is stopped).
// The output can pass through a 100 Hz lowpass that softens the steps of square and random shapes.
//
// Per block, channel 0 must be rendered before channel 1: channel 1 reuses channel 0's phases and
// random values.
class Lfo : public ProcessBlock
{
public:
    // Random values are drawn from the owning kernel's generator.
    explicit Lfo (RandomGenerator& randomGenerator);
    ~Lfo() override;

    Lfo (const Lfo&) = delete;
    Lfo& operator= (const Lfo&) = delete;

    // Restarts the free phase and the smoother's memory; random values and timer survive.
    void prepare (int newNumChannels, double newSampleRate) override;
    void reset() override;

    // Writes numSamples (at most 4096) values of one channel (0 or 1) to out.
    void render (float* out, size_t numSamples, int channel, const LfoParameters& params);

    // render in two steps: the shapes without the smoothing, then the smoothing of several blocks
    // at once (any LFOs and channels, each pair at most once), exactly as each render would have
    // smoothed its own. LFOs with smoothing off leave their blocks alone. Side exponentials, if
    // given, are worked out over the same numSamples while the smoothers run.
    void renderUnsmoothed (float* out, size_t numSamples, int channel, const LfoParameters& params);
    static void smoothTogether (Lfo* const* lfos, const int* channels, float* const* blocks, size_t count, size_t numSamples,
                                const primitives::SideExponentials* side = nullptr);
    // The smoothers' sections of up to SideSections::maxSections such blocks, loaded as
    // smoothTogether loads them: running them over the blocks (in any company) is the smoothing.
    static void smoothingSections (Lfo* const* lfos, const int* channels, float* const* blocks, size_t count,
                                   primitives::SideSections& sections);
    // The first value that smoothing (smoothTogether or render) will give a block of this channel
    // whose first unsmoothed value is first, worked out now without touching the smoother's memory.
    float firstSmoothedSample (int channel, float first);

    float freePhase = 0.0f; // cycles, 0..1
    SampleBuffer phaseRamp, levelFactors, scratch;

    float randomTimer = 99999.0f; // ms; starts high so the first sample draws at once
    float freeRandomValues[2] = { 0.0f, 0.0f };

    double ppqPosition = 0.0; // quarter notes at the start of the block
    bool syncedRandomArmed[2] = { false, false };
    float syncedRandomValues[2] = { 0.0f, 0.0f };

    bool isPlaying = false;
    float bpm = 120.0f;
    float beatsPerWhole = 4.0f;

    // Written by the kernel's discrete-parameter hook, possibly on another thread.
    std::atomic<float> syncMultiplier { 1.0f };

    BiquadFilter* smoother = nullptr; // owned

    std::atomic<LfoShape> shape { LfoShape::sine };
    std::atomic<bool> synced { false };

    bool smoothingEnabled = false;
    float minRate = 0.01f; // Hz

private:
    void renderSynced (float* out, size_t n, int channel, float stereoPhase, LfoShape currentShape, const float* offset);
    void renderFree (float* out, size_t n, int channel, const LfoParameters& params, float stereoPhase, LfoShape currentShape, bool isSynced);
    void runRandomTimer (size_t n, float periodMs, const float* phaseBuffer, float stereoPhase);
    float drawRandom() noexcept;
    // The smoother's section for channel (0 or 1), loaded with its taps as smoothing will load it;
    // null when smoothing would leave the channel alone.
    SectionBiquadState* loadedSmoother (int channel);
    // Each channel's smoother section once loaded; prepare, which makes new sections, forgets them.
    SectionBiquadState* loadedSmoothers[2] = { nullptr, nullptr };

    RandomGenerator& random;

    // Channel 0's last synced block (all shapes but random), which channel 1 takes over when it
    // would come out the same: no stereo phase, the same positions and offsets.
    struct SyncedBlock
    {
        bool valid = false;
        double start = 0.0, step = 0.0;
        float period = 0.0f;
        LfoShape shape = LfoShape::sine;
        size_t n = 0;
        const float* offset = nullptr;
    };
    SyncedBlock channelZeroBlock;
    SampleBuffer channelZeroValues, channelZeroOffsets;
};
