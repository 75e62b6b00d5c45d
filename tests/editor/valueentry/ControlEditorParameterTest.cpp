/*
 * Tests ControlEditorParameter, the single value-entry panel. setTarget fills the name, value text
 * and unit from a parameter or from an entry's overrides. readNumber parses typed text.
 * applyEnteredValue, the OK button and the default button write to the host parameter and tell the
 * delegate that editing finished. The ValuePanel fixtures drive the real processor's parameters,
 * while StandalonePanel pairs lone AudioParameterFloat hosts with hand-built Parameter
 * descriptors. Expected values go through asStored because stored values are quantised. The
 * non-number cases also run audio blocks to check that the output stays finite.
 */
#include <gtest/gtest.h>

#include "editor/valueentry/ControlEditorParameter.h"
#include "engine/parameters/Parameter.h"
#include "support/ProcessorTestSupport.h"
#include "support/ScopedUIMetrics.h"
#include "support/WindowHarness.h"
#include "tests/editor/valueentry/ValueEntryTestSupport.h"

#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <tuple>

namespace
{
using namespace testsupport;
using valueentrytest::CountingStateListener;
using valueentrytest::targetFor;
using Kind = HostRecorder::Kind;

// UTF-8 bytes of the degree sign, as getUnitSuffix returns it for degrees and angles.
const std::string degreeSign = "\xc2\xb0";

// Counts only editingFinished; the Return callback does nothing here.
struct FinishCounter final : ControlEditorParameterDelegate
{
    void returnKeyPressed() override {}
    void editingFinished() override { ++count; }
    int count = 0;
};

// A panel on the real processor's parameters, at the size of one of two panels.
class ValuePanel : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // 255 × 118 is the size of each panel when the overlay shows two.
        panel.setSize (255, 118);
        // Set before any setTarget, so every finish in the test is counted.
        panel.delegate = &finished;
    }

    void open (const std::string& id) { panel.setTarget (targetFor (p, id, "NAME")); }

    void enter (const juce::String& text)
    {
        // Passing false sets the text without a change message; applyEnteredValue then does what
        // OK or Return would do.
        panel.valueEditor->setText (text, false);
        panel.applyEnteredValue();
    }

    // What the parameter holds after being given value: its positions lie on a 0.001 grid.
    float asStored (const std::string& id, float value)
    {
        auto& host = p.host (id);
        // The exact comparisons against this result only hold because both sides take the same
        // normalised round trip.
        return host.convertFrom0to1 (host.convertTo0to1 (value));
    }

    // Constructed first and destroyed last, so the metrics apply for the whole lifetime of the
    // processor and panel.
    ScopedUIMetrics metrics { 390.0f };
    PreparedProcessor p;
    FinishCounter finished;
    ControlEditorParameter panel;
};

//==============================================================================
// What a panel shows

struct ShownCase
{
    const char* id;
    float value;
    const char* unit;
};

class ValuePanelShows : public ValuePanel,
                        public ::testing::WithParamInterface<ShownCase>
{
};

TEST_P (ValuePanelShows, TheCurrentValueInSixSignificantDigitsAndTheUnit)
{
    const auto& c = GetParam();
    p.set (c.id, c.value);
    open (c.id);

    const auto text = panel.valueEditor->getText();
    EXPECT_EQ (panel.unitLabel->getText().toStdString(), c.unit);
    EXPECT_EQ (panel.nameLabel->getText(), "NAME");
    // The stored value to six significant digits.
    const float stored = p.valueOf (c.id);
    // The tolerance is relative and allows six significant digits: for 4321 that is ±0.0216, and
    // values below 1 get a floor of 5e-6.
    EXPECT_NEAR (text.getDoubleValue(), stored, 5.0e-6 * std::max (1.0f, std::abs (stored))) << text;
    // A looser 1% check against the value set, since the stored value may sit on the quantised
    // grid rather than exactly at it.
    EXPECT_NEAR (text.getDoubleValue(), c.value, 0.01 * std::max (1.0f, std::abs (c.value))) << text;
    // Keeping only digits and stripping leading zeros counts significant digits, so "0.00123"
    // counts 3; at most 6 are allowed.
    EXPECT_LE (text.retainCharacters ("0123456789").trimCharactersAtStart ("0").length(), 6) << text;
}

INSTANTIATE_TEST_SUITE_P (
    Parameters, ValuePanelShows,
    ::testing::Values (ShownCase { "EQLowFrequency", 250.0f, "Hz" }, ShownCase { "EQHighFrequency", 4321.0f, "Hz" },
                       ShownCase { "EQGainLow", -6.0f, "dB" }, ShownCase { "LFOAPhase", 90.0f, "\xc2\xb0" },
                       ShownCase { "LFOAAmount", 40.0f, "%" }, ShownCase { "LFOAOffset", 25.0f, "%" },
                       ShownCase { "LFOAFreeRate", 2.0f, "Hz" }, ShownCase { "EQOutputMid", 2.0f, "" },
                       ShownCase { "LFOASyncRate", 7.0f, "" }, ShownCase { "EQMuteLow", 1.0f, "" }),
    [] (const ::testing::TestParamInfo<ShownCase>& info) { return std::string (info.param.id); });

// The framework's plain text of a double: the general format, six significant digits.
TEST (ValuePanelText, HasUpToSixSignificantDigitsAndNoFixedDecimals)
{
    ParameterDescriptor d;
    d.min = 0.0f;
    // A range up to 1e8 lets 12345678 be stored without being clamped.
    d.max = 1.0e8f;
    Parameter plain (0, "Plain", d, 0.0f);
    juce::AudioParameterFloat host (juce::ParameterID ("Plain", 1), "Plain", juce::NormalisableRange<float> (0.0f, 1.0e8f), 0.0f);
    ControlEditorParameter panel;

    // 1234.5678 rounds to six digits as "1234.57". 12345678 needs more than six digits, so it
    // switches to exponent form.
    const std::pair<float, const char*> cases[] = { { 500.0f, "500" }, { 2.5f, "2.5" }, { 1234.5678f, "1234.57" }, { 12345678.0f, "1.23457e+07" } };
    for (const auto& [value, text] : cases)
    {
        host.setValueNotifyingHost (host.convertTo0to1 (value));
        // Each setTarget reads the host's current value afresh, so one panel can be reused across
        // all the cases.
        panel.setTarget ({ &host, ControlEditorEntry ("PLAIN", &plain) });
        EXPECT_EQ (panel.valueEditor->getText(), text) << value;
    }
}

TEST (ValuePanelUnits, FollowTheParameterUnit)
{
    // The suffix depends only on the descriptor's unit and flags, so a throwaway Parameter is
    // enough.
    const auto suffixFor = [] (ParameterUnit unit, ParameterFlags flags = ParameterFlags::none) {
        ParameterDescriptor d;
        d.unit = unit;
        d.flags = flags;
        const Parameter parameter (0, "P", d, 0.0f);
        return ControlEditorParameter::getUnitSuffix (&parameter);
    };
    using U = ParameterUnit;
    const std::pair<U, std::string> cases[] = {
        { U::plain, "" }, { U::integer, "" }, { U::onOff, "" }, { U::percent, "%" }, { U::seconds, "s" },
        { U::milliseconds, "ms" }, { U::degrees, degreeSign }, { U::rate, "ms" }, { U::hertz, "Hz" },
        { U::semitones, "st" }, { U::decibels, "dB" }, { U::angle, degreeSign }, { U::generic, "" },
        { static_cast<U> (13), "" }, { static_cast<U> (-1), "" },
    };
    // Unit values outside the enum's list, 13 and -1, fall back to no suffix.
    for (const auto& [unit, suffix] : cases)
        EXPECT_EQ (suffixFor (unit), suffix) << static_cast<int> (unit);

    // A rate is shown as a period in ms unless the rateInHertz flag is set, which makes it Hz.
    EXPECT_EQ (suffixFor (U::rate, ParameterFlags::rateInHertz), "Hz");
    EXPECT_EQ (ControlEditorParameter::getUnitSuffix (nullptr), "");
}

//==============================================================================
// Writing

TEST_F (ValuePanel, WritesTheTypedNumberAndIgnoresItsUnitAfterIt)
{
    // Each open below is followed by one enter, and the finish count rises with each successful
    // write.
    open ("EQLowFrequency");
    enter ("300Hz");
    EXPECT_EQ (p.valueOf ("EQLowFrequency"), asStored ("EQLowFrequency", 300.0f));
    EXPECT_EQ (finished.count, 1);

    open ("EQGainLow");
    // Leading spaces, and a space between the number and its unit, are both accepted.
    enter ("  -7.5 dB");
    EXPECT_EQ (p.valueOf ("EQGainLow"), asStored ("EQGainLow", -7.5f));
    EXPECT_EQ (finished.count, 2);

    // No number writes nothing, and the panel stays for the user to mend it.
    open ("EQGainLow");
    enter ("loud");
    EXPECT_EQ (p.valueOf ("EQGainLow"), asStored ("EQGainLow", -7.5f));
    EXPECT_EQ (finished.count, 2);
    // Failed text leaves the panel flagged as holding no number.
    EXPECT_TRUE (panel.isMarkedAsNoNumber());
}

struct ReadCase
{
    const char* text;
    const char* unit;
    std::optional<double> number;
};

class ValuePanelReads : public ::testing::TestWithParam<ReadCase>
{
};

TEST_P (ValuePanelReads, ANumberWithSignDecimalsExponentAndTheFieldsUnitOrNothing)
{
    const auto& c = GetParam();
    // The second argument is the field's unit. Text with a different unit after the number is
    // rejected, while "300 hz" shows that the match ignores case.
    const auto read = ControlEditorParameter::readNumber (juce::String::fromUTF8 (c.text), juce::String::fromUTF8 (c.unit));
    ASSERT_EQ (read.has_value(), c.number.has_value()) << c.text;
    if (c.number)
    {
        EXPECT_DOUBLE_EQ (*read, *c.number) << c.text;
    }
}

// Accepted: signs, bare leading or trailing decimal points, exponents, tabs, and infinities.
// Rejected: NaN, hex, decimal commas, trailing letters, a wrong unit, and any space inside the
// number.
INSTANTIATE_TEST_SUITE_P (
    Texts, ValuePanelReads,
    ::testing::Values (ReadCase { "300Hz", "Hz", 300.0 }, ReadCase { "300 hz", "Hz", 300.0 }, ReadCase { "-6 dB", "dB", -6.0 },
                       ReadCase { "  +2.5 ", "dB", 2.5 }, ReadCase { ".5", "", 0.5 }, ReadCase { "5.", "", 5.0 },
                       ReadCase { "1e3", "Hz", 1000.0 }, ReadCase { "-2.5E-1", "", -0.25 }, ReadCase { "90\xc2\xb0", "\xc2\xb0", 90.0 },
                       ReadCase { "50 %", "%", 50.0 }, ReadCase { "\t-6\tdB ", "dB", -6.0 },
                       ReadCase { "-inf", "Hz", -std::numeric_limits<double>::infinity() },
                       ReadCase { "abc", "Hz", std::nullopt }, ReadCase { "", "Hz", std::nullopt }, ReadCase { "  ", "", std::nullopt },
                       ReadCase { "Hz", "Hz", std::nullopt }, ReadCase { "-", "", std::nullopt }, ReadCase { ".", "", std::nullopt },
                       ReadCase { "e5", "", std::nullopt }, ReadCase { "1e", "", std::nullopt }, ReadCase { "1.2.3", "", std::nullopt },
                       ReadCase { "12abc", "", std::nullopt }, ReadCase { "5 dB", "Hz", std::nullopt },
                       ReadCase { "nan", "", std::nullopt }, ReadCase { "-NaN", "", std::nullopt }, ReadCase { "0x10", "", std::nullopt },
                       ReadCase { "1,5", "", std::nullopt },
                       // A space inside the number leaves no number, never the digits joined.
                       ReadCase { "6 5", "", std::nullopt }, ReadCase { "6 5 dB", "dB", std::nullopt },
                       ReadCase { "- 6", "dB", std::nullopt }, ReadCase { "1 .5", "", std::nullopt },
                       ReadCase { "1e 3", "Hz", std::nullopt }, ReadCase { "2 0Hz", "Hz", std::nullopt }));

TEST_F (ValuePanel, TheDefaultButtonWritesTheParametersDefault)
{
    p.set ("EQLowFrequency", 1000.0f);
    open ("EQLowFrequency");
    // Button::triggerClick posts its click asynchronously, so the pending messages must be
    // dispatched before checking the parameter.
    panel.defaultButton->triggerClick();
    dispatchPendingMessages();
    // 250 is this parameter's default.
    EXPECT_EQ (p.valueOf ("EQLowFrequency"), asStored ("EQLowFrequency", 250.0f));
    EXPECT_EQ (finished.count, 1);
}

TEST_F (ValuePanel, OkWithTheShownValueWritesNothingButFinishes)
{
    // Only the first id is set here; the others keep whatever value they already hold.
    p.set ("EQLowFrequency", 777.0f);
    for (const auto* id : { "EQLowFrequency", "EQGainMid", "LFOAFreeRate", "EQOutputHigh" })
    {
        open (id);
        // The listener is created after open, so it counts only changes caused by the OK click.
        CountingStateListener listener (p.state(), id);
        panel.okButton->triggerClick();
        dispatchPendingMessages();
        EXPECT_EQ (listener.count, 0) << id;
    }
    // Every OK click finishes editing, even though none of them writes anything.
    EXPECT_EQ (finished.count, 4);
}

TEST_F (ValuePanel, AFractionIntoAnIntegerParameterWritesTheNearestStep)
{
    open ("EQOutputLow");
    enter ("1.6");
    EXPECT_EQ (p.valueOf ("EQOutputLow"), 2.0f) << "the third bus";
}

TEST_F (ValuePanel, WritesWithoutAGestureOrAnUndoStepOfItsOwn)
{
    HostRecorder host (p.processor);
    // After the undo history starts, one set plus a flush makes exactly one undo transaction.
    p.startUndoHistory();
    p.set ("EQGainHigh", 3.0f);
    p.flushState();
    ASSERT_EQ (p.processor.undoManager.getUndoDescriptions().size(), 1);

    open ("EQGainLow");
    enter ("-12");
    p.flushState();

    const int index = p.host ("EQGainLow").getParameterIndex();
    // The write sends a single change to the host, with no gesture begin or end around it.
    EXPECT_EQ (host.kindsFor (index), (std::vector<Kind> { Kind::change }));
    EXPECT_EQ (p.processor.undoManager.getUndoDescriptions().size(), 1) << "joins the open transaction";
}

//==============================================================================
// Text that reads as a number that is not one

struct NonNumberCase
{
    const char* id;
    float start;
};

class ValuePanelNonNumbers : public ValuePanel,
                             public ::testing::WithParamInterface<NonNumberCase>
{
protected:
    // The processor keeps running in between, as a host plays while the user types.
    void expectFiniteOutput()
    {
        // 512-sample blocks with the processor's host channel layout.
        juce::AudioBuffer<float> buffer (hostBufferChannels (p.processor), 512);
        juce::MidiBuffer midi;
        for (int block = 0; block < 4; ++block)
        {
            fillTestSignal (buffer, 2, block * 512);
            p.processor.processBlock (buffer, midi);
            for (int c = 0; c < buffer.getNumChannels(); ++c)
                for (int i = 0; i < buffer.getNumSamples(); ++i)
                    ASSERT_TRUE (std::isfinite (buffer.getSample (c, i))) << GetParam().id << " channel " << c << " sample " << i;
        }
    }
};

TEST_P (ValuePanelNonNumbers, NeverWriteANaNAndLimitInfinitiesToTheRange)
{
    const auto& c = GetParam();
    const auto* engine = p.parameter (c.id);
    ASSERT_NE (engine, nullptr);
    HostRecorder host (p.processor);

    // (typed, what the parameter holds afterwards: the start value, its minimum or its maximum,
    // whether editing finishes: a NaN is no number and leaves the panel open)
    const std::tuple<const char*, float, bool> cases[] = {
        { "nan", c.start, false }, { "NaN", c.start, false }, { "inf", engine->max, true }, { "-inf", engine->min, true },
        { "1e999", engine->max, true },
    };
    // "1e999" overflows a double to infinity, so it is clamped like "inf". NaN never reaches the
    // parameter.
    for (const auto& [typed, expected, finishes] : cases)
    {
        // Each case starts from the same value, so a NaN case can show that it left the start
        // value in place.
        p.set (c.id, c.start);
        open (c.id);
        const int finishedBefore = finished.count;
        enter (typed);
        EXPECT_EQ (p.valueOf (c.id), asStored (c.id, expected)) << typed;
        EXPECT_EQ (finished.count, finishedBefore + (finishes ? 1 : 0)) << typed;
        expectFiniteOutput();
    }

    // Every value sent to the host is a finite normalised value in 0 to 1.
    for (const auto& e : host.events())
        EXPECT_TRUE (std::isfinite (e.value) && e.value >= 0.0f && e.value <= 1.0f) << e.value;
    const auto held = p.valueOf (c.id);
    EXPECT_TRUE (held >= engine->min && held <= engine->max) << held;
    // Integer parameters must also hold whole numbers after clamping.
    if (engine->unit == ParameterUnit::integer)
    {
        EXPECT_EQ (held, std::round (held));
    }
}

INSTANTIATE_TEST_SUITE_P (Parameters, ValuePanelNonNumbers,
                          ::testing::Values (NonNumberCase { "EQLowFrequency", 600.0f }, NonNumberCase { "EQGainLow", -6.0f },
                                             NonNumberCase { "LFOAFreeRate", 2.0f }, NonNumberCase { "EQOutputLow", 1.0f }),
                          [] (const ::testing::TestParamInfo<NonNumberCase>& info) { return std::string (info.param.id); });

//==============================================================================
// A rate shown as a period, and a control's overrides (no control of this product uses either)

class StandalonePanel : public ::testing::Test
{
protected:
    // A rate range of 0.025 to 10 Hz; only the flag differs between the tests below.
    static ParameterDescriptor rateDescriptor (ParameterFlags flags)
    {
        ParameterDescriptor d;
        d.min = 0.025f;
        d.max = 10.0f;
        d.unit = ParameterUnit::rate;
        d.flags = flags;
        return d;
    }

    void enter (const juce::String& text)
    {
        panel.valueEditor->setText (text, false);
        panel.applyEnteredValue();
    }

    // The host ranges match the descriptors' min and max, so clamped values can be read back from
    // the hosts directly.
    juce::AudioParameterFloat rateHost { juce::ParameterID ("Rate", 1), "Rate", juce::NormalisableRange<float> (0.025f, 10.0f), 2.0f };
    juce::AudioParameterFloat unitHost { juce::ParameterID ("Amount", 1), "Amount", juce::NormalisableRange<float> (0.0f, 1.0f), 0.5f };
    FinishCounter finished;
    ControlEditorParameter panel;
};

TEST_F (StandalonePanel, ARateWithoutTheHertzFlagIsEditedAsAPeriodInMilliseconds)
{
    Parameter rate (0, "Rate", rateDescriptor (ParameterFlags::none), 2.0f);
    const ControlEditorTarget target { &rateHost, ControlEditorEntry ("RATE", &rate) };
    panel.delegate = &finished;

    panel.setTarget (target);
    // 2 Hz is shown as the period 1000 / 2 = 500 ms.
    EXPECT_EQ (panel.valueEditor->getText(), "500");
    EXPECT_EQ (panel.unitLabel->getText(), "ms");

    enter ("250");
    // 250 ms becomes 1000 / 250 = 4 Hz.
    EXPECT_NEAR (rateHost.get(), 4.0f, 1.0e-5f);

    // 1000 / 0 is infinite: the fastest rate. An infinite period is the slowest; NaN is no number:
    // it writes nothing and the panel stays open.
    const std::pair<const char*, float> cases[] = { { "0", 10.0f }, { "inf", 0.025f }, { "-40", 0.025f }, { "nan", 0.025f } };
    for (const auto& [typed, expected] : cases)
    {
        enter (typed);
        EXPECT_NEAR (rateHost.get(), expected, 1.0e-5f) << typed;
    }

    // The default is the parameter's own, in Hz.
    panel.resetToDefault();
    EXPECT_NEAR (rateHost.get(), 2.0f, 1.0e-5f);
    // Five finishes: 250, "0", "inf", "-40" and the reset; "nan" does not finish.
    EXPECT_EQ (finished.count, 5);
}

TEST_F (StandalonePanel, ARateWithTheHertzFlagIsEditedInHertz)
{
    Parameter rate (0, "Rate", rateDescriptor (ParameterFlags::rateInHertz), 1.0f);
    rateHost.setValueNotifyingHost (rateHost.convertTo0to1 (1.0f));
    panel.setTarget ({ &rateHost, ControlEditorEntry ("RATE", &rate) });
    // 1 Hz is shown as "1", with no fixed decimals.
    EXPECT_EQ (panel.valueEditor->getText(), "1");
    EXPECT_EQ (panel.unitLabel->getText(), "Hz");

    enter ("4");
    EXPECT_NEAR (rateHost.get(), 4.0f, 1.0e-5f);
}

// Squares on the way out, square roots on the way in.
void squareLawFromNormalised (float min, float max, float* values, size_t count)
{
    // For example, with min 10 and max 110, 0.5 maps to 10 + 0.25 × 100 = 35.
    for (size_t i = 0; i < count; ++i)
        values[i] = min + values[i] * values[i] * (max - min);
}

void squareLawToNormalised (float min, float max, float* values, size_t count)
{
    // The inverse of the square law: (74 - 10) / 100 = 0.64, whose square root is 0.8.
    for (size_t i = 0; i < count; ++i)
        values[i] = std::sqrt ((values[i] - min) / (max - min));
}

TEST_F (StandalonePanel, OverridesReplaceTheParametersRangeUnitAndDefault)
{
    ParameterDescriptor d;
    d.unit = ParameterUnit::percent;
    Parameter amount (0, "Amount", d, 0.0f);

    // A linear display range of 10 ... 110 "ms" over the 0..1 parameter.
    panel.setTarget ({ &unitHost, ControlEditorEntry ("TIME", &amount, 0.25f, "ms", 10.0f, 110.0f, nullptr, nullptr) });
    // The entry's arguments are default 0.25, unit "ms", a display range of 10 to 110, and no
    // mappers. A linear map shows 0.5 as 10 + 0.5 × 100 = 60.
    EXPECT_EQ (panel.valueEditor->getText(), "60");
    EXPECT_EQ (panel.unitLabel->getText(), "ms");
    enter ("85");
    // 85 maps linearly back to (85 - 10) / 100 = 0.75.
    EXPECT_NEAR (unitHost.get(), 0.75f, 1.0e-6f);
    panel.resetToDefault();
    EXPECT_NEAR (unitHost.get(), 0.25f, 1.0e-6f) << "the entry's default, in the parameter's own units";

    // The entry's mappers, and without a unit of its own the parameter's.
    unitHost.setValueNotifyingHost (0.5f);
    panel.setTarget ({ &unitHost, ControlEditorEntry ("TIME", &amount, 0.25f, "", 10.0f, 110.0f,
                                                      squareLawToNormalised, squareLawFromNormalised) });
    // 0.5 through the square law gives 35; with the entry's unit left empty, the parameter's "%"
    // is shown.
    EXPECT_EQ (panel.valueEditor->getText(), "35");
    EXPECT_EQ (panel.unitLabel->getText(), "%");
    enter ("74");
    EXPECT_NEAR (unitHost.get(), 0.8f, 1.0e-6f);

    // A plain entry after one with overrides uses the parameter's own values again.
    panel.setTarget ({ &unitHost, ControlEditorEntry ("AMOUNT", &amount) });
    // With no overrides the raw 0.8 is shown, and reset goes back to the Parameter's own default
    // of 0 from its constructor.
    EXPECT_EQ (panel.valueEditor->getText(), "0.8");
    panel.resetToDefault();
    EXPECT_NEAR (unitHost.get(), 0.0f, 1.0e-6f);
}
} // namespace
