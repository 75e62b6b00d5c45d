/*
 * Advances the trigger highlight by one tick and gives its white colour.
 */
#include "widgets/sequencer/TriggerFade.h"

#include <cmath>

namespace
{
constexpr float peakAlpha = 0.8f;
} // namespace

void advanceTriggerFade (bool& active, int& frame, float& alpha, float frames) noexcept
{
    const float left = frames - static_cast<float> (frame);
    if (! (frames > 0.0f) || ! std::isfinite (frames) || left < 0.0f)
    {
        alpha = 0.0f;
        active = false;
        frame = 0;
        return;
    }

    // Example with frames 10: frame 0 gives 0.8, frame 5 gives 0.4, frame 10 gives 0, and frame 11
    // ends the fade.
    alpha = juce::jlimit (0.0f, peakAlpha, left * peakAlpha / frames);
    ++frame;
}

juce::Colour triggerHighlight (float alpha) noexcept
{
    return juce::Colours::white.withAlpha (juce::jlimit (0.0f, 1.0f, alpha));
}
