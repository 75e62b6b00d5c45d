#pragma once

#include <JuceHeader.h>

// The shared colours of the toolkit, the editor and the widget families. Variants (hover, panels,
// inactive accents) are derived from these with the framework's brighter/darker/alpha rules
// rather than stored.
namespace UIColours
{
inline const juce::Colour blue { 0xff00b8f8 };
inline const juce::Colour orange { 0xffffa600 };
inline const juce::Colour yellow { 0xffffcc00 };
inline const juce::Colour red { 0xffff6759 };
inline const juce::Colour green { 0xff54bd61 };
inline const juce::Colour purple { 0xff977be4 };
inline const juce::Colour offWhite { 0xffeee2df };
inline const juce::Colour background { 0xff1d1d1d };
inline const juce::Colour grey { 0xff808080 };

// An inactive control's accent: its alpha byte is replaced (not multiplied) by this.
constexpr juce::uint8 inactiveAlpha = 0x66;

inline juce::Colour withInactiveAlpha (juce::Colour colour) noexcept
{
    return colour.withAlpha (inactiveAlpha);
}

// The accent a control draws with: its colour, dimmed when the control is inactive.
inline juce::Colour accent (juce::Colour colour, bool inactive) noexcept
{
    return inactive ? withInactiveAlpha (colour) : colour;
}
} // namespace UIColours
