#include "toolkit/style/EmbeddedFonts.h"

#include "QuillaroBinaryData.h"

namespace
{
// Parsed once, on first use; the holder is destroyed at module unload, which releases the
// typeface when the last copy of the font has gone.
juce::Font makeFontHolder (const char* data, int size)
{
    auto typeface = juce::Typeface::createSystemTypefaceFor (data, static_cast<size_t> (size));
    jassert (typeface != nullptr);
    return juce::Font (typeface);
}
} // namespace

const juce::Font& getEmbeddedFont()
{
    static const juce::Font light = makeFontHolder (BinaryData::Oswald_300Light_ttf,
                                                    BinaryData::Oswald_300Light_ttfSize);
    return light;
}

const juce::Font& getEmbeddedBoldFont()
{
    static const juce::Font bold = makeFontHolder (BinaryData::Oswald_700Bold_ttf,
                                                   BinaryData::Oswald_700Bold_ttfSize);
    return bold;
}

void useEmbeddedFontAsDefault (juce::LookAndFeel& lookAndFeel)
{
    lookAndFeel.setDefaultSansSerifTypeface (getEmbeddedFont().getTypefacePtr());
}

void useEmbeddedFontByDefault()
{
    useEmbeddedFontAsDefault (juce::LookAndFeel::getDefaultLookAndFeel());
    juce::Typeface::clearTypefaceCache();
}
