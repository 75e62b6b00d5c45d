#include "widgets/compressor/CompressorWindow.h"
#include "widgets/granulizer/GranulizerViewContainer.h"
#include "widgets/oscilloscope/MultiCurvesComponent.h"

#include <benchmark/benchmark.h>

#include <cmath>

// The two views that repaint on their own frame timers: what one frame costs on the message
// thread with the framework's software renderer, in microseconds. The oscilloscope draws 60
// frames a second, the grains 30, for as long as their editor is open.
namespace
{
constexpr int viewWidth = 400;
constexpr int viewHeight = 200;

// One frame of the oscilloscope's eight curves; range(0) is the height.
void oscilloscopeFrame (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    MultiCurvesComponent curves;
    curves.setSize (viewWidth, static_cast<int> (state.range (0)));
    juce::Image image (juce::Image::ARGB, curves.getWidth(), curves.getHeight(), true, juce::SoftwareImageType());
    for (auto _ : state)
    {
        curves.clock += 16.0f;
        juce::Graphics g (image);
        curves.paintEntireComponent (g, true);
        benchmark::DoNotOptimize (image.getPixelAt (10, 10));
    }
}

// One frame of the whole granulizer with range(0) grains spread through the space: the floor
// under the transparent grains is repainted with every frame, from its kept picture.
void granulizerFrame (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    GranulizerViewContainer view (nullptr, "");
    view.setSize (viewWidth, viewHeight);
    std::vector<Grain> list;
    for (int i = 0; i < state.range (0); ++i)
    {
        Grain g;
        g.depth = static_cast<float> ((i * 3717) % 60000);
        g.size = static_cast<float> ((i * 911) % 20000);
        g.position = std::sin (static_cast<float> (i)) * 3.0f;
        g.colourIndex = i % 4;
        g.height = 0.5f + 0.4f * std::cos (static_cast<float> (i) * 0.7f);
        g.thickness = 1.0f;
        g.progress = static_cast<float> (i % 10) / 10.0f + 0.05f;
        g.reversed = i % 2 == 0;
        g.sharpness = 0.5f;
        list.push_back (g);
    }
    view.grains->setGrains (std::move (list));

    juce::Image image (juce::Image::ARGB, view.getWidth(), view.getHeight(), true, juce::SoftwareImageType());
    for (auto _ : state)
    {
        juce::Graphics g (image);
        view.paintEntireComponent (g, true);
        benchmark::DoNotOptimize (image.getPixelAt (10, 10));
    }
}

// One paint of the compressor's transfer curve, which follows its live values on every tick:
// threshold -20 dB, a knee of 6 dB, and a slope of 0.25 (range(0) 0) or 10^range(0), as a kernel
// gone wrong might publish.
void compressorCurvePaint (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    CompressorWindow window;
    window.setSize (viewHeight, viewHeight);
    const auto exponent = static_cast<int> (state.range (0));
    window.cachedValues = { -20.0f, exponent == 0 ? 0.25f : std::pow (10.0f, static_cast<float> (exponent)), 6.0f, 60.0f, 0.0f };
    juce::Image image (juce::Image::ARGB, window.getWidth(), window.getHeight(), true, juce::SoftwareImageType());
    for (auto _ : state)
    {
        juce::Graphics g (image);
        window.paintEntireComponent (g, true);
        benchmark::DoNotOptimize (image.getPixelAt (10, 10));
    }
}
} // namespace

BENCHMARK (oscilloscopeFrame)->Arg (100)->Arg (300)->Unit (benchmark::kMicrosecond);
BENCHMARK (granulizerFrame)->Arg (0)->Arg (16)->Arg (128)->Unit (benchmark::kMicrosecond);
BENCHMARK (compressorCurvePaint)->Arg (0)->Arg (10)->Arg (20)->Arg (30)->Unit (benchmark::kMicrosecond);
