#pragma once

#include "toolkit/controls/SliderContainer.h"
#include "toolkit/controls/UIContainer.h"
#include "widgets/adsr/ADSRShape.h"

#include <JuceHeader.h>

#include <memory>
#include <string>
#include <vector>

class Parameter;

// An envelope as a row of vertical sliders, one per parameter: attack, decay, sustain and release
// first, untitled, under an envelope drawing that follows them; further parameters (velocity
// amounts, say) get narrower titled sliders to the right, "VELOCITY" when their ID says so. The
// sliders bind themselves through the framework's attachments. A right-click anywhere asks for
// the value-entry overlay with the parameter of the column under the pointer.
class ADSRContainer final : public UIContainer
{
public:
    // parameter is the attack, params the others in order; any may be null (that slider is then
    // unbound and its column opens nothing). The envelope reads the first four sliders.
    ADSRContainer (Parameter* parameter, std::vector<Parameter*> params, std::string title);
    ~ADSRContainer() override;

    void mouseDown (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void resized() override;
    void attach (juce::AudioProcessorValueTreeState& state) override;
    using UIContainer::setColour;
    void setColour (juce::Colour newColour) override;
    // Dims the sliders with the control.
    void setInactive (bool shouldBeInactive) override;
    void update() override;

    // Copies the first four sliders' values into the drawing and repaints it.
    void envelopeSliderChanged();

    // The full-width column under x (the container's coordinates), or -1 outside every column.
    int columnAt (float x) const;

    std::vector<Parameter*> parameters;
    std::vector<std::unique_ptr<SliderContainer>> sliders;
    std::unique_ptr<ADSRShape> shape;

    static constexpr size_t numEnvelopeStages = 4;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ADSRContainer)
};
