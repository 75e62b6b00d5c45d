/*
 * Parses the product and company SVG logos embedded in the binary data into XML trees for tests to
 * inspect. Each call parses afresh and returns null when the text is not well-formed XML.
 */
#pragma once

#include <JuceHeader.h>

#include "QuillaroBinaryData.h"

#include <memory>

namespace testsupport
{
// The embedded logos parsed as the design parses them.
inline std::unique_ptr<juce::XmlElement> parseSvg (const char* data, int size)
{
    return juce::XmlDocument::parse (juce::String::fromUTF8 (data, size));
}

inline std::unique_ptr<juce::XmlElement> productLogoDocument()
{
    return parseSvg (BinaryData::ProductLogo_svg, BinaryData::ProductLogo_svgSize);
}

inline std::unique_ptr<juce::XmlElement> companyLogoDocument()
{
    return parseSvg (BinaryData::CompanyLogo_svg, BinaryData::CompanyLogo_svgSize);
}
} // namespace testsupport
