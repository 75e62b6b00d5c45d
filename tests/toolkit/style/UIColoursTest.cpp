/*
 * Pins exact ARGB values for the inactive-accent rule and for the brighter and darker variants
 * derived from the palette. Each expected value is a literal, so any change in the derivation
 * shows as a changed integer.
 */
#include <gtest/gtest.h>

#include "toolkit/style/UIColours.h"

namespace
{
TEST (UIColours, AnInactiveAccentReplacesTheAlphaByteRatherThanMultiplyingIt)
{
    // Inputs with alpha 0x80 and 0x10 both come out at 0x66 with the colour bytes unchanged. The
    // alpha byte is set, not scaled, since scaling 0x10 could never reach 0x66.
    EXPECT_EQ (UIColours::withInactiveAlpha (UIColours::blue).getARGB(), 0x6600b8f8u);
    EXPECT_EQ (UIColours::withInactiveAlpha (juce::Colour (0x80ff6759)).getARGB(), 0x66ff6759u);
    EXPECT_EQ (UIColours::withInactiveAlpha (juce::Colour (0x10ffffff)).getARGB(), 0x66ffffffu);

    EXPECT_EQ (UIColours::accent (UIColours::orange, false), UIColours::orange);
    // accent with true applies the inactive alpha, and with false it returns the colour unchanged.
    EXPECT_EQ (UIColours::accent (UIColours::orange, true).getARGB(), 0x66ffa600u);
}

// Variants are derived with the framework's rules, not stored: these are the ones the panels use.
TEST (UIColours, TheDocumentedVariantsComeFromTheFrameworksBrighterAndDarkerRules)
{
    EXPECT_EQ (UIColours::background.brighter (0.04f).getARGB(), 0xff252525u) << "buttons and fields";
    EXPECT_EQ (UIColours::blue.darker (2.0f).getARGB(), 0xff003d52u) << "browser and dialog panels";
    EXPECT_EQ (UIColours::blue.brighter (0.4f).getARGB(), 0xff48ccfau) << "a highlighted accent button";
}
} // namespace
