/*
 * Tests how the editor applies its display rules, which swap the LFO A rate controls and dim
 * controls from parameter values. Parameter changes only record values, whether they arrive from
 * the host or from another thread, and the timer's tick applies them, so each check about rules
 * follows a tick. The cases cover the state on opening, truncation of notified values, allocation
 * on notification, the timer rate taken from the design, a stopped timer, right-click value entry
 * and page tabs.
 */
#include <gtest/gtest.h>

#include "editor/valueentry/ControlEditorOverlay.h"
#include "support/AllocationCounter.h"
#include "tests/editor/EditorTestSupport.h"

#include <thread>

namespace
{
using namespace editortest;

using EditorRules = EditorTest;

// What the rules decide, as the user sees it.
struct RuleState
{
    // Whether each LFO A rate control is visible, and whether OFFSET and the low band gain are
    // drawn as inactive.
    bool freeRateShown, syncRateShown, offsetInactive, lowGainInactive;

    bool operator== (const RuleState& o) const
    {
        return freeRateShown == o.freeRateShown && syncRateShown == o.syncRateShown && offsetInactive == o.offsetInactive
               && lowGainInactive == o.lowGainInactive;
    }
    friend std::ostream& operator<< (std::ostream& os, const RuleState& s)
    {
        return os << "{free " << s.freeRateShown << ", sync " << s.syncRateShown << ", offset inactive " << s.offsetInactive
                  << ", low inactive " << s.lowGainInactive << "}";
    }
};

class EditorRulesWithState : public EditorTest
{
protected:
    // Reads the four values from the controls themselves, the way the user sees them.
    RuleState ruleState()
    {
        return { control (ids::lfoAFreeRate).isVisible(), control (ids::lfoASyncRate).isVisible(),
                 control (ids::lfoAOffset).inactive, control (ids::gainLow).inactive };
    }

    // Sets host parameters from a thread of its own, as automation arrives.
    void automateFromAnotherThread (float syncMode, float muteLow)
    {
        std::thread automation ([this, syncMode, muteLow]
                                {
                                    set ("LFOASyncMode", syncMode);
                                    set ("EQMuteLow", muteLow);
                                });
        // Joining means both values are set before any check runs, so a missing change can only
        // come from the missing tick.
        automation.join();
    }
};

TEST_F (EditorRulesWithState, TheEditorOpensWithTheRulesAppliedToTheCurrentValues)
{
    set ("LFOASyncMode", 1.0f);
    set ("EQMuteLow", 1.0f);
    openEditor();
    // Sync mode 1 shows the free rate and dims OFFSET, and muting the low band dims its gain.
    EXPECT_EQ (ruleState(), (RuleState { true, false, true, true }));
}

TEST_F (EditorRulesWithState, AutomationFromAnotherThreadSwapsTheRatesAndDimsControlsAfterOneTick)
{
    openEditor();
    ASSERT_EQ (valueOf ("LFOASyncMode"), 0.0f);
    // Mode 0 ("BEAT"): the beat-division rate, with OFFSET active.
    EXPECT_EQ (ruleState(), (RuleState { false, true, false, false }));

    automateFromAnotherThread (1.0f, 1.0f);
    // The parameters already hold the new values here; only the tick applies them.
    EXPECT_EQ (ruleState(), (RuleState { false, true, false, false })) << "nothing before the tick";
    tick();
    EXPECT_EQ (ruleState(), (RuleState { true, false, true, true }));
    // The alternate took its cell's place.
    EXPECT_EQ (control (ids::lfoAFreeRate).getBounds(), control (ids::lfoASyncRate).getBounds());

    automateFromAnotherThread (0.0f, 0.0f);
    tick();
    EXPECT_EQ (ruleState(), (RuleState { false, true, false, false }));
}

TEST_F (EditorRulesWithState, NotifiedValuesAreTruncatedSoThatPointNineCountsAsZero)
{
    auto& e = openEditor();
    const struct
    {
        float value;
        bool lowGainInactive;
    } cases[] = { { 1.0f, true }, { 0.9f, false }, { 1.7f, true }, { -0.9f, false }, { 2.0f, true },
                  { std::numeric_limits<float>::quiet_NaN(), false }, { 1.0e30f, true } };

    for (const auto& c : cases)
    {
        e.parameterChanged ("EQMuteLow", c.value);
        tick();
        EXPECT_EQ (control (ids::gainLow).inactive, c.lowGainInactive) << c.value;
    }

    // A visibility rule's value without a group hides every control it names.
    e.parameterChanged ("LFOASyncMode", 2.0f);
    tick();
    EXPECT_FALSE (control (ids::lfoAFreeRate).isVisible());
    EXPECT_FALSE (control (ids::lfoASyncRate).isVisible());
    EXPECT_TRUE (control (ids::lfoAOffset).inactive);
}

TEST_F (EditorRules, ANotificationAllocatesNothing)
{
    auto& e = openEditor();
    for (const juce::String id : { "LFOASyncMode", "EQMuteLow", "EQGainHigh" })
    {
        // Counts allocations only during the one notification, which has to record the value
        // without allocating.
        ScopedAllocationCounter allocations;
        e.parameterChanged (id, 1.0f);
        EXPECT_EQ (allocations.count(), 0u) << id;
    }
}

TEST_F (EditorRules, TheTimerRunsAtTheDesignsRateAndNotAtAllBelowOne)
{
    const struct
    {
        int rate;
        bool running;
        int interval;
    } cases[] = { { 60, true, 16 }, { 7, true, 142 }, { 1, true, 1000 }, { 0, false, 0 }, { -5, false, 0 } };

    for (const auto& c : cases)
    {
        auto& e = openEditor ({ c.rate, true });
        EXPECT_EQ (e.isTimerRunning(), c.running) << c.rate;
        if (c.running)
        {
            EXPECT_EQ (e.getTimerInterval(), c.interval) << c.rate;
        }
        // Each case builds its own editor, so one case's timer cannot carry into the next.
        closeEditor();
    }
}

TEST_F (EditorRulesWithState, WithTheTimerStoppedNoRuleIsAppliedAfterConstruction)
{
    openEditor ({ 0, true });
    automateFromAnotherThread (1.0f, 1.0f);
    // Whatever the message loop does meanwhile, nothing applies the values.
    testsupport::dispatchPendingMessages();
    // Runs the loop for 50 ms, long enough for any timer or async update to apply the values if
    // the editor used one.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    EXPECT_EQ (ruleState(), (RuleState { false, true, false, false }));
}

TEST_F (EditorRules, ARightClickOpensTheValueEntryForTheControlsParameterOnly)
{
    auto& e = openEditor();
    auto& window = showInWindow();

    auto& gain = control (ids::gainLow);
    window.rightClick (e.getLocalPoint (&gain, gain.getLocalBounds().getCentre()).toFloat());
    auto& overlay = *e.controlEditorOverlay;
    ASSERT_TRUE (overlay.isVisible());
    // A single target, because the control maps to one host parameter, and only the first panel is
    // shown for it.
    ASSERT_EQ (overlay.targets.size(), 1u);
    EXPECT_EQ (overlay.targets[0].parameter, &host ("EQGainLow"));
    EXPECT_TRUE (overlay.panels[0]->isVisible());
    EXPECT_FALSE (overlay.panels[1]->isVisible());
    overlay.setVisible (false);

    // The meter's parameter is the engine's own, not the host's: nothing opens.
    e.pageSelected (1);
    auto& meter = control (ids::lfoBMeter);
    window.rightClick (e.getLocalPoint (&meter, meter.getLocalBounds().getCentre()).toFloat());
    EXPECT_FALSE (overlay.isVisible());

    // More entries than panels: the first two.
    auto* a = dynamic_cast<Parameter*> (processor().kernel->parameterList->parametersById[2]);
    auto* b = dynamic_cast<Parameter*> (processor().kernel->parameterList->parametersById[3]);
    auto* c = dynamic_cast<Parameter*> (processor().kernel->parameterList->parametersById[4]);
    // One entry has no parameter and three have one; the overlay keeps no more targets than it has
    // panels.
    e.openControlEditor ({ { "A", nullptr }, { "B", a }, { "C", b }, { "D", c } });
    ASSERT_EQ (overlay.targets.size(), 2u);
    EXPECT_EQ (overlay.targets[1].parameter, &host ("EQGainMid"));
}

TEST_F (EditorRules, ATabShowsItsPageAndTheProcessorRemembersIt)
{
    auto& e = openEditor();
    showInWindow();
    click (*e.pageSelector->buttons[1]);
    EXPECT_FALSE (design().mainPage->isVisible());
    EXPECT_TRUE (design().modulationPage->isVisible());
    // The page index is stored in the processor, so it outlives this editor.
    EXPECT_EQ (processor().editorPageIndex, 1);
}
} // namespace
