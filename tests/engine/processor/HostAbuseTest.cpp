/*
 * Stress tests for the processor under host-like conditions. A first check proves that the
 * allocation counter registers heap use at all. A second run prepares the processor at five sample
 * rates, twice each, and feeds it randomly sized blocks of a test signal while a second thread
 * sets random parameters. Each block must allocate nothing and leave only finite, normal samples;
 * forty silent blocks per rate then follow. The audio loop and the automation thread share the
 * processor, and the running flag must be cleared before the thread is joined.
 */
#include "product/QuillaroProcessor.h"
#include "support/AllocationCounter.h"
#include "support/ProcessorTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <random>
#include <thread>

using namespace testsupport;

namespace
{
// ASSERT_TRUE in this void helper returns from the helper at the first bad sample, so one failure
// is reported per call while the calling test keeps running.
void expectCleanOutput (const juce::AudioBuffer<float>& buffer, int numSamples, const std::string& where)
{
    for (int c = 0; c < buffer.getNumChannels(); ++c)
        for (int i = 0; i < numSamples; ++i)
            ASSERT_TRUE (isFiniteAndNormal (buffer.getSample (c, i)))
                << where << ": channel " << c << " sample " << i << " = " << buffer.getSample (c, i);
}
} // namespace

// Drives the processor the way real hosts do: odd sample rates, block sizes from 0 to 8192,
// automation from another thread while audio runs, repeated preparation without release.
TEST (HostAbuse, AllocationCounterSeesAllocations)
{
    // The new expression allocates the vector object and then its 16-float storage, so a working
    // counter reports at least 2; a counter that saw nothing would make the zero-allocation checks
    // below pass without meaning.
    ScopedAllocationCounter counter;
    auto* block = new std::vector<float> (16);
    delete block;
    EXPECT_GE (counter.count(), 2u);
}

TEST (HostAbuse, SurvivesWhatHostsDo)
{
    QuillaroProcessor processor;
    const int maxBlock = 8192;
    juce::AudioBuffer<float> buffer (hostBufferChannels (processor), maxBlock);
    juce::MidiBuffer midi;
    // A fixed seed makes the sequence of block sizes the same on every run, so a failing block can
    // be reproduced.
    std::mt19937 rng (1234);

    // Everything moving: both LFOs, stereo phase, the heavier destinations.
    processor.setRateAndBufferSizeDetails (44100.0, 512);
    processor.prepareToPlay (44100.0, 512);
    setValue (processor, "LFOAAmount", 100.0f);
    setValue (processor, "LFOADestination", 2.0f);
    setValue (processor, "LFOAPhase", 90.0f);
    setValue (processor, "LFOASyncMode", 1.0f);
    setValue (processor, "LFOAFreeRate", 10.0f);
    setValue (processor, "LFOBAmount", 100.0f);
    setValue (processor, "LFOBDestination", 1.0f);
    setValue (processor, "LFOBType", 5.0f);

    // Shared with the automation thread; the audio loop clears it at the end so the thread's loop
    // can finish.
    std::atomic<bool> running { true };
    std::thread automation ([&]
    {
        // The thread has its own generator, so the two threads never share one.
        std::mt19937 automationRng (99);
        std::uniform_real_distribution<float> unit (0.0f, 1.0f);
        const char* ids[] = { "EQLowFrequency", "EQHighFrequency", "EQGainLow", "EQGainMid", "EQGainHigh",
                              "EQMuteMid", "EQOutputHigh", "LFOAAmount", "LFOAFreeRate", "LFOBPhase",
                              "LFOBSyncRate", "LFOBDestination", "LFOAType", "LFOBSyncMode", "LFOAOffset" };
        while (running.load())
        {
            auto* p = parameter (processor, ids[automationRng() % std::size (ids)]);
            // The random number is used directly as a normalised position, so every parameter
            // sweeps its whole 0..1 range, including the switch and choice positions.
            p->setValueNotifyingHost (unit (automationRng));
            std::this_thread::yield();
        }
    });

    // Each size is at most maxBlock, so every view fits the preallocated buffer; 0 and the sizes
    // around powers of two are included.
    const int blockSizes[] = { 0, 1, 7, 64, 100, 511, 512, 1024, 4095, 4096, 4097, 8191, 8192 };
    for (double rate : { 22050.0, 44100.0, 48000.0, 96000.0, 192000.0 })
    {
        // Twice, without release in between, as some hosts do.
        for (int again = 0; again < 2; ++again)
        {
            // Preparing at maxBlock rather than at a listed size means every block size above is
            // within the prepared maximum.
            processor.setRateAndBufferSizeDetails (rate, maxBlock);
            processor.prepareToPlay (rate, maxBlock);
        }

        for (int block = 0; block < 40; ++block)
        {
            const int n = blockSizes[rng() % std::size (blockSizes)];
            // The view borrows the big buffer's channel pointers with length n and is built
            // outside the counter's scope, so only processBlock is measured.
            juce::AudioBuffer<float> view (buffer.getArrayOfWritePointers(), buffer.getNumChannels(), n);
            fillTestSignal (view, 2, block * 997);

            size_t allocations = 0;
            {
                // The counter is scoped to the single processBlock call and is read before it is
                // destroyed.
                ScopedAllocationCounter counter;
                processor.processBlock (view, midi);
                allocations = counter.count();
            }
            EXPECT_EQ (allocations, 0u) << "block of " << n << " at " << rate;
            expectCleanOutput (view, n, "rate " + std::to_string (rate) + ", block of " + std::to_string (n));
        }

        // Silence after signal: the filters decay towards denormals, which must not appear.
        for (int block = 0; block < 40; ++block)
        {
            juce::AudioBuffer<float> view (buffer.getArrayOfWritePointers(), buffer.getNumChannels(), 4096);
            // All channels are zeroed, so the engine only produces what its filters still hold
            // from the signal before.
            view.clear();
            processor.processBlock (view, midi);
            expectCleanOutput (view, 4096, "silence at " + std::to_string (rate));
        }
    }

    // Without this, join would wait forever on the endless automation loop.
    running = false;
    automation.join();
}
