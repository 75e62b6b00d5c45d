#pragma once

#include "toolkit/controls/ParameterRange.h"
#include "toolkit/controls/UIView.h"
#include "widgets/common/WidgetParameters.h"

#include <JuceHeader.h>

#include <atomic>
#include <memory>

class Parameter;

// A rectangle on which one dragged point sets two parameters: across, the x parameter; upwards,
// the y parameter. The plain pad shows its point (a tint and a thumb) only while dragged and sends
// both parameters back to their minimums on release; a latched pad keeps its point. The owning
// container binds it (bind/unbind) and its listener stores the positions from any thread; the
// editor's timer repaints through update. Each press-to-release is one undo transaction and one
// host gesture per bound parameter.
//
// Unbound (before the container attaches, or when neither parameter is in the state) the pad
// draws only what needs no parameter and ignores the mouse; a parameter that is missing or of the
// wrong kind leaves only its own axis unwritten.
class XYControlView : public UIView
{
public:
    XYControlView();
    ~XYControlView() override;

    // Called by the container on each editor timer tick: repaints when dirty.
    virtual void update();
    // Writes one parameter from a 0..1 position: min + (max - min) x position in its own units.
    virtual void setParameterFromPosition (float position, juce::RangedAudioParameter* parameter,
                                           const ParameterRange& range);
    // A parameter value as a 0..1 position (not clamped).
    virtual void positionFromValue (float value, float* position, const ParameterRange& range);

    // Any thread, without allocating: the position of the axis whose ID this is (nothing for
    // another ID).
    void updatePositionFromParameter (const juce::String& parameterID, float value) noexcept;

    // The container's attach: the host parameters, the live values, the IDs the listener compares
    // and the positions of the current values.
    virtual void bind (juce::AudioProcessorValueTreeState& stateToUse);
    virtual void unbind();
    // Attached with at least one of x and y in the state.
    bool isBound() const noexcept;

    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void resized() override {}

    std::unique_ptr<ParameterRange> xRange, yRange;  // null for a parameter of the wrong kind
    juce::RangedAudioParameter* xHostParameter = nullptr;  // not owned; set by bind
    juce::RangedAudioParameter* yHostParameter = nullptr;  // not owned; set by bind
    Parameter* xParameter = nullptr;  // not owned
    Parameter* yParameter = nullptr;  // not owned
    juce::AudioProcessorValueTreeState* state = nullptr;  // not owned; null until bound
    // The kernel's live value of each parameter, when it keeps one (read by the filter view).
    const std::atomic<float>* xLiveValue = nullptr;
    const std::atomic<float>* yLiveValue = nullptr;
    std::atomic<bool> dirty { false };  // a repaint is due at the next tick
    // The pad point, 0..1, x to the right, y upwards: written by the listener on any thread
    // (before dirty is raised) and by the mouse, read by paint.
    std::atomic<float> positionX { 0.0f };
    std::atomic<float> positionY { 0.0f };
    bool latched = false;
    bool dragging = false;
    bool showThumb = true;
    bool drawOnlyWhileDragging = true;
    bool tintBackground = true;
    // The live values as the filter view's last tick took them; NaN: none (not finite).
    float lastLiveX = 0.0f;
    float lastLiveY = 0.0f;
    bool hover = false;

protected:
    // The press: undo transaction, gestures, drag start and the first write. False when the
    // press is not the pad's (unbound, not the left button).
    bool beginDrag (const juce::MouseEvent& e);
    // Positions from the pointer (clamped to the pad), both parameters written, repaint.
    void setPositionFromMouse (const juce::MouseEvent& e);
    // The drag's end: gestures closed, dragging cleared.
    void endDrag();
    // The plain pad's drawing.
    void paintPad (juce::Graphics& g);

    HostGestures gestures;

private:
    // Writes one axis and puts its position where the parameter then stands (a snapped integer
    // axis, an unchanged value).
    void writeAxis (float position, juce::RangedAudioParameter* parameter, const ParameterRange* range,
                    std::atomic<float>& storedPosition);

    // The IDs the listener compares against, kept so it never builds a string.
    juce::String xID, yID;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XYControlView)
};
