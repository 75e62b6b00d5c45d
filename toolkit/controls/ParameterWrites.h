#pragma once

#include <JuceHeader.h>

// Writes made by the controls that are not bound through a framework attachment (radio buttons,
// double slider, drop-down list, widgets, value-entry overlay).

// Assigns a value given in the parameter's own units (dB, Hz, an index, 0/1): the parameter's
// range snaps it to a legal value (clamping, integer and on/off steps), and when that differs
// from what the parameter holds, the normalised form is stored through setValueNotifyingHost,
// which notifies the host and the state's listeners. Float, integer and on/off parameters are
// written the same way. Returns whether it wrote; a null parameter or a NaN writes nothing.
// Message thread; the caller wraps gestures and undo transactions around it as it needs.
bool assignParameterValue (juce::RangedAudioParameter* parameter, float valueInOwnUnits);

// As assignParameterValue, and a write is one complete host gesture (begin, value, end), as the
// framework's attachments make a click, so hosts record it as touch automation. Nothing, not even
// a gesture, when the value would not change.
bool assignParameterValueAsGesture (juce::RangedAudioParameter* parameter, float valueInOwnUnits);

// Whether assignParameterValue would write: the snapped value differs from what the parameter
// holds. Lets a control open an undo transaction only for a real change.
bool wouldChangeParameter (const juce::RangedAudioParameter* parameter, float valueInOwnUnits);

// Starts a new undo transaction on the state's undo manager, so the writes that follow undo as
// one step. Nothing without a state or without an undo manager.
void beginNewUndoTransaction (juce::AudioProcessorValueTreeState* state);
