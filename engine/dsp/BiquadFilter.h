#pragma once

#include "engine/dsp/BiquadCoefficients.h"
#include "engine/dsp/ProcessBlock.h"
#include "engine/dsp/SignalPrimitives.h"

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
class SectionBiquadState : public BiquadState
{
public:
    void reset() override {}
    void blockProcessed() override {}

    primitives::BiquadSection section;
    bool initialised = false; // the section has been loaded with taps at least once
};

// A cascade of numStages identical sections of one type, run separately on each channel.
// Frequency and Q may follow per-sample buffers; the coefficients then follow them once per
// sub-block of blockSize samples, read at the start of each sub-block.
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

    std::vector<BiquadState*> states; // owned; section s of channel c at s * numChannels + c
    BiquadFilterType type = BiquadFilterType::lowpass;
    int numStages = 1;
    float lastFrequency = 0.0f, lastQ = 0.0f, lastGain = 0.0f; // inputs of coefficients
    int lastType = 0;
    bool dirty = true; // coefficients must be recomputed before the next sub-block
    BiquadCoefficients coefficients;

private:
    void deleteStates();
    SectionBiquadState* stateAt (int stage, int channel) const;

    static constexpr int maxStagesPerPass = 8;

    // What prepare built; numStages or numChannels changed later cannot index past the states.
    int stateChannels = 0, stateStages = 0;
    std::vector<SectionBiquadState*> channelSections; // channel c's sections at c * stateStages + s
};
