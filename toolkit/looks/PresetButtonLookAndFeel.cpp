/*
 * Paints rounded text buttons and pill-shaped toggles from the colour ids each button carries, and
 * scales the text-button and label fonts from the embedded font by the component's height. The
 * constructor passes the look-and-feel to useEmbeddedFontAsDefault before anything is drawn.
 */
#include "toolkit/looks/PresetButtonLookAndFeel.h"

#include "toolkit/style/EmbeddedFonts.h"
#include "toolkit/style/UIMetrics.h"

#include <algorithm>

PresetButtonLookAndFeel::PresetButtonLookAndFeel()
{
    useEmbeddedFontAsDefault (*this);
}

PresetButtonLookAndFeel::~PresetButtonLookAndFeel() = default;

// The colour the framework passes in is not used. A press picks buttonOnColourId over the plain
// fill, and a hover without a press only brightens the fill.
void PresetButtonLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                                    bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    auto fill = button.findColour (juce::TextButton::buttonColourId);
    if (shouldDrawButtonAsDown)
        fill = button.findColour (juce::TextButton::buttonOnColourId);
    else if (shouldDrawButtonAsHighlighted)
        fill = fill.brighter (0.08f);

    const auto bounds = juce::Rectangle<int> (0, 0, button.getWidth(), button.getHeight()).toFloat();
    // Integer division comes first: a 30-pixel button gets 30 / 4 = 7, so the corner radius is
    // 7.0.
    const auto corner = static_cast<float> (button.getHeight() / 4);

    g.setColour (fill);
    g.fillRoundedRectangle (bounds, corner);

    // isEnabled() is false when the button or any of its parents is disabled.
    auto outline = button.findColour (juce::TextButton::textColourOnId);
    // A disabled button keeps its fill and shows only a darker outline.
    if (! button.isEnabled())
        outline = outline.darker (0.4f);

    g.setColour (outline);
    g.drawRoundedRectangle (bounds, corner, 2.0f);
}

juce::Font PresetButtonLookAndFeel::getTextButtonFont (juce::TextButton&, int buttonHeight)
{
    // The text is 70 % of the height: a 30-pixel button gets a 21-pixel font.
    return getEmbeddedFont().withHeight (0.7f * static_cast<float> (buttonHeight));
}

void PresetButtonLookAndFeel::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button,
                                                bool shouldDrawButtonAsHighlighted, bool)
{
    auto fill = button.findColour (button.getToggleState() ? juce::TextButton::buttonOnColourId
                                                           : juce::TextButton::buttonColourId);
    if (shouldDrawButtonAsHighlighted)
        fill = fill.brighter (0.08f);

    // A pill inset by 2 across and 1 down; a button too small for the inset gets an empty one.
    const juce::Rectangle<int> pill (2, 1, std::max (0, button.getWidth() - 4), std::max (0, button.getHeight() - 2));
    // Half the pill's height makes its ends fully round: a 24-pixel toggle gives a 22-pixel pill
    // with corner 11.
    const auto corner = static_cast<float> (pill.getHeight() / 2);

    g.setColour (fill);
    g.fillRoundedRectangle (pill.toFloat(), corner);

    const auto outline = button.findColour (juce::TextButton::textColourOffId);
    if (outline != juce::Colours::transparentBlack)
    {
        g.setColour (outline);
        g.drawRoundedRectangle (pill.toFloat(), corner, 0.04f * static_cast<float> (pill.getHeight()));
    }

    auto font = UIMetrics::getFont();
    // The font is capped at 80 % of the pill: a 22-pixel pill allows at most 17.6.
    font.setHeight (std::min (font.getHeight(), 0.8f * static_cast<float> (pill.getHeight())));
    g.setFont (font);
    g.setColour (juce::Colours::white);
    g.drawFittedText (button.getButtonText(), pill, juce::Justification::centred, 2, 0.0f);
}

juce::Font PresetButtonLookAndFeel::getLabelFont (juce::Label& label)
{
    return getEmbeddedFont().withHeight (0.8f * static_cast<float> (label.getHeight()));
}
