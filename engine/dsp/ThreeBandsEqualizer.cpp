#include "engine/dsp/ThreeBandsEqualizer.h"

#include "engine/dsp/SignalPrimitives.h"

#include <algorithm>

ThreeBandsEqualizer::ThreeBandsEqualizer()
    : gain (new Gain())
{
}

ThreeBandsEqualizer::~ThreeBandsEqualizer()
{
    deleteFilters();
    delete gain;
}

void ThreeBandsEqualizer::deleteFilters()
{
    for (auto** filter : { &lowLowpass, &highHighpass, &midLowpass, &midHighpass })
    {
        delete *filter;
        *filter = nullptr;
    }
}

void ThreeBandsEqualizer::prepare (int newNumChannels, double newSampleRate)
{
    ProcessBlock::prepare (newNumChannels, newSampleRate);

    deleteFilters();
    const auto makeFilter = [this] (BiquadFilterType type)
    {
        auto* filter = new BiquadFilter();
        filter->type = type;
        filter->numStages = numStages;
        return filter;
    };
    lowLowpass = makeFilter (BiquadFilterType::lowpass);
    highHighpass = makeFilter (BiquadFilterType::highpass);
    midLowpass = makeFilter (BiquadFilterType::lowpass);
    midHighpass = makeFilter (BiquadFilterType::highpass);

    for (auto* filter : { lowLowpass, highHighpass, midLowpass, midHighpass })
        filter->prepare (newNumChannels, newSampleRate);
    gain->prepare (newNumChannels, newSampleRate);
}

void ThreeBandsEqualizer::reset()
{
    for (auto* filter : { lowLowpass, highHighpass, midLowpass, midHighpass })
        if (filter != nullptr)
            filter->reset();
}

void ThreeBandsEqualizer::process (float* buffer, size_t numSamples, int channel, const ThreeBandsEqualizerParameters& params)
{
    if (numSamples == 0 || lowLowpass == nullptr)
        return;
    numSamples = std::min (numSamples, SampleBuffer::capacity);

    for (auto* filter : { lowLowpass, highHighpass, midLowpass, midHighpass })
        filter->blockSize = blockSize;

    const auto crossover = [] (const ProcessBlockParameter& frequency)
    {
        BiquadFilterParameters filterParams;
        filterParams.frequency = frequency;
        filterParams.q = ProcessBlockParameter::constant (crossoverQDb);
        filterParams.gain = ProcessBlockParameter::constant (0.0f);
        return filterParams;
    };
    const auto lowCrossover = crossover (params.lowFrequency);
    const auto highCrossover = crossover (params.highFrequency);

    primitives::copy (buffer, lowBand.get(), numSamples);
    lowLowpass->process (lowBand.get(), numSamples, channel, lowCrossover);
    gain->process (lowBand.get(), numSamples, channel, GainParameters { params.lowGain });

    primitives::copy (buffer, midBand.get(), numSamples);
    midHighpass->process (midBand.get(), numSamples, channel, lowCrossover);
    midLowpass->process (midBand.get(), numSamples, channel, highCrossover);
    gain->process (midBand.get(), numSamples, channel, GainParameters { params.midGain });

    primitives::copy (buffer, highBand.get(), numSamples);
    highHighpass->process (highBand.get(), numSamples, channel, highCrossover);
    gain->process (highBand.get(), numSamples, channel, GainParameters { params.highGain });

    primitives::add (lowBand.get(), midBand.get(), buffer, numSamples);
    primitives::add (highBand.get(), buffer, buffer, numSamples);
}
