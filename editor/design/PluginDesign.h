#pragma once

#include "editor/design/DesignRules.h"
#include "editor/design/LayoutRecords.h"
#include "builder/ControlDescription.h"

#include <JuceHeader.h>

#include <map>
#include <memory>
#include <vector>

class Page;
class PluginHeader;

// What one product's editor looks like: its size at scale 1 and its scale limits, its pages of
// sections, the control description of every parameter, its logos, the preset categories the
// browser offers and the rules that switch controls inactive or invisible. A product derives
// from it; the editor calls initialise once while it builds itself and reads the members.
//
// A subclass constructor sets the size and the scale limits and makes its sections, pages and
// rules. The pages and sections stay the subclass's; the rules it hands out belong to the editor
// from then on; the header belongs to the design.
class PluginDesign
{
public:
    virtual ~PluginDesign();

    // The same objects on every call.
    virtual std::vector<EnablementRule*> getEnablementRules() const;
    virtual std::vector<VisibilityRule*> getVisibilityRules() const;
    // Editor ticks per second; below 1 the editor's timer stays stopped.
    virtual int getRefreshRate() const;
    virtual std::vector<Page*> getPages() const = 0;
    // By parameter id; a parameter without an entry gets no control.
    virtual std::map<int, ControlDescription> createControlDescriptions() const = 0;
    virtual juce::Image getHeaderLogoImage() const;
    virtual juce::Image getAboutLogoImage() const;
    // Parsed SVG documents owned by the design; the product logo may be null, the maker's not.
    virtual juce::XmlElement* getProductLogo() const;
    virtual juce::XmlElement* getCompanyLogo() const = 0;
    virtual std::vector<juce::String> getPresetCategories() const;
    virtual bool hasPresetPacks() const;

    // Fills the pages and the control table and makes the header (replacing any earlier one).
    void initialise();

    std::vector<Page*> pages;  // not owned
    std::map<int, ControlDescription> controlDescriptions;
    std::unique_ptr<PluginHeader> header;
    int width = 0;          // editor size at scale 1
    int height = 0;
    float minScale = 1.0f;  // size limits as multiples of width x height
    float maxScale = 1.0f;
};
