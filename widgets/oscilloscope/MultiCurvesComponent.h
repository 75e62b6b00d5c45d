#pragma once

#include <JuceHeader.h>

#include <vector>

// Eight sine curves scrolling across a faint blue field: four colours, each in a dark layer at
// full amplitude drawn first and a bright layer at lower amplitude over it. The curves follow the
// component's own clock, which advances by the whole milliseconds between frames (60 a second,
// every 16 ms) unless a click has paused it; a second click resumes where it stopped.
// Transparent outside what it draws.
class MultiCurvesComponent final : public juce::AnimatedAppComponent
{
public:
    MultiCurvesComponent();
    ~MultiCurvesComponent() override;

    // Advances the clock unless paused (called by the frame timer before each repaint).
    void update() override;
    void mouseDown (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    // The field colour: the blue darkened, brightened by (30 - backgroundLevel) / 10, nearly clear.
    juce::Colour getBackgroundColour() const;
    // Curve i of layer n at the current clock, from (0, centreY) to (width, centreY).
    juce::Path createCurve (int layer, int curve) const;

    float backgroundLevel = 1.0f;
    bool paused = false;
    float segments = 70.0f;  // line segments per curve
    int layers = 2;
    int curveCount = 4;  // per layer
    float curveSpread = 0.4f;  // phase spread between the curves of a layer
    float layerSpread = 0.6f;  // phase spread between the layers
    float backAmplitude = 1.0f;  // of layer 1, or of all layers when uniformAmplitude
    float frontAmplitude = 0.4f;
    bool uniformAmplitude = false;
    float strokeFactor = 0.5f;
    float speed = 5.0f;
    // [curve][layer]: bright, then dark.
    std::vector<std::vector<juce::Colour>> colourSets;
    float clock = 0.0f;  // milliseconds of unpaused animation
    float centreY = 0.0f;
    float xStep = 0.0f;
    float phaseStep = 0.0f;
    float pi = 3.1415927f;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MultiCurvesComponent)
};
