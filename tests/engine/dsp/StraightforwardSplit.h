#pragma once

// The three-band split done the straightforward way: each crossover filter on its own through
// BiquadFilter::process, each band through Gain::process, the bands summed. This is the plain
// arithmetic that ThreeBandsEqualizer's lanes must reproduce bit for bit.

#include "engine/dsp/BiquadFilter.h"
#include "engine/dsp/Gain.h"
#include "engine/dsp/SignalPrimitives.h"
#include "engine/dsp/ThreeBandsEqualizer.h"

#include <algorithm>
#include <memory>

namespace straightforward
{
// The equaliser's four filters and gain, kept apart from any ThreeBandsEqualizer.
struct Split
{
    Split (int channels, double sampleRate, int stages = 4)
    {
        for (auto* filter : { &lowLowpass, &highHighpass, &midLowpass, &midHighpass })
        {
            *filter = std::make_unique<BiquadFilter>();
            (*filter)->numStages = stages;
        }
        lowLowpass->type = BiquadFilterType::lowpass;
        highHighpass->type = BiquadFilterType::highpass;
        midLowpass->type = BiquadFilterType::lowpass;
        midHighpass->type = BiquadFilterType::highpass;
        for (auto* filter : { lowLowpass.get(), highHighpass.get(), midLowpass.get(), midHighpass.get() })
            filter->prepare (channels, sampleRate);
        gain.prepare (channels, sampleRate);
    }

    // In place, as ThreeBandsEqualizer::process: low, mid and high hold the gained bands after.
    void process (float* buffer, size_t n, int channel, const ThreeBandsEqualizerParameters& params, size_t blockSize,
                  float* low, float* mid, float* high)
    {
        for (auto* filter : { lowLowpass.get(), highHighpass.get(), midLowpass.get(), midHighpass.get() })
            filter->blockSize = blockSize;

        const auto crossover = [] (const ProcessBlockParameter& frequency)
        {
            return BiquadFilterParameters { frequency, ProcessBlockParameter::constant (ThreeBandsEqualizer::crossoverQDb),
                                            ProcessBlockParameter::constant (0.0f) };
        };

        std::copy (buffer, buffer + n, low);
        lowLowpass->process (low, n, channel, crossover (params.lowFrequency));
        gain.process (low, n, channel, GainParameters { params.lowGain });

        std::copy (buffer, buffer + n, mid);
        midHighpass->process (mid, n, channel, crossover (params.lowFrequency));
        midLowpass->process (mid, n, channel, crossover (params.highFrequency));
        gain.process (mid, n, channel, GainParameters { params.midGain });

        std::copy (buffer, buffer + n, high);
        highHighpass->process (high, n, channel, crossover (params.highFrequency));
        gain.process (high, n, channel, GainParameters { params.highGain });

        primitives::add (low, mid, buffer, n);
        primitives::add (high, buffer, buffer, n);
    }

    std::unique_ptr<BiquadFilter> lowLowpass, highHighpass, midLowpass, midHighpass;
    Gain gain;
};
} // namespace straightforward
