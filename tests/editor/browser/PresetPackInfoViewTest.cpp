/*
 * Checks the panel that describes a preset pack. It covers the layout at the browser's 234 x 335
 * size, and the texts, image and link shown after setPackInfo. It also covers how the panel treats
 * an empty count, an invalid image and an empty address, and how it paints itself and its link
 * icon. Each test gets a fresh view, built after the UI metrics. setPackInfo may be called
 * repeatedly on one view: each call replaces what the previous one set, except that an empty
 * address keeps the stored one.
 */
#include <gtest/gtest.h>

#include "QuillaroBinaryData.h"
#include "editor/browser/PresetPackInfoView.h"
#include "support/ImageTestSupport.h"
#include "support/ScopedUIMetrics.h"
#include "toolkit/style/UIColours.h"

namespace
{
using namespace testsupport;
using Rect = juce::Rectangle<int>;

juce::Image userPackImage()
{
    // loadFrom takes the byte count as a size_t, hence the cast from the binary data's size.
    return juce::ImageFileFormat::loadFrom (BinaryData::UserPackImage_png, static_cast<size_t> (BinaryData::UserPackImage_pngSize));
}

class PresetPackInfo : public ::testing::Test
{
protected:
    // Declared before the view, so the metrics exist when the view is built.
    ScopedUIMetrics metrics { 390.0f };
    PresetPackInfoView view;
};

TEST_F (PresetPackInfo, LaysOutImageLinkNameCountAndDescription)
{
    // As in the browser: 234 x 335. m = 11.7, inner 210 x 322, image area 71.4, pad 2.856, line 33.5.
    view.setSize (234, 335);
    // The image area ends at 13 + 65 = 78, and the 12 x 12 link button fills its last pixels (66 +
    // 12 = 78).
    EXPECT_EQ (view.imageComponent->getBounds(), Rect (13, 13, 65, 65));
    EXPECT_EQ (view.webLinkButton->getBounds(), Rect (66, 66, 12, 12)) << "the image area's lower right corner";
    EXPECT_EQ (view.nameLabel->getBounds(), Rect (82, 11, 138, 71));
    EXPECT_EQ (view.countLabel->getBounds(), Rect (82, 48, 138, 33));
    EXPECT_EQ (view.descriptionLabel->getBounds(), Rect (11, 82, 210, 199));
    // 30.15 is 0.9 of the 33.5 line height (335 / 10), and 20.1 is 0.6 of it.
    EXPECT_NEAR (view.nameLabel->getFont().getHeight(), 30.15f, 0.01f);
    EXPECT_NEAR (view.countLabel->getFont().getHeight(), 20.1f, 0.01f);
    EXPECT_NEAR (view.descriptionLabel->getFont().getHeight(), 20.1f, 0.01f);
}

TEST_F (PresetPackInfo, ShowsThePacksTextsCountAndImage)
{
    view.setSize (234, 335);
    view.setPackInfo ("Analog Dreams", 12, "Warm sweeps from old desks.", juce::URL ("https://example.com/packs/analog"),
                      userPackImage());

    EXPECT_EQ (view.nameLabel->getText(), "Analog Dreams");
    EXPECT_EQ (view.countLabel->getText(), "12 presets");
    EXPECT_EQ (view.countLabel->findColour (juce::Label::textColourId), UIColours::blue);
    EXPECT_EQ (view.descriptionLabel->getText(), "Warm sweeps from old desks.");
    EXPECT_TRUE (view.imageComponent->isVisible());
    EXPECT_TRUE (view.imageComponent->getImage().isValid());
    EXPECT_TRUE (view.webLinkButton->isVisible());
    // toString (false) leaves out URL parameters, so the plain address is compared.
    EXPECT_EQ (view.webUrl.toString (false), "https://example.com/packs/analog");

    const auto image = snapshot (view);
    saveImage (image, "PresetPackInfoView");
    // (117, 320) lies below the description, which ends at y 82 + 199 = 281, so only the view's
    // own fill shows there.
    EXPECT_TRUE (pixelIs (image, 117, 320, UIColours::background)) << "the view's own fill";
    EXPECT_TRUE (hasInk (image, view.nameLabel->getBounds(), UIColours::background, 80));
    EXPECT_TRUE (hasInk (image, view.countLabel->getBounds(), UIColours::background, 40));
    EXPECT_TRUE (hasInk (image, view.descriptionLabel->getBounds(), UIColours::background, 40));
}

struct CountCase
{
    int count;
    const char* text;
};

TEST_F (PresetPackInfo, LeavesTheCountEmptyForNoPresets)
{
    // A count of one still reads "1 presets"; zero and negative counts leave the label empty
    // instead of showing the number.
    for (const auto& c : { CountCase { 12, "12 presets" }, CountCase { 1, "1 presets" }, CountCase { 0, "" },
                           CountCase { -4, "" } })
    {
        view.setPackInfo ("P", c.count, {}, juce::URL ("https://example.com"), userPackImage());
        EXPECT_EQ (view.countLabel->getText(), c.text) << c.count;
    }
}

TEST_F (PresetPackInfo, HidesTheImageForAnInvalidOneAndTheLinkForAnEmptyAddressKeepingTheLast)
{
    view.setPackInfo ("First", 3, {}, juce::URL ("https://example.com/first"), userPackImage());
    // An empty URL hides the link button but keeps webUrl from the previous call, and a default
    // Image is invalid, so the image is hidden.
    view.setPackInfo ("Second", 3, {}, juce::URL(), juce::Image());

    EXPECT_FALSE (view.imageComponent->isVisible());
    EXPECT_FALSE (view.webLinkButton->isVisible());
    EXPECT_EQ (view.webUrl.toString (false), "https://example.com/first");
    EXPECT_EQ (view.nameLabel->getText(), "Second");

    // A later valid image and address show both again and replace the stored address.
    view.setPackInfo ("Third", 3, {}, juce::URL ("https://example.com/third"), userPackImage());
    EXPECT_TRUE (view.imageComponent->isVisible());
    EXPECT_TRUE (view.webLinkButton->isVisible());
    EXPECT_EQ (view.webUrl.toString (false), "https://example.com/third");
}

TEST (PresetPackInfoIcon, IsABlueLinkOnADarkRoundedSquare)
{
    const auto icon = PresetPackInfoView::createWebLinkIcon();
    // A 40 x 40 image; the probes below sit at fractions of that size, for example 0.15 x 40 = 6
    // and 0.85 x 40 = 34.
    ASSERT_EQ (icon.getBounds(), Rect (0, 0, 40, 40));
    saveImage (icon, "PresetPackInfoView-link-icon");

    EXPECT_EQ (pixel (icon, 0, 0).getAlpha(), 0) << "rounded corner";
    EXPECT_TRUE (pixelIs (icon, 3, 30, juce::Colour (0xe61d1d1d)));
    EXPECT_TRUE (pixelIs (icon, 6, 30, UIColours::blue, 40)) << "the box's left side at 0.15";
    EXPECT_TRUE (pixelIs (icon, 20, 34, UIColours::blue, 40)) << "its bottom at 0.85";
    EXPECT_TRUE (pixelIs (icon, 28, 12, UIColours::blue, 40)) << "the arrow";
    // (27, 27) is inside the outline but away from the arrow, so the dark fill shows through.
    EXPECT_TRUE (pixelIs (icon, 27, 27, juce::Colour (0xe61d1d1d))) << "inside the box, off the arrow";
}

TEST_F (PresetPackInfo, PaintsARoundedDarkPanel)
{
    view.setSize (200, 300);
    const auto image = snapshot (view);
    EXPECT_TRUE (pixelIs (image, 100, 150, UIColours::background));
    // The corner pixel falls outside the rounding, so it must be less than half opaque.
    EXPECT_LT (pixel (image, 0, 0).getAlpha(), 0x80) << "corner 0.015 x 300 = 4.5";
}
} // namespace
