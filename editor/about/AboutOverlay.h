#pragma once

#include <JuceHeader.h>

#include "toolkit/panels/Overlay.h"

#include <memory>

// The panel the header shows over the whole editor when the product logo or name is clicked:
// the product logo, the product name, the version and a link to the maker's home page. A click
// outside the panel hides it; the logo itself does nothing when clicked.
class AboutOverlay final : public Overlay
{
public:
    // productLogo: the design's SVG document of the product logo (may be null; not kept), from
    // which the panel makes its own drawable. aboutImage: shown in the logo's place when there
    // is no logo document.
    AboutOverlay (const juce::XmlElement* productLogo, juce::Image aboutImage);
    ~AboutOverlay() override;

    void resized() override;

    // In this order; destroyed in reverse.
    std::unique_ptr<juce::Component> logoArea;            // upper half of the panel
    std::unique_ptr<juce::Drawable> logoDrawable;         // null without a logo document
    std::unique_ptr<juce::DrawableButton> logoButton;     // shows logoDrawable; no click action
    std::unique_ptr<juce::ImageComponent> logoImage;      // used when there is no logo drawable
    std::unique_ptr<juce::Label> productNameLabel;
    std::unique_ptr<juce::Label> versionLabel;
    std::unique_ptr<juce::HyperlinkButton> webLink;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AboutOverlay)
};
