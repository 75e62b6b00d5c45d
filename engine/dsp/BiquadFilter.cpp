#include "engine/dsp/BiquadFilter.h"

#include <algorithm>

BiquadFilter::~BiquadFilter()
{
    deleteStates();
}

void BiquadFilter::deleteStates()
{
    for (auto* state : states)
        delete state;
    states.clear();
    channelSections.clear();
    stateChannels = 0;
    stateStages = 0;
}

void BiquadFilter::prepare (int newNumChannels, double newSampleRate)
{
    ProcessBlock::prepare (newNumChannels, newSampleRate);

    if (static_cast<double> (coefficients.sampleRate) != newSampleRate)
        dirty = true;
    coefficients.sampleRate = static_cast<float> (newSampleRate);

    deleteStates();
    stateChannels = std::max (0, newNumChannels);
    stateStages = std::max (0, numStages);
    const auto count = static_cast<size_t> (stateChannels) * static_cast<size_t> (stateStages);

    states.reserve (count);
    for (size_t i = 0; i < count; ++i)
        states.push_back (new SectionBiquadState());

    // The sections of one channel side by side, so a sub-block runs through the whole cascade
    // in one pass.
    channelSections.resize (count);
    for (int c = 0; c < stateChannels; ++c)
        for (int s = 0; s < stateStages; ++s)
            channelSections[static_cast<size_t> (c * stateStages + s)] = stateAt (s, c);
}

void BiquadFilter::reset()
{
    for (auto* state : states)
        state->reset();
}

SectionBiquadState* BiquadFilter::stateAt (int stage, int channel) const
{
    // prepare only ever creates SectionBiquadState objects
    return static_cast<SectionBiquadState*> (states[static_cast<size_t> (stage * stateChannels + channel)]);
}

void BiquadFilter::process (float* buffer, size_t numSamples, int channel, const BiquadFilterParameters& params)
{
    if (numSamples == 0 || channel < 0 || channel >= stateChannels || stateStages == 0)
        return;

    const bool followsBuffers = params.frequency.useBuffer || params.q.useBuffer;
    const size_t subBlockLength = followsBuffers && blockSize > 0 ? std::min (numSamples, blockSize) : numSamples;

    SectionBiquadState* const* sections = channelSections.data() + static_cast<size_t> (channel * stateStages);
    primitives::BiquadSection* cascade[maxStagesPerPass];

    for (size_t position = 0; position < numSamples; position += subBlockLength)
    {
        const size_t length = std::min (subBlockLength, numSamples - position);

        const float frequency = params.frequency.at (position);
        const float q = params.q.at (position);
        const float gain = params.gain.at (position);

        if (dirty || frequency != lastFrequency || q != lastQ || gain != lastGain || static_cast<int> (type) != lastType)
        {
            coefficients.calculate (frequency, q, gain, type);
            lastFrequency = frequency;
            lastQ = q;
            lastGain = gain;
            lastType = static_cast<int> (type);
            dirty = false;
        }

        const float taps[6] = { coefficients.b0, coefficients.b1, coefficients.b2, 1.0f, coefficients.a1, coefficients.a2 };

        // Reload every section with the current taps and its own carried delay line, then run
        // the cascade a few sections per pass.
        for (int first = 0; first < stateStages; first += maxStagesPerPass)
        {
            const int count = std::min (maxStagesPerPass, stateStages - first);
            for (int k = 0; k < count; ++k)
            {
                auto* state = sections[first + k];
                float delayLine[2] = { 0.0f, 0.0f };
                if (state->initialised)
                    state->section.getDelayLine (delayLine);
                state->section.initialise (taps, delayLine);
                state->initialised = true;
                cascade[k] = &state->section;
            }

            primitives::processBiquadCascade (cascade, static_cast<size_t> (count), buffer + position, buffer + position, length);

            for (int k = 0; k < count; ++k)
                sections[first + k]->blockProcessed();
        }
    }
}
