/*
 * Checks each embedded logo SVG. It must parse, have a square "0 0 400 400" viewBox and contain no
 * text or image elements. Drawn at 400 and at 23 pixels, it must cover at least a fifth of the box
 * and leave its four corners empty. The fixture's parse() reads the current case's bytes, so both
 * logos run through the same tests.
 */
#include <gtest/gtest.h>

#include <JuceHeader.h>

#include "QuillaroBinaryData.h"
#include "support/ImageTestSupport.h"
#include "support/LogoDocuments.h"
#include "toolkit/style/UIColours.h"

#include <functional>
#include <memory>

namespace
{
using namespace testsupport;

struct LogoCase
{
    const char* name;
    const char* data;
    // The length of the data in bytes, taken from the binary-data size constant.
    int size;
};

class Logo : public ::testing::TestWithParam<LogoCase>
{
protected:
    std::unique_ptr<juce::XmlElement> parse() const
    {
        return parseSvg (GetParam().data, GetParam().size);
    }
};

// Searches depth-first and returns true at the first element whose tag matches, the element itself
// included.
bool containsElement (const juce::XmlElement& element, const juce::String& tag)
{
    if (element.hasTagName (tag))
        return true;
    for (auto* child : element.getChildIterator())
        if (containsElement (*child, tag))
            return true;
    return false;
}

TEST_P (Logo, IsAnSvgDocumentWithASquare400ViewBoxAndNoText)
{
    const auto svg = parse();
    ASSERT_NE (svg, nullptr);
    EXPECT_TRUE (svg->hasTagName ("svg"));
    EXPECT_EQ (svg->getStringAttribute ("viewBox"), "0 0 400 400");
    // Text needs a system font, which no machine here has: it would draw nothing.
    EXPECT_FALSE (containsElement (*svg, "text"));
    // Image elements are ruled out too, alongside text.
    EXPECT_FALSE (containsElement (*svg, "image"));
}

TEST_P (Logo, DrawsInsideItsBoxAtFullAndAtHeaderSize)
{
    const auto svg = parse();
    ASSERT_NE (svg, nullptr);
    const auto drawable = juce::Drawable::createFromSVG (*svg);
    ASSERT_NE (drawable, nullptr);

    // 400 is the viewBox size and 23 is the size the logo is drawn at in the header.
    for (const int size : { 400, 23 })
    {
        const auto image = render (size, size, [&] (juce::Graphics& g) {
            drawable->drawWithin (g, juce::Rectangle<int> (0, 0, size, size).toFloat(), juce::RectanglePlacement::stretchToFit, 1.0f);
        }, UIColours::background);
        saveImage (image, juce::String ("Logo-") + GetParam().name + "-" + juce::String (size));

        // Ink over a good share of the box, none in its corners (the marks are round).
        const int ink = countInk (image, image.getBounds(), UIColours::background);
        // Integer division sets the floor: 32000 pixels at 400, and 105 of the 529 pixels at 23.
        EXPECT_GT (ink, size * size / 5) << size;
        // Each corner square is a twelfth of the side: 33 pixels at 400 and a single pixel at 23.
        const int corner = size / 12;
        for (const auto& at : { juce::Point<int> (0, 0), juce::Point<int> (size - corner, 0),
                                juce::Point<int> (0, size - corner), juce::Point<int> (size - corner, size - corner) })
            EXPECT_TRUE (hasNoInk (image, { at.x, at.y, corner, corner }, UIColours::background)) << size;
    }
}

INSTANTIATE_TEST_SUITE_P (Logos, Logo,
                          ::testing::Values (LogoCase { "product", BinaryData::ProductLogo_svg, BinaryData::ProductLogo_svgSize },
                                             LogoCase { "company", BinaryData::CompanyLogo_svg, BinaryData::CompanyLogo_svgSize }),
                          [] (const ::testing::TestParamInfo<LogoCase>& info) { return std::string (info.param.name); });
} // namespace
