#pragma once

#include "engine/dsp/ProcessBlock.h"
#include "engine/dsp/SampleBuffer.h"

struct GainParameters
{
    ProcessBlockParameter gain; // decibels
};

// Multiplies a buffer in place by 10^(gain/20), written as e^(gain * ln(10)/20).
class Gain : public MonoProcessBlock<GainParameters>
{
public:
    static constexpr float decibelsToExponent = 0.11512925f; // ln (10) / 20

    // The factors of one call: a single one when the gain holds one value over it, otherwise
    // one per sample (in work, valid until the next factorsFor).
    struct Factors
    {
        bool single = true;
        float factor = 1.0f;
        const float* perSample = nullptr;
    };

    void reset() override {}
    void process (float* buffer, size_t numSamples, int channel, const GainParameters& params) override;

    // What process multiplies by, for numSamples (at most 4096) samples; apply does the
    // multiplying, so channels that share a gain can share its factors.
    Factors factorsFor (const GainParameters& params, size_t numSamples);
    static void apply (const Factors& factors, float* buffer, size_t numSamples);

    SampleBuffer work; // per-sample factors, shared by all channels
};
