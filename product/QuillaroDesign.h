#pragma once

#include "editor/design/PluginDesign.h"

#include <JuceHeader.h>

#include <map>
#include <memory>
#include <vector>

class Page;
class Section;

// The product's window: 850 x 390 at scale 1 (0.8 to 1.5), the sections "LFO A", "EQ" and
// "LFO B" side by side on one page, a control for every parameter but the high crossover (which
// the crossover control edits with the low one), and the rules: OFFSET only in beat sync, a band's
// gain only while the band plays, one of the two RATE knobs per sync mode.
class QuillaroDesign final : public PluginDesign
{
public:
    QuillaroDesign();
    // The page goes before the sections it places; the rules are the editor's.
    ~QuillaroDesign() override;

    std::vector<EnablementRule*> getEnablementRules() const override;
    std::vector<VisibilityRule*> getVisibilityRules() const override;
    std::vector<Page*> getPages() const override;
    std::map<int, ControlDescription> createControlDescriptions() const override;
    juce::XmlElement* getProductLogo() const override;
    juce::XmlElement* getCompanyLogo() const override;

    // The crossover's zone colours: the accent darkened and brightened by 0.4.
    static juce::Colour lowBandColour();
    static juce::Colour highBandColour();

    // The 18 beat divisions of the sync-rate knobs, slowest first.
    static const std::vector<std::string>& beatDivisions();

    std::unique_ptr<juce::XmlElement> companyLogo;
    std::unique_ptr<juce::XmlElement> productLogo;
    std::unique_ptr<Section> lfoASection;
    std::unique_ptr<Section> eqSection;
    std::unique_ptr<Section> lfoBSection;
    std::unique_ptr<Page> mainPage;
    std::vector<EnablementRule*> enablementRules;  // deleted by the editor
    std::vector<VisibilityRule*> visibilityRules;  // deleted by the editor

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QuillaroDesign)
};
