/*
 * Implements WidgetBench: it prepares the processor at 48 kHz with 512-sample blocks and finds
 * parameters by engine name or host ID. It also converts values between the host's 0..1 positions
 * and each parameter's own units, and builds controls through the builder. build sets only the
 * delegate, while make adds sizing and attaching on top. renderAndKeep and testImageName save
 * pictures named after the running test.
 */
#include "widgets/WidgetTestFixture.h"

#include "engine/parameters/Parameter.h"
#include "toolkit/style/UIColours.h"

namespace widgettest
{
WidgetBench::WidgetBench()
{
    processor.prepareToPlay (48000.0, 512);
}

ParameterBase* WidgetBench::base (const std::string& name)
{
    // A linear search returning the first match. Slots for ids never added are null and are
    // skipped.
    for (auto* p : processor.kernel->parameterList->parametersById)
        if (p != nullptr && p->name == name)
            return p;
    return nullptr;
}

Parameter* WidgetBench::parameter (const std::string& name)
{
    // Null both for an unknown name and for an engine object that is not a Parameter.
    return dynamic_cast<Parameter*> (base (name));
}

juce::RangedAudioParameter& WidgetBench::host (const std::string& name)
{
    auto* p = processor.parameterState.getParameter (juce::String (name));
    jassert (p != nullptr);
    return *p;
}

float WidgetBench::valueOf (const std::string& name)
{
    auto& p = host (name);
    // getValue is the normalised position. convertFrom0to1 maps it back into the parameter's
    // range, for example 0.25 for MixAmount's default.
    return p.convertFrom0to1 (p.getValue());
}

void WidgetBench::set (const std::string& name, float value)
{
    auto& p = host (name);
    // Goes through the host path, so any attachment listening to the parameter sees the change.
    p.setValueNotifyingHost (p.convertTo0to1 (value));
}

std::unique_ptr<UIContainer> WidgetBench::build (int code, const std::string& own, const std::vector<std::string>& extras,
                                                 std::string title)
{
    std::vector<ParameterBase*> others;
    for (const auto& name : extras)
        others.push_back (base (name));

    auto control = builder.createContainer (base (own), std::move (title), code, others, {}, {});
    if (control != nullptr)
        control->delegate = &delegate;
    return control;
}

std::unique_ptr<UIContainer> WidgetBench::make (int code, const std::string& own, const std::vector<std::string>& extras,
                                                int width, int height, std::string title)
{
    auto control = build (code, own, extras, std::move (title));
    if (control != nullptr)
    {
        control->setSize (width, height);
        // Attached only after sizing, and only when the builder made something.
        control->attach (processor.parameterState);
    }
    return control;
}

void WidgetBench::startUndoHistory()
{
    // Flushes first so the tree holds the current values before the history is cleared.
    flushState();
    processor.undoManager.clearUndoHistory();
}

juce::Image renderAndKeep (juce::Component& control, const juce::String& name)
{
    auto image = testsupport::snapshot (control);

    // Kept over the editor's background, as a user sees the control; checked as painted.
    auto shown = testsupport::render (image.getWidth(), image.getHeight(),
                                      [&image] (juce::Graphics& g) { g.drawImageAt (image, 0, 0); },
                                      UIColours::background);
    testsupport::saveImage (shown, name);
    return image;
}

juce::String testImageName (const juce::String& suffix)
{
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Falls back to "widget" outside a running test. Slashes are replaced because parameterised
    // test names contain them.
    juce::String name = info != nullptr ? juce::String (info->test_suite_name()) + "." + info->name() : juce::String ("widget");
    return name.replaceCharacter ('/', '_') + suffix;
}
} // namespace widgettest
