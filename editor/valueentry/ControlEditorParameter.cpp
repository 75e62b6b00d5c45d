/*
 * Builds and runs one value-entry panel. setTarget copies the target's host parameter, its
 * Parameter and any override range, and fills the field through showValue. showValue records
 * shownText and shownNormalisedValue, which isEdited and showChangedValue then compare against.
 * Typed text goes through readNumber, then readEnteredValue turns display units into what is
 * written. assignAndFinish writes the result and tells the delegate, which the owner must set for
 * Return to reach every panel.
 */
#include "editor/valueentry/ControlEditorParameter.h"

#include "engine/parameters/Parameter.h"
#include "toolkit/controls/KeepsKeyboardFocus.h"
#include "toolkit/controls/ParameterWrites.h"
#include "toolkit/controls/TextField.h"
#include "toolkit/style/EmbeddedFonts.h"
#include "toolkit/style/UIColours.h"

#include <limits>

namespace
{
// Fill of the field and the buttons: the background, brightened.
const juce::Colour fieldColour = UIColours::background.brighter (0.04f);
} // namespace

// Every child is created in the initialiser list, so the body can use all five of them at once.
ControlEditorParameter::ControlEditorParameter()
    : nameLabel (std::make_unique<juce::Label>()),
      valueEditor (std::make_unique<TextField>()),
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

    // The pointer to the lookAndFeel member is cleared again in the destructor. That member is
    // declared after the field and buttons, so it is destroyed before them.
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

    // Keys go to the field or nowhere: the buttons are for clicks only.
    for (auto* button : { okButton.get(), defaultButton.get() })
    {
        button->setWantsKeyboardFocus (false);
        button->setMouseClickGrabsKeyboardFocus (false);
    }
    // This is read once the field's colours are set and before anything is marked, so
    // markAsNoNumber (false) always restores this colour.
    textColour = valueEditor->findColour (juce::TextEditor::textColourId);

    okButton->onClick = [this] { applyEnteredValue(); };
    // A panel in a box leaves Return to the box, which writes every field; on its own it writes
    // its value as OK does.
    valueEditor->onReturnKey = [this]
    {
        if (delegate != nullptr)
            delegate->returnKeyPressed();
        else
            applyEnteredValue();
    };
    // Typing can only clear the mark, once the text parses again; the mark itself is set only by a
    // failed apply.
    valueEditor->onTextChange = [this]
    {
        if (markedAsNoNumber && readNumber (valueEditor->getText(), unitLabel->getText()))
            markAsNoNumber (false);
    };
    defaultButton->onClick = [this] { resetToDefault(); };
}

ControlEditorParameter::~ControlEditorParameter()
{
    valueEditor->setLookAndFeel (nullptr);
    okButton->setLookAndFeel (nullptr);
    defaultButton->setLookAndFeel (nullptr);
}

// A rate without the Hertz flag is shown as a period in milliseconds: 4 Hz shows as 250.
bool ControlEditorParameter::showsRateAsPeriod() const
{
    return parameter != nullptr && parameter->unit == ParameterUnit::rate
           && ! hasFlag (parameter->flags, ParameterFlags::rateInHertz);
}

float ControlEditorParameter::displayedValue() const
{
    // With no host parameter the field shows 0. A rate of 0 shown as a period becomes an infinity.
    float v = rangedParameter != nullptr ? rangedParameter->convertFrom0to1 (rangedParameter->getValue()) : 0.0f;
    if (showsRateAsPeriod())
        v = 1000.0f / v;

    // Here v is taken as 0 ... 1. With rangeMin 0, rangeMax 100 and v 0.25, the linear mapping
    // gives 25.
    if (hasOverrides)
    {
        if (fromNormalised != nullptr)
            fromNormalised (rangeMin, rangeMax, &v, 1);
        else
            v = rangeMin + v * (rangeMax - rangeMin);
    }
    return v;
}

void ControlEditorParameter::showValue()
{
    // Kept so showChangedValue can tell whether the host value has moved since this text was put
    // in.
    shownNormalisedValue = rangedParameter != nullptr ? rangedParameter->getValue() : 0.0f;
    // Up to six significant digits, no fixed decimals: 500, 2.5, 1234.57, 1.23457e+07.
    shownText = juce::String (static_cast<double> (displayedValue()));
    valueEditor->setText (shownText, true);
    // Typing replaces the shown value.
    valueEditor->selectAll();
}

void ControlEditorParameter::setTarget (ControlEditorTarget target)
{
    rangedParameter = target.parameter;
    parameter = target.entry.parameter;

    hasOverrides = target.entry.hasOverrides;
    // Without overrides the previous target's override members stay as they were, but every use is
    // gated by hasOverrides.
    if (hasOverrides)
    {
        defaultValue = target.entry.defaultValue;
        unit = target.entry.unit;
        rangeMin = target.entry.rangeMin;
        rangeMax = target.entry.rangeMax;
        toNormalised = target.entry.toNormalised;
        fromNormalised = target.entry.fromNormalised;
    }

    // Clears a mark left over from an earlier target, so the new value is not shown in red.
    markAsNoNumber (false);
    showValue();
    nameLabel->setText (target.entry.name, juce::dontSendNotification);
    // An override's own unit wins when it is non-empty; otherwise the unit comes from the
    // Parameter, or is empty for a null one.
    unitLabel->setText (hasOverrides && unit.isNotEmpty() ? unit : juce::String (getUnitSuffix (parameter)),
                        juce::dontSendNotification);

    focusValueField();
}

void ControlEditorParameter::focusValueField()
{
    // A component that is not on screen cannot take the focus: the overlay asks again once shown.
    keyboardFocus::request (*valueEditor);
}

bool ControlEditorParameter::isEdited() const
{
    // The test compares text only: a user who retypes the shown text exactly counts as not having
    // edited.
    return valueEditor->getText() != shownText;
}

void ControlEditorParameter::showChangedValue()
{
    // The test is an exact float comparison of the normalised value; any change, however small,
    // refreshes the field.
    if (rangedParameter == nullptr || isEdited() || rangedParameter->getValue() == shownNormalisedValue)
        return;

    showValue();
}

std::optional<double> ControlEditorParameter::readNumber (const juce::String& text, const juce::String& unitSuffix)
{
    // Spaces may stand around the number and before the unit, not inside the number: "6 5" is
    // no 65.
    auto t = text.trim();
    // The suffix loses its spaces, so "250 ms" with the unit "ms" leaves "250" once the trailing
    // space is trimmed.
    const auto suffix = unitSuffix.removeCharacters (" ");
    if (suffix.isNotEmpty() && t.endsWithIgnoreCase (suffix))
        t = t.dropLastCharacters (suffix.length()).trimEnd();

    auto p = t.getCharPointer();
    bool negative = false;
    // Only one sign is taken: "--5" fails, because the rest then starts with '-'.
    if (*p == '+' || *p == '-')
        negative = (p.getAndAdvance() == '-');

    const juce::String rest (p);
    // Both infinity spellings are accepted in any case, with or without a sign. "nan" has no digit
    // and fails below.
    if (rest.equalsIgnoreCase ("inf") || rest.equalsIgnoreCase ("infinity"))
        return negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();

    // Digits are counted on both sides of the point: ".5" and "5." pass, a lone "." does not.
    int digits = 0;
    while (p.isDigit()) { ++p; ++digits; }
    if (*p == '.')
    {
        ++p;
        while (p.isDigit()) { ++p; ++digits; }
    }
    if (digits == 0)
        return std::nullopt;

    // An exponent needs at least one digit: "1e" and "1e+" are rejected.
    if (*p == 'e' || *p == 'E')
    {
        ++p;
        if (*p == '+' || *p == '-')
            ++p;
        if (! p.isDigit())
            return std::nullopt;
        while (p.isDigit())
            ++p;
    }
    // Any character left over rejects the text: "6 5" stops at the space.
    if (! p.isEmpty())
        return std::nullopt;

    // The grammar has been checked, so the whole of t, sign included, is a number the conversion
    // reads entirely.
    return t.getDoubleValue();
}

void ControlEditorParameter::markAsNoNumber (bool marked)
{
    markedAsNoNumber = marked;
    const auto colour = marked ? UIColours::red : textColour;
    valueEditor->applyColourToAllText (colour, true);
    valueEditor->setColour (juce::TextEditor::outlineColourId, marked ? UIColours::red : juce::Colours::white);
    valueEditor->setColour (juce::TextEditor::focusedOutlineColourId, marked ? UIColours::red : UIColours::blue);
    // The text editor repaints nothing on a colour change; its outline would keep the old colour.
    valueEditor->repaint();
}

void ControlEditorParameter::applyEnteredValue()
{
    // The value shown, untouched: nothing to write, also when the parameter has moved meanwhile.
    if (! isEdited())
    {
        if (delegate != nullptr)
            delegate->editingFinished();
        return;
    }

    // Only reached for an edited field; a failure keeps the text as typed so the user can correct
    // it.
    const auto value = readEnteredValue();
    if (! value)
    {
        markAsNoNumber (true);
        focusValueField();
        return;
    }

    assignAndFinish (*value);
}

std::optional<float> ControlEditorParameter::readEnteredValue() const
{
    const auto number = readNumber (valueEditor->getText(), unitLabel->getText());
    if (! number)
        return std::nullopt;

    // Narrowing to float turns a number beyond the float range into an infinity.
    float x = static_cast<float> (*number);

    // This inverts displayedValue: a typed 250 ms becomes 4; a typed 0 becomes an infinity.
    if (showsRateAsPeriod())
        x = 1000.0f / x;

    if (hasOverrides)
    {
        // This inverts the override mapping: with rangeMin 0 and rangeMax 100, a typed 25 becomes
        // 0.25.
        if (toNormalised != nullptr)
            toNormalised (rangeMin, rangeMax, &x, 1);
        else
            x = (x - rangeMin) / (rangeMax - rangeMin);
    }
    return x;
}

void ControlEditorParameter::resetToDefault()
{
    // The default is taken in this order: the override's default, the Parameter's default, then
    // the host parameter's default in its own units. Without any of them it is 0.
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
    // An infinity is limited by the range like any other value; a NaN (which no typed text gives
    // any more) would pass every range check and reach the host and the engine, so it writes nothing.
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
        // A rate gets "ms" exactly where showsRateAsPeriod turns it into a period, so the suffix
        // matches the shown number.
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

// With W 300 the field spans 4 ... 150, the unit 154 ... 200 and OK 204 ... 296.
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
    // Fonts follow the panel's height, so the text scales together with the overlay.
    nameLabel->setFont (getEmbeddedFont().withHeight (0.25f * h));
    unitLabel->setFont (getEmbeddedFont().withHeight (0.2f * h));
    valueEditor->applyFontToAllText (getEmbeddedFont().withHeight (0.2f * h));
}
