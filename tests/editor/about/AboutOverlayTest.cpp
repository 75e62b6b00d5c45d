/*
 * Checks the about overlay: its layout at the 850 x 390 editor size, its texts and link, which of
 * a logo document or an about image it shows, how clicks hide it, and how it looks over the
 * editor's background. makeAbout builds an overlay from the test logo document, or from none, plus
 * an optional image. The layout tests read component bounds directly. The picture tests render
 * with snapshot, then sample or count pixels against the panel fill.
 */
#include <gtest/gtest.h>

#include "ProductInfo.h"
#include "editor/about/AboutOverlay.h"
#include "support/ImageTestSupport.h"
#include "support/LogoDocuments.h"
#include "support/WindowHarness.h"
#include "toolkit/style/EmbeddedFonts.h"
#include "toolkit/style/UIColours.h"

#include <memory>

namespace
{
using namespace testsupport;

std::unique_ptr<AboutOverlay> makeAbout (bool withLogo = true, juce::Image aboutImage = {})
{
    const auto logo = productLogoDocument();
    // Without a document the overlay gets nullptr and has only aboutImage, which defaults to an
    // empty image.
    return std::make_unique<AboutOverlay> (withLogo ? logo.get() : nullptr, aboutImage);
}

TEST (AboutOverlay, LaysOutTheEditorSizedPanel)
{
    auto about = makeAbout();
    about->setSize (850, 390);

    // The panel leaves 17 pixels at each side and 3 above and below: 850 - 34 = 816 and 390 - 6 =
    // 384. The logo area is its top half, 192.
    EXPECT_EQ (about->getPanel(), juce::Rectangle<int> (17, 3, 816, 384));
    EXPECT_EQ (about->logoArea->getBounds(), juce::Rectangle<int> (17, 3, 816, 192));
    // t = 0.18 x 390 = 70.2: a 70-pixel square at 408 - 35.1.
    EXPECT_EQ (about->logoButton->getBounds(), juce::Rectangle<int> (372, 0, 70, 70));
    EXPECT_EQ (about->logoImage->getBounds(), juce::Rectangle<int> (372, 0, 70, 70));
    // Name and version sit below the 70-pixel square. The version's label starts at 110, 8 pixels
    // before the name's ends at 118.
    EXPECT_EQ (about->productNameLabel->getBounds(), juce::Rectangle<int> (0, 70, 816, 48));
    EXPECT_EQ (about->versionLabel->getBounds(), juce::Rectangle<int> (0, 110, 816, 24));
    EXPECT_EQ (about->webLink->getBounds(), juce::Rectangle<int> (17, 354, 816, 42));

    // Font heights follow the height: 0.099 x 390 = 38.61 for the name and 0.072 x 390 = 28.08 for
    // the version.
    EXPECT_NEAR (about->productNameLabel->getFont().getHeight(), 38.61f, 0.01f);
    EXPECT_NEAR (about->versionLabel->getFont().getHeight(), 28.08f, 0.01f);
    EXPECT_EQ (about->productNameLabel->getFont().getTypefacePtr(), getEmbeddedBoldFont().getTypefacePtr());
    EXPECT_EQ (about->versionLabel->getFont().getTypefacePtr(), getEmbeddedFont().getTypefacePtr());
}

TEST (AboutOverlay, ShowsTheProductNameVersionAndTheMakersSecureHomePage)
{
    const auto about = makeAbout();
    EXPECT_EQ (about->productNameLabel->getText(), "ORVANE Quillaro");
    EXPECT_EQ (about->versionLabel->getText(), "version 1.0.1");

    // The link must be the product-info address exactly, use https and end with a slash.
    const auto url = about->webLink->getURL();
    EXPECT_EQ (url.getScheme(), "https");
    EXPECT_TRUE (url.toString (false).endsWithChar ('/'));
    EXPECT_EQ (url.toString (false), ProductInfo::webAddress);
    // The text is the host name alone.
    EXPECT_EQ (about->webLink->getButtonText(), "www.orvane.com");
}

TEST (AboutOverlay, TakesTheAboutImageOnlyWithoutALogoDocument)
{
    juce::Image aboutImage (juce::Image::ARGB, 40, 40, true);
    aboutImage.clear (aboutImage.getBounds(), UIColours::orange);

    const auto withLogo = makeAbout (true, aboutImage);
    // With a document, the button holding its drawable is placed and the image component is left
    // without a parent.
    EXPECT_EQ (withLogo->logoButton->getParentComponent(), withLogo->logoArea.get());
    EXPECT_EQ (withLogo->logoImage->getParentComponent(), nullptr);
    EXPECT_NE (withLogo->logoDrawable, nullptr);

    auto withImage = makeAbout (false, aboutImage);
    EXPECT_EQ (withImage->logoImage->getParentComponent(), withImage->logoArea.get());
    EXPECT_EQ (withImage->logoButton->getParentComponent(), nullptr);
    EXPECT_EQ (withImage->logoDrawable, nullptr);

    // Fitted, centred, into the logo square: (372, 0, 70, 70) in the logo area at (17, 3).
    withImage->setSize (850, 390);
    const auto image = snapshot (*withImage);
    const juce::Rectangle<int> square (389, 3, 70, 70);
    for (const auto& inside : { square.getCentre(), square.getTopLeft() + juce::Point<int> (2, 2),
                                square.getBottomRight() - juce::Point<int> (3, 3) })
        EXPECT_TRUE (pixelIs (image, inside.x, inside.y, UIColours::orange));
    // Three pixels left of the square and two right of it must not be near orange, so the image is
    // fitted to the square and does not fill the area.
    EXPECT_FALSE (isClose (UIColours::orange, pixel (image, square.getX() - 3, square.getCentreY()), 40));
    EXPECT_FALSE (isClose (UIColours::orange, pixel (image, square.getRight() + 2, square.getCentreY()), 40));

    // With neither, the square stays empty.
    auto empty = makeAbout (false);
    empty->setSize (850, 390);
    const auto emptyImage = snapshot (*empty);
    // The overlay is rendered alone, so its panel is the background at 0.85 alpha. With no
    // document and no image, nothing else is drawn in the square.
    const auto panelFill = UIColours::background.withAlpha (0.85f);
    EXPECT_TRUE (hasNoInk (emptyImage, square, panelFill));
}

TEST (AboutOverlay, AClickOnTheLogoDoesNothingAndOneInTheMarginHidesIt)
{
    auto about = makeAbout();
    about->setSize (850, 390);
    about->setVisible (true);
    WindowHarness window (*about);

    // The logo's centre in window coordinates: the panel's offset 17, 3 plus the square's 372 + 35
    // across and 35 down.
    window.click ({ 17.0f + 372.0f + 35.0f, 3.0f + 35.0f });
    EXPECT_TRUE (about->isVisible());
    window.click ({ 425.0f, 250.0f });
    EXPECT_TRUE (about->isVisible()) << "inside the panel";

    // x = 8 lies left of the panel, which starts at 17, so this click lands in the margin.
    window.click ({ 8.0f, 200.0f });
    EXPECT_FALSE (about->isVisible());
}

TEST (AboutOverlayPicture, ShowsLogoNameVersionAndLinkOnThePanel)
{
    // Over the editor's background, as the editor shows it.
    struct Background final : juce::Component
    {
        void paint (juce::Graphics& g) override { g.fillAll (UIColours::background); }
    } editor;
    editor.setSize (850, 390);
    auto about = makeAbout();
    editor.addAndMakeVisible (*about);
    about->setBounds (editor.getLocalBounds());

    const auto image = snapshot (editor);
    saveImage (image, "AboutOverlay");

    const auto panelFill = UIColours::background;  // 0.85 of the background over the background
    // The logo must leave ink in its square at (389, 3), which is the panel's offset added to
    // (372, 0).
    EXPECT_TRUE (hasInk (image, { 389, 3, 70, 70 }, panelFill, 800)) << "the logo";

    // The name in white, the version and the link in blue, each centred.
    const auto countOf = [&image] (juce::Rectangle<int> area, juce::Colour colour) {
        int n = 0;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                n += isClose (colour, image.getPixelAt (x, y), 8) ? 1 : 0;
        return n;
    };
    // These are the label rectangles shifted by the panel's (17, 3): the name's 70 becomes 73, and
    // the link's band stops at 387, the panel's bottom.
    const juce::Rectangle<int> nameBand (17, 73, 816, 40), versionBand (17, 121, 816, 16), linkBand (17, 354, 816, 33);
    EXPECT_GT (countOf (nameBand, juce::Colours::white), 300);
    EXPECT_GT (countOf (versionBand, UIColours::blue), 60);
    EXPECT_GT (countOf (linkBand, UIColours::blue), 100);
    // The name's band must be empty on its left 250 pixels and the link's band on its right 250,
    // so neither text sits against that edge.
    EXPECT_TRUE (hasNoInk (image, { 17, 73, 250, 40 }, panelFill)) << "the name is centred";
    EXPECT_TRUE (hasNoInk (image, { 583, 354, 250, 33 }, panelFill)) << "the link is centred";
    EXPECT_TRUE (hasNoInk (image, { 17, 150, 816, 190 }, panelFill)) << "nothing between version and link";
}
} // namespace
