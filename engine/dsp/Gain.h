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

    void reset() override {}
    void process (float* buffer, size_t numSamples, int channel, const GainParameters& params) override;

    SampleBuffer work; // per-sample factors, shared by all channels
};
