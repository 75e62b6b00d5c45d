#pragma once

#include "engine/parameters/Parameter.h"
#include "product/QuillaroProcessor.h"
#include "toolkit/controls/UIContainerDelegate.h"
#include "toolkit/style/UIMetrics.h"
#include "support/ImageTestSupport.h"
#include "support/MessageLoop.h"

#include <JuceHeader.h>

#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace testsupport
{
// Metrics with round numbers for control tests: font 20 px (title strip 24 px), spacing 2.2
// (insets 2.2, paddings and double spacing 4.4), line width 2 (outlines 1 px).
inline UIMetrics::Values controlMetrics()
{
    UIMetrics::Values v;
    v.fontHeight = 20.0f;
    v.lineWidth = 2.0f;
    v.spacing = 2.2f;
    return v;
}

// Pixels in area within tolerance of colour (for white text over coloured fills).
inline int countNear (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour, int tolerance = 60)
{
    int n = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            n += isClose (colour, pixel (image, x, y), tolerance) ? 1 : 0;
    return n;
}

// The real processor as a host has it when it opens an editor: prepared at 48 kHz.
class PreparedProcessor
{
public:
    explicit PreparedProcessor (bool prepare = true)
    {
        if (prepare)
            processor.prepareToPlay (48000.0, 512);
    }

    juce::AudioProcessorValueTreeState& state() { return processor.parameterState; }
    DSPKernel& kernel() { return *processor.kernel; }

    // The engine's parameter object of that name (the kind controls are built from), or null.
    ParameterBase* base (const std::string& name)
    {
        for (auto* p : processor.kernel->parameterList->parametersById)
            if (p != nullptr && p->name == name)
                return p;
        return nullptr;
    }

    Parameter* parameter (const std::string& name) { return dynamic_cast<Parameter*> (base (name)); }

    juce::RangedAudioParameter& host (const std::string& name)
    {
        auto* p = processor.parameterState.getParameter (juce::String (name));
        jassert (p != nullptr);
        return *p;
    }

    float valueOf (const std::string& name) { return host (name).convertFrom0to1 (host (name).getValue()); }

    // Sets a parameter in its own units, as a host does.
    void set (const std::string& name, float value) { host (name).setValueNotifyingHost (host (name).convertTo0to1 (value)); }

    // Undo steps exist only once the state has written the parameter values into its tree.
    void flushState() { processor.parameterState.copyState(); }

    // A clean undo history that starts at the current values.
    void startUndoHistory()
    {
        flushState();
        processor.undoManager.clearUndoHistory();
    }

    QuillaroProcessor processor;
};

// Keeps every request a control makes.
class RecordingDelegate final : public UIContainerDelegate
{
public:
    void openControlEditor (std::vector<ControlEditorEntry> entries) override { requests.push_back (std::move (entries)); }

    std::vector<std::vector<ControlEditorEntry>> requests;
};

// What the host hears from the processor: value changes and gestures, by parameter index. The
// processor may call it on any thread.
class HostRecorder final : public juce::AudioProcessorListener
{
public:
    enum class Kind
    {
        change,
        begin,
        end
    };

    struct Event
    {
        Kind kind;
        int index;
        float value;
    };

    explicit HostRecorder (juce::AudioProcessor& p) : processor (p) { processor.addListener (this); }
    ~HostRecorder() override { processor.removeListener (this); }

    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override { add ({ Kind::change, index, value }); }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override { add ({ Kind::begin, index, 0.0f }); }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override { add ({ Kind::end, index, 0.0f }); }

    std::vector<Event> events() const
    {
        const std::lock_guard<std::mutex> lock (mutex);
        return recorded;
    }

    int count (Kind kind, int index) const
    {
        int n = 0;
        for (const auto& e : events())
            n += e.kind == kind && e.index == index ? 1 : 0;
        return n;
    }

    // The kinds recorded for one parameter, in order.
    std::vector<Kind> kindsFor (int index) const
    {
        std::vector<Kind> kinds;
        for (const auto& e : events())
            if (e.index == index)
                kinds.push_back (e.kind);
        return kinds;
    }

    void clear()
    {
        const std::lock_guard<std::mutex> lock (mutex);
        recorded.clear();
    }

private:
    void add (Event e)
    {
        const std::lock_guard<std::mutex> lock (mutex);
        recorded.push_back (e);
    }

    juce::AudioProcessor& processor;
    mutable std::mutex mutex;
    std::vector<Event> recorded;
};

// A window on the desktop other than the one showing `content` (a popup menu it opened, say),
// waiting for it to appear as dispatchMessagesUntil does; null when none appears.
inline juce::Component* waitForOtherWindow (juce::Component& content)
{
    juce::Component* found = nullptr;
    dispatchMessagesUntil ([&]
    {
        auto& desktop = juce::Desktop::getInstance();
        for (int i = 0; i < desktop.getNumComponents(); ++i)
            if (auto* c = desktop.getComponent (i); c != content.getTopLevelComponent() && c->isShowing())
                found = c;
        return found != nullptr;
    });
    return found;
}
} // namespace testsupport
