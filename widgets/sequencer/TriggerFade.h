#pragma once

#include <JuceHeader.h>

// The white highlight a sequencer step shows when it is triggered: it falls linearly from 0.8 to 0
// over `frames` timer ticks and then ends. One tick: the alpha for the current frame, then either
// the next frame or the end (alpha 0, inactive, frame 0). A length of zero or less, or one that is
// not a number, ends the fade at once.
void advanceTriggerFade (bool& active, int& frame, float& alpha, float frames) noexcept;

// The highlight's colour for an alpha (0 and below transparent, 1 and above opaque).
juce::Colour triggerHighlight (float alpha) noexcept;
