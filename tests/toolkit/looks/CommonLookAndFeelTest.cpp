/*
 * Checks that the common, button and preset-button look-and-feels each return the embedded font's
 * typeface for a plain 15 pt font and for its bold variant.
 */
#include <gtest/gtest.h>

#include "toolkit/looks/ButtonLookAndFeel.h"
#include "toolkit/looks/PresetButtonLookAndFeel.h"
#include "toolkit/style/EmbeddedFonts.h"

namespace
{
// Fonts without a typeface of their own (the framework's defaults) come out in Oswald Light.
TEST (ToolkitLookAndFeels, ResolveTheDefaultSansSerifFontToOswaldLight)
{
    CommonLookAndFeel common;
    ButtonLookAndFeel button;
    PresetButtonLookAndFeel presetButton;

    // Each object is cast to the base type so the braced list has one element type to iterate
    // over.
    for (juce::LookAndFeel* lookAndFeel : { static_cast<juce::LookAndFeel*> (&common), static_cast<juce::LookAndFeel*> (&button),
                                            static_cast<juce::LookAndFeel*> (&presetButton) })
    {
        EXPECT_EQ (lookAndFeel->getTypefaceForFont (juce::Font (15.0f)).get(), getEmbeddedFont().getTypefacePtr().get());
        EXPECT_EQ (lookAndFeel->getTypefaceForFont (juce::Font (15.0f, juce::Font::bold)).get(),
                   getEmbeddedFont().getTypefacePtr().get());
    }
}
} // namespace
