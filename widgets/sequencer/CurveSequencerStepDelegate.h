#pragma once

// What a curve-sequencer step reports to the control that holds it.
class CurveSequencerStepDelegate
{
public:
    virtual ~CurveSequencerStepDelegate() = default;

    // The step's value (0..1) as shown after a change of its value or shape (message thread).
    virtual void stepValueChanged (int stepIndex, float value) = 0;
};
