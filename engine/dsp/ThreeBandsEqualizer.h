#pragma once

#include "engine/dsp/BiquadFilter.h"
#include "engine/dsp/Gain.h"
#include "engine/dsp/ProcessBlock.h"
#include "engine/dsp/SampleBuffer.h"

struct ThreeBandsEqualizerParameters
{
    ProcessBlockParameter lowFrequency;  // Hz
    ProcessBlockParameter highFrequency; // Hz
    ProcessBlockParameter lowGain;       // decibels
    ProcessBlockParameter midGain;       // decibels
    ProcessBlockParameter highGain;      // decibels
};

// Splits one channel into low, mid and high bands with eighth-order crossovers (four identical
// sections per filter), gains each band, keeps the three gained bands and writes their sum back.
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

    SampleBuffer lowBand, midBand, highBand; // the gained bands of the latest process call
    int numStages = 4;
    BiquadFilter* lowLowpass = nullptr;   // owned, from the first prepare on
    BiquadFilter* highHighpass = nullptr; // owned
    BiquadFilter* midLowpass = nullptr;   // owned
    BiquadFilter* midHighpass = nullptr;  // owned
    Gain* gain = nullptr;                 // owned

private:
    void deleteFilters();
};
