#pragma once

#include "editor/design/PluginDesign.h"
#include "editor/pages/Page.h"
#include "editor/pages/Section.h"
#include "support/LogoDocuments.h"
#include "builder/ContainerType.h"
#include "toolkit/style/UIColours.h"

#include <JuceHeader.h>

#include <memory>
#include <vector>

namespace editortest
{
// Parameter ids of the product's parameter list that the test design shows.
namespace ids
{
constexpr int lowCrossover = 0, gainLow = 2, gainMid = 3, muteLow = 8, muteMid = 9;
constexpr int lfoASync = 11, lfoAFreeRate = 12, lfoASyncRate = 13, lfoAOffset = 14, lfoAPhase = 15;
constexpr int lfoATarget = 17, lfoBSync = 20, lfoBFreeRate = 21, lfoBMeter = 28;
} // namespace ids

struct TestDesignOptions
{
    int refreshRate = 60;
    bool twoPages = true;
};

// A design for the editor's tests, built on the product's parameters: an "EQ" and an "LFO A"
// section on the page "MAIN", an "LFO B" section on the page "MOD" (or everything on one page),
// LFO A's free rate with the beat-division rate as its alternate, rules on "LFOASyncMode" (shows
// one of the two rates; OFFSET active only in sync mode 0) and on "EQMuteLow" (LOW active only
// while unmuted), and a refresh rate of the test's choosing. LFO A's phase asks for a type code
// the builder does not know, the crossover names an extra parameter beyond the list, and the high
// gain is not described at all.
class TestDesign final : public PluginDesign
{
public:
    using Options = TestDesignOptions;

    explicit TestDesign (Options options = {}) : refreshRate (options.refreshRate)
    {
        width = 850;
        height = 390;
        minScale = 0.8f;
        maxScale = 1.5f;

        productLogo = testsupport::productLogoDocument();
        companyLogo = testsupport::companyLogoDocument();

        using Alternates = std::map<int, std::vector<int>>;
        eq = std::make_unique<Section> (std::vector<SectionColumn> {
                                            { { { ids::gainLow, 3.0f }, { ids::muteLow, 1.0f } }, 1.0f },
                                            { { { ids::gainMid, 3.0f }, { ids::muteMid, 1.0f } }, 1.0f },
                                        },
                                        "eq", UIColours::blue, Alternates {});
        lfoA = std::make_unique<Section> (std::vector<SectionColumn> {
                                              { { { ids::lfoASync, 1.0f }, { ids::lfoAFreeRate, 2.0f } }, 1.0f },
                                              { { { ids::lfoAOffset, 1.5f }, { ids::lfoATarget, 1.0f }, { ids::lfoAPhase, 0.5f } }, 1.0f },
                                          },
                                          "lfo a", UIColours::orange, Alternates { { ids::lfoAFreeRate, { ids::lfoASyncRate } } });
        lfoB = std::make_unique<Section> (std::vector<SectionColumn> {
                                              { { { ids::lfoBSync, 1.0f }, { ids::lfoBFreeRate, 2.0f } }, 1.0f },
                                              { { { ids::lfoBMeter, 3.0f } }, 0.4f },
                                          },
                                          "lfo b", UIColours::yellow, Alternates {});

        if (options.twoPages)
        {
            mainPage = std::make_unique<Page> (std::vector<PageEntry> { { eq.get(), 1.1f, 0, 1.0f }, { lfoA.get(), 1.0f, 0, 1.0f } }, "MAIN");
            modulationPage = std::make_unique<Page> (std::vector<PageEntry> { { lfoB.get(), 1.0f, 0, 1.0f } }, "MOD");
        }
        else
        {
            mainPage = std::make_unique<Page> (std::vector<PageEntry> { { eq.get(), 1.1f, 0, 1.0f },
                                                                        { lfoA.get(), 1.0f, 0, 1.0f },
                                                                        { lfoB.get(), 1.0f, 0, 1.0f } },
                                               "");
        }

        // Deleted by the editor.
        offsetRule = new EnablementRule ({ { "LFOASyncMode", { 0 } } }, { ids::lfoAOffset });
        lowGainRule = new EnablementRule ({ { "EQMuteLow", { 0 } } }, { ids::gainLow });
        rateRule = new VisibilityRule ("LFOASyncMode", { { ids::lfoASyncRate }, { ids::lfoAFreeRate } });
    }

    ~TestDesign() override
    {
        // The editor deletes its controls first; the pages go before the sections they place.
        mainPage.reset();
        modulationPage.reset();
    }

    std::vector<EnablementRule*> getEnablementRules() const override { return { offsetRule, lowGainRule }; }
    std::vector<VisibilityRule*> getVisibilityRules() const override { return { rateRule }; }
    int getRefreshRate() const override { return refreshRate; }

    std::vector<Page*> getPages() const override
    {
        std::vector<Page*> result { mainPage.get() };
        if (modulationPage != nullptr)
            result.push_back (modulationPage.get());
        return result;
    }

    std::map<int, ControlDescription> createControlDescriptions() const override
    {
        using namespace ContainerType;
        const std::vector<std::string> syncRates { "32bars", "16bars", "8bars", "4bars", "2bars", "1bar",
                                                   "1/2", "3/8", "1/3", "5/16", "1/4", "3/16",
                                                   "1/6", "1/8", "1/12", "1/16", "1/24", "1/32" };
        return {
            { ids::gainLow, { "LOW", slider, {}, {}, { false, false }, {} } },
            { ids::gainMid, { "MID", slider, {}, {}, { false, true }, {} } },
            { ids::muteLow, { "", onOff, {}, { "MUTE", "MUTE" }, { false, false }, {} } },
            { ids::muteMid, { "", onOff, {}, { "MUTE", "MUTE" }, { false, false }, {} } },
            { ids::lfoASync, { "SYNC", radio, {}, { "BEAT", "FREE" }, { false, false }, {} } },
            { ids::lfoAFreeRate, { "RATE", knob, {}, {}, { false, false }, {} } },
            { ids::lfoASyncRate, { "RATE", knob, {}, syncRates, { false, false }, {} } },
            { ids::lfoAOffset, { "OFFSET", knob, {}, {}, { false, false }, {} } },
            { ids::lfoAPhase, { "STEREO", 27, {}, {}, { false, false }, {} } },
            { ids::lowCrossover, { "CROSSOVER", doubleSlider, { 99 }, {}, { false, false }, {} } },
            { ids::lfoATarget, { "TARGET", dropdownList, {}, {}, { false, false }, {} } },
            { ids::lfoBSync, { "SYNC", radio, {}, { "BEAT", "FREE" }, { false, false }, {} } },
            { ids::lfoBFreeRate, { "RATE", knob, {}, {}, { false, false }, {} } },
            { ids::lfoBMeter, { "", peakMeter, {}, {}, { false, false }, {} } },
        };
    }

    juce::XmlElement* getProductLogo() const override { return productLogo.get(); }
    juce::XmlElement* getCompanyLogo() const override { return companyLogo.get(); }

    int refreshRate;
    std::unique_ptr<juce::XmlElement> productLogo;
    std::unique_ptr<juce::XmlElement> companyLogo;
    std::unique_ptr<Section> eq, lfoA, lfoB;
    std::unique_ptr<Page> mainPage, modulationPage;
    EnablementRule* offsetRule = nullptr;
    EnablementRule* lowGainRule = nullptr;
    VisibilityRule* rateRule = nullptr;
};
} // namespace editortest
