#include <gtest/gtest.h>

#include "support/XDisplay.h"
#include "tests/product/ProductEditorTestSupport.h"
#include "toolkit/controls/PeakMeterContainer.h"
#include "toolkit/platform/OnScreenState.h"

#include <functional>

namespace
{
using namespace producttest;

// Collects the areas a component's repaints ask for (its children's included, in its own
// coordinates), and paints it as it would paint itself.
class RepaintRecorder final : public juce::CachedComponentImage
{
public:
    explicit RepaintRecorder (juce::Component& c) : component (c) {}

    void paint (juce::Graphics& g) override { component.paintEntireComponent (g, false); }
    bool invalidateAll() override
    {
        areas.add (component.getLocalBounds());
        return true;
    }
    bool invalidate (const juce::Rectangle<int>& area) override
    {
        areas.add (area);
        return true;
    }
    void releaseResources() override {}

    juce::RectangleList<int> areas;

private:
    juce::Component& component;
};

using QuillaroEditorRepaints = ProductEditorTest;

TEST_F (QuillaroEditorRepaints, AnIdleTickRepaintsNothingAndRunningLfosRepaintOnlyTheMeters)
{
    auto& e = openEditor();
    e.setVisible (true);
    for (int i = 0; i < 3; ++i)
        tick();

    auto* recorder = new RepaintRecorder (e);
    e.setCachedComponentImage (recorder);  // the editor owns it from now on
    recorder->areas.clear();               // setting it repaints everything once

    tick();
    EXPECT_TRUE (recorder->areas.isEmpty()) << "an idle tick";


    for (const auto* lfo : { "LFOA", "LFOB" })
    {
        set (juce::String (lfo) + "Amount", 100.0f);
        set (juce::String (lfo) + "SyncMode", 1.0f);
        set (juce::String (lfo) + "FreeRate", 2.0f);
    }
    tick();  // the rules show the free rates
    processBlocks (4);
    tick();
    recorder->areas.clear();

    processBlocks (3);
    tick();
    juce::RectangleList<int> meters;
    meters.add (boundsInEditor (control (19)));
    meters.add (boundsInEditor (control (28)));

    EXPECT_FALSE (recorder->areas.isEmpty());
    for (const auto& area : recorder->areas)
        EXPECT_TRUE (meters.containsRectangle (area)) << area.toString();
    EXPECT_TRUE (recorder->areas.intersects (boundsInEditor (control (19))));
    EXPECT_TRUE (recorder->areas.intersects (boundsInEditor (control (28))));

    e.setCachedComponentImage (nullptr);
}

TEST_F (QuillaroEditorRepaints, AnEditorOffScreenPollsAndRepaintsNothingAndCatchesUpOnceShown)
{
    auto& e = openEditor();
    // A main window, as the standalone app's, which a user can minimise.
    auto& window = showInWindow (juce::ComponentPeer::windowAppearsOnTaskbar);
    for (const auto* lfo : { "LFOA", "LFOB" })
    {
        set (juce::String (lfo) + "Amount", 100.0f);
        set (juce::String (lfo) + "SyncMode", 1.0f);
        set (juce::String (lfo) + "FreeRate", 2.0f);
    }
    processBlocks (4);
    tick();

    auto* recorder = new RepaintRecorder (e);
    e.setCachedComponentImage (recorder);  // the editor owns it from now on
    const auto& meter = *control<PeakMeterContainer> (19).view;
    auto* const nativeWindow = window.getPeer().getNativeHandle();

    struct Case
    {
        const char* what;
        std::function<void (bool)> hide;
    };
    const Case cases[] {
        // A host hiding the plug-in's view.
        { "editor hidden", [&e] (bool hidden) { e.setVisible (! hidden); } },
        // The window manager's mark on a minimised window, which the framework reads. It tells
        // nobody: the editor reads it again within a second.
        { "window minimised",
          [nativeWindow] (bool hidden)
          {
              testsupport::setXWindowIconic (nativeWindow, hidden);
              juce::Thread::sleep (static_cast<int> (OnScreenState::recheckIntervalMs) + 50);
          } },
    };
    for (const auto& c : cases)
    {
        c.hide (true);
        ASSERT_FALSE (e.isShowing()) << c.what;
        recorder->areas.clear();
        const float before = meter.shownLevels[0];

        // The meters move while nothing shows them.
        for (int i = 0; i < 3; ++i)
        {
            processBlocks (2);
            tick();
        }
        EXPECT_TRUE (recorder->areas.isEmpty()) << c.what << ": " << recorder->areas.getBounds().toString();
        EXPECT_EQ (meter.shownLevels[0], before) << c.what << ": the meter was polled";

        c.hide (false);
        ASSERT_TRUE (e.isShowing()) << c.what;
        recorder->areas.clear();
        tick();
        EXPECT_NE (meter.shownLevels[0], before) << c.what << ": the first tick once shown catches up";
        EXPECT_TRUE (recorder->areas.intersects (boundsInEditor (control (19)))) << c.what;
    }

    e.setCachedComponentImage (nullptr);
}
// A request that waits for the X server's reply leaves the input arriving meanwhile in Xlib's
// queue: the editor's ticks make none, whether or not the LFOs move.
TEST_F (QuillaroEditorRepaints, TicksAskTheXServerNothing)
{
    auto& e = openEditor();
    struct Case
    {
        const char* what;
        int windowStyleFlags;
        bool readsItsStateEachSecond;  // a window a user can minimise by hand
    };
    const Case cases[] {
        { "a plug-in's view", 0, false },
        { "a main window", juce::ComponentPeer::windowAppearsOnTaskbar, true },
    };
    for (const auto& c : cases)
    {
        window.reset();
        showInWindow (c.windowStyleFlags);
        window->deliverXEvents();
        for (const bool lfosMoving : { false, true })
        {
            for (const auto* lfo : { "LFOA", "LFOB" })
                set (juce::String (lfo) + "Amount", lfosMoving ? 100.0f : 0.0f);
            processBlocks (2);
            tick();  // the first tick in a new window reads its state

            const auto before = testsupport::frameworkXRequestCount();
            const auto start = juce::Time::getMillisecondCounter();
            for (int i = 0; i < 20; ++i)
            {
                processBlocks (1);
                tick();
            }
            // However long the ticks took on this machine.
            const auto seconds = (juce::Time::getMillisecondCounter() - start) / OnScreenState::recheckIntervalMs;
            const unsigned long mostRequests = c.readsItsStateEachSecond ? 1 + seconds : 0;
            EXPECT_LE (testsupport::frameworkXRequestCount() - before, mostRequests)
                << c.what << (lfosMoving ? ", LFOs moving" : ", idle");
        }
    }
    EXPECT_TRUE (e.isShowing());
}
} // namespace
