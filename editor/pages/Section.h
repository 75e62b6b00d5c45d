#pragma once

#include "editor/design/LayoutRecords.h"

#include <JuceHeader.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

class UIContainer;

// A titled, coloured panel of a page that holds controls in columns of cells, sized by relative
// units so that it scales with the editor. The design creates it with its layout; the editor puts
// each control into the section that lists it (containers) and then calls initialiseContainers.
// A section never owns its controls.
class Section : public juce::Component
{
public:
    // alternates: a cell's parameter id -> ids of controls that take that cell's bounds instead
    // (a visibility rule shows one of them at a time).
    Section (std::vector<SectionColumn> columns, std::string title, juce::Colour colour,
             std::map<int, std::vector<int>> alternates);
    ~Section() override;

    void resized() override;
    // The background gradient (when shown); the controls draw themselves.
    void paint (juce::Graphics& g) override;

    // True when id is a cell's parameter or one of the alternates.
    bool containsParameter (int id) const;
    // Column by column, top down within a column.
    std::vector<int> getCellParameterIndices() const;
    // In ascending key order, list order within a key.
    std::vector<int> getAlternateParameterIndices() const;

    // Once all controls are in: every cell's control and every alternate take the section
    // colour, and the alternates are hidden. Cells without a control are skipped.
    void initialiseContainers();

    juce::Colour colour;
    std::string title;  // in capitals once the title label is made
    std::vector<SectionColumn> columns;
    std::unique_ptr<juce::Label> titleLabel;
    juce::Rectangle<int> contentArea;  // inside the section's margins, set by resized
    float titleHeight = 0.0f;          // reserved at the top of the content area
    std::map<int, UIContainer*> containers;  // not owned: the editor's controls, by parameter id
    std::map<int, std::vector<int>> alternates;
    bool hideTitle = false;      // no title label and no title height
    bool showBackground = true;  // paint draws the gradient

private:
    void createTitleLabel();
    // The gradient, drawn again only when the size, the scale or the colour changed.
    const juce::Image& getBackground (float scale);
    void layoutTitle();
    void layoutCells();

    UIContainer* containerFor (int id) const;

    // What paint copies: a control repainting over the section (a meter, every frame) then costs
    // a copy of its area instead of the gradient's set-up.
    juce::Image background;
    float backgroundScale = 0.0f;
    juce::Colour backgroundColour;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Section)
};
