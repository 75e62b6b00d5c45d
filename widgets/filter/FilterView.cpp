#include "widgets/filter/FilterView.h"

#include "toolkit/controls/ParameterRange.h"
#include "toolkit/style/UIMetrics.h"
#include "widgets/filter/FilterResponse.h"

#include <algorithm>
#include <cmath>

namespace
{
// Where a zero of the response (a notch's centre, stages underflowing) is drawn: below the view,
// but at a finite place, so the path keeps finite bounds.
constexpr double floorDb = -2.0 * FilterResponse::rangeDb;
} // namespace

FilterView::FilterView()
{
    latched = true;
    readout = std::make_unique<juce::Label>();
    readout->setJustificationType (juce::Justification::left);
    // Presses on the text belong to the pad.
    readout->setInterceptsMouseClicks (false, false);
    addAndMakeVisible (*readout);
}

FilterView::~FilterView() = default;

void FilterView::update()
{
    // Only a real change counts: a live value that stays NaN would otherwise repaint every tick.
    bool liveChanged = false;
    if (xLiveValue != nullptr && FilterResponse::takeLiveValue (xLiveValue->load (std::memory_order_relaxed), lastLiveX))
        liveChanged = true;
    if (yLiveValue != nullptr && FilterResponse::takeLiveValue (yLiveValue->load (std::memory_order_relaxed), lastLiveY))
        liveChanged = true;

    // Taken before paint reads the values: one stored meanwhile raises it again.
    if (dirty.exchange (false, std::memory_order_acquire) || liveChanged)
    {
        responsePath.clear();
        modulatedPath.clear();
        repaint();
    }
}

void FilterView::setParameterFromPosition (float position, juce::RangedAudioParameter* parameter, const ParameterRange& range)
{
    if (&range == xRange.get())
        setFrequencyFromPosition (position, parameter, range);
    else
        XYControlView::setParameterFromPosition (position, parameter, range);
}

void FilterView::resized()
{
    responsePath.clear();

    const auto font = UIMetrics::getFont();
    const float fh = font.getHeight();
    readout->setFont (font.withHeight (0.8f * fh));
    readout->setBounds (0, static_cast<int> (fh / 3.0f), getWidth(), static_cast<int> (fh));
}

void FilterView::paint (juce::Graphics& g)
{
    const auto h = static_cast<float> (getHeight());
    const float lw = UIMetrics::scaled (UIMetrics::lineWidth);
    const bool drawn = isBound() && xHostParameter != nullptr;
    // A live frequency that is not finite is none: no modulated curve.
    const bool showLive = ! inactive && xLiveValue != nullptr && FilterResponse::isLiveValue (lastLiveX);

    if (drawn)
    {
        if (responsePath.isEmpty())
        {
            // A resonance that is not in the state stands at 0 dB.
            const float frequency = currentValue (xHostParameter);
            const float resonance = currentValue (yHostParameter);
            updateReadout (FilterResponse::clampFrequency (frequency), FilterResponse::clampResonance (resonance));
            responsePath = createResponsePath (frequency, resonance);
            if (showLive)
                // The live frequency is a note number.
                modulatedPath = createResponsePath (noteToFrequency (lastLiveX),
                                                    yLiveValue != nullptr && FilterResponse::isLiveValue (lastLiveY) ? lastLiveY : resonance);
        }

        FilterResponse::drawCurves (g, responsePath, showLive ? &modulatedPath : nullptr, colour, inactive, h, lw);
    }

    g.setColour (juce::Colours::white);
    g.drawRect (getLocalBounds().toFloat(), 0.5f * lw);
}

juce::Path FilterView::createResponsePath (float frequency, float resonanceDb) const
{
    const auto coefficients = FilterResponse::design (frequency, resonanceDb, filterType);
    const int stages = stageCount;

    return FilterResponse::buildPath (getWidth(), getHeight(), [&] (double x)
    {
        const double m = std::pow (coefficients.magnitudeAt (x), stages);
        return std::min (FilterResponse::decibels (m, floorDb), static_cast<double> (FilterResponse::rangeDb));
    }, filterType != BiquadFilterType::lowpass);
}

void FilterView::updateReadout (float frequency, float resonanceDb)
{
    readout->setText ("F: " + FilterResponse::fixed (frequency, 0) + "Hz / Q: " + FilterResponse::fixed (resonanceDb, 2) + "dB",
                      juce::dontSendNotification);
}
