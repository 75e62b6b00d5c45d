#include "editor/valueentry/ControlEditorParameter.h"

#include "engine/parameters/Parameter.h"
#include "toolkit/controls/ParameterWrites.h"
#include "toolkit/style/EmbeddedFonts.h"
#include "toolkit/style/UIColours.h"

namespace
{
// Fill of the field and the buttons: the background, brightened.
const juce::Colour fieldColour = UIColours::background.brighter (0.04f);
} // namespace

ControlEditorParameter::ControlEditorParameter()
    : nameLabel (std::make_unique<juce::Label>()),
      valueEditor (std::make_unique<juce::TextEditor>()),
      unitLabel (std::make_unique<juce::Label>()),
      okButton (std::make_unique<juce::TextButton> ("OK")),
      defaultButton (std::make_unique<juce::TextButton> ("Set to default value"))
{
    addAndMakeVisible (*nameLabel);
    addAndMakeVisible (*valueEditor);
    addAndMakeVisible (*okButton);
    addAndMakeVisible (*defaultButton);
    addAndMakeVisible (*unitLabel);

    nameLabel->setColour (juce::Label::textColourId, juce::Colours::white);
    nameLabel->setJustificationType (juce::Justification::centred);
    unitLabel->setColour (juce::Label::textColourId, juce::Colours::white);
    unitLabel->setJustificationType (juce::Justification::left);

    valueEditor->setLookAndFeel (&lookAndFeel);
    valueEditor->setColour (juce::TextEditor::backgroundColourId, fieldColour);
    valueEditor->setColour (juce::TextEditor::outlineColourId, juce::Colours::white);
    valueEditor->setColour (juce::TextEditor::focusedOutlineColourId, UIColours::blue);
    // Typing replaces the shown value.
    valueEditor->setSelectAllWhenFocused (true);

    for (auto* button : { okButton.get(), defaultButton.get() })
    {
        button->setLookAndFeel (&lookAndFeel);
        button->setColour (juce::TextButton::buttonColourId, fieldColour);
        button->setColour (juce::TextButton::buttonOnColourId, UIColours::background);
    }
    okButton->setColour (juce::TextButton::textColourOnId, UIColours::blue);
    defaultButton->setColour (juce::TextButton::textColourOnId, UIColours::grey);

    okButton->onClick = [this] { applyEnteredValue(); };
    valueEditor->onReturnKey = [this] { applyEnteredValue(); };
    defaultButton->onClick = [this] { resetToDefault(); };
}

ControlEditorParameter::~ControlEditorParameter()
{
    valueEditor->setLookAndFeel (nullptr);
    okButton->setLookAndFeel (nullptr);
    defaultButton->setLookAndFeel (nullptr);
}

bool ControlEditorParameter::showsRateAsPeriod() const
{
    return parameter != nullptr && parameter->unit == ParameterUnit::rate
           && ! hasFlag (parameter->flags, ParameterFlags::rateInHertz);
}

void ControlEditorParameter::setTarget (ControlEditorTarget target)
{
    rangedParameter = target.parameter;
    parameter = target.entry.parameter;

    float v = rangedParameter != nullptr ? rangedParameter->convertFrom0to1 (rangedParameter->getValue()) : 0.0f;
    if (showsRateAsPeriod())
        v = 1000.0f / v;

    hasOverrides = target.entry.hasOverrides;
    if (hasOverrides)
    {
        defaultValue = target.entry.defaultValue;
        unit = target.entry.unit;
        rangeMin = target.entry.rangeMin;
        rangeMax = target.entry.rangeMax;
        toNormalised = target.entry.toNormalised;
        fromNormalised = target.entry.fromNormalised;

        if (fromNormalised != nullptr)
            fromNormalised (rangeMin, rangeMax, &v, 1);
        else
            v = rangeMin + v * (rangeMax - rangeMin);
    }

    // Up to six significant digits, no fixed decimals: 500, 2.5, 1234.57, 1.23457e+07.
    valueEditor->setText (juce::String (static_cast<double> (v)), true);
    nameLabel->setText (target.entry.name, juce::dontSendNotification);
    unitLabel->setText (hasOverrides && unit.isNotEmpty() ? unit : juce::String (getUnitSuffix (parameter)),
                        juce::dontSendNotification);

    valueEditor->toFront (true);
}

void ControlEditorParameter::applyEnteredValue()
{
    // The number at the start of the text; a unit typed after it is ignored, no number reads 0.
    float x = static_cast<float> (valueEditor->getText().getDoubleValue());

    if (showsRateAsPeriod())
        x = 1000.0f / x;

    if (hasOverrides)
    {
        if (toNormalised != nullptr)
            toNormalised (rangeMin, rangeMax, &x, 1);
        else
            x = (x - rangeMin) / (rangeMax - rangeMin);
    }

    assignAndFinish (x);
}

void ControlEditorParameter::resetToDefault()
{
    float x = 0.0f;
    if (hasOverrides)
        x = defaultValue;
    else if (parameter != nullptr)
        x = parameter->defaultValue;
    else if (rangedParameter != nullptr)
        x = rangedParameter->convertFrom0to1 (rangedParameter->getDefaultValue());

    assignAndFinish (x);
}

void ControlEditorParameter::assignAndFinish (float x)
{
    // "nan" and "inf" read as numbers. A NaN would pass every range check and reach the host and
    // the engine, so it writes nothing; an infinity is limited by the range like any other value.
    assignParameterValue (rangedParameter, x);

    if (delegate != nullptr)
        delegate->editingFinished();
}

std::string ControlEditorParameter::getUnitSuffix (const Parameter* p)
{
    if (p == nullptr)
        return {};

    switch (p->unit)
    {
        case ParameterUnit::percent: return "%";
        case ParameterUnit::seconds: return "s";
        case ParameterUnit::milliseconds: return "ms";
        case ParameterUnit::degrees:
        case ParameterUnit::angle: return "\xc2\xb0";
        case ParameterUnit::rate: return hasFlag (p->flags, ParameterFlags::rateInHertz) ? "Hz" : "ms";
        case ParameterUnit::hertz: return "Hz";
        case ParameterUnit::semitones: return "st";
        case ParameterUnit::decibels: return "dB";
        case ParameterUnit::plain:
        case ParameterUnit::integer:
        case ParameterUnit::onOff:
        case ParameterUnit::generic:
        default: return {};
    }
}

void ControlEditorParameter::resized()
{
    const int W = getWidth();
    const int H = getHeight();

    // Thirds: the name; value field, unit and OK in proportions 3 : 1 : 2; the default button.
    nameLabel->setBounds (0, 0, W, H / 3);
    valueEditor->setBounds (4, H / 3 + 4, 3 * W / 6 - 4, H / 3 - 8);
    unitLabel->setBounds (3 * W / 6 + 4, H / 3 + 4, W / 6 - 4, H / 3 - 8);
    okButton->setBounds (4 * W / 6 + 4, H / 3 + 4, 2 * W / 6 - 8, H / 3 - 8);
    defaultButton->setBounds (4, 2 * H / 3 + 4, W - 8, H / 3 - 8);

    // The framework keeps each height within 0.1 ... 10000.
    const auto h = static_cast<float> (H);
    nameLabel->setFont (getEmbeddedFont().withHeight (0.25f * h));
    unitLabel->setFont (getEmbeddedFont().withHeight (0.2f * h));
    valueEditor->applyFontToAllText (getEmbeddedFont().withHeight (0.2f * h));
}
