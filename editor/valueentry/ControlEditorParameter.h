#pragma once

#include <JuceHeader.h>

#include "editor/valueentry/ControlEditorParameterDelegate.h"
#include "editor/valueentry/ControlEditorTarget.h"
#include "engine/parameters/ParameterTypes.h"
#include "toolkit/looks/PresetButtonLookAndFeel.h"

#include <memory>
#include <string>

class Parameter;

// One form of the value-entry overlay: the parameter's name, a field holding its value in
// display units, the unit, "OK" and "Set to default value". OK or Return writes the typed value
// to the host parameter, the other button the default; either then tells the delegate. The
// writes begin no undo transaction and send no gesture.
class ControlEditorParameter final : public juce::Component
{
public:
    ControlEditorParameter();
    ~ControlEditorParameter() override;

    // Shows the target's current value (a rate shown as a period in ms, an override's own
    // display range) and takes the keyboard focus with the whole text selected.
    void setTarget (ControlEditorTarget target);
    void applyEnteredValue();
    void resetToDefault();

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
    // Writes x (own units) when it changes the parameter, then reports the end of editing.
    void assignAndFinish (float x);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ControlEditorParameter)
};
