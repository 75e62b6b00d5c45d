#pragma once

#include <JuceHeader.h>

#include "editor/valueentry/ControlEditorParameterDelegate.h"
#include "editor/valueentry/ControlEditorTarget.h"
#include "engine/parameters/ParameterTypes.h"
#include "toolkit/looks/PresetButtonLookAndFeel.h"

#include <memory>
#include <optional>
#include <string>

class Parameter;

// One form of the value-entry overlay: the parameter's name, a field holding its value in
// display units, the unit, "OK" and "Set to default value". OK writes the typed value to the host
// parameter, the other button the default; either then tells the delegate. Return in the field
// goes to the delegate, which writes the fields of all its panels. The writes begin no undo
// transaction and send no gesture.
class ControlEditorParameter final : public juce::Component
{
public:
    ControlEditorParameter();
    ~ControlEditorParameter() override;

    // Shows the target's current value (a rate shown as a period in ms, an override's own
    // display range) and clears the mark of text that was no number.
    void setTarget (ControlEditorTarget target);
    // Gives the value field the keyboard focus, its whole text selected, also where its window has
    // not got the focus yet (see KeepsKeyboardFocus.h). Only takes effect while the panel is showing.
    void focusValueField();
    // Message thread (the editor's timer): when the parameter has changed since the field showed
    // it, and the user has not edited the field since, the field shows the new value.
    void showChangedValue();
    // Writes the typed number and finishes. A field the user has not edited writes nothing; text
    // that holds no number writes nothing, marks the field and leaves the panel open.
    void applyEnteredValue();
    void resetToDefault();

    // The typed number in the parameter's own units, as it is written (a period turned into a
    // rate, an override's range mapped); empty when the text holds no number.
    std::optional<float> readEnteredValue() const;
    // Marks the field as holding no number (red text and outline), or clears the mark.
    void markAsNoNumber (bool marked);

    // Whether the user has changed the field's text since the panel last filled it.
    bool isEdited() const;
    // Whether the field is marked as holding no number.
    bool isMarkedAsNoNumber() const noexcept { return markedAsNoNumber; }

    // The number text stands for once the unit after it and the spaces around both are taken
    // away: an optional sign, digits with an optional decimal point and exponent, or an infinity.
    // Empty when the text holds no number (NaN included, or a space inside the number).
    static std::optional<double> readNumber (const juce::String& text, const juce::String& unitSuffix);

    // The unit offered after the typed value.
    static std::string getUnitSuffix (const Parameter* parameter);

    void resized() override;

    ControlEditorParameterDelegate* delegate = nullptr;     // not owned; the overlay
    juce::RangedAudioParameter* rangedParameter = nullptr;  // not owned; what is written
    Parameter* parameter = nullptr;                         // not owned; unit, flags and default
    bool hasOverrides = false;                              // the six members below are in use
    float defaultValue = 0.0f;
    juce::String unit;
    float rangeMin = 0.0f;
    float rangeMax = 0.0f;
    RangeMapper toNormalised = nullptr;
    RangeMapper fromNormalised = nullptr;
    std::unique_ptr<juce::Label> nameLabel;
    std::unique_ptr<juce::TextEditor> valueEditor;
    std::unique_ptr<juce::Label> unitLabel;
    std::unique_ptr<juce::TextButton> okButton;
    std::unique_ptr<juce::TextButton> defaultButton;
    PresetButtonLookAndFeel lookAndFeel;

private:
    bool showsRateAsPeriod() const;
    // The parameter's current value as the field shows it.
    float displayedValue() const;
    void showValue();
    // Writes x (own units) when it changes the parameter, then reports the end of editing.
    void assignAndFinish (float x);

    juce::String shownText;          // what the panel last put into the field
    float shownNormalisedValue = 0;  // the parameter's value (0 ... 1) at that time
    bool markedAsNoNumber = false;
    juce::Colour textColour;         // the field's text colour while it is not marked

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ControlEditorParameter)
};
