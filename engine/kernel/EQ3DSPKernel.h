#pragma once

#include "engine/dsp/Lfo.h"
#include "engine/dsp/SampleBuffer.h"
#include "engine/dsp/ThreeBandsEqualizer.h"
#include "engine/kernel/FilterDSPKernel.h"
#include "engine/parameters/ModulationDestination.h"
#include "engine/parameters/ParameterBufferList.h"

#include <array>
#include <atomic>
#include <vector>

struct LfoParameterIds
{
    int rateId, amountId, phaseId, offsetId, meterId;
};

// The product's kernel: a three-band split with per-band gain, mute and output bus, and two LFOs
// that move the crossovers, the band gains, or (LFO A only) LFO B's rate and amount.
// The processor calls it for bus 0, 1 and 2 in that order within every block; the bus-0 call
// advances the ramps, renders the LFOs and the bands, and the other two reuse its bands.
class EQ3DSPKernel : public FilterDSPKernel
{
public:
    static constexpr int numBands = 3;
    static constexpr int maxChannels = 2;

    EQ3DSPKernel();
    ~EQ3DSPKernel() override;

    float constrainRandomValue (std::map<int, float> chosenSoFar, int id, float value) override;
    void reset() override;
    void process (size_t numSamples, size_t offset, int busIndex) override;
    void discreteParameterChanged (int id, float value) override;
    void customHook() override {}

    // This block's ramped values of a continuous parameter.
    const float* getParameterBuffer (int id) const;

    std::array<LfoParameterIds, 2> lfoIds { { { 12, 16, 15, 14, 19 }, { 21, 25, 24, 23, 28 } } };
    ParameterBufferList* bufferList = nullptr;
    ThreeBandsEqualizer* equaliser = nullptr;
    std::array<Lfo*, 2> lfos { { nullptr, nullptr } };

    SampleBuffer inputCopy;                     // unused: the equaliser reads each channel's input where it lies
    std::array<SampleBuffer, 4> lfoOutputs;     // channel * 2 + lfo
    // The modulation destinations' signals of the last channel after a bus-0 call: the
    // crossovers in Hz (clipped) at the sub-block starts, the only samples the equaliser reads,
    // LFO B's amount clipped to 0..100, LFO B's rate (when LFO A moves it) at its first sample,
    // the only one LFO B reads, and whichever of the others an LFO moved. Channel 0 of a stereo
    // block keeps its own in channelZeroWork.
    SampleBuffer lowFrequencyBuffer, highFrequencyBuffer;
    SampleBuffer lowGainBuffer, midGainBuffer, highGainBuffer;
    SampleBuffer lfo2FreeRateBuffer, lfo2AmountBuffer;
    SampleBuffer ones, zeros;
    std::array<SampleBuffer, 6> bandBuffers;    // channel * 3 + band
    std::array<SampleBuffer, numBands> gainFactorBuffers; // ramping gains' factors, shared by the channels

    // Written by the discrete hook on any thread, read by the audio thread.
    std::array<std::atomic<int>, numBands> bandBus {};
    std::array<std::atomic<int>, 2> destinationIndex {};

    std::vector<std::vector<ModulationDestination>*> destinationLists;

private:
    // The work buffers above in one table, in the order of the ramps they start from.
    enum WorkSlot
    {
        lowFrequencySlot,
        highFrequencySlot,
        lowGainSlot,
        midGainSlot,
        highGainSlot,
        lfo2FreeRateSlot,
        lfo2AmountSlot,
        numWorkSlots
    };

    void processMainBus (size_t n, size_t offset);
    // Whether this block's buffer of a continuous parameter holds one value throughout.
    bool rampHoldsStill (int id) const;
    void processAuxiliaryBus (size_t n, size_t offset, int busIndex);
    // One LFO's block for one channel: its shape (unsmoothed) into lfoOutputs; then, once smoothed,
    // scaled by the amount, shown on the meter and added to the destination's target buffer
    // (null: none).
    void renderLfoShape (int lfo, int channel, size_t n, const float* rate, bool withoutStereoPhase);
    void applyLfo (int lfo, int channel, size_t n, const float* amount, const ModulationDestination* destination, float* target);
    // LFO A moving LFO B's free rate: rate[0], the only sample LFO B reads, modulated before
    // LFO A's block is smoothed.
    void modulateFirstRateOfB (int channel, const float* amountA, const ModulationDestination& destination, float* rate);
    float* outputChannel (int busIndex, int channel, size_t offset) const;
    // Entry index of an LFO's list when it has a buffer, else null; and the slot of that buffer.
    const ModulationDestination* destinationOf (int lfo, int index) const;
    int slotOf (const ModulationDestination* destination) const;

    std::array<float*, numWorkSlots> lastChannelWork {}; // the named buffers above
    std::array<SampleBuffer, numWorkSlots> channelZeroWork;
    std::array<SampleBuffer, numBands> bandLevels;        // one minus each band's mute
    std::array<ThreeBandsEqualizerParameters, maxChannels> channelParameters; // a block's equaliser inputs
    std::array<ThreeBandsEqualizerChannel, maxChannels> channelSplits;
};
