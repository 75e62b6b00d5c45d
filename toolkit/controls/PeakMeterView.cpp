/*
 * Draws the meter's bars side by side across the view. Each is a faint full-height background and,
 * when a level is there, a filled part sized from that level.
 */
#include "toolkit/controls/PeakMeterView.h"

#include "toolkit/style/UIMetrics.h"

PeakMeterView::PeakMeterView() = default;
PeakMeterView::~PeakMeterView() = default;

void PeakMeterView::paint (juce::Graphics& g)
{
    const int n = getBarCount();
    for (int i = 0; i < n; ++i)
        drawBar (g, i, n);
}

void PeakMeterView::drawBar (juce::Graphics& g, int index, int count)
{
    const int width = getWidth();
    const auto w = static_cast<float> (width);
    const auto h = static_cast<float> (getHeight());

    // A narrow meter uses 60% of the width, centred: at width 50 the span is 30 and the bars start
    // at x 10.
    const int span = narrow ? static_cast<int> (w * 0.6f) : width;
    const float gap = 2.0f * UIMetrics::scaled (UIMetrics::lineWidth);
    const float barWidth = (static_cast<float> (span) - static_cast<float> (count - 1) * gap) / static_cast<float> (count);
    const float x = (barWidth + gap) * static_cast<float> (index) + static_cast<float> ((width - span) / 2);

    g.setColour (colour.withAlpha (static_cast<juce::uint8> (0x26)));
    g.fillRect (juce::Rectangle<float> (x, 0.0f, barWidth, h));

    // No level without a source, nor beyond the values the source has.
    if (levels == nullptr || index >= levelCount)
        return;

    const float v = levels[index].load (std::memory_order_relaxed);
    float t = 0.0f;
    if (decibels)
        t = juce::jlimit (0.0f, 1.0f, (1.0f - (v - 20.0f) / 80.0f) * 1.5f);
    else
        t = bipolar ? juce::jlimit (-1.0f, 1.0f, v) : juce::jlimit (0.0f, 1.0f, v);

    juce::Rectangle<float> bar;
    if (bipolar)
    {
        const float half = h * 0.5f;
        // Positive values grow up from the middle, the others down from it: at height 100, t 0.5
        // fills y 25 to 50.
        bar = t > 0.0f ? juce::Rectangle<float> (x, half - half * t, barWidth, half * t)
                       : juce::Rectangle<float> (x, half, barWidth, half * std::abs (t));
    }
    else if (inverted)
    {
        bar = { x, h * t, barWidth, h * (1.0f - t) };
    }
    else
    {
        bar = { x, 0.0f, barWidth, h * t };
    }

    g.setColour (UIColours::accent (colour, inactive));
    g.fillRect (bar);
}
