#pragma once

#include <JuceHeader.h>

// Base of the panels that cover the whole editor (value entry, preset browser, about panel): a
// translucent rounded panel a little inside the overlay's bounds, with the editor showing through
// the strip around it. A press on that strip hides the overlay. The owner creates it hidden,
// sizes it to the editor and shows it in front when needed.
//
// While shown it is kept as an image: a control repainting below it (a meter, every frame) then
// costs a copy of the overlay's area, not a new drawing of its panel, rows and texts. The image
// is let go when the overlay is hidden.
class Overlay : public juce::Component,
                private juce::ComponentListener
{
public:
    // backgroundAlpha: opacity of the panel fill, 0 ... 1.
    explicit Overlay (float backgroundAlpha);
    ~Overlay() override;

    const juce::Rectangle<int>& getPanel() const noexcept { return panel; }

    void resized() override;
    void paint (juce::Graphics&) override;
    void mouseDown (const juce::MouseEvent&) override;

protected:
    juce::Rectangle<int> panel;  // recomputed by resized
    float backgroundAlpha;

private:
    // A listener of its own, so that overlays overriding visibilityChanged need not pass it on.
    void componentVisibilityChanged (juce::Component&) override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Overlay)
};
