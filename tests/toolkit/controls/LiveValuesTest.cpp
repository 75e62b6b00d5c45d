/*
 * Checks findLiveValues, which looks up, for a parameter or a raw id, the live values the engine
 * writes for display, how many there are, and a flag. The results stay empty before the first
 * prepare and for null or unknown inputs. Once the processor is prepared, they point straight into
 * the kernel's displayValues and displayFlags tables and change as blocks are processed.
 */
#include <gtest/gtest.h>

#include "support/ControlTestSupport.h"
#include "support/ProcessorTestSupport.h"
#include "toolkit/controls/LiveValues.h"

namespace
{
using namespace testsupport;

TEST (LiveValues, AreEmptyBeforeTheProcessorsFirstPrepare)
{
    // Built without preparing, so there is nothing yet for the lookup to find.
    PreparedProcessor p (false);
    for (const auto* name : { "LFOAMeter", "EQGainLow" })
    {
        const auto live = findLiveValues (p.state(), p.base (name));
        EXPECT_EQ (live.values, nullptr) << name;
        EXPECT_EQ (live.count, 0) << name;
        EXPECT_EQ (live.flag, nullptr) << name;
    }
}

TEST (LiveValues, GiveTheMetersTwoValuesAndEveryParameterItsFlagOncePrepared)
{
    PreparedProcessor p;
    auto& k = p.kernel();

    for (const auto* name : { "LFOAMeter", "LFOBMeter" })
    {
        const auto* meter = p.base (name);
        const auto live = findLiveValues (p.state(), meter);
        // Compared as pointers: the live values are the kernel's own per-id slots, not a copy, so
        // the UI sees each write the engine makes.
        EXPECT_EQ (live.values, k.displayValues[static_cast<size_t> (meter->id)]) << name;
        EXPECT_EQ (live.count, 2) << name;
        EXPECT_EQ (live.flag, k.displayFlags[static_cast<size_t> (meter->id)]) << name;
    }

    const auto gain = findLiveValues (p.state(), p.base ("EQGainLow"));
    EXPECT_EQ (gain.values, nullptr);
    EXPECT_EQ (gain.count, 0);
    // A plain parameter has no values to show but still gets its flag from the kernel's flag
    // table.
    EXPECT_EQ (gain.flag, k.displayFlags[2]);
}

TEST (LiveValues, AreEmptyForIdsTheKernelDoesNotKnowAndWithoutAProcessor)
{
    PreparedProcessor p;
    // A negative id and ids past what the kernel knows both give empty values and no flag.
    for (int id : { -1, 29, 1000 })
    {
        const auto live = findLiveValues (&p.processor, id);
        EXPECT_EQ (live.values, nullptr) << id;
        EXPECT_EQ (live.flag, nullptr) << id;
    }

    EXPECT_EQ (findLiveValues (p.state(), nullptr).values, nullptr);
    // Either null input gives an empty result: no parameter, or no processor at all.
    EXPECT_EQ (findLiveValues (nullptr, 19).values, nullptr);
}

TEST (LiveValues, CarryWhatTheEngineWritesWhileItPlays)
{
    PreparedProcessor p;
    p.set ("LFOAAmount", 100.0f);
    p.set ("LFOASyncMode", 1.0f);  // free-running
    p.set ("LFOAFreeRate", 10.0f);

    const auto live = findLiveValues (p.state(), p.base ("LFOAMeter"));
    ASSERT_NE (live.values, nullptr);

    juce::AudioBuffer<float> buffer (hostBufferChannels (p.processor), 512);
    juce::MidiBuffer midi;
    float largest = 0.0f;
    for (int block = 0; block < 20; ++block)
    {
        fillTestSignal (buffer, 2);
        p.processor.processBlock (buffer, midi);
        // The largest magnitude over every block and every value is kept, so one block caught near
        // a zero crossing cannot fail the check; the upper bound shows the values stay within plus
        // or minus 1.
        for (int c = 0; c < live.count; ++c)
            largest = std::max (largest, std::abs (live.values[c].load()));
    }
    EXPECT_GT (largest, 0.1f);
    EXPECT_LE (largest, 1.0f);
}
} // namespace
