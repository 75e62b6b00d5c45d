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

    SampleBuffer inputCopy;
    std::array<SampleBuffer, 4> lfoOutputs;     // channel * 2 + lfo
    SampleBuffer lowFrequencyBuffer, highFrequencyBuffer;
    SampleBuffer lowGainBuffer, midGainBuffer, highGainBuffer;
    SampleBuffer lfo2FreeRateBuffer, lfo2AmountBuffer;
    SampleBuffer ones, zeros;
    std::array<SampleBuffer, 6> bandBuffers;    // channel * 3 + band

    // Written by the discrete hook on any thread, read by the audio thread.
    std::array<std::atomic<int>, numBands> bandBus {};
    std::array<std::atomic<int>, 2> destinationIndex {};

    std::vector<std::vector<ModulationDestination>*> destinationLists;

private:
    void processMainBus (size_t n, size_t offset);
    void processAuxiliaryBus (size_t n, size_t offset, int busIndex);
    void renderLfo (int lfo, int channel, size_t n);
    float* outputChannel (int busIndex, int channel, size_t offset) const;
};
