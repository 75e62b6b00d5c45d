#include "editor/about/AboutOverlay.h"

#include "ProductInfo.h"
#include "toolkit/controls/ClickOnly.h"
#include "toolkit/style/EmbeddedFonts.h"
#include "toolkit/style/UIColours.h"

AboutOverlay::AboutOverlay (const juce::XmlElement* productLogo, juce::Image aboutImage)
    : Overlay (0.85f),
      logoArea (std::make_unique<juce::Component>()),
      logoButton (std::make_unique<juce::DrawableButton> ("APP", juce::DrawableButton::ImageStretched)),
      logoImage (std::make_unique<juce::ImageComponent>()),
      productNameLabel (std::make_unique<juce::Label>()),
      versionLabel (std::make_unique<juce::Label>()),
      // Given its address when it is made: HyperlinkButton::setURL assigns a juce::URL, which
      // copies the address's empty post data with a null memcpy in this framework version.
      webLink (std::make_unique<juce::HyperlinkButton> (juce::URL (ProductInfo::webAddress).getDomain(),
                                                        juce::URL (ProductInfo::webAddress)))
{
    productNameLabel->setText (ProductInfo::name, juce::dontSendNotification);
    productNameLabel->setColour (juce::Label::textColourId, juce::Colours::white);
    productNameLabel->setJustificationType (juce::Justification::centred);

    versionLabel->setText (juce::String ("version ") + ProductInfo::version, juce::dontSendNotification);
    versionLabel->setColour (juce::Label::textColourId, UIColours::blue);
    versionLabel->setJustificationType (juce::Justification::centred);

    makeClickOnly (*logoButton);
    makeClickOnly (*webLink);
    webLink->setColour (juce::HyperlinkButton::textColourId, UIColours::blue);
    webLink->setJustificationType (juce::Justification::horizontallyCentred);

    if (productLogo != nullptr)
        logoDrawable = juce::Drawable::createFromSVG (*productLogo);

    if (logoDrawable != nullptr)
    {
        logoButton->setImages (logoDrawable.get());
        logoArea->addAndMakeVisible (*logoButton);
    }
    else
    {
        logoImage->setImage (aboutImage, juce::RectanglePlacement::centred);
        logoArea->addAndMakeVisible (*logoImage);
    }

    addAndMakeVisible (*logoArea);
    logoArea->addAndMakeVisible (*productNameLabel);
    logoArea->addAndMakeVisible (*versionLabel);
    addAndMakeVisible (*webLink);
}

AboutOverlay::~AboutOverlay() = default;

void AboutOverlay::resized()
{
    Overlay::resized();
    const auto& p = getPanel();
    const int pw = p.getWidth();
    const int ph = p.getHeight();

    // A band one ninth of the panel high, its top 0.7 of a band above the panel's height.
    const int linkHeight = ph / 9;
    webLink->setBounds (p.getX(), static_cast<int> (static_cast<float> (ph) - static_cast<float> (linkHeight) * 0.7f),
                        pw, linkHeight);

    logoArea->setBounds (p.getX(), p.getY(), pw, ph / 2);

    // Sizes follow the overlay's own height: a square logo centred at the top of the area.
    const float t = 0.18f * static_cast<float> (getHeight());
    const int s = static_cast<int> (t);
    const juce::Rectangle<int> logo (static_cast<int> (static_cast<float> (pw / 2) - 0.5f * t), 0, s, s);
    logoImage->setBounds (logo);
    logoButton->setBounds (logo);

    productNameLabel->setBounds (0, logo.getBottom(), pw, (ph / 2) / 4);
    versionLabel->setBounds (0, productNameLabel->getBottom() - 8, pw, (ph / 2) / 8);

    // Font heights are kept within 0.1 ... 10000 by the framework.
    productNameLabel->setFont (getEmbeddedBoldFont().withHeight (0.55f * t));
    const auto light = getEmbeddedFont().withHeight (0.4f * t);
    versionLabel->setFont (light);
    webLink->setFont (light, true, juce::Justification::horizontallyCentred);
}
