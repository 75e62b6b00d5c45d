#pragma once

#include <cstddef>

// One parameter of a signal block: a constant, or per-sample values for this call.
struct ProcessBlockParameter
{
    float value = 0.0f;
    const float* buffer = nullptr;
    bool useBuffer = false;

    float at (size_t i) const noexcept { return useBuffer ? buffer[i] : value; }

    static ProcessBlockParameter constant (float v) noexcept { return { v, nullptr, false }; }
    static ProcessBlockParameter fromBuffer (const float* b) noexcept { return { 0.0f, b, true }; }
};

// Base of every signal block.
class ProcessBlock
{
public:
    virtual ~ProcessBlock() = default;

    virtual void prepare (int newNumChannels, double newSampleRate)
    {
        numChannels = newNumChannels;
        sampleRate = newSampleRate;
    }

    virtual void reset() = 0;

    double sampleRate = 44100.0;
    int numChannels = 2;
    size_t blockSize = 64; // sub-block length of blocks that work in sub-blocks
};

// A block that processes one channel's buffer in place, with state kept per channel.
template <typename Params>
class MultiChannelProcessBlock : public ProcessBlock
{
public:
    virtual void process (float* buffer, size_t numSamples, int channel, const Params& params) = 0;
};

// The same operation with one state shared by all channels.
template <typename Params>
class MonoProcessBlock : public ProcessBlock
{
public:
    virtual void process (float* buffer, size_t numSamples, int channel, const Params& params) = 0;
};
