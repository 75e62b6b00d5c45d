#pragma once

#include "toolkit/controls/IgnoresRightPresses.h"
#include "toolkit/controls/UIContainer.h"
#include "toolkit/looks/ButtonLookAndFeel.h"

#include <JuceHeader.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

class Parameter;

// A radio group's button that tells a click of the pointer from any other: a keyboard or
// accessibility click shows the button pressed just as the pointer does (so hover and press
// states cannot tell them apart), but only the pointer's click comes from a release on it.
// Right presses are left to the container.
class RadioToggleButton final : public IgnoresRightPresses<juce::ToggleButton>
{
public:
    RadioToggleButton() = default;
    ~RadioToggleButton() override = default;

    void mouseUp (const juce::MouseEvent& e) override;

    // True while the button reports a click made by releasing the pointer on it.
    bool isClickFromPointer() const noexcept { return clickFromPointer; }

private:
    bool clickFromPointer = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RadioToggleButton)
};

// A discrete parameter as a group of toggle buttons of which one is on: the band output buses
// ("1", "2", "3"), the LFO sync modes, the LFO shapes (icon buttons). It listens to the parameter
// state: the listener, on any thread, only stores the selected index and raises a flag, and the
// editor's timer shows it through update. A click writes the host parameter as one gesture in an
// undo transaction of its own. Right-clicks open the value-entry overlay and select nothing.
// Unbound (a null parameter, or a name the state lacks) the buttons still switch but write nothing.
class RadioContainer final : public UIContainer, public juce::AudioProcessorValueTreeState::Listener
{
public:
    // One button per label; without labels, one per whole value from the parameter's minimum to
    // its maximum, named by its text function (none without one).
    RadioContainer (Parameter* parameter, std::string title, std::vector<std::string> labels);
    ~RadioContainer() override;

    void attach (juce::AudioProcessorValueTreeState& state) override;
    void setColour (juce::Colour newColour) override;
    using UIContainer::setColour;
    void setInactive (bool shouldBeInactive) override;
    // Shows the button that the last value the parameter reported selects, when there is a new
    // one; a value that selects none of the buttons changes nothing.
    void update() override;
    void resized() override;

    // Appends a button in radio group 1 with the shared look-and-feel.
    void addButton (int index, std::string text);
    // The click callback of the button at that index.
    void handleButtonClick (RadioToggleButton& button, int index);

    // Any thread: stores the value for the next update. Nothing else, so it never allocates.
    void parameterChanged (const juce::String& parameterID, float newValue) override;

    // The button a value selects: the value truncated, or with normalised (n - 1) x value rounded
    // half away from zero; -1 when that is none of the n buttons.
    int indexForValue (float value) const;

    // false: the value is the button index; true: a 0..1 value spread over the buttons.
    bool normalised = false;
    std::vector<std::unique_ptr<RadioToggleButton>> buttons;
    ButtonLookAndFeel lookAndFeel;
    juce::AudioProcessorValueTreeState* parameterState = nullptr;  // not owned; set by attach
    juce::RangedAudioParameter* rangedParameter = nullptr;         // not owned; set by attach
    bool horizontal = false;  // one row instead of one column
    // The value last received (stored before dirty is raised) and the index update made of it.
    // The index is worked out on the message thread, where the buttons and normalised live.
    std::atomic<float> receivedValue { 0.0f };
    std::atomic<bool> dirty { false };
    int selectedIndex = 0;

private:
    void detach();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RadioContainer)
};
