/*
 * Tests the parameter handling of FilterDSPKernel through TestKernel, a minimal subclass that
 * renders the parameter buffers on bus 0 and records each discrete-parameter hook call.
 * setParameter either sends a clamped discrete value straight to the hook or sets a clamped target
 * that process ramps toward over at least rampLength samples, about 20 ms at the prepared rate.
 * Frequencies ramp as note numbers and other values in processing units (value × scale). The first
 * prepare stands every parameter at its value without a ramp and publishes the display arrays,
 * while a later prepare keeps values. Further tests cover randomize's ranges, exclusions and
 * private generator, and a writer thread racing the audio loop.
 */
#include <gtest/gtest.h>

#include "engine/kernel/FilterDSPKernel.h"
#include "engine/parameters/EQ3ParameterList.h"
#include "engine/parameters/ParameterDescriptors.h"

#include <array>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <random>
#include <thread>

namespace
{
// MIDI note number of a frequency: 440 Hz is note 69 and each octave adds 12, so 1000 Hz is about
// 83.21.
double referenceNote (double hz) { return 69.0 + 12.0 * std::log2 (hz / 440.0); }

// Every standard descriptor as a parameter of its own, ids 0..22.
class StandardList : public ParameterList
{
public:
    StandardList()
    {
        // Each descriptor becomes parameter i, starting at its minimum; parametersById is sized to
        // numStandard before any parameter is added.
        const ParameterDescriptors d;
        parametersById.resize (ParameterDescriptors::numStandard, nullptr);
        for (size_t i = 0; i < ParameterDescriptors::numStandard; ++i)
            addParameter (static_cast<int> (i), "Standard" + std::to_string (i), d[i], d[i].min);
    }

    std::vector<int> getParameterGroup() const override { return {}; }
};

// The smallest kernel: renders the ramps on bus 0 and records what reaches the discrete hook.
class TestKernel : public FilterDSPKernel
{
public:
    explicit TestKernel (std::unique_ptr<ParameterList> list = std::make_unique<EQ3ParameterList>())
    {
        parameterList = std::move (list);
        // createBufferEntries makes the per-parameter buffers that renderBuffers fills, and -999
        // marks every id the hook has not reached yet.
        parameterList->createBufferEntries (buffers);
        for (auto& v : lastDiscrete)
            v.store (-999.0f);
    }

    void process (size_t numSamples, size_t, int busIndex) override
    {
        // Only bus 0 renders, so calls for the other buses leave buffers and ramps as they are.
        if (busIndex == 0)
            parameterList->renderBuffers (numSamples, buffers);
    }

    void discreteParameterChanged (int id, float value) override
    {
        // Stores per id and counts calls atomically, because the concurrency test reaches this
        // hook from the writer thread.
        lastDiscrete[static_cast<size_t> (id)].store (value);
        hookCalls.fetch_add (1);
    }

    void customHook() override {}

    float constrainRandomValue (std::map<int, float> chosenSoFar, int id, float value) override
    {
        // Passes the value through unchanged and records how many values had been chosen before
        // it, which the randomize test compares with the position.
        chosenSizes.push_back (chosenSoFar.size());
        return value;
    }

    // What the processor's constructor does.
    void setEveryDefault()
    {
        for (auto* p : parameterList->parameters)
            setParameter (p->id, p->defaultValue, rampLength);
    }

    // Raw rendered buffer for an id; entries is indexed directly by id.
    const float* buffer (int id) const { return buffers.entries[static_cast<size_t> (id)]->buffer; }
    const ParameterRamp& ramp (int id) const { return *parameterList->getParameter (id)->value->ramp; }

    ParameterBufferList buffers;
    // Indexed by parameter id, so every id passed to the hook must be below 32.
    std::array<std::atomic<float>, 32> lastDiscrete;
    std::atomic<int> hookCalls { 0 };
    std::vector<size_t> chosenSizes;
};

// Processing-unit value of every continuous EQ3 parameter at its default.
float defaultInProcessingUnits (const Parameter& p)
{
    // Hertz parameters are rendered as note numbers; every other parameter is rendered as its
    // default times scale.
    if (p.unit == ParameterUnit::hertz)
        return static_cast<float> (referenceNote (p.defaultValue));
    return p.defaultValue * p.scale;
}

void expectConstant (const float* buffer, size_t n, float value, float tolerance, const std::string& what)
{
    // An ASSERT failing here returns from this helper only, so the calling test carries on after
    // reporting.
    ASSERT_NE (buffer, nullptr) << what;
    for (size_t i = 0; i < n; ++i)
        ASSERT_NEAR (buffer[i], value, tolerance) << what << " at " << i;
}
} // namespace

TEST (DSPKernel, RampLengthIsTwentyMillisecondsInSinglePrecision)
{
    // Each expected count is one below rate × 0.02 (882 at 44100 is expected as 881), the result
    // the test name ties to single-precision arithmetic.
    const std::pair<double, uint64_t> cases[] = { { 22050.0, 440 }, { 44100.0, 881 }, { 48000.0, 959 }, { 96000.0, 1919 } };
    for (const auto& [rate, samples] : cases)
    {
        TestKernel kernel;
        kernel.prepare (2, rate);
        EXPECT_EQ (kernel.rampLength.load(), samples) << rate;
        EXPECT_EQ (kernel.sampleRate, rate);
    }

    TestKernel odd;
    odd.prepare (1, 44100.3);
    EXPECT_EQ (odd.sampleRate, static_cast<double> (44100.3f)); // kept in single precision
    EXPECT_EQ (odd.numChannels, 1);
}

TEST (DSPKernel, FirstPrepareStandsEveryParameterAtItsDefaultWithoutARamp)
{
    // Runs once with the processor's defaults already requested and once without, so the first
    // prepare has to establish the defaults either way.
    for (const bool processorSetDefaults : { true, false })
    {
        TestKernel kernel;
        if (processorSetDefaults)
            kernel.setEveryDefault();

        kernel.prepare (2, 44100.0);
        EXPECT_TRUE (kernel.prepared);
        kernel.process (512, 0, 0);

        for (auto* p : kernel.parameterList->parameters)
        {
            if (p->isDiscrete())
            {
                EXPECT_EQ (p->value->value.load(), p->defaultValue) << p->name;
                // lastDiscrete starts at -999, so a match with the default shows the hook received
                // it.
                EXPECT_EQ (kernel.lastDiscrete[static_cast<size_t> (p->id)].load(), p->defaultValue) << p->name;
                continue;
            }

            // A continuous parameter must have no ramp left and a buffer already flat at its
            // default in processing units.
            EXPECT_EQ (kernel.ramp (p->id).remaining, 0u) << p->name;
            expectConstant (kernel.buffer (p->id), 512, defaultInProcessingUnits (*p), 1e-4f, p->name);
        }

        // Display arrays: one flag byte per id, two zeroed floats for each meter only, published
        // once they exist.
        EXPECT_TRUE (kernel.displayArraysPublished.load());
        // 29 entries, one per id.
        ASSERT_EQ (kernel.displayFlags.size(), 29u);
        ASSERT_EQ (kernel.displayValues.size(), 29u);
        ASSERT_EQ (kernel.displayValueCounts.size(), 29u);
        for (size_t id = 0; id < 29; ++id)
        {
            ASSERT_NE (kernel.displayFlags[id], nullptr);
            EXPECT_EQ (kernel.displayFlags[id]->load(), 0);
            // Ids 19 and 28 are the meters, each with two floats; every other id has a flag but no
            // values.
            if (id == 19 || id == 28)
            {
                ASSERT_NE (kernel.displayValues[id], nullptr);
                EXPECT_EQ (kernel.displayValueCounts[id], 2);
                EXPECT_EQ (kernel.displayValues[id][0].load(), 0.0f);
                EXPECT_EQ (kernel.displayValues[id][1].load(), 0.0f);
            }
            else
            {
                EXPECT_EQ (kernel.displayValues[id], nullptr) << id;
                EXPECT_EQ (kernel.displayValueCounts[id], 0) << id;
            }
        }
    }
}

TEST (DSPKernel, ValuesGivenBeforeTheFirstPrepareSurviveIt)
{
    // A host may restore its state between construction and the first prepare.
    TestKernel kernel;
    kernel.setEveryDefault();
    // EQGainLow at -6 dB and discrete id 5 at 2, both set before the first prepare.
    kernel.setParameter (2, -6.0f, kernel.rampLength);
    kernel.setParameter (5, 2.0f, kernel.rampLength);
    const int callsBefore = kernel.hookCalls.load();

    kernel.prepare (2, 44100.0);
    kernel.process (256, 0, 0);

    // Tolerance 0: the value set before prepare stands exactly, with no ramp toward it.
    expectConstant (kernel.buffer (2), 256, -6.0f, 0.0f, "EQGainLow");
    EXPECT_EQ (kernel.parameterList->getParameter (5)->value->value.load(), 2.0f);
    EXPECT_EQ (kernel.lastDiscrete[5].load(), 2.0f);
    // prepare must not call the hook again for values that were already given.
    EXPECT_EQ (kernel.hookCalls.load(), callsBefore);
}

TEST (DSPKernel, DiscreteChangesReachTheHookAtOnceClamped)
{
    struct Case
    {
        int id;
        float value, expected;
    };
    const Case cases[] = {
        { 13, 30.0f, 17.0f },  // sync rate above its range
        { 13, 10.0f, 10.0f },
        { 5, -3.0f, 0.0f },    // output bus below its range
        { 17, 7.4f, 7.0f },    // LFO A destination, 0..7
        { 26, 6.0f, 5.0f },    // LFO B destination, 0..5
        { 11, 0.6f, 0.6f },    // clamped, not rounded: rounding is the hook's business
    };

    TestKernel kernel; // unprepared: discrete values need no audio thread
    for (const auto& c : cases)
    {
        const int before = kernel.hookCalls.load();
        // A ramp length of 0, on an unprepared kernel; the discrete value must reach the hook
        // exactly once, clamped to its range.
        kernel.setParameter (c.id, c.value, 0);
        EXPECT_EQ (kernel.hookCalls.load(), before + 1) << c.id;
        EXPECT_EQ (kernel.lastDiscrete[static_cast<size_t> (c.id)].load(), c.expected) << c.id;
        EXPECT_EQ (kernel.parameterList->getParameter (c.id)->value->value.load(), c.expected) << c.id;
    }

    // Ids without a Parameter are ignored.
    const int before = kernel.hookCalls.load();
    // 19, -1 and 400 have no Parameter in this list, so no hook call may follow.
    kernel.setParameter (19, 1.0f, 0);
    kernel.setParameter (-1, 1.0f, 0);
    kernel.setParameter (400, 1.0f, 0);
    EXPECT_EQ (kernel.hookCalls.load(), before);
}

TEST (DSPKernel, ContinuousChangesRampOverRampLengthOncePerHostBlock)
{
    TestKernel kernel;
    kernel.setEveryDefault();
    kernel.prepare (2, 44100.0);
    kernel.process (512, 0, 0);

    kernel.setParameter (2, -12.0f, kernel.rampLength);
    const auto block = [&]
    {
        kernel.process (512, 0, 0);
        kernel.process (512, 0, 1); // the other buses never advance a ramp
        kernel.process (512, 0, 2);
    };

    block();
    const float* gain = kernel.buffer (2);
    EXPECT_EQ (gain[0], 0.0f); // the block starts where the value stood
    EXPECT_NEAR (gain[1], -12.0f / 881.0f, 1e-5f);
    EXPECT_NEAR (gain[511], -12.0f * 511.0f / 881.0f, 1e-4f); // about -6.96

    block();
    // The second block continues at step 512: index 368 is step 880, and index 369 is step 881,
    // where the target is reached and then held.
    EXPECT_NEAR (gain[368], -12.0f * 880.0f / 881.0f, 1e-4f);
    EXPECT_NEAR (gain[369], -12.0f, 1e-4f);
    EXPECT_EQ (gain[511], -12.0f);

    // A shorter request still ramps over rampLength; a longer one is honoured.
    kernel.setParameter (2, 0.0f, 10);
    kernel.process (512, 0, 0);
    // The request for 10 samples is raised to 881, leaving 369 after one block; the request for
    // 2000 leaves 1488.
    EXPECT_EQ (kernel.ramp (2).remaining, 881u - 512u);
    kernel.setParameter (2, 0.0f, 2000);
    kernel.process (512, 0, 0);
    EXPECT_EQ (kernel.ramp (2).remaining, 2000u - 512u);
}

TEST (DSPKernel, NewTargetMidRampStartsFromTheCurrentValue)
{
    TestKernel kernel;
    kernel.prepare (2, 44100.0);
    kernel.setParameter (3, -12.0f, kernel.rampLength);
    kernel.process (512, 0, 0);

    // The value after 512 of 881 steps, about -6.97; the new ramp toward 0 starts there and again
    // spans 881 steps, so sample i is current × (1 − i/881).
    const float current = -12.0f * 512.0f / 881.0f;
    kernel.setParameter (3, 0.0f, kernel.rampLength);
    kernel.process (512, 0, 0);

    const float* gain = kernel.buffer (3);
    for (size_t i = 0; i < 512; ++i)
        ASSERT_NEAR (gain[i], current * (1.0f - static_cast<float> (i) / 881.0f), 1e-4f) << i;
}

TEST (DSPKernel, TargetsAreClampedAndFrequenciesRampInNoteNumbers)
{
    TestKernel kernel;
    kernel.setEveryDefault();
    kernel.prepare (2, 44100.0);

    kernel.setParameter (0, 1000.0f, kernel.rampLength);
    // Beyond the crossover's range; the expected buffer shows it clamps to 18000 Hz.
    kernel.setParameter (1, 100000.0f, kernel.rampLength);
    kernel.setParameter (2, 100.0f, kernel.rampLength);
    kernel.setParameter (15, 720.0f, kernel.rampLength); // degrees, scaled into cycles
    kernel.setParameter (16, -5.0f, kernel.rampLength);

    // Three blocks, 1536 samples, finish every 881-sample ramp, so each buffer holds its clamped
    // target.
    for (int i = 0; i < 3; ++i)
        kernel.process (512, 0, 0);

    expectConstant (kernel.buffer (0), 512, static_cast<float> (referenceNote (1000.0)), 1e-3f, "1000 Hz"); // 83.21
    expectConstant (kernel.buffer (1), 512, static_cast<float> (referenceNote (18000.0)), 1e-3f, "clamped crossover");
    expectConstant (kernel.buffer (2), 512, 24.0f, 0.0f, "clamped gain");
    expectConstant (kernel.buffer (15), 512, 0.5f, 1e-6f, "phase in cycles");
    expectConstant (kernel.buffer (16), 512, 0.0f, 0.0f, "clamped amount");
    // The stored target is already a note number, not Hz.
    EXPECT_NEAR (kernel.ramp (0).target, 83.21f, 0.01f);
}

TEST (DSPKernel, SecondPrepareLeavesValuesAlone)
{
    TestKernel kernel;
    kernel.setEveryDefault();
    kernel.prepare (2, 44100.0);
    kernel.setParameter (2, -12.0f, kernel.rampLength);
    kernel.setParameter (6, 1.0f, kernel.rampLength);
    for (int i = 0; i < 2; ++i)
        kernel.process (512, 0, 0);

    const int calls = kernel.hookCalls.load();
    // Re-preparing at another rate and channel count must make no hook calls and keep discrete
    // values, while rampLength is recomputed to 959.
    kernel.prepare (1, 48000.0);
    EXPECT_EQ (kernel.hookCalls.load(), calls);
    EXPECT_EQ (kernel.rampLength.load(), 959u);
    EXPECT_EQ (kernel.numChannels, 1);
    EXPECT_EQ (kernel.parameterList->getParameter (6)->value->value.load(), 1.0f);

    kernel.process (512, 0, 0);
    // The finished -12 dB ramp holds at -12 and does not restart.
    expectConstant (kernel.buffer (2), 512, -12.0f, 0.0f, "EQGainLow");

    kernel.setParameter (2, 0.0f, kernel.rampLength);
    kernel.process (512, 0, 0);
    // The next ramp uses the new length: 959 − 512 = 447 samples are left.
    EXPECT_EQ (kernel.ramp (2).remaining, 959u - 512u);
}

TEST (DSPKernel, EmptyBlockChangesNothing)
{
    TestKernel kernel;
    kernel.prepare (2, 44100.0);
    kernel.setParameter (2, -12.0f, kernel.rampLength);
    // A zero-sample block does not start the pending ramp; the first real block does.
    kernel.process (0, 0, 0);
    EXPECT_EQ (kernel.ramp (2).remaining, 0u);

    kernel.process (512, 0, 0);
    EXPECT_EQ (kernel.ramp (2).remaining, 881u - 512u);
    // Nor does a zero-sample block advance a running ramp.
    kernel.process (0, 0, 0);
    EXPECT_EQ (kernel.ramp (2).remaining, 881u - 512u);
}

TEST (DSPKernel, RandomizeStaysInRangeAndSkipsExcludedIds)
{
    TestKernel kernel;
    kernel.prepare (2, 44100.0);

    // Ids 5 to 10 are never randomised, 5 being the output bus; the remaining ids come back in
    // parameter-list order.
    const std::vector<int> excluded { 5, 6, 7, 8, 9, 10 };
    std::vector<int> expectedOrder;
    for (auto* p : kernel.parameterList->parameters)
        if (std::find (excluded.begin(), excluded.end(), p->id) == excluded.end())
            expectedOrder.push_back (p->id);

    for (int run = 0; run < 2000; ++run)
    {
        kernel.chosenSizes.clear();
        const auto result = kernel.randomize();
        ASSERT_EQ (result.size(), expectedOrder.size());

        for (size_t i = 0; i < result.size(); ++i)
        {
            const auto* p = result[i].first;
            const float v = result[i].second;
            ASSERT_EQ (p->id, expectedOrder[i]);
            ASSERT_GE (v, p->min) << p->name;
            ASSERT_LE (v, p->max) << p->name;
            if (p->unit == ParameterUnit::integer)
            {
                ASSERT_EQ (v, std::round (v)) << p->name;
            }
            // Each constraint sees the values chosen before it, so chosenSoFar holds exactly i
            // entries at position i.
            ASSERT_EQ (kernel.chosenSizes[i], i); // each constraint sees the values chosen before it
        }
    }
}

TEST (DSPKernel, RandomizeGivesWholeNumbersAndOnOffValuesForEveryStandardDescriptor)
{
    TestKernel kernel (std::make_unique<StandardList>());
    kernel.prepare (2, 44100.0);

    int ons = 0, offs = 0;
    for (int run = 0; run < 2000; ++run)
    {
        for (const auto& [p, v] : kernel.randomize())
        {
            ASSERT_GE (v, p->min) << p->name;
            ASSERT_LE (v, p->max) << p->name;
            if (p->unit == ParameterUnit::integer)
            {
                ASSERT_EQ (v, std::round (v)) << p->name;
            }
            if (p->unit == ParameterUnit::onOff)
            {
                // An on/off value must come out as exactly 0 or 1, never as a fraction.
                ASSERT_TRUE (v == 0.0f || v == 1.0f) << p->name;
                (v == 1.0f ? ons : offs)++;
            }
        }
    }

    // "rand() % 1000 > 500" on a 0..32767 scale: on a little under half the time.
    const double share = ons / static_cast<double> (ons + offs);
    EXPECT_GT (share, 0.45);
    EXPECT_LT (share, 0.53);
}

TEST (DSPKernel, EachKernelDrawsFromItsOwnGeneratorAndLeavesTheCRuntimeAlone)
{
    // Records what rand() returns after seeding 1234; after reseeding, two randomize calls must
    // leave that sequence where it was, so randomize never draws from rand().
    std::srand (1234);
    const int expectedNext = std::rand();

    TestKernel a, b;
    a.prepare (2, 44100.0);
    b.prepare (2, 44100.0);

    std::srand (1234);
    const auto ra = a.randomize();
    const auto rb = b.randomize();
    EXPECT_EQ (std::rand(), expectedNext);

    bool differ = false;
    // Two kernels prepared back to back must produce a different value somewhere.
    for (size_t i = 0; i < ra.size(); ++i)
        differ = differ || ra[i].second != rb[i].second;
    EXPECT_TRUE (differ) << "two kernels prepared together must not share a random sequence";
}

TEST (DSPKernel, ConcurrentChangesNeverTearARamp)
{
    TestKernel kernel;
    kernel.setEveryDefault();
    kernel.prepare (2, 44100.0);

    const float lo = -60.0f, hi = 24.0f, last = -3.0f;
    // The largest per-sample change a full-range ramp can make: 84 dB over 881 steps, about 0.095
    // dB; the 0.1% slack allows for float rounding.
    const float maxStep = (hi - lo) / 881.0f;
    std::atomic<bool> done { false };

    std::thread writer ([&]
    {
        std::mt19937 rng (7);
        std::uniform_real_distribution<float> gain (lo, hi);
        for (int i = 0; i < 20000; ++i)
        {
            kernel.setParameter (2, gain (rng), kernel.rampLength);
            // Discrete id 13 changes in the same loop, cycling through 0 to 17, so hook calls race
            // the rendering too.
            kernel.setParameter (13, static_cast<float> (i % 18), kernel.rampLength);
            if (i % 64 == 0)
                std::this_thread::yield();
        }
        kernel.setParameter (2, last, kernel.rampLength);
        kernel.setParameter (13, 9.0f, kernel.rampLength);
        done.store (true);
    });

    // The audio thread: every sample follows the one before by at most one ramp step.
    float previous = 0.0f;
    bool first = true;
    size_t blocks = 0;
    const auto renderAndCheck = [&]
    {
        kernel.process (64, 0, 0);
        const float* gain = kernel.buffer (2);
        for (size_t i = 0; i < 64; ++i)
        {
            if (! first)
            {
                ASSERT_LE (std::abs (gain[i] - previous), maxStep * 1.001f) << "block " << blocks << " sample " << i;
            }
            ASSERT_GE (gain[i], lo);
            ASSERT_LE (gain[i], hi);
            previous = gain[i];
            first = false;
        }
        ++blocks;
    };

    // The audio loop runs until the writer finishes, capped at 200000 blocks so that it cannot
    // spin forever.
    while (! done.load() && blocks < 200000)
        renderAndCheck();
    writer.join();

    for (int i = 0; i < 16; ++i) // 1024 samples: past any ramp of 881
        renderAndCheck();

    // After the last target of -3 dB and 1024 further samples, the buffer must hold it exactly,
    // and the final discrete value 9 must be both stored and reported.
    expectConstant (kernel.buffer (2), 64, last, 0.0f, "last target");
    EXPECT_EQ (kernel.lastDiscrete[13].load(), 9.0f);
    EXPECT_EQ (kernel.parameterList->getParameter (13)->value->value.load(), 9.0f);
}
