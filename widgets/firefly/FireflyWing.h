#pragma once

#include <JuceHeader.h>

// One of the firefly's four wings: 0 and 1 the upper pair, 2 and 3 the lower pair, even indices
// the left (mirrored) ones. Fills its outline, stretched to its bounds, in its colour dimmed by
// its value: a third of the colour at 9.87 (pi squared), full colour at 0 and below.
class FireflyWing final : public juce::Component
{
public:
    explicit FireflyWing (int index);
    ~FireflyWing() override;

    void paint (juce::Graphics& g) override;

    // The outline in a 1000 x 1000 design space: the upper wing for indices 0 and 1, the lower
    // one for 2 and 3.
    static const juce::Path& getDesignPath (int index);
    // The fill for a wing: blue, green when highlighted (upper wings), white (lower wings), each
    // channel times 1 / (2 - cos (sqrt (value))).
    static juce::Colour getFillColour (int index, float value, bool highlight);

    int index = 0;
    float value = 0.0f;
    bool highlight = false;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FireflyWing)
};
