#pragma once

#include "engine/dsp/BiquadCoefficients.h"
#include "engine/dsp/ProcessBlock.h"
#include "engine/dsp/SignalPrimitives.h"

#include <cstdint>
#include <vector>

struct BiquadFilterParameters
{
    ProcessBlockParameter frequency; // Hz
    ProcessBlockParameter q;         // Q in decibels
    ProcessBlockParameter gain;      // decibels
};

// The filter memory of one section on one channel.
class BiquadState
{
public:
    virtual ~BiquadState() = default;
    virtual void reset() = 0;
    virtual void blockProcessed() = 0; // after the section has filtered a sub-block
};

// State backed by a primitives::BiquadSection. Its memory survives reset() and coefficient
// changes; only a new state starts from zero.
class SectionBiquadState final : public BiquadState
{
public:
    void reset() override {}
    void blockProcessed() override {}

    // Takes taps (b0, b1, b2, a0, a1, a2; a0 is 1) and keeps its memory; the first load starts
    // from zeros.
    void load (const float* taps)
    {
        float delayLine[2] = { 0.0f, 0.0f };
        if (initialised)
            section.getDelayLine (delayLine);
        section.initialise (taps, delayLine);
        initialised = true;
    }

    primitives::BiquadSection section;
    bool initialised = false; // the section has been loaded with taps at least once
};

// A cascade of numStages identical sections of one type, run separately on each channel.
// Frequency and Q may follow per-sample buffers; the coefficients then follow them once per
// sub-block of blockSize samples, read at the start of each sub-block. Each channel keeps its own
// design, so channels that modulation moves apart do not redesign each other's coefficients.
// Owners set type and numStages before prepare, and blockSize before process.
class BiquadFilter : public MultiChannelProcessBlock<BiquadFilterParameters>
{
public:
    BiquadFilter() = default;
    ~BiquadFilter() override;

    BiquadFilter (const BiquadFilter&) = delete;
    BiquadFilter& operator= (const BiquadFilter&) = delete;

    // Replaces every state (filter memory restarts at zero); a new rate forces a redesign.
    void prepare (int newNumChannels, double newSampleRate) override;
    // Leaves the filter memory alone.
    void reset() override;
    // Filters one channel in place; channel must be below the channel count given to prepare.
    void process (float* buffer, size_t numSamples, int channel, const BiquadFilterParameters& params) override;

    // The coefficients for one channel's sub-block with these inputs: the channel's stored design
    // when its inputs are unchanged, otherwise a new one. channel must be below preparedChannels().
    const BiquadCoefficients& designFor (int channel, float frequency, float q, float gain);
    // The same, given K = BiquadCoefficients::prewarp (frequency, coefficients.sampleRate) for a
    // redesign: filters that share a frequency take the tangent once.
    const BiquadCoefficients& designFor (int channel, float frequency, float q, float gain, float prewarped);
    // Whether designFor would return the channel's stored design as it stands.
    bool holdsDesign (int channel, float frequency, float q, float gain) const noexcept;
    // designFor on this filter and on other (same channel, same inputs, same sample rate), the
    // tangent taken once and, for a lowpass and a highpass, their shared terms too.
    void designPair (BiquadFilter& other, int channel, float frequency, float q, float gain,
                     const BiquadCoefficients*& mine, const BiquadCoefficients*& others);
    // Gives channel to the design that channel from holds for these inputs, the very one designFor
    // would make, without working it out again; false (and nothing done) when from holds none.
    bool shareDesign (int from, int to, float frequency, float q, float gain);

    // What prepare built, and section stage of channel (null outside them), for callers that run
    // the sections themselves.
    int preparedChannels() const noexcept { return stateChannels; }
    int preparedStages() const noexcept { return stateStages; }
    SectionBiquadState* sectionState (int stage, int channel) const noexcept;

    std::vector<BiquadState*> states; // owned; section s of channel c at s * numChannels + c
    BiquadFilterType type = BiquadFilterType::lowpass;
    int numStages = 1;
    // The most recent design, whichever channel it was for: its inputs and its coefficients.
    float lastFrequency = 0.0f, lastQ = 0.0f, lastGain = 0.0f;
    int lastType = 0;
    bool dirty = true; // every channel's coefficients must be recomputed before its next sub-block
    BiquadCoefficients coefficients;

    // Changes whenever a channel's design may have changed (a design stored, a prepare): callers
    // that keep taps taken from a design may reuse them while it stands still.
    uint64_t designGeneration() const noexcept { return generation; }
    // Changes whenever the filter runs its sections itself or replaces them: callers that carry
    // the section memory elsewhere between their own runs may keep their copy while it stands.
    uint64_t memoryGeneration() const noexcept { return memoryChanges; }

private:
    void deleteStates();
    SectionBiquadState* stateAt (int stage, int channel) const;

    static constexpr int maxStagesPerPass = 8;

    // What prepare built; numStages or numChannels changed later cannot index past the states.
    int stateChannels = 0, stateStages = 0;
    std::vector<SectionBiquadState*> channelSections; // channel c's sections at c * stateStages + s

    struct ChannelDesign
    {
        float frequency = 0.0f, q = 0.0f, gain = 0.0f;
        int type = 0;
        bool valid = false;
        BiquadCoefficients coefficients;
    };
    std::vector<ChannelDesign> channelDesigns; // one per prepared channel

    const BiquadCoefficients& redesign (ChannelDesign& design, float frequency, float q, float gain, float prewarped);
    void updateFactors (float q, float gain);
    const BiquadCoefficients& store (ChannelDesign& design, float frequency, float q, float gain);

    // Q and level factors of the latest design: they change only with the Q, gain or type.
    float factorsQDb = 0.0f, factorsGainDb = 0.0f, factorQ = 1.0f, factorV = 1.0f;
    int factorsType = -1;
    uint64_t generation = 0;
    uint64_t memoryChanges = 0;
};
