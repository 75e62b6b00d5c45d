/*
 * Exercises ParameterRamp, which writes a block of interpolated values into its fixed buffer. It
 * also exercises ParameterList's render pass, which takes each parameter's posted target into its
 * ramp and publishes continuous buffers by id. A ramp is set with setTarget, and each render then
 * consumes up to one block of its remaining steps. Once finished, a ramp refills its constant
 * block only when the block length changes. The worked gain example falls from 0 to -12 over 881
 * samples.
 */
#include <gtest/gtest.h>

#include "engine/parameters/ParameterDescriptors.h"
#include "engine/parameters/ParameterList.h"

#include <cmath>

namespace
{
// With 512-sample blocks, this ramp ends 369 samples into the second block, since 881 - 512 = 369.
constexpr uint64_t rampAt44k = 881;

// A gain that has been sitting at 0 dB; the expected ramp values are -12 * i / 881.
struct RampFixture : public ::testing::Test
{
    ParameterRamp ramp;

    // Clamped at 881, so indices past the end of the ramp expect the held value -12.
    float expectedFromZero (double sampleIndex) const { return static_cast<float> (-12.0 * std::min (sampleIndex, 881.0) / 881.0); }
};

// Two continuous parameters and one discrete one, as a kernel's list would hold them.
class SmallList : public ParameterList
{
public:
    SmallList()
    {
        // Sized to 4 first so ids 0 to 3 fit. Descriptor 2 is a continuous plain 0..1, 0 a
        // continuous on/off and 1 a discrete on/off; id 3 is a display-only meter.
        parametersById.resize (4, nullptr);
        const ParameterDescriptors d;
        addParameter (2, "Plain", d[2], 0.0f);
        addParameter (0, "Mute", d[0], 0.0f);
        addParameter (1, "Switch", d[1], 0.0f);
        addDisplayParameter (3, "Meter");
    }

    std::vector<int> getParameterGroup() const override { return {}; }
};
} // namespace

TEST_F (RampFixture, GainFallsToMinusTwelveOverTwoBlocks)
{
    ramp.setTarget (-12.0f, rampAt44k, false);
    // step holds the positive size of each move even though the value falls.
    EXPECT_FLOAT_EQ (ramp.step, 12.0f / 881.0f);
    EXPECT_EQ (ramp.endValue, -12.0f);
    EXPECT_EQ (ramp.target, -12.0f);

    ramp.render (512);
    for (size_t i = 0; i < 512; ++i)
        ASSERT_NEAR (ramp.buffer[i], expectedFromZero (static_cast<double> (i)), 1e-4f) << i;
    EXPECT_NEAR (ramp.buffer[511], -6.96f, 0.005f);
    // 881 - 512 steps are left for the next block.
    EXPECT_EQ (ramp.remaining, 369u);

    ramp.render (512);
    for (size_t i = 0; i < 369; ++i)
        ASSERT_NEAR (ramp.buffer[i], expectedFromZero (512.0 + static_cast<double> (i)), 1e-4f) << i;
    // Index 369 is sample 881, where the ramp lands exactly on -12.
    EXPECT_NEAR (ramp.buffer[369], -12.0f, 1e-4f);
    for (size_t i = 370; i < 512; ++i)
        ASSERT_EQ (ramp.buffer[i], -12.0f) << i; // past the end the ramp holds its end value
    EXPECT_EQ (ramp.remaining, 0u);
}

TEST_F (RampFixture, NewTargetMidRampStartsFromTheCurrentValue)
{
    ramp.setTarget (-12.0f, rampAt44k, false);
    ramp.render (512);

    const float current = expectedFromZero (512.0); // about -6.974
    // -12 * 512 / 881 is about -6.974. The new ramp starts from there, not from 0 or from the old
    // end value -12.
    EXPECT_NEAR (ramp.currentValue(), current, 1e-4f);

    ramp.setTarget (0.0f, rampAt44k, false);
    ramp.render (512);
    for (size_t i = 0; i < 512; ++i)
        ASSERT_NEAR (ramp.buffer[i], current * (1.0f - static_cast<float> (i) / 881.0f), 1e-4f) << i;

    ramp.render (512);
    // Index 368 of the second block is sample 880 of the new ramp, one step short of 0.
    EXPECT_NEAR (ramp.buffer[368], current / 881.0f, 1e-4f);
    EXPECT_EQ (ramp.buffer[369], 0.0f);
    EXPECT_EQ (ramp.buffer[511], 0.0f);
}

TEST_F (RampFixture, ZeroLengthRampMakesTheNextBlockConstant)
{
    ramp.setTarget (-12.0f, rampAt44k, false);
    ramp.render (100);

    // A zero length leaves no steps to run; constant stays false until the next render fills the
    // whole block with the end value.
    ramp.setTarget (5.0f, 0, false);
    EXPECT_EQ (ramp.remaining, 0u);
    EXPECT_FALSE (ramp.constant);

    ramp.render (100);
    for (size_t i = 0; i < 100; ++i)
        ASSERT_EQ (ramp.buffer[i], 5.0f);
    EXPECT_TRUE (ramp.constant);
    EXPECT_EQ (ramp.constantLength, 100u);
}

TEST_F (RampFixture, IdleRampFillsOnceUntilTheBlockLengthChanges)
{
    ramp.setTarget (3.0f, 0, false);
    ramp.render (64);
    EXPECT_EQ (ramp.buffer[0], 3.0f);

    ramp.buffer[0] = 99.0f; // a refill would overwrite this
    // After a constant fill, a render at the same length writes nothing, so the marker survives.
    ramp.render (64);
    EXPECT_EQ (ramp.buffer[0], 99.0f);

    // A new length forces a refill and records it in constantLength.
    ramp.render (128);
    EXPECT_EQ (ramp.buffer[0], 3.0f);
    EXPECT_EQ (ramp.buffer[127], 3.0f);
    EXPECT_EQ (ramp.constantLength, 128u);
}

TEST_F (RampFixture, IntegerTargetsRoundHalvesAwayFromZero)
{
    // The third argument rounds the end value, with halves going away from zero, while target
    // keeps the unrounded request; this holds for a zero length too.
    ramp.setTarget (2.6f, 10, true);
    EXPECT_EQ (ramp.target, 2.6f); // the value asked for, before rounding
    EXPECT_EQ (ramp.endValue, 3.0f);

    ramp.setTarget (-2.5f, 10, true);
    EXPECT_EQ (ramp.endValue, -3.0f);

    ramp.setTarget (2.5f, 0, true);
    EXPECT_EQ (ramp.endValue, 3.0f);
}

TEST_F (RampFixture, EmptyAndOversizedBlocksStayInsideTheBuffer)
{
    ramp.setTarget (-12.0f, rampAt44k, false);
    // An empty block consumes none of the 881 steps.
    ramp.render (0);
    EXPECT_EQ (ramp.remaining, rampAt44k);

    ramp.setTarget (-12.0f, 10000, false);
    ramp.render (5000); // more than a buffer: only 4096 samples are written and consumed
    // 10000 - 4096 = 5904 steps remain.
    EXPECT_EQ (ramp.remaining, 10000u - 4096u);
}

TEST (ParameterListRender, TakesPostedTargetsAndPublishesContinuousBuffers)
{
    SmallList list;
    ParameterBufferList buffers;
    list.createBufferEntries (buffers);
    ASSERT_EQ (buffers.entries.size(), 4u);

    auto* plain = list.getParameter (2);
    auto* mute = list.getParameter (0);
    ASSERT_NE (plain, nullptr);
    ASSERT_NE (mute, nullptr);
    EXPECT_EQ (list.getParameter (3), nullptr); // display-only
    EXPECT_EQ (list.getParameter (7), nullptr);

    // Targets are only posted here; renderBuffers takes them into the ramps when it renders the
    // next block.
    plain->value->postTarget (0.5f, 100);
    mute->value->postTarget (1.0f, 0);

    list.renderBuffers (64, buffers);

    // Continuous parameters publish their own ramp buffer, while the discrete switch and the meter
    // are left as null pointers.
    EXPECT_EQ (buffers.entries[2]->buffer, plain->value->ramp->buffer.get());
    EXPECT_EQ (buffers.entries[0]->buffer, mute->value->ramp->buffer.get());
    EXPECT_EQ (buffers.entries[1]->buffer, nullptr); // discrete: nothing published
    EXPECT_EQ (buffers.entries[3]->buffer, nullptr);

    // The plain ramp starts at 0 and moves 0.5 / 100 per sample, so sample 63 holds 0.315.
    EXPECT_NEAR (buffers.entries[2]->buffer[63], 0.5f * 63.0f / 100.0f, 1e-6f);
    EXPECT_EQ (buffers.entries[0]->buffer[0], 1.0f);

    // A block of 0 samples leaves the ramps and a newly posted target alone.
    plain->value->postTarget (0.0f, 10);
    list.renderBuffers (0, buffers);
    // 100 - 64 = 36 steps remain and the new target is still pending, since a zero-sample block
    // neither renders nor takes targets.
    EXPECT_EQ (plain->value->ramp->remaining, 36u);
    EXPECT_TRUE (plain->value->hasPendingTarget());
}

TEST (ParameterBufferListEntries, AreCreatedUpToTheAskedId)
{
    ParameterBufferList list;
    // ensureEntry grows entries to id + 1; a smaller or negative id leaves the size as it is.
    list.ensureEntry (3);
    EXPECT_EQ (list.entries.size(), 4u);
    list.ensureEntry (1);
    list.ensureEntry (-1);
    EXPECT_EQ (list.entries.size(), 4u);
    for (const auto& entry : list.entries)
        EXPECT_EQ (entry->buffer, nullptr);
}
