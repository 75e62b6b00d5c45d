/*
 * Decodes the embedded user-pack PNG and checks that it is 480 by 480 and smaller than 64 KiB. All
 * four corner pixels must be exactly the background colour, and more than 1000 pixels must be
 * exactly the accent colour.
 */
#include <gtest/gtest.h>

#include <JuceHeader.h>

#include "QuillaroBinaryData.h"

// The user pack's picture: a 480 x 480 PNG on the dark background with the blue accent.
TEST (UserPackImage, DecodesAsA480SquareInTheProductColours)
{
    const auto image = juce::ImageFileFormat::loadFrom (BinaryData::UserPackImage_png,
                                                        static_cast<size_t> (BinaryData::UserPackImage_pngSize));
    ASSERT_TRUE (image.isValid());
    EXPECT_EQ (image.getWidth(), 480);
    EXPECT_EQ (image.getHeight(), 480);
    EXPECT_LT (BinaryData::UserPackImage_pngSize, 64 * 1024);

    // The corners are compared as exact ARGB values, so any antialiasing there fails the check.
    for (const auto corner : { juce::Point<int> (0, 0), juce::Point<int> (479, 0), juce::Point<int> (0, 479), juce::Point<int> (479, 479) })
        EXPECT_EQ (image.getPixelAt (corner.x, corner.y).getARGB(), 0xFF1D1D1Du);

    int accentPixels = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            accentPixels += image.getPixelAt (x, y).getARGB() == 0xFF00B8F8u ? 1 : 0;

    // Only exact matches count as accent pixels, and more than 1000 of them must appear.
    EXPECT_GT (accentPixels, 1000);
}
