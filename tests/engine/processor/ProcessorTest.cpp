/*
 * Unit tests of QuillaroProcessor called directly. They cover the bus names and layout rule, the
 * 27 host parameters with their ranges, defaults and texts, the snapping of mapped ranges to
 * thousandths, and the audio path. ProcessorFixture owns one processor: prepare sets the rate and
 * block size and calls prepareToPlay, and run then feeds it continuous blocks of the test signal
 * and returns the last one, so tests call prepare before run. Several tests cast processor.kernel
 * to EQ3DSPKernel and read its parameter and band buffers, to check ramps and routing against the
 * output.
 */
#include "engine/kernel/EQ3DSPKernel.h"
#include "engine/parameters/Parameter.h"
#include "engine/parameters/ParameterList.h"
#include "product/QuillaroProcessor.h"
#include "support/ProcessorTestSupport.h"

#include <gtest/gtest.h>

using namespace testsupport;

namespace
{
using Layout = juce::AudioProcessor::BusesLayout;

// One input bus and three output buses in the processor's order: main output, then the two
// auxiliary outputs.
Layout makeLayout (juce::AudioChannelSet in, juce::AudioChannelSet main, juce::AudioChannelSet aux1, juce::AudioChannelSet aux2)
{
    Layout layout;
    layout.inputBuses.add (in);
    layout.outputBuses.add (main);
    layout.outputBuses.add (aux1);
    layout.outputBuses.add (aux2);
    return layout;
}

struct ProcessorFixture : ::testing::Test
{
    // The defaults are 48 kHz and 512 samples; run's block size should not exceed the one given
    // here.
    void prepare (double sampleRate = 48000.0, int blockSize = 512)
    {
        processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
        processor.prepareToPlay (sampleRate, blockSize);
    }

    // Runs blocks of the test signal; returns the last buffer.
    juce::AudioBuffer<float> run (int numBlocks, int blockSize)
    {
        // Sized for every enabled channel of every bus, as a host would pass it.
        juce::AudioBuffer<float> buffer (hostBufferChannels (processor), blockSize);
        juce::MidiBuffer midi;
        for (int b = 0; b < numBlocks; ++b)
        {
            // Only the input channels are filled; the offset b * blockSize makes each block
            // continue the signal where the last ended.
            fillTestSignal (buffer, processor.getTotalNumInputChannels(), b * blockSize);
            processor.processBlock (buffer, midi);
        }
        return buffer;
    }

    QuillaroProcessor processor;
};

float peak (const juce::AudioBuffer<float>& buffer, int channel)
{
    // Absolute peak over the whole buffer length of one channel.
    return buffer.getMagnitude (channel, 0, buffer.getNumSamples());
}
} // namespace

TEST (ProcessorBuses, NamesAndDefaultLayout)
{
    QuillaroProcessor processor;
    ASSERT_EQ (processor.getBusCount (true), 1);
    ASSERT_EQ (processor.getBusCount (false), 3);
    EXPECT_EQ (processor.getBus (true, 0)->getName(), "Main Input");
    const char* outputs[] = { "Output 1", "Output 2", "Output 3" };
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ (processor.getBus (false, i)->getName(), outputs[i]);
        EXPECT_EQ (processor.getBus (false, i)->getCurrentLayout(), juce::AudioChannelSet::stereo());
        EXPECT_TRUE (processor.getBus (false, i)->isEnabled());
    }
    EXPECT_EQ (processor.getName(), "ORVANE Quillaro");
    EXPECT_EQ (processor.getNumPrograms(), 1);
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    // A processor with one program must still give it a name a host can list.
    EXPECT_EQ (processor.getProgramName (0), "Current Settings") << "a host lists the one program by this name";
    EXPECT_EQ (processor.getTailLengthSeconds(), 0.0);
    EXPECT_FALSE (processor.acceptsMidi());
    EXPECT_TRUE (processor.hasEditor());
}

TEST (ProcessorBuses, LayoutRule)
{
    QuillaroProcessor processor;
    const auto mono = juce::AudioChannelSet::mono();
    const auto stereo = juce::AudioChannelSet::stereo();
    const auto quad = juce::AudioChannelSet::quadraphonic();
    const auto none = juce::AudioChannelSet::disabled();

    struct Case { Layout layout; bool supported; const char* what; };
    // The rule the cases trace: main input and main output must have the same layout, mono or
    // stereo, while the auxiliary outputs may be any layout or disabled.
    const Case cases[] = {
        { makeLayout (stereo, stereo, stereo, stereo), true, "stereo in, stereo out" },
        { makeLayout (mono, mono, stereo, stereo), true, "mono in, mono out, stereo aux" },
        { makeLayout (mono, mono, mono, none), true, "aux of any layout" },
        { makeLayout (stereo, stereo, quad, mono), true, "aux unconstrained" },
        { makeLayout (mono, stereo, stereo, stereo), false, "mono in, stereo out" },
        { makeLayout (stereo, mono, stereo, stereo), false, "stereo in, mono out" },
        { makeLayout (quad, quad, stereo, stereo), false, "main output neither mono nor stereo" },
        { makeLayout (none, none, stereo, stereo), false, "main output disabled" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (processor.checkBusesLayoutSupported (c.layout), c.supported) << c.what;
}

TEST (ProcessorParameters, HostLayoutMatchesTheEngine)
{
    QuillaroProcessor processor;
    const auto& params = processor.getParameters();
    const char* expectedIds[] = {
        "EQLowFrequency", "EQHighFrequency", "EQGainLow", "EQGainMid", "EQGainHigh",
        "EQOutputLow", "EQOutputMid", "EQOutputHigh", "EQMuteLow", "EQMuteMid", "EQMuteHigh",
        "LFOAAmount", "LFOADestination", "LFOAFreeRate", "LFOASyncRate", "LFOASyncMode", "LFOAOffset", "LFOAPhase", "LFOAType",
        "LFOBAmount", "LFOBDestination", "LFOBFreeRate", "LFOBSyncRate", "LFOBSyncMode", "LFOBOffset", "LFOBPhase", "LFOBType"
    };
    // The order below is the host's parameter order, and also the order in which the kernel's
    // parameter buffers are indexed.
    ASSERT_EQ (params.size(), 27);
    for (int i = 0; i < 27; ++i)
    {
        auto* p = dynamic_cast<juce::RangedAudioParameter*> (params[i]);
        ASSERT_NE (p, nullptr);
        EXPECT_EQ (p->getParameterID(), expectedIds[i]);
        EXPECT_EQ (p->getName (100), expectedIds[i]);
        // Labels are empty because the unit is part of each value's text, such as 50Hz.
        EXPECT_EQ (p->getLabel(), "");
    }

    // Classes, ranges, defaults and texts.
    auto* syncRate = dynamic_cast<juce::AudioParameterInt*> (parameter (processor, "LFOASyncRate"));
    ASSERT_NE (syncRate, nullptr);
    EXPECT_EQ (syncRate->getRange().getStart(), 0);
    EXPECT_EQ (syncRate->getRange().getEnd(), 17);
    // The default index 4 reads 2/1; index 10 reads 1/4.
    EXPECT_EQ (syncRate->get(), 4);
    EXPECT_EQ (syncRate->getCurrentValueAsText(), "2/1");
    // getText is called through the base class interface with a normalised position, as a host
    // calls it.
    EXPECT_EQ (static_cast<juce::AudioProcessorParameter*> (syncRate)->getText (syncRate->convertTo0to1 (10.0f), 100), "1/4");

    auto* destinationB = dynamic_cast<juce::AudioParameterInt*> (parameter (processor, "LFOBDestination"));
    ASSERT_NE (destinationB, nullptr);
    // The two destination lists differ in length: LFO B ends at 5 and LFO A at 7.
    EXPECT_EQ (destinationB->getRange().getEnd(), 5);
    EXPECT_EQ (dynamic_cast<juce::AudioParameterInt*> (parameter (processor, "LFOADestination"))->getRange().getEnd(), 7);

    auto* mute = dynamic_cast<juce::AudioParameterBool*> (parameter (processor, "EQMuteLow"));
    ASSERT_NE (mute, nullptr);
    EXPECT_FALSE (mute->get());

    struct TextCase { const char* id; float value; const char* text; };
    const TextCase texts[] = {
        { "EQLowFrequency", 50.0f, "50Hz" },
        { "EQGainMid", -12.0f, "-12dB" },
        { "LFOAFreeRate", 1.0f, "1.00Hz" },
        { "LFOAAmount", 87.0f, "87%" },
        { "LFOBPhase", -90.0f, "-90\xc2\xb0" },
        { "EQOutputMid", 2.0f, "2" },
    };
    for (const auto& t : texts)
    {
        auto* p = parameter (processor, t.id);
        ASSERT_NE (p, nullptr) << t.id;
        // The expected texts are UTF-8 byte strings, so they are converted with fromUTF8 before
        // comparing, which matters for the non-ASCII unit.
        EXPECT_EQ (p->getText (p->convertTo0to1 (t.value), 100), juce::String::fromUTF8 (t.text)) << t.id;
    }
}

TEST (ProcessorParameters, MappedRangesSnapToThousandths)
{
    QuillaroProcessor processor;
    for (const char* id : { "EQLowFrequency", "EQHighFrequency", "EQGainLow", "LFOAFreeRate", "LFOBFreeRate" })
    {
        auto* p = parameter (processor, id);
        const auto& range = p->getNormalisableRange();
        // 98 evenly spaced values from start to end, ending at the last step that does not pass
        // the end.
        for (float v = range.start; v <= range.end; v += (range.end - range.start) / 97.0f)
        {
            const float n = range.convertTo0to1 (v);
            const float thousandths = n * 1000.0f;
            // Every value must map to a whole number of thousandths of the normalised range,
            // within 0.001 of a thousandth.
            EXPECT_NEAR (thousandths, std::round (thousandths), 1.0e-3f) << id << " at " << v;
            // Back and forth lands on the mapper's value at that thousandth.
            EXPECT_FLOAT_EQ (range.convertFrom0to1 (range.convertTo0to1 (range.convertFrom0to1 (n))), range.convertFrom0to1 (n));
        }
    }

    // Geometric middle of the crossover range, and the linear ones.
    EXPECT_NEAR (parameter (processor, "EQLowFrequency")->convertFrom0to1 (0.5f), 948.68f, 0.05f);
    // Linear ranges put their middle at the arithmetic mean: 0 for the phase and 50 for the
    // offset.
    EXPECT_NEAR (parameter (processor, "LFOAPhase")->convertFrom0to1 (0.5f), 0.0f, 1.0e-4f);
    EXPECT_NEAR (parameter (processor, "LFOAOffset")->convertFrom0to1 (0.5f), 50.0f, 1.0e-4f);
}

TEST_F (ProcessorFixture, ParameterChangeMarksThePresetAndRampsTheKernel)
{
    prepare (44100.0);
    // The flags are cleared first, so the checks below prove that the parameter change itself set
    // them.
    processor.presetModified = false;
    processor.presetStateChanged = false;

    setValue (processor, "EQGainLow", -12.0f);
    EXPECT_TRUE (processor.presetModified);
    EXPECT_TRUE (processor.presetStateChanged);

    // The kernel ramps over 881 samples at 44.1 kHz towards the host value (positions are
    // thousandths, so -12 dB arrives as the mapper's value at the nearest thousandth).
    const float target = parameter (processor, "EQGainLow")->convertFrom0to1 (parameter (processor, "EQGainLow")->getValue());
    EXPECT_NEAR (target, -12.0f, 0.05f);
    auto* kernel = static_cast<EQ3DSPKernel*> (processor.kernel);
    run (1, 512);
    // Buffer 2 is EQGainLow, the third parameter in host order. The ramp runs linearly from 0, so
    // sample i holds target * i / 881: sample 511 of the first block gives 511/881.
    const float* gain = kernel->getParameterBuffer (2);
    EXPECT_NEAR (gain[511], target * 511.0f / 881.0f, 1.0e-4f);
    run (1, 512);
    // Sample 368 of the second block is overall sample 880, giving 880/881; from sample 369,
    // overall 881, the value holds at the target.
    EXPECT_NEAR (kernel->getParameterBuffer (2)[368], target * 880.0f / 881.0f, 1.0e-4f);
    EXPECT_FLOAT_EQ (kernel->getParameterBuffer (2)[369], target);
    EXPECT_FLOAT_EQ (kernel->getParameterBuffer (2)[511], target);
}

TEST_F (ProcessorFixture, DefaultsSendEveryBandToTheMainOutput)
{
    prepare();
    // Four blocks at the defaults with no settings changed.
    auto buffer = run (4, 512);
    // Channels 0..1 are Output 1, 2..3 Output 2, 4..5 Output 3.
    EXPECT_GT (peak (buffer, 0), 0.1f);
    EXPECT_GT (peak (buffer, 1), 0.1f);
    // Channels 2 to 5 must be exactly zero, not merely quiet.
    for (int c = 2; c < 6; ++c)
        EXPECT_EQ (peak (buffer, c), 0.0f) << c;
}

TEST_F (ProcessorFixture, RoutingAndMutes)
{
    prepare();
    // Low goes to Output 2 and high to Output 3, while mid stays on the main output; mid and high
    // are muted.
    setValue (processor, "EQOutputHigh", 2.0f);
    setValue (processor, "EQMuteHigh", 1.0f);
    setValue (processor, "EQOutputLow", 1.0f);
    setValue (processor, "EQMuteMid", 1.0f);
    auto buffer = run (8, 512); // well past the 20 ms ramps

    auto* kernel = static_cast<EQ3DSPKernel*> (processor.kernel);
    for (int c = 0; c < 2; ++c)
    {
        // Band buffers are laid out as channel * 3 + band, with band 0 the low band and band 2 the
        // high band.
        const float* low = kernel->bandBuffers[static_cast<size_t> (c * 3 + 0)].get();
        const float* high = kernel->bandBuffers[static_cast<size_t> (c * 3 + 2)].get();
        for (int i = 0; i < 512; ++i)
        {
            ASSERT_EQ (buffer.getSample (0 + c, i), 0.0f) << "main: low routed away, mid and high muted";
            ASSERT_EQ (buffer.getSample (2 + c, i), low[i]) << "bus 2 carries the low band";
            // Output 3 carries the high band although it is muted, because mutes silence the main
            // output only.
            ASSERT_EQ (buffer.getSample (4 + c, i), high[i]) << "mutes act on the main output only";
        }
    }
    // Without a non-zero high band, the exact comparisons above could pass with all zeros.
    EXPECT_GT (peak (buffer, 4), 0.01f);
}

TEST_F (ProcessorFixture, LongHostBlocksEqualConsecutiveShortOnes)
{
    prepare();
    setValue (processor, "LFOAAmount", 80.0f);
    setValue (processor, "LFOADestination", 2.0f); // LowFreq
    setValue (processor, "LFOASyncMode", 1.0f);
    setValue (processor, "LFOAFreeRate", 3.0f);
    setValue (processor, "EQOutputMid", 1.0f);

    // The reference is prepared for 4096-sample blocks and given the same five settings, so only
    // the way blocks are split differs.
    QuillaroProcessor reference;
    reference.setRateAndBufferSizeDetails (48000.0, 4096);
    reference.prepareToPlay (48000.0, 4096);
    for (const auto& [id, v] : std::initializer_list<std::pair<const char*, float>> {
             { "LFOAAmount", 80.0f }, { "LFOADestination", 2.0f }, { "LFOASyncMode", 1.0f }, { "LFOAFreeRate", 3.0f }, { "EQOutputMid", 1.0f } })
        setValue (reference, id, v);

    // 10000 samples is 4096 + 4096 + 1808, the slice lengths used below, given in one call to a
    // processor prepared for 512.
    juce::AudioBuffer<float> longBlock (6, 10000);
    fillTestSignal (longBlock, 2);
    juce::MidiBuffer midi;
    processor.processBlock (longBlock, midi);

    // The engine slices at 4096 samples; ramps advance per slice, as with separate host blocks.
    int start = 0;
    for (int length : { 4096, 4096, 1808 })
    {
        juce::AudioBuffer<float> slice (6, length);
        // Each slice's signal starts at its position in the long block, so the inputs match sample
        // for sample.
        fillTestSignal (slice, 2, start);
        reference.processBlock (slice, midi);
        for (int c = 0; c < 6; ++c)
            for (int i = 0; i < length; ++i)
                ASSERT_EQ (longBlock.getSample (c, start + i), slice.getSample (c, i)) << "channel " << c << " sample " << start + i;
        start += length;
    }
}

TEST_F (ProcessorFixture, MonoMainOutputClearsAuxiliaryChannelsItDoesNotFeed)
{
    const auto mono = juce::AudioChannelSet::mono();
    const auto stereo = juce::AudioChannelSet::stereo();
    // Mono main with stereo auxiliaries is one of the layouts LayoutRule accepts.
    ASSERT_TRUE (processor.setBusesLayout (makeLayout (mono, mono, stereo, stereo)));
    prepare();
    setValue (processor, "EQOutputLow", 1.0f);
    setValue (processor, "EQOutputHigh", 2.0f);

    // Host buffer: main mono (channel 0), Output 2 channels 1..2, Output 3 channels 3..4.
    juce::AudioBuffer<float> buffer (5, 256);
    juce::MidiBuffer midi;
    for (int block = 0; block < 4; ++block)
    {
        buffer.clear();
        fillTestSignal (buffer, 1, block * 256);
        for (int c = 1; c < 5; ++c)
            juce::FloatVectorOperations::fill (buffer.getWritePointer (c), 123.0f, 256); // host garbage
        processor.processBlock (buffer, midi);
    }
    EXPECT_GT (peak (buffer, 1), 0.01f);  // Output 2, left: the low band
    EXPECT_EQ (peak (buffer, 2), 0.0f);   // Output 2, right: not handed to the kernel, cleared
    EXPECT_GT (peak (buffer, 3), 0.001f); // Output 3, left: the high band
    EXPECT_EQ (peak (buffer, 4), 0.0f);
}

TEST_F (ProcessorFixture, EmptyBlocksAndMissingBusesTouchNothing)
{
    prepare();
    // A zero-length block must return without processing or writing anything.
    juce::AudioBuffer<float> empty (6, 0);
    juce::MidiBuffer midi;
    processor.processBlock (empty, midi);

    // Auxiliary buses switched off: the kernel gets null pointers for them.
    const auto stereo = juce::AudioChannelSet::stereo();
    const auto none = juce::AudioChannelSet::disabled();
    // With the auxiliaries disabled, the host buffer holds only the two main channels.
    ASSERT_TRUE (processor.setBusesLayout (makeLayout (stereo, stereo, none, none)));
    prepare();
    // The low band is routed to a disabled bus, so the kernel must receive no pointer for it and
    // still return finite main output.
    setValue (processor, "EQOutputLow", 1.0f);
    juce::AudioBuffer<float> buffer (2, 512);
    fillTestSignal (buffer, 2);
    processor.processBlock (buffer, midi);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < 512; ++i)
            ASSERT_TRUE (std::isfinite (buffer.getSample (c, i)));
}
