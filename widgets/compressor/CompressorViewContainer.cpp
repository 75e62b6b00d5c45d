/*
 * Hosts a CompressorWindow in the control's content area. On attach it hands the window the state,
 * the display parameter's live values and the two host parameters that dragging writes. update
 * lets the window copy new live values and repaints it only when one changed.
 */
#include "widgets/compressor/CompressorViewContainer.h"

#include "engine/parameters/Parameter.h"

namespace
{
juce::RangedAudioParameter* findInState (juce::AudioProcessorValueTreeState& state, const Parameter* parameter)
{
    // Looked up by the parameter's name field, used as the state's ID; an unknown ID gives null
    // and leaves that axis unwritten.
    return parameter != nullptr ? state.getParameter (juce::String (parameter->name)) : nullptr;
}
} // namespace

CompressorViewContainer::CompressorViewContainer (ParameterUI* display, Parameter* first, Parameter* second,
                                                  std::string titleToShow)
    : UIContainer (display, std::move (titleToShow)), firstParameter (first), secondParameter (second)
{
    window = std::make_unique<CompressorWindow>();
    window->colour = colour;
    addAndMakeVisible (*window);
}

CompressorViewContainer::~CompressorViewContainer()
{
    window.reset();
}

void CompressorViewContainer::resized()
{
    UIContainer::resized();
    window->setBounds (getContentArea());
}

void CompressorViewContainer::attach (juce::AudioProcessorValueTreeState& state)
{
    window->state = &state;

    // All five values or none: a parameter that keeps fewer is not a compressor's.
    window->liveValues = {};
    // Example: a parameter publishing three values fails this probe at the last index, so the
    // window keeps every entry null.
    if (findLiveValue (state, parameter, CompressorWindow::numLiveValues - 1) != nullptr)
        for (int i = 0; i < CompressorWindow::numLiveValues; ++i)
            window->liveValues[static_cast<size_t> (i)] = findLiveValue (state, parameter, i);

    window->firstStateParameter = findInState (state, firstParameter);
    window->secondStateParameter = findInState (state, secondParameter);
}

void CompressorViewContainer::setColour (juce::Colour newColour)
{
    UIContainer::setColour (newColour);
    window->colour = newColour;
}

void CompressorViewContainer::update()
{
    UIContainer::update();
    if (window->updateLiveValues())
        window->repaint();
}
