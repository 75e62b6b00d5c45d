/*
 * Tests the helpers that write to host parameters. wouldChangeParameter predicts whether
 * assignParameterValue will write; assignParameterValue snaps a value to the parameter's range and
 * writes only a real change. assignParameterValueAsGesture wraps such a write in begin and end,
 * and beginNewUndoTransaction splits writes into separate undo steps. The parameterised chains run
 * their cases in order on one processor, so each case starts from the value the previous one left.
 */
#include <gtest/gtest.h>

#include "support/ControlTestSupport.h"
#include "toolkit/controls/ParameterWrites.h"

#include <cmath>
#include <limits>

namespace
{
using namespace testsupport;
using Kind = HostRecorder::Kind;

struct WriteCase
{
    const char* name;
    float assigned;
    // Whether the assignment should reach the host as a change.
    bool writes;
    float stored;  // in the parameter's own units afterwards
};

class ParameterAssignment : public ::testing::TestWithParam<std::vector<WriteCase>>
{
};

// Each case runs on from the one before it.
TEST_P (ParameterAssignment, SnapsToALegalValueAndWritesOnlyAChange)
{
    PreparedProcessor p;
    HostRecorder host (p.processor);

    for (const auto& c : GetParam())
    {
        // Cleared for each case, so that the change count belongs to this assignment alone.
        host.clear();
        auto& parameter = p.host (c.name);
        // The prediction must agree with what the write then reports.
        EXPECT_EQ (wouldChangeParameter (&parameter, c.assigned), c.writes) << c.name << " := " << c.assigned;
        EXPECT_EQ (assignParameterValue (&parameter, c.assigned), c.writes) << c.name << " := " << c.assigned;
        // The host exchanges positions in steps of 0.001, which moves a value a little.
        EXPECT_NEAR (p.valueOf (c.name), c.stored, 0.02f + 0.005f * std::abs (c.stored)) << c.name << " := " << c.assigned;
        // A write notifies the host exactly once; an assignment that changes nothing sends
        // nothing.
        EXPECT_EQ (host.count (Kind::change, parameter.getParameterIndex()), c.writes ? 1 : 0) << c.name << " := " << c.assigned;
    }
}

const float nan = std::numeric_limits<float>::quiet_NaN();

// Worked cases: -6.001 quantises to the stored -6, so it is no change; NaN is refused without a
// write; 9.6 rounds to the 10 already stored; 99 clamps to the top step, 17; for the on/off
// parameter 0.7 stores 1 and 0.2 stores 0. Each chain is named after the parameter of its first
// case.
INSTANTIATE_TEST_SUITE_P (
    Kinds, ParameterAssignment,
    ::testing::Values (
        // A float parameter with its own curve (-60..24 dB): clamped, and what the range
        // quantises away is no change.
        std::vector<WriteCase> { { "EQGainLow", 30.0f, true, 24.0f },
                                 { "EQGainLow", 24.0f, false, 24.0f },
                                 { "EQGainLow", -6.0f, true, -6.0f },
                                 { "EQGainLow", -6.001f, false, -6.0f },
                                 { "EQGainLow", -200.0f, true, -60.0f },
                                 { "EQGainLow", nan, false, -60.0f } },
        // A frequency in Hz.
        std::vector<WriteCase> { { "EQLowFrequency", 1000.0f, true, 1000.0f }, { "EQLowFrequency", 5.0f, true, 50.0f } },
        // An integer parameter: rounded to a whole step.
        std::vector<WriteCase> { { "LFOASyncRate", 10.4f, true, 10.0f },
                                 { "LFOASyncRate", 9.6f, false, 10.0f },
                                 { "LFOASyncRate", 99.0f, true, 17.0f } },
        // An on/off parameter.
        std::vector<WriteCase> { { "EQMuteLow", 0.7f, true, 1.0f },
                                 { "EQMuteLow", 1.0f, false, 1.0f },
                                 { "EQMuteLow", 0.2f, true, 0.0f } }),
    [] (const ::testing::TestParamInfo<std::vector<WriteCase>>& info) { return std::string (info.param[0].name); });

TEST (ParameterAssignment, OfANullParameterWritesNothing)
{
    // With nothing to write to, every helper reports no change.
    EXPECT_FALSE (wouldChangeParameter (nullptr, 1.0f));
    EXPECT_FALSE (assignParameterValue (nullptr, 1.0f));
    EXPECT_FALSE (assignParameterValueAsGesture (nullptr, 1.0f));
}

TEST (ParameterAssignment, AsAGestureWrapsAChangeInBeginAndEndAndLeavesNoChangeAlone)
{
    PreparedProcessor p;
    HostRecorder host (p.processor);
    auto& bus = p.host ("EQOutputMid");
    const int index = bus.getParameterIndex();

    // Writing 2 is a change, so it arrives as one complete gesture.
    EXPECT_TRUE (assignParameterValueAsGesture (&bus, 2.0f));
    EXPECT_EQ (p.valueOf ("EQOutputMid"), 2.0f);
    EXPECT_EQ (host.kindsFor (index), (std::vector<Kind> { Kind::begin, Kind::change, Kind::end }));

    host.clear();
    // 2.2 snaps to the 2 already stored and NaN is refused, so neither call opens a gesture, not
    // even a begin or an end.
    EXPECT_FALSE (assignParameterValueAsGesture (&bus, 2.2f));
    EXPECT_FALSE (assignParameterValueAsGesture (&bus, std::numeric_limits<float>::quiet_NaN()));
    EXPECT_TRUE (host.events().empty());
}

TEST (UndoTransaction, StartedBeforeEachWriteMakesEachItsOwnUndoStep)
{
    PreparedProcessor p;
    const float initial = p.valueOf ("EQGainLow");
    p.startUndoHistory();
    auto& gain = p.host ("EQGainLow");

    // Each write gets its own transaction and a flush, so two undos step back through -6 to the
    // starting value.
    beginNewUndoTransaction (&p.state());
    assignParameterValue (&gain, -6.0f);
    p.flushState();
    beginNewUndoTransaction (&p.state());
    assignParameterValue (&gain, -12.0f);
    p.flushState();

    auto& undo = p.processor.undoManager;
    // The first undo takes back only the second write.
    ASSERT_TRUE (undo.undo());
    EXPECT_NEAR (p.valueOf ("EQGainLow"), -6.0f, 0.02f);
    ASSERT_TRUE (undo.undo());
    EXPECT_NEAR (p.valueOf ("EQGainLow"), initial, 1.0e-4f);
    EXPECT_FALSE (undo.canUndo());

    beginNewUndoTransaction (nullptr);  // nothing to do, nothing to crash
}
} // namespace
