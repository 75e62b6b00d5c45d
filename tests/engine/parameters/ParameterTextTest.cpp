/*
 * Checks how Parameter turns a value into display text and how Parameter, ParameterValue and
 * ParameterUI objects are built. getText takes its format from a text function, a value list or
 * the unit, with a small-range rule that overrides the unit's decimals. formatNumber produces the
 * number part alone. The model tests follow a target from postTarget through applyPendingTarget
 * into the ramp of a continuous value.
 */
#include <gtest/gtest.h>

#include "engine/parameters/Parameter.h"
#include "engine/parameters/ValueMappers.h"

namespace
{
// Sets only range, unit and flags; scale, mappers, text function, choices and value list keep
// their defaults.
ParameterDescriptor describe (float min, float max, ParameterUnit unit, ParameterFlags flags = ParameterFlags::none)
{
    ParameterDescriptor d;
    d.min = min;
    d.max = max;
    d.unit = unit;
    d.flags = flags;
    return d;
}

struct TextCase
{
    const char* what;
    ParameterDescriptor descriptor;
    float value;
    std::string expected;
};
} // namespace

TEST (ParameterText, EveryUnitFormatsAsItsRuleSays)
{
    using U = ParameterUnit;
    using F = ParameterFlags;

    ParameterDescriptor syncRate = describe (0.0f, 17.0f, U::integer, F::discrete);
    syncRate.textFunction = syncRateToText;

    // A value list on a hertz unit. The cases below show the listed number with no unit suffix,
    // picked by rounding the value to an index.
    ParameterDescriptor listed = describe (0.0f, 2.0f, U::hertz);
    listed.valueList = { 0.375f, 16.0f, 0.5f };

    const auto degreeSign = std::string ("\xc2\xb0");

    // Hertz gets no decimals at a size of 10 or more and one decimal below that, judged before
    // rounding, so 9.96 prints "10.0Hz". A rate without rateInHertz shows its period, so 2 reads
    // "500ms" and 0.5 reads "2.0s". Milliseconds switch to one-decimal seconds at 1000. Units with
    // no rule, including values outside the enum, fall back to one decimal.
    const TextCase cases[] = {
        { "hertz, 10 or more", describe (20, 20000, U::hertz), 250.0f, "250Hz" },
        { "hertz, below 10", describe (20, 20000, U::hertz), 5.5f, "5.5Hz" },
        { "hertz, -10 or less", describe (-20, 20, U::hertz), -12.0f, "-12Hz" },
        { "hertz, exactly 10", describe (20, 20000, U::hertz), 10.0f, "10Hz" },
        { "hertz, exactly -10", describe (-20, 20, U::hertz), -10.0f, "-10Hz" },
        { "hertz, just below 10 rounds in 1 decimal", describe (20, 20000, U::hertz), 9.96f, "10.0Hz" },
        { "decibels", describe (-60, 24, U::decibels), -12.0f, "-12dB" },
        { "decibels, rounded", describe (-60, 24, U::decibels), -12.4f, "-12dB" },
        { "rate in Hz", describe (0.025f, 10, U::rate, F::rateInHertz), 1.0f, "1.00Hz" },
        { "rate as period in ms", describe (0.0625f, 40, U::rate), 2.0f, "500ms" },
        { "rate as period in s", describe (0.0625f, 40, U::rate), 0.5f, "2.0s" },
        { "milliseconds below 1000", describe (0, 16000, U::milliseconds), 999.0f, "999ms" },
        { "milliseconds from 1000", describe (0, 16000, U::milliseconds), 1500.0f, "1.5s" },
        { "milliseconds at 1000", describe (0, 16000, U::milliseconds), 1000.0f, "1.0s" },
        { "percent", describe (0, 100, U::percent), 87.0f, "87%" },
        { "percent, rounded", describe (0, 100, U::percent), 87.4f, "87%" },
        { "seconds", describe (0, 10, U::seconds), 2.26f, "2.3s" },
        { "degrees", describe (-180, 180, U::degrees), 45.0f, "45" + degreeSign },
        { "integer", describe (-12, 12, U::integer), 3.0f, "3" },
        { "plain", describe (0, 10, U::plain), 3.14f, "3.1" },
        { "plain 0..1 keeps 1 decimal", describe (0, 1, U::plain), 0.5f, "0.5" },
        { "semitones", describe (-24, 24, U::semitones), 3.14f, "3.1" },
        { "angle", describe (-180, 180, U::angle), 3.14f, "3.1" },
        { "generic", describe (0, 10, U::generic), 3.14f, "3.1" },
        { "unknown unit", describe (0, 10, static_cast<U> (99)), 3.14f, "3.1" },
        { "negative unknown unit", describe (0, 10, static_cast<U> (-1)), 3.14f, "3.1" },
        { "small range, positive", describe (-0.5f, 0.5f, U::plain), 0.25f, ".25" },
        { "small range, negative", describe (-0.5f, 0.5f, U::plain), -0.25f, "-.25" },
        { "small range, zero", describe (-0.5f, 0.5f, U::plain), 0.0f, ".00" },
        { "small range, half", describe (-0.5f, 0.5f, U::plain), 0.5f, ".50" },
        { "small range overrides a unit's decimals", describe (-0.5f, 0.5f, U::decibels), 0.25f, ".25dB" },
        { "small range, integer unit", describe (-0.5f, 0.5f, U::integer), -0.25f, "-.25" },
        { "on/off at 0.6", describe (0, 1, U::onOff), 0.6f, "On" },
        { "on/off at 1", describe (0, 1, U::onOff), 1.0f, "On" },
        { "on/off at 0.4", describe (0, 1, U::onOff), 0.4f, "Off" },
        { "on/off at 2", describe (0, 1, U::onOff), 2.0f, "Off" },
        { "text function wins over the unit", syncRate, 10.0f, "1/4" },
        { "text function at the sync default", syncRate, 4.0f, "2/1" },
        { "text function rounds to nearest", syncRate, 9.6f, "1/4" },
        { "value list, fraction", listed, 0.0f, "0.375" },
        { "value list, whole number", listed, 1.0f, "16" },
        { "value list, rounded index", listed, 1.6f, "0.5" },
    };

    // A -0.5 to 0.5 range forces two decimals with no leading zero, even for decibels and
    // integers. On/off reads "On" for 0.6 and 1 but "Off" for 0.4 and for 2, beyond its max. A
    // text function rounds first, so 9.6 reads like 10.
    for (const auto& c : cases)
    {
        // Each row is formatted through its own Parameter, so rows share no state.
        const Parameter parameter (0, "P", c.descriptor, 0.0f);
        EXPECT_EQ (parameter.getText (c.value), c.expected) << c.what;
    }
}

TEST (ParameterText, FormatNumberUsesExactlyTheAskedDecimals)
{
    const Parameter wide (0, "P", describe (0, 100, ParameterUnit::plain), 0.0f);
    // Rounds to exactly the given number of decimals: 3.14159 gives "3" at 0 and "3.142" at 3.
    EXPECT_EQ (wide.formatNumber (3.14159f, 0), "3");
    EXPECT_EQ (wide.formatNumber (3.14159f, 3), "3.142");
    EXPECT_EQ (wide.formatNumber (-7.0f, 2), "-7.00");

    // A small range always gets 2 decimals, whatever is asked.
    const Parameter small (0, "P", describe (-0.5f, 0.5f, ParameterUnit::plain), 0.0f);
    // 0.126 is rounded at 2 decimals to ".13" even though 0 were asked.
    EXPECT_EQ (small.formatNumber (0.126f, 0), ".13");
    EXPECT_EQ (small.formatNumber (-0.4f, 5), "-.40");

    // What rounds to zero carries no sign.
    EXPECT_EQ (wide.formatNumber (-0.004f, 0), "0");
    EXPECT_EQ (wide.formatNumber (-0.0f, 2), "0.00");
    // -0.6 rounds to -1, which is not zero, so its sign stays.
    EXPECT_EQ (wide.formatNumber (-0.6f, 0), "-1");
    EXPECT_EQ (small.formatNumber (-0.001f, 0), ".00");
}

TEST (ParameterModel, ConstructionCopiesTheDescriptorAndOwnsARampOnlyWhenContinuous)
{
    ParameterDescriptor d = describe (-60, 24, ParameterUnit::decibels);
    d.scale = 0.5f;
    d.fromNormalised = gainFromNormalised;
    d.toNormalised = gainToNormalised;

    // The default -3 is kept as defaultValue, but the live value starts at 0, as checked below.
    const Parameter continuous (7, "Gain", d, -3.0f);
    EXPECT_EQ (continuous.id, 7);
    EXPECT_EQ (continuous.name, "Gain");
    EXPECT_EQ (continuous.numDisplayValues, 0);
    EXPECT_EQ (continuous.min, -60.0f);
    EXPECT_EQ (continuous.max, 24.0f);
    EXPECT_EQ (continuous.defaultValue, -3.0f);
    EXPECT_EQ (continuous.scale, 0.5f);
    EXPECT_EQ (continuous.fromNormalised, &gainFromNormalised);
    EXPECT_EQ (continuous.toNormalised, &gainToNormalised);
    ASSERT_NE (continuous.value, nullptr);
    ASSERT_NE (continuous.value->ramp, nullptr);
    EXPECT_EQ (continuous.value->value.load(), 0.0f);
    EXPECT_FALSE (continuous.value->roundToInt);

    const auto& ramp = *continuous.value->ramp;
    // A continuous value gets a zeroed 4096-sample buffer, with no ramp running and no constant
    // fill yet.
    EXPECT_EQ (ramp.length, 4096u);
    EXPECT_EQ (ramp.remaining, 0u);
    EXPECT_FALSE (ramp.constant);
    for (size_t i = 0; i < ramp.length; ++i)
        ASSERT_EQ (ramp.buffer[i], 0.0f);

    // The discrete flag gives no ramp and rounding to whole numbers.
    const Parameter discrete (1, "Bus", describe (0, 2, ParameterUnit::integer, ParameterFlags::discrete), 0.0f);
    EXPECT_EQ (discrete.value->ramp, nullptr);
    EXPECT_TRUE (discrete.value->roundToInt);

    ParameterDescriptor listed = describe (0, 1, ParameterUnit::integer);
    listed.valueList = { 1.0f, 2.0f };
    // An integer unit with a value list but without the discrete flag still does not round.
    EXPECT_FALSE (Parameter (2, "Listed", listed, 0.0f).value->roundToInt);

    // A meter is built from only an id and a name, has 2 display values and is not a Parameter, so
    // a cast to Parameter fails.
    const ParameterUI meter (19, "LFOAMeter");
    EXPECT_EQ (meter.numDisplayValues, 2);
    EXPECT_EQ (dynamic_cast<const Parameter*> (static_cast<const ParameterBase*> (&meter)), nullptr);
}

TEST (ParameterModel, PostedTargetsReachTheRampOnlyWhenTaken)
{
    // Built with a ramp and no rounding, as a continuous value is; with nothing posted,
    // applyPendingTarget reports false.
    ParameterValue state (true, false);
    EXPECT_FALSE (state.applyPendingTarget());

    state.postTarget (1.0f, 100);
    state.postTarget (-0.0f, 0); // the newest one wins, even a negative zero with no ramp
    EXPECT_TRUE (state.hasPendingTarget());
    // Posting does not touch the ramp; endValue is still the initial 0.
    EXPECT_EQ (state.ramp->endValue, 0.0f);

    EXPECT_TRUE (state.applyPendingTarget());
    EXPECT_FALSE (state.hasPendingTarget());
    EXPECT_EQ (state.ramp->remaining, 0u);
    // Applying keeps the posted value's sign bit, so the negative zero reaches endValue.
    EXPECT_TRUE (std::signbit (state.ramp->endValue));

    state.postTarget (5.0f, 10);
    EXPECT_TRUE (state.applyPendingTarget());
    EXPECT_EQ (state.ramp->endValue, 5.0f);
    EXPECT_EQ (state.ramp->remaining, 10u);
    // A target is taken once; a second apply with nothing new returns false.
    EXPECT_FALSE (state.applyPendingTarget());

    // Discrete values have no ramp to hand anything to.
    ParameterValue discrete (false, true);
    discrete.postTarget (1.0f, 10);
    // Without a ramp, apply returns false even though a target was posted.
    EXPECT_FALSE (discrete.applyPendingTarget());
}
