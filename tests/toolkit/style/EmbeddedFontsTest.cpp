/*
 * Checks the two embedded typefaces against the font files in the source tree. A small TrueType
 * 'name' table reader gets the family and style each file declares. Those are compared with the
 * typefaces that getEmbeddedFont and getEmbeddedBoldFont return. The tests also check that each
 * typeface is shared rather than re-parsed, that the binary resources equal the files byte for
 * byte and leave out the licence and source note, and that text drawn with the metrics font or the
 * framework default lands where expected.
 */
#include <gtest/gtest.h>

#include "QuillaroBinaryData.h"
#include "support/ImageTestSupport.h"
#include "support/ScopedUIMetrics.h"
#include "toolkit/style/EmbeddedFonts.h"
#include "toolkit/style/UIMetrics.h"

#include <map>

namespace
{
// Resolved from the source directory given by the build macro, so the tests read the files on
// disk, not the embedded copies.
const juce::File fontFolder = juce::File (QUILLARO_SOURCE_DIR).getChildFile ("resources/fonts");

// The names a TrueType file gives itself (its 'name' table, Windows Unicode entries), read
// without the framework's font code.
std::map<int, juce::String> readFontNames (const juce::MemoryBlock& file)
{
    const auto* bytes = static_cast<const juce::uint8*> (file.getData());
    const auto size = file.getSize();
    // Both readers are big-endian as in TrueType, and they return 0 for any read past the end of
    // the data.
    auto u16 = [&] (size_t at) { return at + 2 <= size ? (bytes[at] << 8) | bytes[at + 1] : 0; };
    auto u32 = [&] (size_t at) { return at + 4 <= size ? (juce::uint32) ((u16 (at) << 16) | u16 (at + 2)) : 0u; };

    std::map<int, juce::String> names;
    // The table count sits at offset 4. The 16-byte table records start at 12 (tag, checksum,
    // offset, length), so a table's offset is at record + 8.
    const int numTables = u16 (4);
    for (int t = 0; t < numTables; ++t)
    {
        const size_t record = 12 + 16 * static_cast<size_t> (t);
        if (juce::String::fromUTF8 (reinterpret_cast<const char*> (bytes + record), 4) != "name")
            continue;

        const size_t table = u32 (record + 8);
        // The name table header holds the record count at +2 and the string storage offset at +4.
        // The 12-byte name records start at +6.
        const int count = u16 (table + 2);
        const size_t strings = table + u16 (table + 4);
        for (int i = 0; i < count; ++i)
        {
            const size_t entry = table + 6 + 12 * static_cast<size_t> (i);
            // Keeps only the Windows platform (3), Unicode BMP encoding (1) and US English (0x409)
            // records.
            if (u16 (entry) != 3 || u16 (entry + 2) != 1 || u16 (entry + 4) != 0x409)
                continue;

            juce::String text;
            // The length is in bytes of UTF-16BE text, so 10 bytes read as 5 characters and an odd
            // trailing byte is skipped.
            const int length = u16 (entry + 8);
            const size_t offset = strings + u16 (entry + 10);
            for (int c = 0; c + 1 < length; c += 2)
                text += juce::String::charToString (static_cast<juce::juce_wchar> (u16 (offset + static_cast<size_t> (c))));
            // Keyed by name ID. A later record with the same ID replaces an earlier one.
            names[u16 (entry + 6)] = text;
        }
    }
    return names;
}

struct FaceNames
{
    juce::String family, style;
};

// The family and style a font file declares (the typographic names where it has them).
FaceNames readFaceNames (const juce::File& file)
{
    juce::MemoryBlock data;
    file.loadFileAsData (data);
    auto names = readFontNames (data);
    // Uses IDs 16 and 17, the typographic family and subfamily, where present, and otherwise 1 and
    // 2. If both are absent, the map's operator[] yields an empty string.
    return { names.count (16) ? names[16] : names[1], names.count (17) ? names[17] : names[2] };
}

TEST (EmbeddedFonts, TheRegularHolderIsOswaldLightAndTheBoldHolderOswaldBoldAsTheirFilesNameThem)
{
    const auto light = readFaceNames (fontFolder.getChildFile ("Oswald_300Light.ttf"));
    const auto bold = readFaceNames (fontFolder.getChildFile ("Oswald_700Bold.ttf"));
    // The file-side names are asserted first, so a wrong file stops the test before the typefaces
    // are compared.
    ASSERT_EQ (light.family, "Oswald");
    ASSERT_EQ (light.style, "Light");
    ASSERT_EQ (bold.style, "Bold");

    const auto lightTypeface = getEmbeddedFont().getTypefacePtr();
    const auto boldTypeface = getEmbeddedBoldFont().getTypefacePtr();
    ASSERT_NE (lightTypeface, nullptr);
    ASSERT_NE (boldTypeface, nullptr);
    EXPECT_EQ (lightTypeface->getName(), light.family);
    EXPECT_EQ (lightTypeface->getStyle(), light.style);
    EXPECT_EQ (boldTypeface->getName(), bold.family);
    EXPECT_EQ (boldTypeface->getStyle(), bold.style);

    // Both holders keep height 14.
    EXPECT_EQ (getEmbeddedFont().getHeight(), 14.0f);
    EXPECT_EQ (getEmbeddedBoldFont().getHeight(), 14.0f);
}

TEST (EmbeddedFonts, EachTypefaceIsParsedOnceAndSharedByEveryCopy)
{
    // Two calls give the same address, so the function hands back one stored font object.
    EXPECT_EQ (&getEmbeddedFont(), &getEmbeddedFont());
    // A copy at another height still points to the same typeface object.
    EXPECT_EQ (getEmbeddedFont().getTypefacePtr().get(), getEmbeddedFont().withHeight (30.0f).getTypefacePtr().get());
    EXPECT_EQ (getEmbeddedBoldFont().getTypefacePtr().get(), getEmbeddedBoldFont().getTypefacePtr().get());
    EXPECT_NE (getEmbeddedFont().getTypefacePtr().get(), getEmbeddedBoldFont().getTypefacePtr().get());
}

TEST (EmbeddedFonts, TheModuleCarriesTheTwoTypefacesButNotTheirLicenceOrSourceNote)
{
    for (const auto& [name, data, size] : { std::tuple { "Oswald_300Light.ttf", BinaryData::Oswald_300Light_ttf, BinaryData::Oswald_300Light_ttfSize },
                                            std::tuple { "Oswald_700Bold.ttf", BinaryData::Oswald_700Bold_ttf, BinaryData::Oswald_700Bold_ttfSize } })
    {
        juce::MemoryBlock file;
        ASSERT_TRUE (fontFolder.getChildFile (name).loadFileAsData (file)) << name;
        // The resource data and size are wrapped in a MemoryBlock and compared byte for byte with
        // the file on disk.
        EXPECT_EQ (juce::MemoryBlock (data, static_cast<size_t> (size)), file) << name << " is embedded unchanged";
    }

    // The licence and source note must be present on disk, while the checks below require that
    // neither is among the embedded resources.
    EXPECT_TRUE (fontFolder.getChildFile ("OFL.txt").existsAsFile());
    EXPECT_TRUE (fontFolder.getChildFile ("SOURCE.md").existsAsFile());

    juce::StringArray embedded;
    // Collects the original file name of every named resource.
    for (int i = 0; i < BinaryData::namedResourceListSize; ++i)
        embedded.add (BinaryData::originalFilenames[i]);
    EXPECT_TRUE (embedded.contains ("Oswald_300Light.ttf"));
    EXPECT_TRUE (embedded.contains ("Oswald_700Bold.ttf"));
    EXPECT_FALSE (embedded.contains ("OFL.txt"));
    EXPECT_FALSE (embedded.contains ("SOURCE.md"));
}

TEST (EmbeddedFonts, TextDrawnWithTheMetricsFontLeavesInkInItsRectangleOnly)
{
    testsupport::ScopedUIMetrics metrics (390.0f);
    const juce::Rectangle<int> textArea (10, 10, 180, 30);

    const auto image = testsupport::render (200, 50, [&] (juce::Graphics& g) {
        g.setColour (juce::Colours::white);
        g.setFont (UIMetrics::getFont());
        g.drawText ("QUILLARO 1.0", textArea, juce::Justification::centred, false);
    });

    // At least 100 inked pixels inside the text area. The whole image's ink count equals the
    // area's count, so no ink falls outside it.
    EXPECT_TRUE (testsupport::hasInk (image, textArea, juce::Colours::transparentBlack, 100));
    EXPECT_EQ (testsupport::countInk (image, image.getBounds(), juce::Colours::transparentBlack),
               testsupport::countInk (image, textArea, juce::Colours::transparentBlack));
}

TEST (EmbeddedFonts, APlainLabelDrawsItsTextInOswaldLightOnceTheDefaultIsSet)
{
    // Set before the label is built, so the label's plain default font resolves to the embedded
    // light typeface.
    useEmbeddedFontByDefault();

    juce::Label label ({}, "DEFAULT FONT");
    label.setColour (juce::Label::textColourId, juce::Colours::white);
    label.setBounds (0, 0, 160, 30);

    EXPECT_EQ (label.getFont().getTypefacePtr().get(), getEmbeddedFont().getTypefacePtr().get())
        << "a font without a typeface of its own resolves to Oswald Light";
    EXPECT_TRUE (testsupport::hasInk (testsupport::snapshot (label), label.getLocalBounds(), juce::Colours::transparentBlack, 50));
}
} // namespace
