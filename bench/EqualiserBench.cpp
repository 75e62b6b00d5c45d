/*
 * Times the three-band equaliser and one band's gain on repeatable noise. threeBandSplit prepares
 * a stereo equaliser, fills a second of crossover and gain curves once, then on each iteration
 * hands the equaliser the next blockSize samples of noise with parameter pointers set to the same
 * position in those curves. gainAlone does the same for a single Gain over one fixed block. Both
 * report seconds per sample frame through an inverted rate counter.
 */
#include <benchmark/benchmark.h>

#include "engine/dsp/ThreeBandsEqualizer.h"

#include <vector>

// The three-band split as the equaliser kernel drives it: 48 kHz, stereo, both channels in one
// call per host block (processChannels; the ...PerChannel variant makes one call per channel),
// 64-sample sub-blocks, per-sample buffers for both crossovers (moving, so every sub-block
// redesigns) and all three gains. Reported per stereo sample frame.
namespace
{
constexpr double sampleRate = 48000.0;

// Fills n samples from a linear congruential generator with a fixed seed, so every run and every
// benchmark sees the same noise. Bits 8 to 23 of the state give 0..65535, which maps to -0.5..0.5:
// 0 gives -0.5 and 65535 gives 0.5.
std::vector<float> makeNoise (size_t n)
{
    std::vector<float> v (n);
    unsigned state = 12345u;
    for (auto& x : v)
    {
        state = state * 1664525u + 1013904223u;
        x = static_cast<float> ((state >> 8) & 0xFFFF) / 65535.0f - 0.5f;
    }
    return v;
}

// Separates the cost of reading per-sample gain buffers from the cost of the values actually
// changing, and from having no buffers at all.
enum class Gains
{
    ramping,      // per-sample buffers, changing
    settled,      // per-sample buffers holding one value (a finished ramp)
    constants     // no buffers
};

// moving picks sweeping crossovers over fixed 300 Hz and 3000 Hz, and perChannel picks one process
// call per channel over one processChannels call for both.
void threeBandSplit (benchmark::State& state, bool moving, Gains gains, bool perChannel = false)
{
    const auto blockSize = static_cast<size_t> (state.range (0));

    ThreeBandsEqualizer eq;
    // blockSize is 4096, the largest range(0) registered below, while prepare and reset run, and
    // is then set to the 64-sample sub-block length.
    eq.blockSize = 4096;
    eq.prepare (2, sampleRate);
    eq.reset();
    eq.blockSize = 64;

    // Crossovers sweep slowly up and down (in Hz, as the kernel hands them over); gains ramp.
    const size_t period = 48000;
    // Each curve is period + 4096 samples long. A block always starts below period and is at most
    // 4096 long, so reading blockSize values from its start stays inside the vector.
    std::vector<float> low (period + 4096), high (period + 4096), lowGain (period + 4096), midGain (period + 4096), highGain (period + 4096);
    for (size_t i = 0; i < low.size(); ++i)
    {
        // tri rises from 0 to 1 over the first half of each second and falls back over the second
        // half. At i = 12000, u = 0.25 and tri = 0.5, so the moving crossovers are 300 Hz and 3500
        // Hz.
        const float u = static_cast<float> (i % period) / static_cast<float> (period);
        const float tri = u < 0.5f ? 2.0f * u : 2.0f - 2.0f * u;
        low[i] = moving ? 150.0f + 300.0f * tri : 300.0f;
        high[i] = moving ? 2000.0f + 3000.0f * tri : 3000.0f;
        const bool ramping = gains == Gains::ramping;
        lowGain[i] = ramping ? -6.0f + 3.0f * tri : -3.0f;
        midGain[i] = ramping ? 2.0f - tri : 2.0f;
        highGain[i] = ramping ? 4.0f - 8.0f * tri : 4.0f;
    }

    std::vector<float> left (blockSize), right (blockSize);
    std::vector<float> bands[6];
    for (auto& band : bands)
        band.resize (blockSize);
    const auto noise = makeNoise (period + 4096);
    size_t position = 0;

    for (auto _ : state)
    {
        // Both channels get the same noise, copied fresh each block because processing writes back
        // into left and right.
        std::copy (noise.begin() + static_cast<long> (position), noise.begin() + static_cast<long> (position + blockSize), left.begin());
        std::copy (noise.begin() + static_cast<long> (position), noise.begin() + static_cast<long> (position + blockSize), right.begin());

        ThreeBandsEqualizerParameters params;
        // Each pointer starts at the current position, so successive blocks walk along the sweeps
        // in step with the noise.
        params.lowFrequency = ProcessBlockParameter::fromBuffer (low.data() + position);
        params.highFrequency = ProcessBlockParameter::fromBuffer (high.data() + position);
        if (gains != Gains::constants)
        {
            params.lowGain = ProcessBlockParameter::fromBuffer (lowGain.data() + position);
            params.midGain = ProcessBlockParameter::fromBuffer (midGain.data() + position);
            params.highGain = ProcessBlockParameter::fromBuffer (highGain.data() + position);
        }
        else
        {
            params.lowGain = ProcessBlockParameter::constant (-3.0f);
            params.midGain = ProcessBlockParameter::constant (2.0f);
            params.highGain = ProcessBlockParameter::constant (4.0f);
        }

        // The per-channel path processes in place, once for channel 0 and once for channel 1. The
        // other path builds one entry per channel from its index, its left or right buffer given
        // twice, three of the six band buffers and the shared params.
        if (perChannel)
        {
            eq.process (left.data(), blockSize, 0, params);
            eq.process (right.data(), blockSize, 1, params);
        }
        else
        {
            const ThreeBandsEqualizerChannel channels[2] = {
                { 0, left.data(), bands[0].data(), bands[1].data(), bands[2].data(), left.data(), &params },
                { 1, right.data(), bands[3].data(), bands[4].data(), bands[5].data(), right.data(), &params }
            };
            eq.processChannels (channels, 2, blockSize);
        }
        benchmark::DoNotOptimize (left.data());
        benchmark::DoNotOptimize (right.data());

        // The start position wraps once it reaches a second. For example, with 512-sample blocks
        // the start 47616 moves on to 48128 and then back to 0.
        position += blockSize;
        if (position >= period)
            position = 0;
    }

    // An iteration-invariant rate counts blockSize frames per iteration over the elapsed time, and
    // inverting it reports seconds per stereo frame.
    state.counters["per frame"] = benchmark::Counter (static_cast<double> (blockSize),
                                                      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_ThreeBandSplitMoving (benchmark::State& s) { threeBandSplit (s, true, Gains::ramping); }
void BM_ThreeBandSplitMovingSettledGains (benchmark::State& s) { threeBandSplit (s, true, Gains::settled); }
void BM_ThreeBandSplitMovingConstantGains (benchmark::State& s) { threeBandSplit (s, true, Gains::constants); }
// The still case keeps its gains settled, so only the crossovers differ from the moving settled
// case.
void BM_ThreeBandSplitStill (benchmark::State& s) { threeBandSplit (s, false, Gains::settled); }
void BM_ThreeBandSplitMovingPerChannel (benchmark::State& s) { threeBandSplit (s, true, Gains::ramping, true); }

// One band's gain on its own, per sample.
void gainAlone (benchmark::State& state, Gains gains)
{
    // Ramping decibels rise from -6 toward 0 across the block. With n = 64, sample 32 holds -3.
    const auto n = static_cast<size_t> (state.range (0));
    Gain gain;
    std::vector<float> decibels (n), samples (n);
    const auto noise = makeNoise (n);
    for (size_t i = 0; i < n; ++i)
        decibels[i] = gains == Gains::ramping ? -6.0f + 6.0f * static_cast<float> (i) / static_cast<float> (n) : -3.0f;
    const GainParameters params { gains == Gains::constants ? ProcessBlockParameter::constant (-3.0f)
                                                            : ProcessBlockParameter::fromBuffer (decibels.data()) };
    for (auto _ : state)
    {
        // Fresh input each time: gaining the same samples over and over would sink them into
        // denormals.
        std::copy (noise.begin(), noise.end(), samples.begin());
        // The gain works on channel index 0, in place on the freshly copied samples.
        gain.process (samples.data(), n, 0, params);
        benchmark::DoNotOptimize (samples.data());
        benchmark::ClobberMemory();
    }
    state.counters["per sample"] = benchmark::Counter (static_cast<double> (n),
                                                       benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_GainRamping (benchmark::State& s) { gainAlone (s, Gains::ramping); }
void BM_GainSettled (benchmark::State& s) { gainAlone (s, Gains::settled); }
void BM_GainConstant (benchmark::State& s) { gainAlone (s, Gains::constants); }
} // namespace

BENCHMARK (BM_GainRamping)->Arg (64)->Arg (4096);
BENCHMARK (BM_GainSettled)->Arg (64)->Arg (4096);
BENCHMARK (BM_GainConstant)->Arg (64)->Arg (4096);
BENCHMARK (BM_ThreeBandSplitMoving)->Arg (64)->Arg (512)->Arg (4096);
BENCHMARK (BM_ThreeBandSplitMovingSettledGains)->Arg (64)->Arg (512)->Arg (4096);
BENCHMARK (BM_ThreeBandSplitMovingConstantGains)->Arg (64)->Arg (512)->Arg (4096);
BENCHMARK (BM_ThreeBandSplitStill)->Arg (64)->Arg (512)->Arg (4096);
BENCHMARK (BM_ThreeBandSplitMovingPerChannel)->Arg (64)->Arg (512)->Arg (4096);
