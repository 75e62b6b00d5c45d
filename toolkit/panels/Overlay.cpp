/*
 * Fills a rounded, translucent panel inset from the component's edges, and hides itself on a press
 * outside that panel. It caches its drawing as an image, which is released when the overlay
 * becomes hidden.
 */
#include "toolkit/panels/Overlay.h"

#include "toolkit/style/UIColours.h"

#include <algorithm>

Overlay::Overlay (float alpha) : backgroundAlpha (alpha)
{
    setBufferedToImage (true);
    addComponentListener (this);
}

Overlay::~Overlay()
{
    removeComponentListener (this);
}

void Overlay::resized()
{
    // 2 % of the width on each side, 1 % of the height above and below (whole pixels).
    const int insetX = static_cast<int> (0.02f * static_cast<float> (getWidth()));
    const int insetY = static_cast<int> (0.01f * static_cast<float> (getHeight()));
    // An 800 by 600 overlay gets insets of 16 and 6 and a 768 by 588 panel.
    panel = { insetX, insetY, std::max (0, getWidth() - 2 * insetX), std::max (0, getHeight() - 2 * insetY) };
}

void Overlay::paint (juce::Graphics& g)
{
    g.setColour (UIColours::background.withAlpha (backgroundAlpha));
    // The corner radius is 1.5 % of the panel height.
    g.fillRoundedRectangle (panel.toFloat(), 0.015f * static_cast<float> (panel.getHeight()));
}

void Overlay::mouseDown (const juce::MouseEvent& e)
{
    if (! panel.contains (e.x, e.y))
        setVisible (false);
}

void Overlay::componentVisibilityChanged (juce::Component&)
{
    if (! isVisible())
        if (auto* image = getCachedComponentImage())
            image->releaseResources();
}
