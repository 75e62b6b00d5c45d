#pragma once

#include "engine/dsp/BiquadFilter.h"
#include "engine/dsp/Gain.h"
#include "engine/dsp/ProcessBlock.h"
#include "engine/dsp/SampleBuffer.h"
#include "engine/dsp/SignalPrimitives.h"

#include <algorithm>
#include <array>
#include <vector>

struct ThreeBandsEqualizerParameters
{
    ProcessBlockParameter lowFrequency;  // Hz
    ProcessBlockParameter highFrequency; // Hz
    ProcessBlockParameter lowGain;       // decibels
    ProcessBlockParameter midGain;       // decibels
    ProcessBlockParameter highGain;      // decibels
};

// One channel of a ThreeBandsEqualizer::processChannels call.
struct ThreeBandsEqualizerChannel
{
    int channel = 0;            // whose filter memory
    const float* input = nullptr;
    float* low = nullptr;       // the gained bands, numSamples each; none may overlap input
    float* mid = nullptr;
    float* high = nullptr;
    float* output = nullptr;    // low + mid + high, or null; may be input
    const ThreeBandsEqualizerParameters* params = nullptr;
    // Per band, the gain factors already worked out from that band's gain buffer (e^(gain *
    // Gain::decibelsToExponent), numSamples of them), or null to work them out here.
    const float* gainFactors[3] = { nullptr, nullptr, nullptr };
    // Per band, whether gainFactors holds one factor for the whole call instead: the gain holds
    // one value over it, and the factor is the one Gain::factorsFor gives such a gain.
    bool gainFactorHeld[3] = { false, false, false };
};

// Splits one channel into low, mid and high bands with eighth-order crossovers (four identical
// sections per filter), gains each band, keeps the three gained bands and writes their sum back.
// The four filters of a channel run side by side (primitives::processCrossoverLanes), two
// channels at a time where the processor allows; the bands are bit-identical to running the
// filters one after another through BiquadFilter::process.
class ThreeBandsEqualizer : public MultiChannelProcessBlock<ThreeBandsEqualizerParameters>
{
public:
    static constexpr float crossoverQDb = -1.8f; // Q 0.8128 per section

    ThreeBandsEqualizer();
    ~ThreeBandsEqualizer() override;

    ThreeBandsEqualizer (const ThreeBandsEqualizer&) = delete;
    ThreeBandsEqualizer& operator= (const ThreeBandsEqualizer&) = delete;

    // Replaces the four crossover filters with new ones (their memory starts at zero).
    void prepare (int newNumChannels, double newSampleRate) override;
    void reset() override;
    // Requires a preceding prepare; numSamples at most 4096, the band buffers' size.
    void process (float* buffer, size_t numSamples, int channel, const ThreeBandsEqualizerParameters& params) override;

    // The same for several channels at once, each with its own parameters and band buffers (the
    // members lowBand, midBand and highBand are left alone). Each channel comes out exactly as
    // from process; channels are independent, so their order does not matter.
    void processChannels (const ThreeBandsEqualizerChannel* channels, int count, size_t numSamples);
    // processChannels in two halves, for callers that work in between: the crossovers into the
    // bands, with side sections (if given) run along, each in place over its own numSamples; then
    // the gains and the sums, which alone read the gain buffers.
    void splitChannels (const ThreeBandsEqualizerChannel* channels, int count, size_t numSamples,
                        const primitives::SideSections* side = nullptr);
    void gainChannels (const ThreeBandsEqualizerChannel* channels, int count, size_t numSamples);

    // The length of the sub-blocks of a call of numSamples whose crossover frequencies come from
    // buffers: the crossovers read those buffers only at multiples of it.
    size_t crossoverSubBlock (size_t numSamples) const noexcept { return blockSize > 0 ? std::min (numSamples, blockSize) : numSamples; }

    SampleBuffer lowBand, midBand, highBand; // the gained bands of the latest process call
    int numStages = 4;
    BiquadFilter* lowLowpass = nullptr;   // owned, from the first prepare on
    BiquadFilter* highHighpass = nullptr; // owned
    BiquadFilter* midLowpass = nullptr;   // owned
    BiquadFilter* midHighpass = nullptr;  // owned
    Gain* gain = nullptr;                 // owned

private:
    void deleteFilters();
    // Four sections per filter, as the crossover lanes need; otherwise the filters run one by one.
    bool runsInLanes() const noexcept;
    // The four filters in lane order: lowLowpass, midHighpass, highHighpass, midLowpass.
    std::array<BiquadFilter*, primitives::crossover::numFilters> laneFilters() const noexcept
    {
        return { lowLowpass, midHighpass, highHighpass, midLowpass };
    }
    void splitInLanes (const ThreeBandsEqualizerChannel* channels, int count, size_t numSamples, size_t subBlockLength,
                       const primitives::SideSections* side);
    void splitFilterByFilter (const ThreeBandsEqualizerChannel& channel, size_t numSamples);
    // The taps of every channel for the sub-block starting at subBlockStart, into taps[c]: the
    // lanes' designs of the crossovers at that sample.
    void designLaneTaps (const ThreeBandsEqualizerChannel* channels, size_t channelCount, size_t subBlockStart,
                         primitives::CrossoverLaneTaps* taps);
    void loadLaneState (int channel, primitives::CrossoverLaneState& state) const;
    void storeLaneState (int channel, const primitives::CrossoverLaneState& state, const primitives::CrossoverLaneTaps& lastTaps, size_t numSubBlocks);

    // The filters' sections in lane order, channel c's at [(c * numFilters + filter) * numSections + section].
    std::vector<SectionBiquadState*> laneSections;

    // Per channel and pair of lanes (low crossover, high crossover), the taps designLaneTaps last
    // gave and what they came from: while neither filter has stored or lost a design since, the
    // same frequency gets the same taps, which the filters would hand out again unchanged.
    struct HeldLaneDesign
    {
        const BiquadCoefficients* designs[2] = { nullptr, nullptr }; // the filters' own, null: none yet
        float frequency = 0.0f;
        uint64_t generations[2] = { 0, 0 };
        BiquadFilterType types[2] = { BiquadFilterType::lowpass, BiquadFilterType::lowpass };
    };
    std::vector<HeldLaneDesign> heldLaneDesigns; // channel c's pair p at [c * 2 + p]

    static constexpr size_t maxLaneStretch = 512;     // samples per lanes call: the scratch stays in cache
    static constexpr size_t maxLaneSubBlocks = 64;    // sub-blocks per lanes call
    std::vector<primitives::CrossoverLaneTaps> laneTaps; // maxLaneSubBlocks x 2 channels
    primitives::CrossoverLaneState laneStates[2];        // a call's filter memory, loaded from the filters
    // Whose memory laneStates[k] still holds after the last call, and the filters' memory
    // generations when it was stored back: while those stand, nothing else has run or replaced
    // the sections and the copy need not be loaded again.
    struct ResidentLaneState
    {
        int channel = -1; // none
        uint64_t generations[primitives::crossover::numFilters] = {};
    };
    ResidentLaneState residentLanes[2];
    bool holdsLaneState (size_t slot, int channel) const noexcept;
    primitives::CrossoverLaneTaps lastLaneTaps[2];       // its last sub-block's taps
    float* laneScratch = nullptr;                      // owned, crossover::scratchSize (maxLaneStretch) floats
};
