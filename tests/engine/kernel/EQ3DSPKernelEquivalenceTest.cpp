/*
 * Checks that the kernel's bus-0 processing gives the same bits as a channel-by-channel reference,
 * across 48 seeded scenarios. Two kernels, `fast` and `twin`, are prepared, seeded and set up in
 * the same way. `fast` runs all three buses through `process`. For `twin`, bus 0 is rendered
 * instead by `Straightforward::mainBus`, which works on twin's own members and its own
 * `straightforward::Split`; `twin.process` then runs buses 1 and 2 from the band buffers that
 * mainBus left behind. `Io` gives each kernel input and output pointer tables. After each block
 * the outputs, bands, LFOs, meters and work buffers are compared, and at the end so is the next
 * random value.
 */
#include "engine/dsp/StraightforwardSplit.h"
#include "engine/dsp/VectorFunctions.h"
#include "engine/kernel/EQ3DSPKernel.h"
#include "engine/parameters/ValueMappers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

// The kernel's bus-0 call does its work in a different order than the plain algorithm (both
// channels' LFOs first, smoothed together; both channels' crossovers in one pass; shared work done
// once). Here a twin kernel is driven by the plain algorithm, channel by channel, each LFO
// rendered and smoothed on its own and each crossover filter run on its own, and every output,
// band, LFO block, meter, work buffer and the random generator must come out the same, bit for bit.
namespace
{
// Parameter ids the reference reads directly; the mute ids run on from muteLowId, so muteLowId +
// band gives 8, 9 and 10.
enum
{
    lowFrequencyId = 0, highFrequencyId = 1, lowGainId = 2, midGainId = 3, highGainId = 4, muteLowId = 8,
    lfoBFreeRateId = 21, lfoBAmountId = 25
};
// When LFO A's destination has this index, LFO A modulates LFO B's free rate, and renderLfo gives
// LFO A a zero phase buffer.
constexpr int lfo2FreeRateDestination = 6;

// Owns the 4096-sample input and output storage a kernel writes into. tables is bus-major:
// tables[bus][c] points at buffers[bus * 2 + c]. Every block must therefore be 4096 samples or
// shorter; this test uses at most 600.
struct Io
{
    // The kernel keeps these pointer tables, so an Io must stay alive for as long as its kernel
    // processes.
    explicit Io (EQ3DSPKernel& kernel)
    {
        for (auto& b : buffers)
            b.assign (4096, 0.0f);
        for (auto& b : input)
            b.assign (4096, 0.0f);
        for (int c = 0; c < 2; ++c)
            inputTable[c] = input[c].data();
        for (int bus = 0; bus < 3; ++bus)
            for (int c = 0; c < 2; ++c)
                tables[bus][c] = buffers[bus * 2 + c].data();
        kernel.inputChannels = { inputTable };
        kernel.outputChannels = { tables[0], tables[1], tables[2] };
    }

    std::vector<float> input[2], buffers[6];
    float* inputTable[2] {};
    float* tables[3][2] {};
};

// The plain algorithm on the twin's own members; its crossovers and gains in `split`.
struct Straightforward
{
    Straightforward (EQ3DSPKernel& twin, int channels, double rate) : k (twin), split (channels, rate) {}

    // Renders one LFO for one channel into lfoOutputs[channel * 2 + lfoIndex] and scales it by its
    // amount. It stores out[0] / 100 as the meter value and then adds depth times the output into
    // the destination buffer. LFO B reads its rate and amount from work buffers that LFO A may
    // have just modulated, so LFO A must run first.
    void renderLfo (int lfoIndex, int channel, size_t n)
    {
        const auto& ids = k.lfoIds[static_cast<size_t> (lfoIndex)];
        const int destination = k.destinationIndex[static_cast<size_t> (lfoIndex)].load();
        const float* rate;
        const float* amount;
        if (lfoIndex == 0)
        {
            rate = k.getParameterBuffer (ids.rateId);
            amount = k.getParameterBuffer (ids.amountId);
        }
        else
        {
            rate = k.lfo2FreeRateBuffer.get();
            // LFO B's amount is clipped to 0..100 in place, so the clipped values stay in
            // lfo2AmountBuffer and are compared later.
            clip (k.lfo2AmountBuffer.get(), 0.0f, 100.0f, k.lfo2AmountBuffer.get(), n);
            amount = k.lfo2AmountBuffer.get();
        }
        // With LFO A on LFO B's rate, LFO A runs with zero phase for both channels.
        const float* phase = (lfoIndex == 0 && destination == lfo2FreeRateDestination) ? k.zeros.get() : k.getParameterBuffer (ids.phaseId);

        float* out = k.lfoOutputs[static_cast<size_t> (channel * 2 + lfoIndex)].get();
        k.lfos[static_cast<size_t> (lfoIndex)]->render (out, n, channel, { rate, k.getParameterBuffer (ids.offsetId), phase, nullptr });
        for (size_t i = 0; i < n; ++i)
            out[i] = out[i] * amount[i];
        k.displayValues[static_cast<size_t> (ids.meterId)][channel].store (out[0] / 100.0f, std::memory_order_relaxed);

        const auto& list = *k.destinationLists[static_cast<size_t> (lfoIndex)];
        // An out-of-range destination, or one with no buffer, returns here. The LFO output and
        // meter have still been written.
        if (destination < 0 || static_cast<size_t> (destination) >= list.size() || list[static_cast<size_t> (destination)].buffer == nullptr)
            return;
        const auto& target = list[static_cast<size_t> (destination)];
        // For log-domain targets the Hz values are turned into notes, the modulation is added, and
        // the result is turned back into Hz.
        if (target.logDomain)
            frequenciesToNotes (target.buffer, static_cast<int> (n));
        for (size_t i = 0; i < n; ++i)
            target.buffer[i] = target.depth * out[i] + target.buffer[i];
        if (target.logDomain)
            notesToFrequencies (target.buffer, static_cast<int> (n));
    }

    // Reference for the bus-0 call. It renders the parameter buffers once and hands the transport
    // to both LFOs. Then, for each of up to two channels, it copies the input (zeros when a
    // channel pointer is null), resets the seven work buffers, runs LFO A and then LFO B, clips
    // the crossovers, splits the signal and sums the bands that are routed to bus 0.
    void mainBus (size_t n, float* const* inputs, float* const* outputs)
    {
        k.parameterList->renderBuffers (n, *k.bufferList);
        const float bpm = static_cast<float> (k.transport.bpm);
        for (auto* lfo : k.lfos)
        {
            lfo->bpm = bpm;
            lfo->isPlaying = k.transport.isPlaying;
            lfo->ppqPosition = k.transport.ppqPosition;
        }

        // Upper crossover limit, for example: 44100 / 2.1 = 21000 caps at 18000; 22050 / 2.1 gives
        // 10500.
        const float fmax = std::trunc (std::min (18000.0f, static_cast<float> (k.sampleRate / 2.1)));
        std::vector<float> inputCopy (n), level (n);
        for (int c = 0; c < std::min (k.numChannels, 2); ++c)
        {
            for (size_t i = 0; i < n; ++i)
                inputCopy[i] = inputs[c] != nullptr ? inputs[c][i] : 0.0f;

            const int ids[] = { lowFrequencyId, highFrequencyId, lowGainId, midGainId, highGainId, lfoBFreeRateId, lfoBAmountId };
            float* work[] = { k.lowFrequencyBuffer.get(), k.highFrequencyBuffer.get(), k.lowGainBuffer.get(), k.midGainBuffer.get(),
                              k.highGainBuffer.get(), k.lfo2FreeRateBuffer.get(), k.lfo2AmountBuffer.get() };
            // The LFOs modulate the work buffers in place. Re-copying them for every channel stops
            // channel 1 from adding its modulation on top of channel 0's.
            for (int slot = 0; slot < 7; ++slot)
                std::memcpy (work[slot], k.getParameterBuffer (ids[slot]), n * sizeof (float));

            renderLfo (0, c, n);
            renderLfo (1, c, n);

            // The crossover buffers hold notes up to this point; here they become Hz clipped to
            // [20, fmax].
            for (float* hz : { k.lowFrequencyBuffer.get(), k.highFrequencyBuffer.get() })
            {
                notesToFrequencies (hz, static_cast<int> (n));
                clip (hz, 20.0f, fmax, hz, n);
            }

            const ThreeBandsEqualizerParameters params { ProcessBlockParameter::fromBuffer (k.lowFrequencyBuffer.get()),
                                                         ProcessBlockParameter::fromBuffer (k.highFrequencyBuffer.get()),
                                                         ProcessBlockParameter::fromBuffer (k.lowGainBuffer.get()),
                                                         ProcessBlockParameter::fromBuffer (k.midGainBuffer.get()),
                                                         ProcessBlockParameter::fromBuffer (k.highGainBuffer.get()) };
            float* bands[3];
            for (int band = 0; band < 3; ++band)
                bands[band] = k.bandBuffers[static_cast<size_t> (c * 3 + band)].get();
            // Passing the kernel equaliser's blockSize makes the reference's filter sub-blocks
            // line up with the kernel's.
            split.process (inputCopy.data(), n, c, params, k.equaliser->blockSize, bands[0], bands[1], bands[2]);

            float* out = outputs[c];
            // The bands are still split for a null output, because the band buffers are compared
            // and the filter state must advance.
            if (out == nullptr)
                continue;
            std::fill (out, out + n, 0.0f);
            for (int band = 0; band < 3; ++band)
            {
                // A nonzero bandBus sends that band to an auxiliary bus, which twin.process
                // handles.
                if (k.bandBus[static_cast<size_t> (band)].load() != 0)
                    continue;
                const float* mute = k.getParameterBuffer (muteLowId + band);
                for (size_t i = 0; i < n; ++i)
                    out[i] = bands[band][i] * (1.0f - mute[i]) + out[i];
            }
        }
    }

    EQ3DSPKernel& k;
    straightforward::Split split;
};

// Compares raw bytes, so 0 and -0 count as different, and identical NaNs count as equal.
bool sameBits (const float* a, const float* b, size_t n) { return std::memcmp (a, b, n * sizeof (float)) == 0; }

// Draws a value for a parameter id within the ranges used here. Discrete ids get integers. Mutes
// switch on one time in four. Phase and amount are sometimes exactly zero. Ids without a case get
// 0.
float randomSetting (std::mt19937& random, int id)
{
    std::uniform_real_distribution<float> unit (0.0f, 1.0f);
    switch (id)
    {
        case 0: return 30.0f + 970.0f * unit (random);
        case 1: return 1000.0f + 17000.0f * unit (random);
        case 2: case 3: case 4: return -60.0f + 84.0f * unit (random);
        case 5: case 6: case 7: return static_cast<float> (random() % 3);
        case 8: case 9: case 10: return random() % 4 == 0 ? 1.0f : 0.0f;
        case 11: case 20: return static_cast<float> (random() % 2);
        case 12: case 21: return 0.025f + 9.975f * unit (random);
        case 13: case 22: return static_cast<float> (random() % 18);
        case 14: case 23: return 100.0f * unit (random);
        case 15: case 24: return random() % 3 == 0 ? 0.0f : -180.0f + 360.0f * unit (random);
        case 16: case 25: return random() % 5 == 0 ? 0.0f : 100.0f * unit (random);
        case 17: return static_cast<float> (random() % 8);
        case 26: return static_cast<float> (random() % 6);
        case 18: case 27: return static_cast<float> (random() % 6);
        default: return 0.0f;
    }
}
} // namespace

TEST (EQ3DSPKernelEquivalence, MatchesThePlainAlgorithmChannelByChannel)
{
    // Id 19 is not set; displayValues[19] is compared as a meter below.
    const int ids[] = { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 20, 21, 22, 23, 24, 25, 26, 27 };
    const size_t fixedLengths[] = { 1, 7, 64, 100, 512, 0 };

    // Each scenario seeds its own generator with scenario + 1, so a failure can be replayed.
    // Scenarios 5, 11, 17 and so on run mono.
    for (unsigned scenario = 0; scenario < 48; ++scenario)
    {
        std::mt19937 random (scenario + 1);
        const double rates[] = { 44100.0, 48000.0, 22050.0, 96000.0 };
        const double rate = rates[random() % 4];
        const int channels = scenario % 6 == 5 ? 1 : 2;
        SCOPED_TRACE (testing::Message() << "scenario " << scenario << ", " << rate << " Hz, " << channels << " channels");

        // Both kernels get the same seed so that random LFO shapes draw the same values, which the
        // final EXPECT_EQ checks.
        EQ3DSPKernel fast, twin;
        for (auto* k : { &fast, &twin })
        {
            k->prepare (channels, rate);
            k->reset();
            k->random.seed (1000 + scenario);
        }
        // Every fourth scenario forces a sub-block size of 1, 3, 17 or 100, so sub-blocks can end
        // up straddling the block boundaries.
        if (scenario % 4 == 3)
        {
            const size_t subBlocks[] = { 1, 3, 17, 100 };
            fast.equaliser->blockSize = twin.equaliser->blockSize = subBlocks[random() % 4];
        }

        Io fastIo (fast), twinIo (twin);
        // The reference's Split keeps its filter state across blocks, alongside the state twin's
        // own equaliser holds.
        Straightforward plain (twin, channels, rate);

        // Applies each change to both kernels; a ramp uses each kernel's rampLength.
        const auto set = [&] (int id, float value, bool ramp)
        {
            for (auto* k : { &fast, &twin })
                k->setParameter (id, value, ramp ? k->rampLength.load() : 0);
        };
        // About two ids in three get a random starting value, applied at once.
        for (const int id : ids)
            if (random() % 3 != 0)
                set (id, randomSetting (random, id), false);

        const double bpm = 60.0 + static_cast<double> (random() % 120);
        bool playing = random() % 2 == 0;
        // A quarter of the scenarios start at the negative position -3.5.
        double position = random() % 4 == 0 ? -3.5 : static_cast<double> (random() % 100);
        // A fixed length of 0 means each block draws a length from 1 to 600. Blocks of length 1
        // run 150 times so the ramps and LFOs can move.
        const size_t fixed = fixedLengths[random() % std::size (fixedLengths)];

        for (int block = 0; block < (fixed == 1 ? 150 : 30); ++block)
        {
            const size_t n = fixed != 0 ? fixed : 1 + random() % 600;
            // Both channels are filled even in mono. The noise term lies in [-0.2, 0.2] in steps
            // of 0.0002.
            for (int c = 0; c < 2; ++c)
                for (size_t i = 0; i < n; ++i)
                    fastIo.input[c][i] = twinIo.input[c][i]
                        = 0.4f * std::sin (0.013f * static_cast<float> (block * 600 + static_cast<int> (i)) * static_cast<float> (c + 1))
                          + 0.2f * static_cast<float> (static_cast<int> (random() % 2001) - 1000) / 1000.0f;
            // One block in four changes a single parameter mid-run, half the time with a ramp.
            if (random() % 4 == 0)
            {
                const int id = ids[random() % std::size (ids)];
                set (id, randomSetting (random, id), random() % 2 == 0);
            }
            if (random() % 10 == 0)
                playing = ! playing;
            for (auto* k : { &fast, &twin })
            {
                k->transport.bpm = bpm;
                k->transport.isPlaying = playing;
                k->transport.ppqPosition = position;
            }

            // fast runs in bus order. twin's bus 0 is replaced by the reference, and its buses 1
            // and 2 then read the band buffers the reference wrote.
            for (int bus = 0; bus < 3; ++bus)
                fast.process (n, 0, bus);
            plain.mainBus (n, twinIo.inputTable, twinIo.tables[0]);
            twin.process (n, 0, 1);
            twin.process (n, 0, 2);

            for (int bus = 0; bus < 3; ++bus)
                for (int c = 0; c < channels; ++c)
                    ASSERT_TRUE (sameBits (fastIo.tables[bus][c], twinIo.tables[bus][c], n)) << "block " << block << " bus " << bus << " channel " << c;
            for (int c = 0; c < channels; ++c)
            {
                for (int band = 0; band < 3; ++band)
                    ASSERT_TRUE (sameBits (fast.bandBuffers[static_cast<size_t> (c * 3 + band)].get(),
                                           twin.bandBuffers[static_cast<size_t> (c * 3 + band)].get(), n)) << "block " << block;
                for (int lfo = 0; lfo < 2; ++lfo)
                    ASSERT_TRUE (sameBits (fast.lfoOutputs[static_cast<size_t> (c * 2 + lfo)].get(),
                                           twin.lfoOutputs[static_cast<size_t> (c * 2 + lfo)].get(), n)) << "block " << block;
                // The two meter slots, one per LFO, for each channel.
                ASSERT_EQ (fast.displayValues[19][c].load(), twin.displayValues[19][c].load());
                ASSERT_EQ (fast.displayValues[28][c].load(), twin.displayValues[28][c].load());
            }
            // The crossovers in Hz where the equaliser reads them: each sub-block's first sample.
            const size_t subBlock = fast.equaliser->crossoverSubBlock (n);
            for (size_t position = 0; position < n; position += subBlock)
            {
                ASSERT_EQ (fast.lowFrequencyBuffer[position], twin.lowFrequencyBuffer[position]) << "block " << block;
                ASSERT_EQ (fast.highFrequencyBuffer[position], twin.highFrequencyBuffer[position]) << "block " << block;
            }
            // The whole block is compared, because the reference clips this buffer in place.
            ASSERT_TRUE (sameBits (fast.lfo2AmountBuffer.get(), twin.lfo2AmountBuffer.get(), n)) << "block " << block;
            // LFO B's rate where LFO B reads it, when LFO A moves it.
            if (fast.destinationIndex[0].load() == lfo2FreeRateDestination)
            {
                ASSERT_EQ (fast.lfo2FreeRateBuffer[0], twin.lfo2FreeRateBuffer[0]) << "block " << block;
            }

            // Advances by quarter notes, n / rate seconds times bpm / 60; for example, 512 samples
            // at 48000 Hz and 120 bpm add about 0.0213.
            position += static_cast<double> (n) / rate * bpm / 60.0;
        }
        // The LFOs drew the same random values in the same order.
        EXPECT_EQ (fast.random.next(), twin.random.next());
    }
}
