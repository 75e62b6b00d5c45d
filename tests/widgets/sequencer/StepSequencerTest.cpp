/*
 * Tests the step sequencer container. It makes one step per parameter, lays out only the first
 * sixteen across the grid, and attaches every step to its parameter and the bench's delegate.
 * Presses are split by how far the pointer moves: a small move counts as a click that toggles
 * between minimum and maximum, and a larger one is a drag that sets the value from the pointer's
 * height. Both write in one gesture and one undo step. Other tests check right-click requests, the
 * missing and unattached cases, the dirty flag that a notification from another thread sets and
 * update() turns into a repaint, and the trigger fade.
 */
#include "widgets/sequencer/SequencerTestSupport.h"

#include "engine/parameters/Parameter.h"
#include "builder/ContainerType.h"
#include "toolkit/style/UIColours.h"

#include <thread>

namespace
{
using namespace widgettest;
using namespace testsupport;
using Kind = HostRecorder::Kind;

const juce::Colour transparent = juce::Colours::transparentBlack;

// In a 322 x 406 control the steps stand at (1 + 20 i, 3), 20 x 400: 0.5 % of their height is
// 2 px.
constexpr int stepControlHeight = 406;

// 17 parameters: values 0 .. 13, two on/off steps (14, 15), and a 17th value that stays hidden.
std::vector<std::string> stepExtras()
{
    // The seventeen names in order: step i uses extras[i - 1], and step 0 is the main parameter
    // passed separately.
    std::vector<std::string> extras;
    for (int i = 1; i <= 13; ++i)
        extras.push_back (stepValueName (i));
    extras.emplace_back ("LowpassOn");
    extras.emplace_back ("HoldSwitch");
    extras.push_back (stepValueName (15));
    return extras;
}

std::unique_ptr<UIContainer> makeSteps (WidgetBench& bench)
{
    return bench.make (ContainerType::stepSequencer, stepValueName (0), stepExtras(), sequencerWidth, stepControlHeight, "steps");
}

StepSequencerContainer& stepsOf (UIContainer& control)
{
    return dynamic_cast<StepSequencerContainer&> (control);
}

juce::Point<float> onStep (StepSequencerContainer& steps, int index, float y)
{
    const auto& step = *steps.steps[static_cast<size_t> (index)];
    // The horizontal middle of the step, at height y measured from the step's own top.
    return { static_cast<float> (step.getX()) + 0.5f * static_cast<float> (step.getWidth()), static_cast<float> (step.getY()) + y };
}

//==============================================================================
TEST_F (WidgetTest, TheStepSequencerShowsItsFirstSixteenStepsAndAttachesAllOfThem)
{
    auto control = makeSteps (bench);
    ASSERT_NE (control, nullptr);
    auto& steps = stepsOf (*control);
    EXPECT_TRUE (steps.updateOnTimer);
    bool clicksOnItself = true, clicksOnChildren = false;
    // The container itself ignores clicks and passes them to its children, the steps.
    steps.getInterceptsMouseClicks (clicksOnItself, clicksOnChildren);
    EXPECT_FALSE (clicksOnItself);
    EXPECT_TRUE (clicksOnChildren);
    ASSERT_EQ (steps.steps.size(), 17u);

    const auto names = [] { auto n = stepExtras(); n.insert (n.begin(), stepValueName (0)); return n; }();
    for (size_t i = 0; i < 17; ++i)
    {
        const auto& step = *steps.steps[i];
        // Each step's title is its parameter name in upper case, but titles are hidden and take no
        // height.
        EXPECT_EQ (step.title, juce::String (names[i]).toUpperCase().toStdString()) << i;
        EXPECT_FALSE (step.showTitle);
        EXPECT_EQ (step.titleHeight, 0.0f);
        EXPECT_FALSE (step.titleLabel->isVisible());
        EXPECT_EQ (step.stateParameter, &bench.host (names[i])) << i;
        EXPECT_EQ (step.delegate, &bench.delegate) << i;
        // The seventeenth step is still built and attached but never shown.
        EXPECT_EQ (step.isVisible(), i < 16) << i;
        if (i < 16)
        {
            EXPECT_EQ (step.getBounds(), juce::Rectangle<int> (1 + 20 * static_cast<int> (i), 3, 20, 400)) << i;
        }
    }

    // Fewer than sixteen: only those, across the whole width.
    auto three = bench.make (ContainerType::stepSequencer, "StepValue0", { "LowpassOn", "StepValue2" }, sequencerWidth, stepControlHeight);
    auto& few = stepsOf (*three);
    ASSERT_EQ (few.steps.size(), 3u);
    // Three steps share the 320 px: each is 106 wide, at x 1, 107 and 214.
    EXPECT_EQ (few.steps[0]->getBounds(), juce::Rectangle<int> (1, 3, 106, 400));
    EXPECT_EQ (few.steps[1]->getBounds(), juce::Rectangle<int> (107, 3, 106, 400));
    EXPECT_EQ (few.steps[2]->getBounds(), juce::Rectangle<int> (214, 3, 106, 400));
    for (auto& step : few.steps)
        EXPECT_TRUE (step->isVisible());
    renderAndKeep (*three, testImageName ("-three"));
}

//==============================================================================
struct ClickCase
{
    const char* what;
    int step;
    float before;
    float pressY, releaseY;  // in the step
    float expected;
};

// Lets gtest print a failing case by its description rather than its bytes.
void PrintTo (const ClickCase& c, std::ostream* os) { *os << c.what; }

class StepPress : public WidgetTest, public ::testing::WithParamInterface<ClickCase>
{
};

TEST_P (StepPress, WritesInOneGestureAndOneUndoStep)
{
    const auto& c = GetParam();
    auto control = makeSteps (bench);
    auto& steps = stepsOf (*control);
    // Cases 14 and 15 therefore use the switches LowpassOn and HoldSwitch, and case 3 uses
    // StepValue3.
    const auto name = stepExtras().at (static_cast<size_t> (c.step - 1));
    bench.set (name, c.before);
    bench.startUndoHistory();
    HostRecorder host (bench.processor);
    {
        WindowHarness window (*control);
        window.press (onStep (steps, c.step, c.pressY));
        // A drag is sent only when the release height differs, so the zero-move cases stay pure
        // clicks.
        if (c.releaseY != c.pressY)
            window.dragTo (onStep (steps, c.step, c.releaseY));
        window.release (onStep (steps, c.step, c.releaseY));
    }

    EXPECT_NEAR (bench.valueOf (name), c.expected, 1.0e-6f);
    const int index = bench.indexOf (name);
    EXPECT_EQ (host.count (Kind::begin, index), 1);
    EXPECT_EQ (host.count (Kind::end, index), 1);
    // Within this parameter's events, the begin must come first and the end last.
    EXPECT_EQ (host.kindsFor (index).front(), Kind::begin);
    EXPECT_EQ (host.kindsFor (index).back(), Kind::end);

    bench.flushState();
    auto& undo = bench.processor.undoManager;
    ASSERT_TRUE (undo.undo());
    EXPECT_EQ (bench.valueOf (name), c.before);
    EXPECT_FALSE (undo.canUndo());
}

// A click (a move of 0.5 % or less of 400 px) writes the maximum only from the minimum, and the
// minimum from any other value, even 0.01. A drag writes 1 - y/400, clamped at both ends: 303 px
// gives 0.2425.
INSTANTIATE_TEST_SUITE_P (
    Steps, StepPress,
    ::testing::Values (ClickCase { "a click at the minimum writes the maximum", 3, 0.0f, 200.0f, 200.0f, 1.0f },
                       ClickCase { "a click halfway writes the minimum", 3, 0.5f, 200.0f, 200.0f, 0.0f },
                       ClickCase { "a click just above the minimum writes the minimum", 3, 0.01f, 380.0f, 380.0f, 0.0f },
                       ClickCase { "a click at the maximum writes the minimum", 3, 1.0f, 20.0f, 20.0f, 0.0f },
                       // 1 px of 400 is 0.25 %.
                       ClickCase { "a press moved less than 0.5 % is a click", 3, 0.0f, 200.0f, 201.0f, 1.0f },
                       // 3 px is 0.75 %: the pointer's height sets the value, no toggle follows.
                       ClickCase { "a press moved more than 0.5 % is a drag", 3, 0.0f, 300.0f, 303.0f, 1.0f - 303.0f / 400.0f },
                       ClickCase { "a click on an off switch turns it on", 14, 0.0f, 200.0f, 200.0f, 1.0f },
                       ClickCase { "a click on an on switch turns it off", 14, 1.0f, 100.0f, 100.0f, 0.0f },
                       ClickCase { "a click on a latch turns it on", 15, 0.0f, 10.0f, 10.0f, 1.0f },
                       ClickCase { "a drag above a step writes the maximum", 3, 0.3f, 200.0f, -50.0f, 1.0f },
                       ClickCase { "a drag below a step writes the minimum", 3, 0.3f, 200.0f, 450.0f, 0.0f },
                       ClickCase { "a drag above an off switch turns it on", 14, 0.0f, 380.0f, -10.0f, 1.0f }),
    [] (const ::testing::TestParamInfo<ClickCase>& info) { return "case" + std::to_string (info.index); });

TEST_F (WidgetTest, AStepOpensItsParameterOnARightClickAndIgnoresPressesUntilAttached)
{
    // Built without attaching, so the steps have no parameter to write.
    auto unattached = bench.build (ContainerType::stepSequencer, stepValueName (0), stepExtras());
    unattached->setSize (sequencerWidth, stepControlHeight);
    HostRecorder host (bench.processor);
    {
        WindowHarness window (*unattached);
        window.click (onStep (stepsOf (*unattached), 2, 200.0f));
        window.drag (onStep (stepsOf (*unattached), 2, 200.0f), onStep (stepsOf (*unattached), 2, 10.0f));
        window.rightClick (onStep (stepsOf (*unattached), 2, 200.0f));
    }
    EXPECT_TRUE (host.events().empty());
    EXPECT_TRUE (bench.delegate.requests.empty()) << "the steps have no delegate before attach";
    unattached.reset();

    auto control = makeSteps (bench);
    {
        WindowHarness window (*control);
        window.rightClick (onStep (stepsOf (*control), 2, 200.0f));
    }
    ASSERT_EQ (bench.delegate.requests.size(), 1u);
    ASSERT_EQ (bench.delegate.requests[0].size(), 1u);
    // The request carries the step's upper-case title, while its parameter is looked up by the
    // original ID.
    EXPECT_EQ (bench.delegate.requests[0][0].name, "STEPVALUE2");
    EXPECT_EQ (bench.delegate.requests[0][0].parameter, bench.parameter ("StepValue2"));
    EXPECT_EQ (bench.valueOf ("StepValue2"), 0.5f) << "the right button edits nothing";
}

TEST_F (WidgetTest, AStepWhoseParameterIsMissingDrawsEmptyAndWritesNothing)
{
    auto control = bench.make (ContainerType::stepSequencer, "StepValue0", { "NoSuchParameter", "StepValue2" }, sequencerWidth,
                               stepControlHeight);
    auto& steps = stepsOf (*control);
    auto& missing = *steps.steps[1];
    // NoSuchParameter matches nothing, so step 1 is left without a parameter.
    EXPECT_EQ (missing.stateParameter, nullptr);

    HostRecorder host (bench.processor);
    {
        WindowHarness window (*control);
        window.click (onStep (steps, 1, 200.0f));
    }
    EXPECT_TRUE (host.events().empty());

    control->update();
    const auto image = snapshot (missing);
    // The interior, two pixels in from each edge, stays empty, while the top row still shows the
    // outline.
    EXPECT_TRUE (hasNoInk (image, missing.getLocalBounds().reduced (2), transparent)) << "no value";
    EXPECT_TRUE (hasInk (image, { 0, 0, missing.getWidth(), 1 }, transparent, 50)) << "the outline";
}

//==============================================================================
TEST_F (WidgetTest, ANotificationFromAnotherThreadRepaintsAStepAtTheNextUpdate)
{
    auto control = makeSteps (bench);
    auto& steps = stepsOf (*control);
    auto& step = *steps.steps[3];
    WindowHarness window (*control);
    control->update();
    window.watchRepaints (step);
    window.resetRepaintCounts();

    std::thread automation ([this] { bench.set ("StepValue3", 0.9f); });
    automation.join();
    dispatchPendingMessages();
    // Setting the parameter from another thread only raises the step's dirty flag; even after
    // pending messages run, nothing repaints.
    EXPECT_EQ (window.getRepaintCount (step), 0) << "nothing but the flag off the message thread";
    EXPECT_TRUE (step.dirty.load());

    // The next update turns the flag into a repaint and clears it.
    control->update();
    EXPECT_GE (window.getRepaintCount (step), 1);
    EXPECT_FALSE (step.dirty.load());

    window.resetRepaintCounts();
    control->update();
    EXPECT_EQ (window.getRepaintCount (step), 0) << "an idle tick repaints nothing";

    // The column stands at 0.9 of the height: its top edge at 40 px.
    const auto image = renderAndKeep (*control, testImageName());
    const auto fill = UIColours::blue.withAlpha (static_cast<juce::uint8> (0x66));
    // At value 0.9 the fill's top edge is at row 40, so row 45 is inside the fill (blue at 0x66)
    // and row 35 above it is empty.
    EXPECT_TRUE (coloursMatch (fill, pixel (image, step.getX() + 10, step.getY() + 45), 3));
    EXPECT_TRUE (coloursMatch (transparent, pixel (image, step.getX() + 10, step.getY() + 35), 0));
}

TEST_F (WidgetTest, AStepTriggerFadesFromPointEightToZeroAndEndsOnTheTwelfthTick)
{
    auto control = makeSteps (bench);
    auto& step = *stepsOf (*control).steps[5];
    control->update();
    step.triggerActive = true;
    step.triggerFrame = 0;

    // With the step's default length, tick n gives 0.8 * (11 - n) / 10: 0.8 on tick 1 and 0 on
    // tick 11. The twelfth tick ends the fade.
    for (int tick = 1; tick <= 11; ++tick)
    {
        control->update();
        EXPECT_TRUE (step.triggerActive) << tick;
        EXPECT_NEAR (step.triggerAlpha, 0.8f * static_cast<float> (11 - tick) / 10.0f, 1.0e-6f) << tick;
        if (tick == 1)
        {
            EXPECT_TRUE (coloursMatch (juce::Colours::white.withAlpha (0.8f), pixel (snapshot (step), 10, 100), 3));
        }
    }
    control->update();
    EXPECT_FALSE (step.triggerActive);
    EXPECT_EQ (step.triggerAlpha, 0.0f);
    EXPECT_EQ (step.triggerFrame, 0);
    EXPECT_TRUE (coloursMatch (transparent, pixel (snapshot (step), 10, 100), 0));

    step.triggerActive = true;
    // A negative length, like a zero length in the curve tests, ends the fade on the first tick.
    step.triggerFrames = -1.0f;
    control->update();
    EXPECT_FALSE (step.triggerActive) << "no length: over at once";
}
} // namespace
