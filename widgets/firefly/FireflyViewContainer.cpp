#include "widgets/firefly/FireflyViewContainer.h"

#include "engine/parameters/Parameter.h"
#include "toolkit/controls/LiveValues.h"
#include "toolkit/style/EmbeddedFonts.h"
#include "toolkit/style/UIColours.h"
#include "widgets/firefly/NoteName.h"

#include <cmath>

namespace
{
constexpr int wingCount = 4;
constexpr int liveValueCount = 4;
// The note shown for a frequency of 0 or below.
constexpr double noteOfNoFrequency = -1500.0;
constexpr float labelShare = 0.18f;
constexpr float fontShare = 0.3f;

// A coordinate truncated to whole pixels; values far outside any window stop at a bound that an
// int holds.
int truncated (float coordinate) noexcept
{
    return static_cast<int> (juce::jlimit (-1.0e6f, 1.0e6f, coordinate));
}

juce::Rectangle<int> spanning (int left, int right, int height)
{
    return { left, 0, right - left, height };
}
} // namespace

FireflyViewContainer::FireflyViewContainer (ParameterUI* parameterToShow, std::string titleToShow)
    : UIContainer (parameterToShow, std::move (titleToShow)), labelFont (getEmbeddedFont())
{
    leftLabel = std::make_unique<juce::Label>();
    rightLabel = std::make_unique<juce::Label>();
    leftLabel->setColour (juce::Label::textColourId, UIColours::green);
    rightLabel->setColour (juce::Label::textColourId, UIColours::blue);
    leftLabel->setJustificationType (juce::Justification::left);
    rightLabel->setJustificationType (juce::Justification::right);
    labels = { leftLabel.get(), rightLabel.get() };
    for (auto* label : labels)
    {
        label->setFont (labelFont);
        addAndMakeVisible (*label);
    }

    for (int i = 0; i < wingCount; ++i)
    {
        wings.push_back (std::make_unique<FireflyWing> (i));
        addAndMakeVisible (*wings.back());
    }

    updateOnTimer = true;
}

FireflyViewContainer::~FireflyViewContainer()
{
    wings.clear();
    labels.clear();
    rightLabel.reset();
    leftLabel.reset();
}

void FireflyViewContainer::attach (juce::AudioProcessorValueTreeState& state)
{
    processor = getPluginProcessor (state);
    findValues();
}

void FireflyViewContainer::findValues()
{
    // Only a parameter the kernel keeps all four values for: a shorter array has nothing to read
    // at [2] and [3].
    const auto live = findLiveValues (processor, parameter != nullptr ? parameter->id : -1);
    const bool complete = live.values != nullptr && live.count >= liveValueCount;
    wingValues = complete ? live.values : nullptr;
    frequencyValues = complete ? live.values + 2 : nullptr;
}

juce::String FireflyViewContainer::describeFrequency (float frequency)
{
    // In double precision: the smallest positive floats times 0.1223122 underflow in single
    // precision, which would give no note at all.
    const double note = frequency > 0.0f ? std::log (static_cast<double> (frequency) * 0.1223122) * 17.31234
                                         : noteOfNoFrequency;
    const double nearest = std::round (note);
    const double deviation = note - nearest;

    // A deviation that rounds to nothing reads 0.00, without a sign.
    auto deviationText = juce::String (std::abs (deviation), 2);
    if (deviationText != "0.00")
        deviationText = (deviation > 0.0 ? "+" : "-") + deviationText;

    return getNoteName (static_cast<int> (nearest)) + "\n" + deviationText + "\n" + juce::String (frequency, 1) + "Hz";
}

void FireflyViewContainer::update()
{
    if (wingValues == nullptr && processor != nullptr)
        findValues();

    if (frequencyValues != nullptr)
        for (size_t i = 0; i < 2; ++i)
        {
            const float f = frequencyValues[i].load (std::memory_order_relaxed);
            if (std::isfinite (f) && f != cachedFrequency[i])
            {
                cachedFrequency[i] = f;
                labels[i]->setText (describeFrequency (f), juce::dontSendNotification);
            }
        }

    bool changed = false;
    if (wingValues != nullptr)
        for (size_t i = 0; i < 2; ++i)
        {
            const float v = wingValues[i].load (std::memory_order_relaxed);
            if (std::isfinite (v) && v != cachedWing[i])
            {
                cachedWing[i] = v;
                changed = true;
            }
        }

    if (highlight != shownHighlight)
    {
        shownHighlight = highlight;
        changed = true;
    }

    if (changed)
        repaint();
}

void FireflyViewContainer::paint (juce::Graphics&)
{
    const auto w = static_cast<float> (getWidth());
    const int h = getHeight();

    for (size_t i = 0; i < wings.size(); ++i)
    {
        auto& wing = *wings[i];
        const float value = cachedWing[i < 2 ? 0 : 1];
        wing.highlight = highlight;
        wing.value = value;

        // Value 0 gives each wing a quarter of the width, meeting at the centre; 1 folds it to
        // at most a pixel.
        if (i % 2 == 0)
            wing.setBounds (spanning (truncated (w / 4.0f * (1.0f + value)), truncated (w / 2.0f - 1.0f), h));
        else
            wing.setBounds (spanning (truncated (w / 2.0f), truncated (w / 2.0f + (1.0f - value) * w / 4.0f), h));
    }
}

void FireflyViewContainer::resized()
{
    UIContainer::resized();

    // Sized by the window the firefly sits in; on its own (headless, before it is added) by
    // itself, since asking the desktop needs a display.
    const int reference = getParentComponent() != nullptr ? getParentHeight() : getHeight();
    const float c = labelShare * static_cast<float> (reference);
    const int w = getWidth();
    const auto h = static_cast<float> (getHeight());

    leftLabel->setBounds (0, static_cast<int> (h - c), w / 4, static_cast<int> (c));
    rightLabel->setBounds (w * 3 / 4, static_cast<int> (h - c), w / 4, static_cast<int> (c));

    labelFont.setHeight (c * fontShare);
    for (auto* label : labels)
        label->setFont (labelFont);
}
