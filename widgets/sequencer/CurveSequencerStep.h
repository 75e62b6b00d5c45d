#pragma once

#include "toolkit/controls/ParameterRange.h"
#include "toolkit/style/UIColours.h"
#include "widgets/common/WidgetParameters.h"
#include "widgets/sequencer/CurveSequencerStepDelegate.h"
#include "widgets/sequencer/CurveSequencerStepFooter.h"

#include <JuceHeader.h>

#include <atomic>
#include <memory>

class Parameter;

// One step of the curve sequencer: its piece of the curve, from its value towards the next step's
// by its shape, with a gradient under it, a value marker, the playhead dot and a trigger
// highlight; the footer below shows the shape. The container binds it (bind) and its listener,
// on any thread, only stores the value or shape and raises `dirty`; the container's timer tick
// repaints it. The grid above edits it.
//
// A parameter the state lacks stays unbound: no listener, no write; without its value parameter
// the step draws nothing.
class CurveSequencerStep final : public juce::Component, public juce::AudioProcessorValueTreeState::Listener
{
public:
    // The shape parameter may be null (no footer icon, always flat); so may the value parameter (a
    // parameter of the wrong kind), which leaves the step empty.
    CurveSequencerStep (int stepIndex, Parameter* valueParameterToUse, Parameter* shapeParameterToUse);
    ~CurveSequencerStep() override;

    // The container's attach: the host parameters, their listeners and their current values.
    void bind (juce::AudioProcessorValueTreeState& stateToUse);
    void unbind();

    void paint (juce::Graphics& g) override;
    void resized() override;
    void parameterChanged (const juce::String& parameterID, float newValue) override;

    // A value in the value parameter's units as 0..1, and back.
    float normalise (float valueInOwnUnits) const noexcept;
    float denormalise (float position) const noexcept;

    float valueAreaFraction = 0.88f;
    CurveSequencerStepDelegate* delegate = nullptr;  // not owned
    juce::AudioProcessorValueTreeState* state = nullptr;  // not owned; null until bound
    std::unique_ptr<ParameterRange> valueRange, shapeRange;  // null without the parameter
    juce::RangedAudioParameter* valueStateParameter = nullptr;  // not owned; null when unbound
    juce::RangedAudioParameter* shapeStateParameter = nullptr;  // not owned; null when unbound
    std::unique_ptr<CurveSequencerStepFooter> footer;
    float baseline = 0.0f;
    std::atomic<float> value { 0.5f };  // 0..1; written by the listener and the grid
    float spread = 0.0f;
    float nextValue = 0.5f;  // where ramps and S-curves end; kept by the container
    // The value parameter's range ends (linear), taken from the host parameter when bound.
    float rangeMin = 0.0f;
    float rangeMax = 1.0f;
    std::atomic<int> shape { 0 };  // 0..4; written by the listener and the grid
    Parameter* valueParameter = nullptr;  // not owned
    Parameter* shapeParameter = nullptr;  // not owned; may be null
    float playPosition = -1.0f;  // playhead inside the step, 0..1; negative: none here
    float liveValue = -1.0f;     // height of the playhead dot, 0..1
    std::atomic<bool> dirty { false };  // a repaint and a report are due at the next tick
    int index = 0;
    bool inactive = false;
    juce::Colour colour = UIColours::blue;
    // A trigger highlight; nothing in this product starts one (set triggerActive, triggerFrames
    // above 0 and triggerFrame 0).
    bool triggerActive = false;
    juce::Rectangle<float> curveArea;
    int triggerFrame = 0;
    float triggerAlpha = 0.0f;
    float triggerFrames = 0.0f;

private:
    void drawCurve (juce::Graphics& g);
    void drawValueMarker (juce::Graphics& g);

    ListenedParameters listened;
    // The IDs the listener compares against, kept so it never builds a string.
    juce::String valueID, shapeID;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CurveSequencerStep)
};

// A shape parameter's value as one of the five shapes (rounded, clamped; 0 for NaN).
int shapeFromValue (float value) noexcept;
