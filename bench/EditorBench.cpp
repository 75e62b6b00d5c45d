#include "editor/header/PluginHeader.h"
#include "product/QuillaroEditor.h"
#include "product/QuillaroProcessor.h"
#include "toolkit/platform/WindowSystem.h"

#include <benchmark/benchmark.h>

#include <memory>

// The product's editor on the real processor: what a repaint of the whole window and one timer
// tick cost on the message thread, in microseconds. An editor stays open for hours beside many
// others, so the idle tick matters as much as the repaint.
namespace
{
struct OpenEditor
{
    OpenEditor()
    {
        processor.setRateAndBufferSizeDetails (48000.0, 512);
        processor.prepareToPlay (48000.0, 512);
        editor.reset (dynamic_cast<QuillaroEditor*> (processor.createEditor()));
        editor->setVisible (true);
        for (int i = 0; i < 3; ++i)
            editor->timerCallback();
    }

    ~OpenEditor() { editor.reset(); }

    void setValue (const char* id, float value)
    {
        auto* parameter = processor.parameterState.getParameter (id);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    }

    void processBlocks (int count)
    {
        juce::AudioBuffer<float> buffer (std::max (processor.getTotalNumInputChannels(), processor.getTotalNumOutputChannels()), 512);
        juce::MidiBuffer midi;
        for (int block = 0; block < count; ++block)
        {
            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < 512; ++i)
                    buffer.setSample (c, i, 0.3f * std::sin (0.02f * static_cast<float> (block * 512 + i)));
            processor.processBlock (buffer, midi);
        }
    }

    QuillaroProcessor processor;
    std::unique_ptr<QuillaroEditor> editor;
};

// A full repaint into an image with the framework's software renderer; range(0) is the width
// (850: scale 1, 1275: the largest scale).
void editorFullRepaint (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    OpenEditor open;
    auto& editor = *open.editor;
    const int width = static_cast<int> (state.range (0));
    editor.setSize (width, width * 390 / 850);

    juce::Image image (juce::Image::ARGB, editor.getWidth(), editor.getHeight(), true, juce::SoftwareImageType());
    for (auto _ : state)
    {
        juce::Graphics g (image);
        editor.paintEntireComponent (g, true);
        benchmark::DoNotOptimize (image.getPixelAt (10, 10));
    }
    state.counters["width"] = editor.getWidth();
    state.counters["height"] = editor.getHeight();
}

// One tick of the editor's timer with nothing changed since the last.
void editorIdleTick (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    OpenEditor open;
    auto& editor = *open.editor;
    for (auto _ : state)
        editor.timerCallback();
}

// Both LFOs free-running at full amount, so every audio block moves both meters.
void startBothLfos (OpenEditor& open)
{
    for (const auto* lfo : { "LFOA", "LFOB" })
    {
        open.setValue ((juce::String (lfo) + "Amount").toRawUTF8(), 100.0f);
        open.setValue ((juce::String (lfo) + "SyncMode").toRawUTF8(), 1.0f);
        open.setValue ((juce::String (lfo) + "FreeRate").toRawUTF8(), 2.0f);
    }
}

// One tick after audio blocks with both LFOs running: the meters take their new levels.
void editorTickWithLfosRunning (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    OpenEditor open;
    startBothLfos (open);
    auto& editor = *open.editor;
    for (auto _ : state)
    {
        state.PauseTiming();
        open.processBlocks (1);
        state.ResumeTiming();
        editor.timerCallback();
    }
}

// Collects what the editor is asked to repaint, as its window would.
class RepaintedArea final : public juce::CachedComponentImage
{
public:
    void paint (juce::Graphics&) override {}
    bool invalidateAll() override
    {
        everything = true;
        return true;
    }
    bool invalidate (const juce::Rectangle<int>& area) override
    {
        areas.add (area);
        return true;
    }
    void releaseResources() override {}

    juce::RectangleList<int> areas;
    bool everything = false;
};

// One meter frame as a window has it: the tick after an audio block moved both LFO meters, then
// the repaint it asked for, drawn with the framework's software renderer clipped to the repainted
// area, as a window draws it. range(0): 1 with the preset browser open over the controls.
void editorMeterFrame (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    OpenEditor open;
    startBothLfos (open);
    auto& editor = *open.editor;
    if (state.range (0) != 0)
        editor.design->header->presetNameButton->onClick();
    editor.timerCallback();

    auto* repainted = new RepaintedArea();
    editor.setCachedComponentImage (repainted);  // the editor owns it
    juce::Image image (juce::Image::ARGB, editor.getWidth(), editor.getHeight(), true, juce::SoftwareImageType());
    double pixels = 0.0;
    for (auto _ : state)
    {
        state.PauseTiming();
        open.processBlocks (1);
        repainted->areas.clear();
        repainted->everything = false;
        state.ResumeTiming();

        editor.timerCallback();
        juce::Graphics g (image);
        if (! repainted->everything)
            g.reduceClipRegion (repainted->areas);
        editor.paintEntireComponent (g, true);

        for (const auto& area : repainted->areas)
            pixels += area.getWidth() * area.getHeight();
    }
    editor.setCachedComponentImage (nullptr);
    state.counters["browser"] = static_cast<double> (state.range (0));
    state.counters["repainted_px"] = pixels / static_cast<double> (std::max<benchmark::IterationCount> (1, state.iterations()));
}

// One look of the queued-events pump at Xlib's queue while it is empty, as every 20 ms while an
// editor is open; in nanoseconds. Needs an X display, where the framework opens its connection.
void editorQueuedEventsLook (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    // Asking for the screens opens the framework's X connection.
    if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
    {
        state.SkipWithError ("no X display");
        return;
    }
    windowSystem::handleQueuedEvents();
    bool queued = false;
    for (auto _ : state)
        benchmark::DoNotOptimize (queued = windowSystem::hasQueuedEvents());
    state.counters["queued"] = queued ? 1.0 : 0.0;
}
} // namespace

BENCHMARK (editorFullRepaint)->Arg (850)->Arg (1275)->Unit (benchmark::kMicrosecond);
BENCHMARK (editorIdleTick)->Unit (benchmark::kMicrosecond);
BENCHMARK (editorTickWithLfosRunning)->Unit (benchmark::kMicrosecond);
BENCHMARK (editorMeterFrame)->Arg (0)->Arg (1)->Unit (benchmark::kMicrosecond);
BENCHMARK (editorQueuedEventsLook);
