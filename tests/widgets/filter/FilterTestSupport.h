#pragma once

#include "engine/parameters/Parameter.h"
#include "widgets/WidgetTestFixture.h"

#include <JuceHeader.h>

#include <cmath>
#include <complex>
#include <memory>
#include <string>

// What the filter-view tests share: the response worked out independently of the views, pixel
// probes along a column, and a small state whose frequency and resonance reach beyond what the
// views draw.
namespace filtertest
{
constexpr double pi = 3.14159265358979323846;

// The views' axis: column i of w shows 12 Hz x 2^(11 i / w).
inline double columnHz (int column, int width)
{
    return std::min (12.0 * std::pow (2.0, 11.0 * column / width), 44100.0 / 2.01);
}

// The column whose frequency is nearest to hz.
inline int columnOf (double hz, int width)
{
    return static_cast<int> (std::lround (width * std::log2 (hz / 12.0) / 11.0));
}

// |H| in dB of the bilinear lowpass or highpass at 44.1 kHz with Q = 10^(q / 20), evaluated on
// the unit circle in double precision.
inline double responseDb (bool lowpass, double f0, double qDb, double hz)
{
    const double K = std::tan (pi * f0 / 44100.0), Q = std::pow (10.0, qDb / 20.0);
    const double n = 1.0 / (1.0 + K / Q + K * K);
    const double b0 = lowpass ? K * K * n : n, b1 = lowpass ? 2.0 * b0 : -2.0 * n;
    const double a1 = 2.0 * (K * K - 1.0) * n, a2 = (1.0 - K / Q + K * K) * n;
    const auto z1 = std::polar (1.0, -2.0 * pi * hz / 44100.0);
    return 20.0 * std::log10 (std::abs ((b0 + b1 * z1 + b0 * z1 * z1) / (1.0 + a1 * z1 + a2 * z1 * z1)));
}

// Where a level sits in a view h pixels high: +24 dB at the top, -24 dB at the bottom.
inline double rowOf (double db, int height)
{
    return height - height / 48.0 * (24.0 + db);
}

// The note number of a frequency (note 69 is 440 Hz).
inline double noteOf (double hz)
{
    return 12.0 * std::log2 (hz / 440.0) + 69.0;
}

// The middle of the white stroke in one column of an area of the picture: the red channel
// weighted row (the views' fills have no red in them), relative to the area's top; -1 without
// one.
inline double strokeRow (const juce::Image& image, juce::Rectangle<int> area, int column)
{
    double weight = 0.0, sum = 0.0;
    for (int y = area.getY() + 1; y < area.getBottom() - 1; ++y)
    {
        const auto c = image.getPixelAt (area.getX() + column, y);
        const double red = c.getRed() * c.getFloatAlpha();
        if (red > 40.0)
        {
            weight += red;
            sum += red * (y - area.getY() + 0.5);
        }
    }
    return weight > 0.0 ? sum / weight : -1.0;
}

// Pixels that differ between two pictures of one size by more than a rounding step.
inline int differingPixels (const juce::Image& a, const juce::Image& b)
{
    int count = 0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
        {
            const auto p = a.getPixelAt (x, y), q = b.getPixelAt (x, y);
            if (std::abs (p.getRed() - q.getRed()) > 1 || std::abs (p.getGreen() - q.getGreen()) > 1
                || std::abs (p.getBlue() - q.getBlue()) > 1 || std::abs (p.getAlpha() - q.getAlpha()) > 1)
                ++count;
        }
    return count;
}

// A processor with a frequency (1 .. 30000 Hz) and a resonance (-36 .. 36 dB) that go beyond what
// the filter views draw, the engine parameters controls are built from, and nothing else.
class WideRangeProcessor final : public juce::AudioProcessor
{
public:
    WideRangeProcessor();
    ~WideRangeProcessor() override;

    const juce::String getName() const override { return "Wide"; }
    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    using juce::AudioProcessor::processBlock;
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}

    void set (const char* id, float value);

    std::unique_ptr<Parameter> frequency, resonance;
    juce::AudioProcessorValueTreeState state;
};
} // namespace filtertest
