/*
 * Fills and lays out a panel describing a preset pack: an image in a square at the top left, the
 * name and preset count to its right, a description below, and a small link button over the
 * image's bottom-right corner. setPackInfo replaces the texts and shows or hides the image and the
 * link. resized derives every font and bound from the panel's width and height. The link button
 * opens whichever address setPackInfo last stored. The destructor detaches the button's
 * look-and-feel because the member lookAndFeel is destroyed before the button.
 */
#include "editor/browser/PresetPackInfoView.h"

#include "toolkit/controls/ClickOnly.h"
#include "toolkit/icons/IconPath.h"
#include "toolkit/style/EmbeddedFonts.h"
#include "toolkit/style/UIColours.h"

namespace
{
// Clamping keeps the height positive while the view is still zero-sized, when the derived heights
// are 0.
juce::Font fontOfHeight (float height)
{
    return getEmbeddedFont().withHeight (juce::jlimit (0.1f, 10000.0f, height));
}
} // namespace

juce::Image PresetPackInfoView::createWebLinkIcon()
{
    constexpr int size = 40;
    // The image starts fully transparent, so the area outside the rounded corners stays
    // see-through.
    juce::Image icon (juce::Image::ARGB, size, size, true);
    juce::Graphics g (icon);

    g.setColour (UIColours::background.withAlpha (0.9f));
    // Corner radius 8 on a 40-pixel square; the stroke below is 40 / 14, about 2.9 pixels, wide.
    g.fillRoundedRectangle (0.0f, 0.0f, static_cast<float> (size), static_cast<float> (size), 8.0f);

    g.setColour (UIColours::blue);
    g.strokePath (WebUrlPath().getPath (0.0f, 0.0f, static_cast<float> (size), static_cast<float> (size)),
                  juce::PathStrokeType (static_cast<float> (size) / 14.0f, juce::PathStrokeType::curved,
                                        juce::PathStrokeType::butt));
    return icon;
}

PresetPackInfoView::PresetPackInfoView()
    : imageComponent (std::make_unique<juce::ImageComponent>()),
      nameLabel (std::make_unique<juce::Label>()),
      countLabel (std::make_unique<juce::Label>()),
      descriptionLabel (std::make_unique<juce::Label>()),
      webLinkButton (std::make_unique<juce::ImageButton>())
{
    addAndMakeVisible (*imageComponent);
    addAndMakeVisible (*nameLabel);
    addAndMakeVisible (*countLabel);
    addAndMakeVisible (*descriptionLabel);

    nameLabel->setJustificationType (juce::Justification::centred);
    // Long pack names are squeezed a long way before they are shortened.
    nameLabel->setMinimumHorizontalScale (0.1f);
    countLabel->setJustificationType (juce::Justification::centred);
    countLabel->setColour (juce::Label::textColourId, UIColours::blue);
    descriptionLabel->setJustificationType (juce::Justification::horizontallyJustified);

    const auto icon = createWebLinkIcon();
    // Normal, hover and pressed states share the icon at opacity 1.0, 0.7 and 0.4. The images
    // rescale with the bounds that resized gives the button.
    webLinkButton->setImages (true, true, true,
                              icon, 1.0f, juce::Colours::transparentBlack,
                              icon, 0.7f, juce::Colours::transparentBlack,
                              icon, 0.4f, juce::Colours::transparentBlack,
                              0.0f);
    addAndMakeVisible (*webLinkButton);
    makeClickOnly (*webLinkButton);
    webLinkButton->setLookAndFeel (&lookAndFeel);
    webLinkButton->onClick = [this] { webUrl.launchInDefaultBrowser(); };
}

PresetPackInfoView::~PresetPackInfoView()
{
    webLinkButton->setLookAndFeel (nullptr);
}

void PresetPackInfoView::setPackInfo (const juce::String& name, int presetCount, const juce::String& description,
                                      const juce::URL& url, const juce::Image& image)
{
    if (image.isValid())
    {
        imageComponent->setImage (image);
        imageComponent->setVisible (true);
    }
    else
    {
        imageComponent->setVisible (false);
    }

    nameLabel->setText (name, juce::dontSendNotification);
    // For example, 12 gives "12 presets".
    countLabel->setText (presetCount > 0 ? juce::String (presetCount) + " presets" : juce::String(),
                         juce::dontSendNotification);
    descriptionLabel->setText (description, juce::dontSendNotification);

    if (url.toString (true).isNotEmpty())
    {
        // Copied into a new URL, then moved: assigning a URL copies its post data, and copying an
        // empty block that way hands memcpy a null pointer.
        webUrl = juce::URL (url);
        webLinkButton->setVisible (true);
    }
    else
    {
        webLinkButton->setVisible (false);
    }
}

void PresetPackInfoView::paint (juce::Graphics& g)
{
    g.setColour (UIColours::background);
    // The corner radius is 1.5% of the height: 3 pixels for a 200-pixel-high panel.
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 0.015f * static_cast<float> (getHeight()));
}

void PresetPackInfoView::resized()
{
    const auto w = static_cast<float> (getWidth());
    const auto h = static_cast<float> (getHeight());

    const float m = 0.05f * w;
    const int mx = static_cast<int> (m);
    const int innerWidth = static_cast<int> (w - 2.0f * m);
    // Only the top margin is subtracted from the height.
    const int innerHeight = static_cast<int> (h - m - 1.0f);

    const float side = 0.34f * static_cast<float> (innerWidth);  // the image area's side
    const float pad = 0.04f * side;
    const float line = 0.1f * h;

    nameLabel->setFont (fontOfHeight (0.9f * line));
    countLabel->setFont (fontOfHeight (0.6f * line));
    descriptionLabel->setFont (fontOfHeight (0.6f * line));

    const auto fx = static_cast<float> (mx);
    const auto trunc = [] (float v) { return static_cast<int> (v); };

    // Worked example at 400 x 300: m is 20, innerWidth 360, side 122.4 and pad 4.9, so the image
    // sits at (24, 24) and is 112 pixels square.
    imageComponent->setBounds (trunc (fx + pad), trunc (fx + pad), trunc (side - 2.0f * pad), trunc (side - 2.0f * pad));

    // In the same example the link is at (115, 115) and is 21 pixels square, so it ends at 136,
    // flush with the image's bottom-right corner.
    const int linkPosition = trunc (fx + side - 0.22f * side);
    const int linkSize = trunc (0.22f * side - 1.2f * pad);
    webLinkButton->setBounds (linkPosition, linkPosition, linkSize, linkSize);

    const auto iw = static_cast<float> (innerWidth);
    const auto ih = static_cast<float> (innerHeight);
    // The name and the count share the strip right of the image. At 400 x 300 the count is the
    // bottom 30 pixels (y 112) of the name's 122-pixel-high box.
    nameLabel->setBounds (trunc (fx + side), mx, trunc (iw - side), trunc (side));
    countLabel->setBounds (trunc (fx + side), trunc (fx + side - line), trunc (iw - side), trunc (line));
    // The description spans the full inner width below the image. 16% of the inner height is left
    // empty at the bottom: 111 pixels high at 400 x 300.
    descriptionLabel->setBounds (mx, trunc (fx + side), innerWidth, trunc (ih - side - 0.1f * ih - 0.06f * ih));
}
