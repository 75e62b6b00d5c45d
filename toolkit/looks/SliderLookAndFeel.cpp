/*
 * Draws linear and rotary sliders from cached paths. Each paint first empties the paths when the
 * value or area differs from what they were built for, then rebuilds whichever is empty, then
 * fills or strokes them. Linear sliders get a gradient bar, a white frame and value text near the
 * bar's end. Rotary ones get a turned ring and dot, with the value text or an icon inside. Both
 * may add a modulation strip or arc.
 */
#include "toolkit/looks/SliderLookAndFeel.h"

#include "engine/parameters/Parameter.h"
#include "toolkit/style/UIMetrics.h"

#include <algorithm>

namespace
{
constexpr float pi = juce::MathConstants<float>::pi;

// Mitered joins and flat butt caps make the ring and modulation arcs end squarely at their angles.
juce::PathStrokeType stroke (float thickness)
{
    return juce::PathStrokeType (thickness, juce::PathStrokeType::mitered, juce::PathStrokeType::butt);
}

// The UI font no taller than limit.
juce::Font fontLimitedTo (float limit)
{
    auto font = UIMetrics::getFont();
    font.setHeight (std::min (font.getHeight(), limit));
    return font;
}
} // namespace

SliderLookAndFeel::SliderLookAndFeel() = default;
SliderLookAndFeel::~SliderLookAndFeel() = default;

void SliderLookAndFeel::clearCachedPaths()
{
    valuePath.clear();
    knobIconPath.clear();
    modulationPath.clear();
}

void SliderLookAndFeel::checkCache (juce::Slider& slider, int x, int y, int width, int height)
{
    const auto value = static_cast<float> (slider.getValue());
    const juce::Rectangle<int> bounds (x, y, width, height);

    // The comparison is exact: any change of the value, however small, or of the area rebuilds all
    // three paths on this paint.
    if (value != cachedValue || bounds != cachedBounds)
    {
        cachedValue = value;
        cachedBounds = bounds;
        clearCachedPaths();
    }
}

juce::Colour SliderLookAndFeel::getModulationColour() const noexcept
{
    return juce::Colour (static_cast<juce::uint8> (colour.getRed() / 2), static_cast<juce::uint8> (colour.getGreen() / 2),
                         static_cast<juce::uint8> (colour.getBlue() / 2), colour.getAlpha());
}

juce::Slider::SliderLayout SliderLookAndFeel::getSliderLayout (juce::Slider& slider)
{
    juce::Slider::SliderLayout layout;
    layout.sliderBounds = { 0, 0, slider.getWidth(), slider.getHeight() };
    layout.textBoxBounds = {};
    return layout;
}

std::string SliderLookAndFeel::getValueText (juce::Slider& slider) const
{
    if (textOverride.isNotEmpty())
        return textOverride.toStdString();

    const double value = slider.getValue();

    // With three labels, a value of 2.9 shows label 2 and -0.5 shows label 0, while 3.0 falls
    // through to the parameter's text.
    if (! valueLabels.empty())
    {
        // Truncated, as the labels name whole steps. A value outside the labels falls back to
        // the parameter's own text.
        if (value > -1.0 && value < static_cast<double> (valueLabels.size()))
            return valueLabels[static_cast<size_t> (static_cast<int> (value))];
    }

    return parameter != nullptr ? parameter->getText (static_cast<float> (value)) : std::string();
}

// The minimum and maximum positions are not used; the bar's extent comes from sliderPos alone.
void SliderLookAndFeel::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                          float, float, juce::Slider::SliderStyle style, juce::Slider& slider)
{
    checkCache (slider, x, y, width, height);

    const bool horizontal = style == juce::Slider::LinearHorizontal;
    const auto fx = static_cast<float> (x);
    const auto fy = static_cast<float> (y);
    const auto fw = static_cast<float> (width);
    const auto fh = static_cast<float> (height);

    if (valuePath.isEmpty())
    {
        // Vertically the bar fills from sliderPos to the bottom: with fy 0, fh 100 and sliderPos
        // 30 it spans y 30 to 100.
        if (horizontal)
            valuePath.addRectangle (fx, fy, sliderPos, fh);
        else
            valuePath.addRectangle (fx, sliderPos, fw, fh - (sliderPos - fy));

        // A negative extent spans from the value towards the live position on the other side.
        if (showsModulation())
        {
            // The strip is a tenth as thick as the bar and centred across it: with fw 200,
            // sliderPos 100 and modulatedValue 0.75 it runs from 100 to 150.
            if (horizontal)
                modulationPath.addRectangle (sliderPos, fy + (fh - 0.1f * fh) * 0.5f, modulatedValue * fw - sliderPos, 0.1f * fh);
            else
                modulationPath.addRectangle (fx + (fw - 0.1f * fw) * 0.5f, sliderPos, 0.1f * fw,
                                             (1.0f - modulatedValue) * fh - sliderPos);
        }
    }

    // From the middle of the height (as a whole pixel) down to the bottom.
    const auto top = inactive ? colour.withAlpha (static_cast<juce::uint8> (0x66)) : colour;
    // Inactive sliders fade both ends, 0x66 at the top and 0x1a at the bottom; active ones keep
    // the full accent at the top and 0x99 at the bottom.
    const auto bottom = colour.withAlpha (static_cast<juce::uint8> (inactive ? 0x1a : 0x99));
    g.setGradientFill (juce::ColourGradient (top, 0.0f, static_cast<float> (height / 2), bottom, 0.0f, fh, false));
    g.fillPath (valuePath);

    if (showsModulation())
    {
        g.setColour (getModulationColour());
        g.fillPath (modulationPath);
    }

    g.setColour (juce::Colours::white);
    g.drawRect (juce::Rectangle<float> (fx, fy, fw, fh), UIMetrics::getHalfLineWidth());

    // The text sits just before the bar's end, or just inside it when the bar reaches so far that
    // there is no room before it.
    const float unlimitedHeight = UIMetrics::getFont().getHeight();
    // The text may be no taller than 45 % of the slider's width, while room is measured with the
    // uncapped height.
    const auto font = fontLimitedTo (0.45f * fw);
    const float textHeight = font.getHeight();
    const float room = (horizontal ? 2.0f : 1.0f) * unlimitedHeight;
    // A horizontal bar with a 14-pixel font has room 28. Ending at 20, the text starts at 20;
    // ending at 100, it spans 72 to 100.
    const bool inside = room > sliderPos;

    juce::Rectangle<int> textArea;
    if (horizontal)
    {
        const float textWidth = 2.0f * textHeight;
        textArea = { static_cast<int> (inside ? sliderPos : sliderPos - textWidth), y, static_cast<int> (textWidth), height };
    }
    else
    {
        textArea = { 0, static_cast<int> (inside ? sliderPos : sliderPos - textHeight), width, static_cast<int> (textHeight) };
    }

    g.setFont (font);
    g.drawFittedText (juce::String::fromUTF8 (getValueText (slider).c_str()), textArea, juce::Justification::centred, 2, 0.0f);
}

void SliderLookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height,
                                          float sliderPosProportional, float rotaryStartAngle, float rotaryEndAngle,
                                          juce::Slider& slider)
{
    checkCache (slider, x, y, width, height);

    const float cx = static_cast<float> (x) + static_cast<float> (width) * 0.5f;
    const float cy = static_cast<float> (y) + static_cast<float> (height) * 0.5f;
    const auto r = static_cast<float> (std::min (height / 2, width / 2));
    // The value's angle is linear between the rotary limits: limits of -2.4 and 2.4 at proportion
    // 0.5 give 0, straight up.
    const float angle = rotaryStartAngle + sliderPosProportional * (rotaryEndAngle - rotaryStartAngle);

    if (valuePath.isEmpty())
    {
        // The ring with its gap centred at six o'clock and the dot inside the gap, then turned so
        // that gap and dot point at the value.
        const float ringRadius = r - UIMetrics::getDoubleSpacing();
        valuePath.addCentredArc (cx, cy, ringRadius, ringRadius, 0.0f, -0.9f * pi, 0.9f * pi, true);

        const float dot = 0.18f * ringRadius;
        // The dot's diameter is 18 % of the ring radius; its top sits two diameters inside the
        // ring's lowest point, within the gap.
        valuePath.addEllipse (cx - 0.5f * dot, cy + ringRadius - 2.0f * dot, dot, dot);
        // Turning by angle - pi carries six o'clock to the value's angle, so at angle 0 the gap
        // and dot point up.
        valuePath.applyTransform (juce::AffineTransform::rotation (angle - pi, cx, cy));

        // From the value to the live position.
        if (showsModulation())
        {
            const float arcRadius = r - 0.4f * UIMetrics::getDoubleSpacing();
            const float offset = modulatedValue - sliderPosProportional;
            const float span = rotaryEndAngle - rotaryStartAngle;
            // The arc is laid out around twelve o'clock, then turned to the value: span 4.8, value
            // 0.5 and modulatedValue 0.75 give an arc from 0 to 1.2 radians.
            modulationPath.addCentredArc (cx, cy, arcRadius, arcRadius, 0.0f, span * std::min (0.0f, offset),
                                          span * std::max (0.0f, offset), true);
            modulationPath.applyTransform (juce::AffineTransform::rotation (angle, cx, cy));
        }
    }

    if (showsModulation())
    {
        g.setColour (getModulationColour());
        g.strokePath (modulationPath, stroke (0.8f * UIMetrics::getDoubleSpacing()));
    }

    g.setColour (getAccent());
    g.strokePath (valuePath, stroke (UIMetrics::getLineWidth()));

    g.setColour (juce::Colours::white);
    // This is set before the icon branch, because icons are stroked in the white set just above.
    const auto font = fontLimitedTo (0.4f * static_cast<float> (height));
    g.setFont (font);

    if (iconMode)
    {
        drawKnobIcon (g, x, y, width, height, slider);
        return;
    }

    const float textHeight = font.getHeight();
    // The text box covers the middle half of the width and is centred vertically on the knob's
    // centre.
    g.drawFittedText (juce::String::fromUTF8 (getValueText (slider).c_str()),
                      { static_cast<int> (0.25f * static_cast<float> (width)), static_cast<int> (cy - 0.5f * textHeight),
                        static_cast<int> (0.5f * static_cast<float> (width)), static_cast<int> (textHeight) },
                      juce::Justification::centred, 2, 0.0f);
}

void SliderLookAndFeel::drawKnobIcon (juce::Graphics& g, int x, int y, int width, int height, juce::Slider& slider)
{
    // An icon name of kind none leaves the path empty, so it is parsed again on each paint and
    // nothing is drawn.
    if (knobIconPath.isEmpty())
    {
        const auto value = static_cast<float> (slider.getValue());
        const auto icon = KnobIcons::parseIconName (iconName);

        switch (icon.kind)
        {
            case KnobIcons::ParsedIconName::Kind::shape:
                knobIconPath = KnobIcons::createShapeIcon (value, x, y, width, height);
                break;
            case KnobIcons::ParsedIconName::Kind::warmth:
                knobIconPath = KnobIcons::createWarmthIcon (value, x, y, width, height);
                break;
            case KnobIcons::ParsedIconName::Kind::waveform:
                // Waveform icons take only the size, not the x and y offsets the other kinds use.
                drawWaveformIcon (width, height, slider, icon.shapes, icon.showDuty);
                break;
            case KnobIcons::ParsedIconName::Kind::none:
                break;
        }
    }

    // The stroke is twice the line width, in the colour the caller set.
    g.strokePath (knobIconPath, stroke (2.0f * UIMetrics::getLineWidth()));
}

void SliderLookAndFeel::drawWaveformIcon (int width, int height, juce::Slider& slider,
                                          const std::vector<WaveformIconShape>& shapes, bool showDuty)
{
    knobIconPath = KnobIcons::createWaveformIcon (static_cast<float> (slider.getValue()), width, height, shapes, showDuty);
}
