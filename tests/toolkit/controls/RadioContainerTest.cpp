/*
 * Tests RadioContainer, a row or column of toggle buttons bound to one parameter. Each fixture
 * wires a delegate, sets orientation and size, attaches the container to the processor state and
 * calls update() once. The tests then change the value through p.set or parameterChanged and call
 * update() again, because the buttons show a new value only after that tick. They check that a
 * pointer click writes its index in one host gesture and one undo step, while keyboard clicks,
 * right clicks and unbound parameters write nothing. They also cover how out-of-range and
 * normalised values pick a button, the layout and painting, and that destruction stops the
 * listening.
 */
#include <gtest/gtest.h>

#include "engine/parameters/ParameterDescriptors.h"
#include "engine/parameters/ValueMappers.h"
#include "support/ControlTestSupport.h"
#include "support/ImageTestSupport.h"
#include "support/ScopedUIMetrics.h"
#include "support/WindowHarness.h"
#include "toolkit/controls/RadioContainer.h"

#include <atomic>
#include <limits>
#include <thread>

namespace
{
using namespace testsupport;
using Kind = HostRecorder::Kind;

// The colour of unpainted pixels: the expected colour of empty areas and the background the ink
// checks measure against.
const juce::Colour transparent = juce::Colours::transparentBlack;

// Which buttons are on.
std::vector<bool> toggles (const RadioContainer& radio)
{
    // Reads the toggle state of every button in order, so the result compares directly with
    // only().
    std::vector<bool> on;
    for (const auto& button : radio.buttons)
        on.push_back (button->getToggleState());
    return on;
}

// All false but index. count defaults to the fixture's three buttons, and index must lie below
// count because the vector is indexed unchecked.
std::vector<bool> only (int index, int count = 3)
{
    std::vector<bool> on (static_cast<size_t> (count), false);
    on[static_cast<size_t> (index)] = true;
    return on;
}

// An OUTPUT BUS selector as the product shows it: labels 1, 2 and 3 in one row. In a 150 x 80
// control each button is (150 - 4.4 - 2 x 1) / 3 = 47.87 -> 47 px wide, 47 px tall from y 28.
class OutputBusRadio : public ::testing::Test
{
protected:
    // Orientation and size are set before attach and the first update. The buttons are therefore
    // laid out as a row and show the parameter's default, 0, when each test starts.
    OutputBusRadio()
    {
        radio.delegate = &delegate;
        radio.horizontal = true;
        radio.setSize (150, 80);
        radio.attach (p.state());
        radio.update();
    }

    // Host-side index of the bus parameter, used to pick its events out of a HostRecorder.
    int busIndex() { return p.host ("EQOutputLow").getParameterIndex(); }

    // Centre of button i in the container's coordinates, where the window harness clicks.
    juce::Point<float> onButton (int i) const { return radio.buttons[static_cast<size_t> (i)]->getBounds().getCentre().toFloat(); }

    // Declared first, so the metrics apply while the processor and radio below are built. Members
    // are destroyed in reverse order, so the metrics also stay until after those are destroyed.
    ScopedUIMetrics metrics { controlMetrics() };
    PreparedProcessor p;
    RecordingDelegate delegate;
    // Declared after p because its initialiser reads p's parameter. The title is passed in lower
    // case and shown upper-cased, as the first test checks.
    RadioContainer radio { p.parameter ("EQOutputLow"), "output bus", { "1", "2", "3" } };
};

TEST_F (OutputBusRadio, ShowsTheParameterAfterOneUpdate)
{
    EXPECT_TRUE (radio.updateOnTimer);
    EXPECT_EQ (radio.title, "OUTPUT BUS");
    ASSERT_EQ (radio.buttons.size(), 3u);
    EXPECT_EQ (radio.buttons[2]->getButtonText(), "3");
    EXPECT_EQ (radio.buttons[0]->getRadioGroupId(), 1);
    EXPECT_EQ (&radio.buttons[0]->getLookAndFeel(), &radio.lookAndFeel);
    EXPECT_EQ (toggles (radio), only (0)) << "the default, 0, after attach and one tick";

    p.set ("EQOutputLow", 2.0f);
    EXPECT_EQ (toggles (radio), only (0)) << "nothing changes before the tick";
    radio.update();
    EXPECT_EQ (toggles (radio), only (2));
    // The tick clears the flag that the parameter's notification set.
    EXPECT_FALSE (radio.dirty.load());
}

TEST_F (OutputBusRadio, AClickWritesItsIndexInOneGestureAndOneUndoStep)
{
    p.set ("EQOutputLow", 2.0f);
    radio.update();
    // Undo history starts after the first set, so the click is the only undoable edit and canUndo
    // is false once it is undone.
    p.startUndoHistory();
    HostRecorder host (p.processor);

    {
        // The block closes the harness before the value and the host events are read.
        WindowHarness window (radio);
        window.click (onButton (0));
    }

    EXPECT_EQ (p.valueOf ("EQOutputLow"), 0.0f);
    // The recorder was created after the setup writes, so only the click's begin, change and end
    // appear.
    EXPECT_EQ (host.kindsFor (busIndex()), (std::vector<Kind> { Kind::begin, Kind::change, Kind::end }));
    radio.update();
    EXPECT_EQ (toggles (radio), only (0));

    p.flushState();
    auto& undo = p.processor.undoManager;
    ASSERT_TRUE (undo.undo());
    EXPECT_EQ (p.valueOf ("EQOutputLow"), 2.0f);
    // One undo takes the value from 0 back to 2 and leaves nothing to undo, so the gesture made
    // exactly one step.
    EXPECT_FALSE (undo.canUndo());
    radio.update();
    EXPECT_EQ (toggles (radio), only (2));
}

TEST_F (OutputBusRadio, ClickingTheSelectedButtonWritesNothingButStillEndsTheUndoStepBefore)
{
    p.startUndoHistory();
    p.set ("EQOutputMid", 1.0f);  // an edit elsewhere, not yet closed
    p.flushState();
    // Created after the Mid edit, so any event it records comes from the click.
    HostRecorder host (p.processor);

    {
        WindowHarness window (radio);
        window.click (onButton (0));
    }
    // Button 0 already shows the default, 0, so clicking it writes nothing and sends the host
    // nothing.
    EXPECT_TRUE (host.events().empty());
    EXPECT_EQ (toggles (radio), only (0));

    // The click began a new step: the next edit undoes on its own.
    p.set ("EQOutputHigh", 2.0f);
    p.flushState();
    auto& undo = p.processor.undoManager;
    ASSERT_TRUE (undo.undo());
    // Undo reverts only High, to 0, and leaves Mid at 1. The click closed the Mid edit's step, so
    // the two edits did not merge.
    EXPECT_EQ (p.valueOf ("EQOutputHigh"), 0.0f);
    EXPECT_EQ (p.valueOf ("EQOutputMid"), 1.0f);
}

TEST_F (OutputBusRadio, ARightClickAsksForTheValueEntryAndSelectsNothing)
{
    HostRecorder host (p.processor);
    {
        WindowHarness window (radio);
        window.rightClick (onButton (1));
    }

    EXPECT_EQ (p.valueOf ("EQOutputLow"), 0.0f);
    EXPECT_TRUE (host.events().empty());
    radio.update();
    EXPECT_EQ (toggles (radio), only (0));
    // The delegate receives one request holding one entry, named with the upper-cased title and
    // carrying the bound parameter.
    ASSERT_EQ (delegate.requests.size(), 1u);
    ASSERT_EQ (delegate.requests[0].size(), 1u);
    EXPECT_EQ (delegate.requests[0][0].name, "OUTPUT BUS");
    EXPECT_EQ (delegate.requests[0][0].parameter, p.parameter ("EQOutputLow"));
}

TEST_F (OutputBusRadio, AClickNotMadeWithThePointerWritesNothingAndTheButtonsGoBackToTheValue)
{
    HostRecorder host (p.processor);

    // As the keyboard or an accessibility client clicks.
    radio.buttons[1]->triggerClick();
    // triggerClick acts asynchronously, so the pending messages are dispatched before the toggles
    // are read.
    dispatchPendingMessages();
    EXPECT_EQ (toggles (radio), only (1));
    EXPECT_EQ (p.valueOf ("EQOutputLow"), 0.0f);
    EXPECT_TRUE (host.events().empty());

    // The next tick puts the buttons back on the parameter's value, 0, because the click changed
    // only the button.
    radio.update();
    EXPECT_EQ (toggles (radio), only (0));
}

TEST_F (OutputBusRadio, ValuesThatSelectNoButtonClearTheFlagAndChangeNothing)
{
    p.set ("EQOutputLow", 1.0f);
    radio.update();

    // Each of these selects no button: 3 is one past the last index, -1 and -1.1 fall below 0, and
    // the huge, NaN and infinite values are out of range too. parameterChanged sets the flag and
    // update clears it while button 1 stays on.
    for (float value : { 3.0f, -1.0f, -1.1f, 1.0e30f, -1.0e30f, std::numeric_limits<float>::quiet_NaN(),
                         std::numeric_limits<float>::infinity() })
    {
        radio.parameterChanged ("EQOutputLow", value);
        EXPECT_TRUE (radio.dirty.load());
        radio.update();
        EXPECT_FALSE (radio.dirty.load()) << value;
        EXPECT_EQ (toggles (radio), only (1)) << value;
    }

    // Truncated: 2.9 is the third button, -0.5 the first.
    radio.parameterChanged ("EQOutputLow", 2.9f);
    radio.update();
    EXPECT_EQ (toggles (radio), only (2));
    // -0.5 truncates toward zero to 0, so it shows the first button, whereas -1 shows none.
    radio.parameterChanged ("EQOutputLow", -0.5f);
    radio.update();
    EXPECT_EQ (toggles (radio), only (0));
}

TEST_F (OutputBusRadio, ShowsTheLastValueWhenAnotherThreadKeepsWritingDuringTheTicks)
{
    // Each round ends on a value of its own while the ticks run; a notification landing inside
    // a tick must not be lost.
    auto& bus = p.host ("EQOutputLow");
    for (int round = 0; round < 30; ++round)
    {
        // The final value differs from round to round, so a stale display left from the round
        // before fails the check.
        const int last = round % 3;
        std::atomic<bool> done { false };
        std::thread automation ([&bus, &done, last]
        {
            for (int i = 0; i < 200; ++i)
                bus.setValueNotifyingHost (bus.convertTo0to1 (static_cast<float> ((last + 1 + i) % 3)));
            bus.setValueNotifyingHost (bus.convertTo0to1 (static_cast<float> (last)));
            done = true;
        });

        // Ticks run while the thread writes, so notifications land before, during and after
        // update().
        while (! done.load())
            radio.update();
        automation.join();

        // One more tick after join must show last. If a notification arriving during a tick were
        // cleared with that tick, this would show an older value.
        radio.update();
        ASSERT_EQ (toggles (radio), only (last)) << "round " << round;
    }
}

TEST_F (OutputBusRadio, LaysItsButtonsOutInARowOrAColumn)
{
    // A row of three 47-pixel squares with 1-pixel gaps, at x 2, 2 + 47 + 1 = 50 and 50 + 48 = 98.
    // y 28 lies below the title and the top padding.
    const std::vector<juce::Rectangle<int>> row { { 2, 28, 47, 47 }, { 50, 28, 47, 47 }, { 98, 28, 47, 47 } };
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ (radio.buttons[i]->getBounds(), row[i]) << i;

    // A column in 100 x 110: each (110 - 24 - 8.8 - 2) / 3 = 25.07 -> 25 tall, 95 wide, centred.
    radio.horizontal = false;
    radio.setSize (100, 110);
    // Column: 25 px tall with a 1-pixel gap, so y runs 28, 54, 80.
    const std::vector<juce::Rectangle<int>> column { { 2, 28, 95, 25 }, { 2, 54, 95, 25 }, { 2, 80, 95, 25 } };
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ (radio.buttons[i]->getBounds(), column[i]) << i;

    // Without paddings and insets the row starts at the title's foot and fills the width.
    radio.horizontal = true;
    radio.padLeft = radio.padRight = radio.padTop = radio.padBottom = false;
    // With nothing reserved, each button is (151 - 2) / 3 = 49.67 -> 49 wide with 1-pixel gaps, so
    // x runs 0, 50, 100. Each is 60 - 24 = 36 tall from y 24.
    radio.setSize (151, 60);
    radio.resized();
    const std::vector<juce::Rectangle<int>> bare { { 0, 24, 49, 36 }, { 50, 24, 49, 36 }, { 100, 24, 49, 36 } };
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ (radio.buttons[i]->getBounds(), bare[i]) << i;
}

TEST_F (OutputBusRadio, FillsTheSelectedButtonWithItsAccentAndDimsItWhenInactive)
{
    p.set ("EQOutputLow", 1.0f);
    radio.update();
    radio.setColour (UIColours::orange);

    // Left of the centred digit, inside each button.
    const int y = 52;
    // Four pixels inside each button's left edge (2, 50, 98). y is near the row's vertical centre,
    // 28 + 47 / 2.
    const int x[] = { 6, 54, 102 };
    const auto image = snapshot (radio);
    EXPECT_TRUE (pixelIs (image, x[1], y, UIColours::orange));
    EXPECT_TRUE (pixelIs (image, x[0], y, transparent)) << "the others are outlined only";
    // x 2 is the first button's left edge, where its outline lies.
    EXPECT_TRUE (pixelIs (image, 2, y, UIColours::orange)) << "outline of the first";

    // Inactive keeps the selected fill but at alpha 0x66 and leaves the other buttons unfilled.
    radio.setInactive (true);
    EXPECT_TRUE (radio.lookAndFeel.inactive);
    const auto dimmed = snapshot (radio);
    EXPECT_TRUE (pixelIs (dimmed, x[1], y, UIColours::orange.withAlpha (static_cast<juce::uint8> (0x66))));
    EXPECT_TRUE (pixelIs (dimmed, x[2], y, transparent));
}

//==============================================================================
// A 0..1 value spread over the buttons, on a percent parameter that takes any value.
class NormalisedRadio : public ::testing::Test
{
protected:
    // Rebuilt per test so each test can pick its labels. normalised is set before attach and the
    // first update, and the title is left empty.
    void make (std::vector<std::string> labels)
    {
        radio = std::make_unique<RadioContainer> (p.parameter ("LFOAOffset"), "", std::move (labels));
        radio->normalised = true;
        radio->horizontal = true;
        radio->setSize (150, 80);
        radio->attach (p.state());
        radio->update();
    }

    void click (int i)
    {
        // A fresh harness per click, closed before the caller reads the value.
        WindowHarness window (*radio);
        window.click (radio->buttons[static_cast<size_t> (i)]->getBounds().getCentre().toFloat());
    }

    ScopedUIMetrics metrics { controlMetrics() };
    PreparedProcessor p;
    std::unique_ptr<RadioContainer> radio;
};

TEST_F (NormalisedRadio, ThreeButtonsWriteNoughtHalfAndOneAndShowTheNearest)
{
    make ({ "A", "B", "C" });
    // Going from the last button to the first makes every click move off the previous selection.
    for (int i : { 2, 1, 0 })
    {
        click (i);
        // Three buttons spread the range evenly, so the expected values are 0, 0.5 and 1.
        EXPECT_NEAR (p.valueOf ("LFOAOffset"), 0.5f * static_cast<float> (i), 1.0e-4f) << i;
        radio->update();
        EXPECT_EQ (toggles (*radio), only (i));
    }

    struct Shown
    {
        float value;
        int index;
    };
    // Rounded half away from zero.
    for (const auto& s : { Shown { 0.0f, 0 }, Shown { 0.24f, 0 }, Shown { 0.25f, 1 }, Shown { 0.3f, 1 },
                           Shown { 0.74f, 1 }, Shown { 0.75f, 2 }, Shown { 1.0f, 2 }, Shown { -0.2f, 0 } })
    {
        // The shown value times two, rounded: 0.25 -> 0.5 -> 1, 0.74 -> 1.48 -> 1, 0.75 -> 1.5 ->
        // 2, -0.2 -> -0.4 -> 0.
        radio->parameterChanged ("LFOAOffset", s.value);
        radio->update();
        EXPECT_EQ (toggles (*radio), only (s.index)) << s.value;
    }
}

TEST_F (NormalisedRadio, WithOneButtonWritesNought)
{
    // The value is set to 50 before the radio is built, yet the lone button still writes 0.
    p.set ("LFOAOffset", 50.0f);
    make ({ "ONLY" });
    click (0);
    EXPECT_EQ (p.valueOf ("LFOAOffset"), 0.0f);
    radio->update();
    EXPECT_EQ (toggles (*radio), only (0, 1));
}

//==============================================================================
TEST (RadioButtons, WithoutLabelsComeFromTheTextFunctionOverTheRange)
{
    ScopedUIMetrics metrics { controlMetrics() };
    PreparedProcessor p;

    // With empty labels, the button texts come from the parameter's text function, one per value
    // of its range: eighteen for the sync rates.
    RadioContainer rates (p.parameter ("LFOASyncRate"), "rate", {});
    ASSERT_EQ (rates.buttons.size(), 18u);
    for (int i = 0; i < 18; ++i)
        EXPECT_EQ (rates.buttons[static_cast<size_t> (i)]->getButtonText(), juce::String (syncRateToText (i))) << i;

    rates.setSize (100, 400);
    rates.attach (p.state());
    rates.update();
    EXPECT_EQ (toggles (rates), only (4, 18)) << "the default rate, 2/1";

    // No labels and no text function: no buttons, and nothing to lay out or show.
    RadioContainer none (p.parameter ("EQOutputLow"), "bus", {});
    EXPECT_TRUE (none.buttons.empty());
    none.setSize (100, 80);
    none.attach (p.state());
    none.update();
    // Below the 24-pixel title strip, nothing is painted.
    EXPECT_TRUE (hasNoInk (snapshot (none), { 0, 24, 100, 56 }, transparent));
}

TEST (RadioButtons, UnboundSwitchButWriteNothing)
{
    ScopedUIMetrics metrics { controlMetrics() };
    PreparedProcessor p;
    // Undo history and the recorder start before the loop, so anything either radio wrote would
    // show at the end.
    p.startUndoHistory();
    HostRecorder host (p.processor);
    // A parameter object the state does not hold. It gives the loop a non-null case beside
    // nullptr.
    Parameter stray (98, "NotInTheState", ParameterDescriptors()[0], 0.0f);

    for (auto* parameter : { static_cast<Parameter*> (nullptr), &stray })
    {
        RadioContainer radio (parameter, "free", { "A", "B" });
        radio.horizontal = true;
        radio.setSize (100, 80);
        radio.update();  // before attach
        radio.attach (p.state());
        // Neither case binds: null has nothing to bind, and the stray name is not in the state.
        EXPECT_EQ (radio.rangedParameter, nullptr);
        // The buttons are still painted across the row area.
        EXPECT_TRUE (hasInk (snapshot (radio), { 2, 28, 95, 47 }, transparent, 50));

        {
            WindowHarness window (radio);
            window.click (radio.buttons[1]->getBounds().getCentre().toFloat());
        }
        radio.update();
        // The click still moves the selection to the second of the two buttons.
        EXPECT_EQ (toggles (radio), only (1, 2));
    }

    EXPECT_TRUE (host.events().empty());
    p.flushState();
    // Nothing from either radio reached the host or the undo history.
    EXPECT_FALSE (p.processor.undoManager.canUndo());
}

TEST (RadioButtons, StopListeningWhenDestroyed)
{
    ScopedUIMetrics metrics { controlMetrics() };
    PreparedProcessor p;
    {
        RadioContainer radio (p.parameter ("EQOutputHigh"), "bus", { "1", "2", "3" });
        radio.attach (p.state());
        radio.attach (p.state());  // again: still one listener
    }
    // A notification after destruction reaches no radio (the sanitizer build sees any that does).
    p.set ("EQOutputHigh", 2.0f);
    EXPECT_EQ (p.valueOf ("EQOutputHigh"), 2.0f);
}
} // namespace
