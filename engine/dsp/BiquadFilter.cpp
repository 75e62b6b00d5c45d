/*
 * Runs a cascade of identical biquad sections on each channel and keeps each channel's last
 * design. A design is recomputed only when its frequency, Q, gain or type changes, or when dirty
 * is set. prepare builds the section states and the per-channel design slots, and must come before
 * process or any design call. process cuts a call into sub-blocks and gets a design for each one
 * through designFor. It then loads those taps into every section while keeping each section's
 * delay line. designPair and shareDesign let callers reuse a tangent, the shared lowpass and
 * highpass terms, or another channel's design.
 */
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
    channelDesigns.clear();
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
    ++generation;
    ++memoryChanges;
    // Counts are clamped at zero, so a negative value builds no states; from here on stateChannels
    // and stateStages, not numStages, bound every index.
    stateChannels = std::max (0, newNumChannels);
    stateStages = std::max (0, numStages);
    // Fresh slots are invalid, so every channel redesigns on its first sub-block after a prepare.
    channelDesigns.assign (static_cast<size_t> (stateChannels), ChannelDesign());
    const auto count = static_cast<size_t> (stateChannels) * static_cast<size_t> (stateStages);

    states.reserve (count);
    for (size_t i = 0; i < count; ++i)
        states.push_back (new SectionBiquadState());

    // The sections of one channel side by side, so a sub-block runs through the whole cascade
    // in one pass.
    channelSections.resize (count);
    // Example with 2 channels and 3 stages: stage 1 of channel 0 is states[2] and
    // channelSections[1].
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

SectionBiquadState* BiquadFilter::sectionState (int stage, int channel) const noexcept
{
    if (stage < 0 || stage >= stateStages || channel < 0 || channel >= stateChannels)
        return nullptr;
    return stateAt (stage, channel);
}

bool BiquadFilter::holdsDesign (int channel, float frequency, float q, float gain) const noexcept
{
    const auto& design = channelDesigns[static_cast<size_t> (channel)];
    // Inputs are compared exactly, so any change redesigns, and a NaN input never matches, so it
    // redesigns every time.
    return ! dirty && design.valid && frequency == design.frequency && q == design.q && gain == design.gain
           && static_cast<int> (type) == design.type;
}

const BiquadCoefficients& BiquadFilter::designFor (int channel, float frequency, float q, float gain)
{
    if (holdsDesign (channel, frequency, q, gain))
        return channelDesigns[static_cast<size_t> (channel)].coefficients;
    return redesign (channelDesigns[static_cast<size_t> (channel)], frequency, q, gain,
                     BiquadCoefficients::prewarp (frequency, coefficients.sampleRate));
}

const BiquadCoefficients& BiquadFilter::designFor (int channel, float frequency, float q, float gain, float prewarped)
{
    if (holdsDesign (channel, frequency, q, gain))
        return channelDesigns[static_cast<size_t> (channel)].coefficients;
    return redesign (channelDesigns[static_cast<size_t> (channel)], frequency, q, gain, prewarped);
}

void BiquadFilter::updateFactors (float q, float gain)
{
    // The first redesign after dirty is set clears the flag, so every channel's design is marked
    // invalid first. Otherwise the other channels would pass holdsDesign again with coefficients
    // from before the change.
    if (dirty)
    {
        for (auto& other : channelDesigns)
            other.valid = false;
        dirty = false;
    }

    const int currentType = static_cast<int> (type);
    // The two powers are redone only when Q, gain or type move, so a sweep of frequency alone
    // reuses factorQ and factorV.
    if (factorsType != currentType || q != factorsQDb || gain != factorsGainDb)
    {
        factorQ = BiquadCoefficients::qFactor (q);
        factorV = BiquadCoefficients::levelFactor (q, gain, type);
        factorsQDb = q;
        factorsGainDb = gain;
        factorsType = currentType;
    }
}

const BiquadCoefficients& BiquadFilter::store (ChannelDesign& design, float frequency, float q, float gain)
{
    design.frequency = frequency;
    design.q = q;
    design.gain = gain;
    design.type = static_cast<int> (type);
    design.valid = true;
    // Each store bumps generation, even when the new design equals the old one.
    ++generation;

    coefficients = design.coefficients;
    lastFrequency = frequency;
    lastQ = q;
    lastGain = gain;
    lastType = design.type;
    return design.coefficients;
}

const BiquadCoefficients& BiquadFilter::redesign (ChannelDesign& design, float frequency, float q, float gain, float prewarped)
{
    updateFactors (q, gain);
    // A fresh ChannelDesign carries the default sampleRate, and store copies these coefficients
    // into coefficients. Without this line the filter's own rate would be overwritten, and later
    // prewarps would use the wrong rate.
    design.coefficients.sampleRate = coefficients.sampleRate;
    design.coefficients.calculatePrewarped (prewarped, q, gain, type, factorQ, factorV);
    return store (design, frequency, q, gain);
}

void BiquadFilter::designPair (BiquadFilter& other, int channel, float frequency, float q, float gain,
                               const BiquadCoefficients*& mine, const BiquadCoefficients*& others)
{
    const bool mineHeld = holdsDesign (channel, frequency, q, gain);
    const bool othersHeld = other.holdsDesign (channel, frequency, q, gain);
    if (mineHeld && othersHeld)
    {
        mine = &channelDesigns[static_cast<size_t> (channel)].coefficients;
        others = &other.channelDesigns[static_cast<size_t> (channel)].coefficients;
        return;
    }

    // The tangent is taken at this filter's rate for both filters, which is why the pair must
    // share a sample rate.
    const float prewarped = BiquadCoefficients::prewarp (frequency, coefficients.sampleRate);
    const bool lowAndHigh = (type == BiquadFilterType::lowpass && other.type == BiquadFilterType::highpass)
                            || (type == BiquadFilterType::highpass && other.type == BiquadFilterType::lowpass);
    // If one side already holds its design, or the types are not a lowpass and highpass pair, each
    // side goes through its own designFor with the shared tangent. The side that holds its design
    // returns it untouched.
    if (mineHeld || othersHeld || ! lowAndHigh)
    {
        mine = &designFor (channel, frequency, q, gain, prewarped);
        others = &other.designFor (channel, frequency, q, gain, prewarped);
        return;
    }

    // Both filters update their factors so that each one clears its own dirty flag. This filter's
    // factorQ serves both because q is the same, and lowpass and highpass do not use V.
    updateFactors (q, gain);
    other.updateFactors (q, gain);
    auto& myDesign = channelDesigns[static_cast<size_t> (channel)];
    auto& otherDesign = other.channelDesigns[static_cast<size_t> (channel)];
    myDesign.coefficients.sampleRate = coefficients.sampleRate;
    otherDesign.coefficients.sampleRate = other.coefficients.sampleRate;
    auto& lowpass = type == BiquadFilterType::lowpass ? myDesign.coefficients : otherDesign.coefficients;
    auto& highpass = type == BiquadFilterType::lowpass ? otherDesign.coefficients : myDesign.coefficients;
    BiquadCoefficients::calculateLowpassAndHighpass (prewarped, factorQ, lowpass, highpass);
    mine = &store (myDesign, frequency, q, gain);
    others = &other.store (otherDesign, frequency, q, gain);
}

bool BiquadFilter::shareDesign (int from, int to, float frequency, float q, float gain)
{
    if (to < 0 || to >= stateChannels || ! holdsDesign (from, frequency, q, gain))
        return false;
    auto& design = channelDesigns[static_cast<size_t> (to)];
    if (! holdsDesign (to, frequency, q, gain))
    {
        design.coefficients = channelDesigns[static_cast<size_t> (from)].coefficients;
        store (design, frequency, q, gain);
    }
    return true;
}

void BiquadFilter::process (float* buffer, size_t numSamples, int channel, const BiquadFilterParameters& params)
{
    if (numSamples == 0 || channel < 0 || channel >= stateChannels || stateStages == 0)
        return;
    // This counter is bumped before the sections run, so callers that carry section memory
    // elsewhere see the change.
    ++memoryChanges;

    const bool followsBuffers = params.frequency.useBuffer || params.q.useBuffer;
    // Example: 100 samples with blockSize 32 give sub-blocks of 32, 32, 32 and 4, designed from
    // the parameters at positions 0, 32, 64 and 96. A gain buffer on its own does not split the
    // call, so the gain is then read at position 0 only.
    const size_t subBlockLength = followsBuffers && blockSize > 0 ? std::min (numSamples, blockSize) : numSamples;

    SectionBiquadState* const* sections = channelSections.data() + static_cast<size_t> (channel * stateStages);
    primitives::BiquadSection* cascade[maxStagesPerPass];

    for (size_t position = 0; position < numSamples; position += subBlockLength)
    {
        const size_t length = std::min (subBlockLength, numSamples - position);

        const auto& design = designFor (channel, params.frequency.at (position), params.q.at (position), params.gain.at (position));
        // The taps are in the order load expects, with a0 fixed at 1.
        const float taps[6] = { design.b0, design.b1, design.b2, 1.0f, design.a1, design.a2 };

        // Reload every section with the current taps and its own carried delay line, then run
        // the cascade a few sections per pass.
        for (int first = 0; first < stateStages; first += maxStagesPerPass)
        {
            // Example: 10 stages run as a pass of 8 and then a pass of 2, the second pass
            // filtering the first pass's in-place output.
            const int count = std::min (maxStagesPerPass, stateStages - first);
            for (int k = 0; k < count; ++k)
            {
                auto* state = sections[first + k];
                state->load (taps);
                cascade[k] = &state->section;
            }

            primitives::processBiquadCascade (cascade, static_cast<size_t> (count), buffer + position, buffer + position, length);

            for (int k = 0; k < count; ++k)
                sections[first + k]->blockProcessed();
        }
    }
}
