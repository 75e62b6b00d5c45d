#include <gtest/gtest.h>

#include "engine/dsp/BiquadFilter.h"
#include "engine/dsp/FilterReference.h"

#include <cstring>
#include <vector>

namespace
{
BiquadFilterParameters constantParameters (float frequency, float qDb, float gainDb = 0.0f)
{
    return { ProcessBlockParameter::constant (frequency), ProcessBlockParameter::constant (qDb),
             ProcessBlockParameter::constant (gainDb) };
}

struct PreparedFilter
{
    PreparedFilter (BiquadFilterType type, int stages, int channels, double sampleRate, size_t blockSize = 64)
    {
        filter.type = type;
        filter.numStages = stages;
        filter.prepare (channels, sampleRate);
        filter.blockSize = blockSize;
    }

    BiquadFilter filter;
};

// The expected output of a cascade whose coefficients are designed from the given inputs at the
// start of each sub-block, with every section's memory carried across the changes.
std::vector<float> referenceCascade (const std::vector<float>& input, BiquadFilterType type, int stages, float sampleRate,
                                     size_t subBlock, const std::vector<float>& frequencies, float qDb)
{
    std::vector<primitives::BiquadSection> sections (static_cast<size_t> (stages));
    std::vector<float> out (input);
    for (size_t p = 0; p < input.size(); p += subBlock)
    {
        BiquadCoefficients c;
        c.sampleRate = sampleRate;
        c.calculate (frequencies[p], qDb, 0.0f, type);
        const float taps[6] = { c.b0, c.b1, c.b2, 1.0f, c.a1, c.a2 };
        const size_t n = std::min (subBlock, input.size() - p);
        for (auto& section : sections)
        {
            float delayLine[2];
            section.getDelayLine (delayLine);
            section.initialise (taps, delayLine);
            section.process (out.data() + p, out.data() + p, n);
        }
    }
    return out;
}

bool sameSamples (const std::vector<float>& a, const std::vector<float>& b)
{
    return a.size() == b.size() && std::memcmp (a.data(), b.data(), a.size() * sizeof (float)) == 0;
}
} // namespace

TEST (BiquadFilter, ConstantInputsFilterLikeTheDesignedCascade)
{
    // Against the double-precision direct form I, so the section code is checked as well.
    PreparedFilter f (BiquadFilterType::lowpass, 4, 2, 48000.0);
    const auto input = filterReference::noise (4096);
    auto out = input;
    f.filter.process (out.data(), out.size(), 1, constantParameters (3000.0f, -1.8f));

    BiquadCoefficients c;
    c.sampleRate = 48000.0f;
    c.calculate (3000.0f, -1.8f, 0.0f, BiquadFilterType::lowpass);
    std::vector<filterReference::DirectFormOne> reference (4, { c.b0, c.b1, c.b2, c.a1, c.a2 });
    double worst = 0.0;
    for (size_t i = 0; i < input.size(); ++i)
    {
        double y = input[i];
        for (auto& section : reference)
            y = section.next (y);
        worst = std::max (worst, std::abs (y - out[i]));
    }
    EXPECT_LT (worst, 2.0e-5);
}

TEST (BiquadFilter, AFrequencyBufferRedesignsOncePerSubBlockFromItsFirstSample)
{
    // 512 samples in sub-blocks of 64: 8 designs, from samples 0, 64, ..., 448, and each
    // section keeps its memory across every change. Any extra or missing redesign, or a
    // cleared delay line, changes the output.
    const size_t n = 512;
    std::vector<float> frequencies (n);
    for (size_t i = 0; i < n; ++i)
        frequencies[i] = 300.0f + 20.0f * static_cast<float> (i);
    const auto input = filterReference::noise (n);

    for (const auto type : { BiquadFilterType::lowpass, BiquadFilterType::highpass })
    {
        PreparedFilter f (type, 4, 2, 44100.0, 64);
        BiquadFilterParameters params = constantParameters (0.0f, -1.8f);
        params.frequency = ProcessBlockParameter::fromBuffer (frequencies.data());

        auto out = input;
        f.filter.process (out.data(), n, 0, params);
        EXPECT_TRUE (sameSamples (out, referenceCascade (input, type, 4, 44100.0f, 64, frequencies, -1.8f)));
        EXPECT_EQ (f.filter.lastFrequency, frequencies[448]);
    }
}

TEST (BiquadFilter, WholeCallIsOneBlockWhenNeitherFrequencyNorQComesFromABuffer)
{
    // A gain buffer alone does not split the call.
    PreparedFilter f (BiquadFilterType::peak, 1, 1, 48000.0, 64);
    std::vector<float> gains (256);
    for (size_t i = 0; i < gains.size(); ++i)
        gains[i] = static_cast<float> (i) * 0.05f;
    auto params = constantParameters (1000.0f, 0.0f);
    params.gain = ProcessBlockParameter::fromBuffer (gains.data());

    auto out = filterReference::noise (256);
    f.filter.process (out.data(), out.size(), 0, params);
    EXPECT_EQ (f.filter.lastGain, gains[0]);
}

TEST (BiquadFilter, UnchangedInputsAreNotRedesigned)
{
    PreparedFilter f (BiquadFilterType::lowpass, 2, 1, 48000.0);
    auto block = filterReference::noise (128);
    f.filter.process (block.data(), block.size(), 0, constantParameters (1000.0f, 0.0f));

    // Spoil the stored design: with the same inputs it is used as it stands.
    f.filter.coefficients.b0 = 0.0f;
    f.filter.process (block.data(), block.size(), 0, constantParameters (1000.0f, 0.0f));
    EXPECT_EQ (f.filter.coefficients.b0, 0.0f);

    // Any changed input, or the type, designs anew.
    for (int change = 0; change < 4; ++change)
    {
        f.filter.coefficients.b0 = 0.0f;
        auto params = constantParameters (1000.0f, 0.0f);
        if (change == 0)
            params.frequency.value = 1100.0f;
        else if (change == 1)
            params.q.value = 1.0f;
        else if (change == 2)
            params.gain.value = 3.0f;
        else
            f.filter.type = BiquadFilterType::highpass;
        f.filter.process (block.data(), block.size(), 0, params);
        EXPECT_NE (f.filter.coefficients.b0, 0.0f) << "change " << change;
    }
}

TEST (BiquadFilter, AFreshFilterDesignsOnItsFirstCallEvenWithAllZeroInputs)
{
    // A highpass at 0 Hz passes everything; never-designed zero coefficients would be silent.
    PreparedFilter f (BiquadFilterType::highpass, 1, 1, 44100.0);
    auto block = filterReference::noise (64);
    const auto input = block;
    f.filter.process (block.data(), block.size(), 0, constantParameters (0.0f, 0.0f));
    for (size_t i = 0; i < block.size(); ++i)
        EXPECT_NEAR (block[i], input[i], 1.0e-6);
}

TEST (BiquadFilter, PrepareAtANewRateRedesignsAndRestartsTheMemory)
{
    PreparedFilter f (BiquadFilterType::lowpass, 1, 1, 44100.0);
    auto block = filterReference::noise (64);
    f.filter.process (block.data(), block.size(), 0, constantParameters (1000.0f, 0.0f));

    f.filter.prepare (1, 48000.0);
    block = filterReference::noise (64);
    f.filter.process (block.data(), block.size(), 0, constantParameters (1000.0f, 0.0f));

    BiquadCoefficients at48;
    at48.sampleRate = 48000.0f;
    at48.calculate (1000.0f, 0.0f, 0.0f, BiquadFilterType::lowpass);
    EXPECT_EQ (f.filter.coefficients.sampleRate, 48000.0f);
    EXPECT_EQ (f.filter.coefficients.b0, at48.b0);
    EXPECT_EQ (f.filter.coefficients.a1, at48.a1);

    // Memory restarted: the same as a filter that was only ever prepared at 48 kHz.
    PreparedFilter fresh (BiquadFilterType::lowpass, 1, 1, 48000.0);
    auto expected = filterReference::noise (64);
    fresh.filter.process (expected.data(), expected.size(), 0, constantParameters (1000.0f, 0.0f));
    EXPECT_TRUE (sameSamples (block, expected));
}

TEST (BiquadFilter, ResetKeepsTheMemoryAndChannelsAreIndependent)
{
    const auto input = filterReference::noise (256);
    const auto params = constantParameters (2000.0f, 3.0f);

    PreparedFilter whole (BiquadFilterType::bandpass, 2, 2, 48000.0);
    auto expected = input;
    whole.filter.process (expected.data(), expected.size(), 0, params);

    // Same signal in two halves with a reset and a call on the other channel between them.
    PreparedFilter split (BiquadFilterType::bandpass, 2, 2, 48000.0);
    auto out = input;
    split.filter.process (out.data(), 128, 0, params);
    split.filter.reset();
    auto other = filterReference::noise (300, 3);
    split.filter.process (other.data(), other.size(), 1, params);
    split.filter.process (out.data() + 128, 128, 0, params);
    EXPECT_TRUE (sameSamples (out, expected));

    // The states are laid out section-major: section s of channel c at s * channels + c.
    ASSERT_EQ (split.filter.states.size(), 4u);
}

TEST (BiquadFilter, OutputIsContinuousAcrossACoefficientChange)
{
    // A steady 200 Hz tone through a lowpass whose cutoff steps from 2000 to 2200 Hz: the output
    // carries on smoothly, whereas restarting the memory would drop it towards zero.
    const double fs = 48000.0;
    const auto tone = filterReference::sine (2048, 200.0, fs);
    PreparedFilter f (BiquadFilterType::lowpass, 4, 1, fs);
    auto out = tone;
    f.filter.process (out.data(), 1024, 0, constantParameters (2000.0f, -1.8f));
    f.filter.process (out.data() + 1024, 1024, 0, constantParameters (2200.0f, -1.8f));

    float largestStep = 0.0f;
    for (size_t i = 900; i < 1200; ++i)
        largestStep = std::max (largestStep, std::abs (out[i] - out[i - 1]));
    const float toneStep = static_cast<float> (2.0 * filterReference::pi * 200.0 / fs * 0.5);
    EXPECT_LT (largestStep, toneStep * 1.05f);
    EXPECT_GT (std::abs (out[1024]), 0.0f);
}

TEST (BiquadFilter, EmptyCallsAndCallsOutsideThePreparedChannelsDoNothing)
{
    PreparedFilter f (BiquadFilterType::lowpass, 2, 2, 48000.0);
    auto block = filterReference::noise (64);
    const auto before = block;

    f.filter.process (block.data(), 0, 0, constantParameters (500.0f, 0.0f));
    EXPECT_TRUE (sameSamples (block, before));
    EXPECT_EQ (f.filter.lastFrequency, 0.0f); // nothing designed either

    f.filter.process (block.data(), block.size(), 2, constantParameters (500.0f, 0.0f));
    f.filter.process (block.data(), block.size(), -1, constantParameters (500.0f, 0.0f));
    EXPECT_TRUE (sameSamples (block, before));

    BiquadFilter unprepared;
    unprepared.process (block.data(), block.size(), 0, constantParameters (500.0f, 0.0f));
    EXPECT_TRUE (sameSamples (block, before));
}

TEST (BiquadFilter, ABlockSizeOfZeroDoesNotHang)
{
    PreparedFilter f (BiquadFilterType::lowpass, 1, 1, 48000.0, 0);
    std::vector<float> frequencies (64, 1000.0f);
    auto params = constantParameters (0.0f, 0.0f);
    params.frequency = ProcessBlockParameter::fromBuffer (frequencies.data());
    auto block = filterReference::noise (64);
    f.filter.process (block.data(), block.size(), 0, params);
    EXPECT_EQ (f.filter.lastFrequency, 1000.0f);
}

TEST (BiquadFilter, ASharedDesignIsTheOneTheChannelWouldMakeItself)
{
    PreparedFilter shared (BiquadFilterType::highpass, 4, 2, 44100.0);
    PreparedFilter own (BiquadFilterType::highpass, 4, 2, 44100.0);

    // Nothing to share before channel 0 holds a design for these inputs.
    EXPECT_FALSE (shared.filter.shareDesign (0, 1, 1234.5f, -1.8f, 0.0f));

    for (const float frequency : { 1234.5f, 80.0f, 17999.0f })
    {
        shared.filter.designFor (0, frequency, -1.8f, 0.0f);
        EXPECT_FALSE (shared.filter.shareDesign (0, 1, frequency * 1.5f, -1.8f, 0.0f)); // other inputs
        ASSERT_TRUE (shared.filter.shareDesign (0, 1, frequency, -1.8f, 0.0f));
        ASSERT_TRUE (shared.filter.holdsDesign (1, frequency, -1.8f, 0.0f));

        const auto& taken = shared.filter.designFor (1, frequency, -1.8f, 0.0f);
        const auto& made = own.filter.designFor (1, frequency, -1.8f, 0.0f);
        for (const auto& [a, b] : { std::pair { taken.b0, made.b0 }, { taken.b1, made.b1 }, { taken.b2, made.b2 },
                                    { taken.a1, made.a1 }, { taken.a2, made.a2 } })
            EXPECT_EQ (a, b) << frequency;
        // The filter's latest design is the shared one, as if channel 1 had made it.
        EXPECT_EQ (shared.filter.lastFrequency, frequency);
        EXPECT_EQ (shared.filter.coefficients.b1, made.b1);
    }
}
