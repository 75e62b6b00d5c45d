#include <gtest/gtest.h>

#include "tests/product/ProductEditorTestSupport.h"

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
} // namespace
