/*
 * Checks painted images at the pixel level. snapshot and render produce ARGB images, pixel reads
 * one colour, and isClose, coloursMatch, pixelIs and countInk compare colours by the largest
 * difference in any of the four 8-bit channels. The gtest helpers build readable failure messages.
 * On failure they pass the image to saveFailureImage, which names it after the running test and
 * writes it through saveImage into testImageFolder.
 */
#include "support/ImageTestSupport.h"

#include <algorithm>
#include <cstdlib>

namespace testsupport
{
namespace
{
// Compares packed 32-bit colours byte by byte: 0xFF102030 against 0xFF10202A differ by 0, 0, 0 and
// 6, so the result is 6.
int largestChannelDifference (juce::uint32 a, juce::uint32 b)
{
    int largest = 0;
    for (int shift = 0; shift < 32; shift += 8)
        largest = std::max (largest, std::abs (static_cast<int> ((a >> shift) & 0xff) - static_cast<int> ((b >> shift) & 0xff)));
    return largest;
}

juce::Image toARGB (const juce::Image& image)
{
    // A snapshot may come back in another pixel format; converting keeps every caller on ARGB, and
    // an image already in ARGB is returned as it is.
    return image.getFormat() == juce::Image::ARGB ? image : image.convertedToFormat (juce::Image::ARGB);
}
} // namespace

juce::Image snapshot (juce::Component& component)
{
    // true paints the children as well, and scale 1 keeps image pixels equal to component pixels.
    return toARGB (component.createComponentSnapshot (component.getLocalBounds(), true, 1.0f));
}

juce::Image render (int width, int height, const std::function<void (juce::Graphics&)>& draw, juce::Colour background)
{
    // The final true clears the image to transparent black, so with the default background nothing
    // needs filling.
    juce::Image image (juce::Image::ARGB, width, height, true);
    juce::Graphics g (image);
    if (! background.isTransparent())
        g.fillAll (background);
    draw (g);
    return image;
}

juce::Colour pixel (const juce::Image& image, int x, int y)
{
    return image.getPixelAt (x, y);
}

juce::String toHex (juce::Colour colour)
{
    // Padding to eight digits keeps leading zero channels visible, so transparent black prints as
    // 0x00000000 rather than 0x0.
    return "0x" + juce::String::toHexString (static_cast<int> (colour.getARGB())).paddedLeft ('0', 8).toUpperCase();
}

bool isClose (juce::Colour expected, juce::Colour actual, int tolerance)
{
    return largestChannelDifference (expected.getARGB(), actual.getARGB()) <= tolerance;
}

::testing::AssertionResult coloursMatch (juce::Colour expected, juce::Colour actual, int tolerance)
{
    const int difference = largestChannelDifference (expected.getARGB(), actual.getARGB());
    if (difference <= tolerance)
        return ::testing::AssertionSuccess();

    return ::testing::AssertionFailure() << "expected ARGB " << toHex (expected) << ", actual " << toHex (actual)
                                         << " (a channel differs by " << difference << ", tolerance " << tolerance << ")";
}

::testing::AssertionResult pixelIs (const juce::Image& image, int x, int y, juce::Colour expected, int tolerance)
{
    // Checked first so that getPixelAt is never asked for a pixel outside the image.
    if (! image.getBounds().contains (x, y))
        return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") lies outside the " << image.getWidth()
                                             << " x " << image.getHeight() << " image";

    auto result = coloursMatch (expected, pixel (image, x, y), tolerance);
    if (! result)
        result << " at (" << x << ", " << y << "); image: " << saveFailureImage (image).getFullPathName();
    return result;
}

int countInk (const juce::Image& image, juce::Rectangle<int> area, juce::Colour background, int tolerance)
{
    // Clipping keeps the loops inside the bitmap: an area that overhangs the image counts only its
    // visible part, and an area wholly outside counts 0.
    const auto clipped = area.getIntersection (image.getBounds());
    // The background is taken in premultiplied native form, the same form the bitmap's pixels are
    // read in below.
    const auto backgroundPixel = background.getPixelARGB().getNativeARGB();
    const juce::Image::BitmapData data (image, juce::Image::BitmapData::readOnly);

    int ink = 0;
    for (int y = clipped.getY(); y < clipped.getBottom(); ++y)
        for (int x = clipped.getX(); x < clipped.getRight(); ++x)
        {
            // Premultiplied, so that nearly transparent pixels count as the little they show.
            const auto* p = reinterpret_cast<const juce::PixelARGB*> (data.getPixelPointer (x, y));
            // One channel past the tolerance is enough: with tolerance 2, a pixel three steps off
            // in alpha alone counts as ink.
            if (largestChannelDifference (p->getNativeARGB(), backgroundPixel) > tolerance)
                ++ink;
        }
    return ink;
}

::testing::AssertionResult hasInk (const juce::Image& image, juce::Rectangle<int> area, juce::Colour background,
                                   int minimumPixels)
{
    // Uses countInk's default tolerance.
    const int ink = countInk (image, area, background);
    if (ink >= minimumPixels)
        return ::testing::AssertionSuccess() << ink << " ink pixels in " << area.toString();

    return ::testing::AssertionFailure() << "expected at least " << minimumPixels << " pixels differing from "
                                         << toHex (background) << " in " << area.toString() << ", found " << ink
                                         << "; image: " << saveFailureImage (image).getFullPathName();
}

::testing::AssertionResult hasNoInk (const juce::Image& image, juce::Rectangle<int> area, juce::Colour background)
{
    const int ink = countInk (image, area, background);
    // A single differing pixel is enough to fail.
    if (ink == 0)
        return ::testing::AssertionSuccess();

    return ::testing::AssertionFailure() << "expected nothing but " << toHex (background) << " in " << area.toString()
                                         << ", found " << ink << " other pixels; image: "
                                         << saveFailureImage (image).getFullPathName();
}

juce::File testImageFolder()
{
    // The folder is created on each call, so a write never depends on an earlier call having made
    // it.
    const juce::File folder (QUILLARO_TEST_IMAGE_DIR);
    folder.createDirectory();
    return folder;
}

juce::File saveImage (const juce::Image& image, const juce::String& name)
{
    auto file = testImageFolder().getChildFile (juce::File::createLegalFileName (name) + ".png");
    // FileOutputStream appends to an existing file, so the old image is deleted first; otherwise
    // the PNG would follow the previous run's bytes.
    file.deleteFile();

    juce::FileOutputStream stream (file);
    juce::PNGImageFormat png;
    // A failed write is only recorded as a non-fatal test failure, and the path is returned either
    // way.
    if (! stream.openedOk() || ! png.writeImageToStream (image, stream))
        ADD_FAILURE() << "could not write " << file.getFullPathName();
    return file;
}

juce::File saveFailureImage (const juce::Image& image)
{
    juce::String name ("unnamed");
    // Outside a running test there is no test info, so the name stays unnamed.
    if (const auto* info = ::testing::UnitTest::GetInstance()->current_test_info())
        name = juce::String (info->test_suite_name()) + "." + info->name();
    // Slashes from parameterised test names are replaced, so the name stays a single file inside
    // the folder.
    return saveImage (image, name.replaceCharacter ('/', '_') + "-failed");
}
} // namespace testsupport
