#pragma once

#include "support/ControlTestSupport.h"
#include "support/ImageTestSupport.h"
#include "support/ScopedUIMetrics.h"
#include "support/WindowHarness.h"
#include "builder/ContainerBuilder.h"
#include "toolkit/controls/UIContainer.h"
#include "widgets/WidgetTestProcessor.h"

#include <JuceHeader.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace widgettest
{
// The widget tests' common ground: the test processor, prepared (so the kernel has published its
// display values) before any control attaches; controls made by the builder from parameter
// names, given a recording delegate, sized and attached to the processor's parameter state; the
// UI metrics at their start values (every scaled size 1). Pictures come from the control's own
// snapshot; mouse input goes through testsupport::WindowHarness.
class WidgetBench
{
public:
    WidgetBench();

    // The engine's parameter object of that name, or null.
    ParameterBase* base (const std::string& name);
    Parameter* parameter (const std::string& name);

    // The host parameter of that name (it must exist).
    juce::RangedAudioParameter& host (const std::string& name);
    int indexOf (const std::string& name) { return host (name).getParameterIndex(); }
    // The host parameter's value in its own units.
    float valueOf (const std::string& name);
    // Sets a parameter in its own units, as a host does.
    void set (const std::string& name, float value);

    juce::AudioProcessorValueTreeState& state() { return processor.parameterState; }
    WidgetTestKernel& kernel() { return static_cast<WidgetTestKernel&> (*processor.kernel); }

    // The builder's control for the code, own parameter and extra parameters (by name; an unknown
    // name gives null, which is what a design's wrong index would hand over), with the delegate
    // set. Not attached, not sized.
    std::unique_ptr<UIContainer> build (int code, const std::string& own, const std::vector<std::string>& extras,
                                        std::string title = "");

    // build, then sized and attached to the processor's state.
    std::unique_ptr<UIContainer> make (int code, const std::string& own, const std::vector<std::string>& extras,
                                       int width, int height, std::string title = "");

    // Undo steps exist only once the state has written the parameter values into its tree.
    void flushState() { processor.parameterState.copyState(); }
    // A clean undo history that starts at the current values.
    void startUndoHistory();

    testsupport::ScopedUIMetrics metrics { UIMetrics::Values {} };
    WidgetTestProcessor processor;
    testsupport::RecordingDelegate delegate;
    ContainerBuilder builder;
};

// The control painted as on screen (children included, over nothing), kept over the editor's
// background as `name`.png in the build's test-image folder.
juce::Image renderAndKeep (juce::Component& control, const juce::String& name);

// The same name for the running test: "<suite>.<test>" plus a suffix.
juce::String testImageName (const juce::String& suffix = {});

// A gtest fixture around a bench.
class WidgetTest : public ::testing::Test
{
protected:
    WidgetBench bench;
};
} // namespace widgettest
