/*
 * Supplies default answers for the optional design hooks: no rules, 60 ticks per second, no
 * images, no product logo, no categories and no packs. initialise gathers the pages, the control
 * table and the header's inputs from the virtual getters.
 */
#include "editor/design/PluginDesign.h"

#include "editor/header/PluginHeader.h"
#include "editor/pages/Page.h"

PluginDesign::~PluginDesign() = default;

std::vector<EnablementRule*> PluginDesign::getEnablementRules() const { return {}; }
std::vector<VisibilityRule*> PluginDesign::getVisibilityRules() const { return {}; }
int PluginDesign::getRefreshRate() const { return 60; }
juce::Image PluginDesign::getHeaderLogoImage() const { return {}; }
juce::Image PluginDesign::getAboutLogoImage() const { return {}; }
juce::XmlElement* PluginDesign::getProductLogo() const { return nullptr; }
std::vector<juce::String> PluginDesign::getPresetCategories() const { return {}; }
bool PluginDesign::hasPresetPacks() const { return false; }

void PluginDesign::initialise()
{
    // initialise is an ordinary call made after construction, so these virtual calls reach the
    // subclass's overrides rather than the base versions.
    pages = getPages();
    controlDescriptions = createControlDescriptions();

    const bool packs = hasPresetPacks();
    auto* companyLogo = getCompanyLogo();
    auto* productLogo = getProductLogo();
    auto categories = getPresetCategories();
    auto aboutImage = getAboutLogoImage();
    auto headerImage = getHeaderLogoImage();

    // Each getter is read once per initialise; calling it again builds a new header and destroys
    // the previous one.
    header = std::make_unique<PluginHeader> (productLogo, std::move (headerImage), std::move (aboutImage), companyLogo,
                                             std::move (categories), packs);
}
