/*
 * Splits the multiband compressor into three band containers of equal width, each built from a
 * consecutive pair of the given parameters. attach gives each band its slice of the display
 * parameter's live values, then attaches it and passes it the delegate. Colour, the inactive state
 * and the timer's update are forwarded to every band. The control's own title label stays hidden.
 */
#include "widgets/compressor/MultibandCompressorContainer.h"

#include "engine/parameters/Parameter.h"
#include "widgets/common/WidgetParameters.h"

namespace
{
// One title per band, indexed by band number; the array is sized by numBands.
const char* const bandTitles[MultibandCompressorContainer::numBands] = { "LOW", "MID", "HIGH" };
// Two live values per band.
constexpr int valuesPerBand = 2;
} // namespace

MultibandCompressorContainer::MultibandCompressorContainer (ParameterUI* display, std::vector<Parameter*> params,
                                                            std::string titleToShow)
    : UIContainer (display, std::move (titleToShow))
{
    // With this set, the editor's timer calls update, which is the only place the bands are
    // polled.
    updateOnTimer = true;
    // The bands cover the whole control with their own titles: a title of its own would show
    // through behind the middle one.
    showTitle = false;
    titleLabel->setVisible (false);

    // Indices past the end give null. With only four parameters, the third band gets at(4) and
    // at(5), both null.
    auto at = [&params] (size_t i) { return i < params.size() ? params[i] : nullptr; };
    for (size_t k = 0; k < static_cast<size_t> (numBands); ++k)
    {
        // Band k takes parameters 2k and 2k + 1; the middle band (k = 1) takes 2 and 3.
        bands.push_back (std::make_unique<MultibandCompressorBandContainer> (at (2 * k), at (2 * k + 1), bandTitles[k]));
        addAndMakeVisible (*bands.back());
    }
}

MultibandCompressorContainer::~MultibandCompressorContainer()
{
    bands.clear();
}

void MultibandCompressorContainer::resized()
{
    UIContainer::resized();

    // Band positions are truncated to whole pixels. At a width of 300, the bands sit at x = 0, 100
    // and 200, each 100 wide.
    const float w = static_cast<float> (getWidth()) / static_cast<float> (bands.size());
    for (size_t i = 0; i < bands.size(); ++i)
        bands[i]->setBounds (static_cast<int> (static_cast<float> (i) * w), 0, static_cast<int> (w), getHeight());
}

void MultibandCompressorContainer::attach (juce::AudioProcessorValueTreeState& state)
{
    // All six values or none: a parameter that keeps fewer is not a multiband compressor's.
    const std::atomic<float>* live = nullptr;
    // The last index (5) is checked first; only when it exists is index 0 fetched. The bands then
    // read the six values as one run starting there.
    if (findLiveValue (state, parameter, numBands * valuesPerBand - 1) != nullptr)
        live = findLiveValue (state, parameter, 0);

    for (size_t k = 0; k < bands.size(); ++k)
    {
        auto& band = *bands[k];
        // Band k's pair starts at `live + 2k`: the third band (k = 2) reads values 4 and 5. When
        // no run was found, every band gets null and keeps its cached values.
        band.liveValues = live != nullptr ? live + static_cast<size_t> (valuesPerBand) * k : nullptr;
        // `liveValues` is assigned before the band's attach, as the band expects.
        band.attach (state);
        // Right-clicks on a band go to the delegate it holds, which is copied here from the
        // container at attach.
        band.delegate = delegate;
    }
}

void MultibandCompressorContainer::setColour (juce::Colour newColour)
{
    UIContainer::setColour (newColour);
    for (auto& band : bands)
        band->setColour (newColour);
}

void MultibandCompressorContainer::setInactive (bool shouldBeInactive)
{
    UIContainer::setInactive (shouldBeInactive);
    for (auto& band : bands)
        band->setInactive (shouldBeInactive);
}

void MultibandCompressorContainer::update()
{
    for (auto& band : bands)
        band->update();
}
