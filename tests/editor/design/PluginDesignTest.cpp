/*
 * Tests PluginDesign through two subclasses. RecordingDesign logs the name of each query that
 * initialise makes and answers with values the tests can recognise, so the tests can check the
 * order of the queries and check that the pages, the control descriptions and the header come from
 * those answers. MinimalDesign overrides only getPages, createControlDescriptions and
 * getCompanyLogo, so the base class's defaults can be checked. EnablementRule is checked against a
 * table of allowed-value lists and current values.
 */
#include <gtest/gtest.h>

#include "editor/design/PluginDesign.h"
#include "editor/header/PluginHeader.h"
#include "editor/pages/Page.h"
#include "editor/pages/Section.h"
#include "support/LogoDocuments.h"
#include "builder/ContainerType.h"
#include "toolkit/style/UIColours.h"

#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace
{
// A design that notes every question initialise asks, and answers with values it can recognise.
class RecordingDesign final : public PluginDesign
{
public:
    explicit RecordingDesign (bool withProductLogo)
    {
        // The section and page are owned by the design, so the raw pointer that getPages hands out
        // stays valid for the design's lifetime.
        section = std::make_unique<Section> (std::vector<SectionColumn> { { { { 2, 1.0f } }, 1.0f } }, "one", UIColours::blue,
                                             std::map<int, std::vector<int>> {});
        page = std::make_unique<Page> (std::vector<PageEntry> { { section.get(), 1.0f, 0, 1.0f } }, "PAGE");
        companyLogo = testsupport::companyLogoDocument();
        // The constructor flag decides whether getProductLogo answers with a document or with
        // nullptr, which changes what the header shows.
        if (withProductLogo)
            productLogo = testsupport::productLogoDocument();
    }

    ~RecordingDesign() override { page.reset(); }

    std::vector<Page*> getPages() const override { return note ("pages", std::vector<Page*> { page.get() }); }
    std::map<int, ControlDescription> createControlDescriptions() const override
    {
        return note ("controls", std::map<int, ControlDescription> { { 2, { "LOW", ContainerType::slider, {}, {}, { false, false }, {} } } });
    }
    bool hasPresetPacks() const override { return note ("packs", true); }
    juce::XmlElement* getCompanyLogo() const override { return note ("company logo", companyLogo.get()); }
    juce::XmlElement* getProductLogo() const override { return note ("product logo", productLogo.get()); }
    std::vector<juce::String> getPresetCategories() const override
    {
        return note ("categories", std::vector<juce::String> { "Bass", "Drums" });
    }
    juce::Image getAboutLogoImage() const override { return note ("about image", juce::Image (juce::Image::ARGB, 7, 5, true)); }
    juce::Image getHeaderLogoImage() const override { return note ("header image", juce::Image (juce::Image::ARGB, 9, 3, true)); }

    // This is mutable because the overrides are const but still have to log each call.
    mutable std::vector<std::string> asked;

private:
    // Logs the query's name and then returns the answer unchanged, so every override is one line
    // and each call appears in asked at the moment initialise makes it.
    template <typename T>
    T note (const char* what, T answer) const
    {
        asked.emplace_back (what);
        return answer;
    }

    std::unique_ptr<juce::XmlElement> companyLogo, productLogo;
    std::unique_ptr<Section> section;
    std::unique_ptr<Page> page;
};

// Only what a design must supply; everything else is the base's.
class MinimalDesign final : public PluginDesign
{
public:
    MinimalDesign() : companyLogo (testsupport::companyLogoDocument()) {}
    std::vector<Page*> getPages() const override { return {}; }
    std::map<int, ControlDescription> createControlDescriptions() const override { return {}; }
    juce::XmlElement* getCompanyLogo() const override { return companyLogo.get(); }

    std::unique_ptr<juce::XmlElement> companyLogo;
};

TEST (PluginDesign, InitialiseAsksInItsOrderAndBuildsTheHeaderFromTheAnswers)
{
    RecordingDesign design (false);
    // Before initialise there are no pages and no header.
    EXPECT_TRUE (design.pages.empty());
    EXPECT_EQ (design.header, nullptr);

    design.initialise();
    // The queries are expected in exactly this order, and each is asked once.
    EXPECT_EQ (design.asked, (std::vector<std::string> { "pages", "controls", "packs", "company logo", "product logo", "categories",
                                                         "about image", "header image" }));
    ASSERT_EQ (design.pages.size(), 1u);
    EXPECT_EQ (design.pages[0]->name, "PAGE");
    ASSERT_EQ (design.controlDescriptions.size(), 1u);
    EXPECT_EQ (design.controlDescriptions.at (2).title, "LOW");

    ASSERT_NE (design.header, nullptr);
    auto& browser = *design.header->presetBrowser;
    EXPECT_EQ (browser.categories, (std::vector<juce::String> { "Bass", "Drums" }));
    EXPECT_TRUE (browser.hasPresetPacks);
    // Without a product logo the header shows its image, 9 x 3.
    EXPECT_EQ (design.header->headerImage.getWidth(), 9);
    EXPECT_EQ (design.header->headerImage.getHeight(), 3);
    EXPECT_NE (design.header->companyLogo, nullptr);
}

TEST (PluginDesign, InitialisingAgainReplacesTheHeaderAndTheTables)
{
    RecordingDesign design (true);
    design.initialise();
    // A SafePointer turns null once its component is deleted, which lets the test see that the
    // first header is freed.
    const juce::Component::SafePointer<PluginHeader> first (design.header.get());
    // The subscript inserts key 5. Its absence after the second initialise shows the table is
    // replaced, not merged.
    design.controlDescriptions[5].title = "EXTRA";

    design.initialise();
    EXPECT_EQ (first.getComponent(), nullptr) << "the first header is deleted";
    ASSERT_NE (design.header, nullptr);
    EXPECT_NE (design.header->productLogo, nullptr);
    EXPECT_EQ (design.controlDescriptions.count (5), 0u);
    EXPECT_EQ (design.pages.size(), 1u);
}

TEST (PluginDesign, TheBaseAnswersWithNoRulesSixtyTicksNoImagesNoCategoriesAndNoPacks)
{
    MinimalDesign design;
    EXPECT_TRUE (design.getEnablementRules().empty());
    EXPECT_TRUE (design.getVisibilityRules().empty());
    EXPECT_EQ (design.getRefreshRate(), 60);
    EXPECT_FALSE (design.getHeaderLogoImage().isValid());
    EXPECT_FALSE (design.getAboutLogoImage().isValid());
    EXPECT_EQ (design.getProductLogo(), nullptr);
    EXPECT_TRUE (design.getPresetCategories().empty());
    EXPECT_FALSE (design.hasPresetPacks());

    // The control table's subscript leaves the description of "no control".
    EXPECT_EQ (design.controlDescriptions[3].type, ContainerType::none);
    EXPECT_EQ (design.controlDescriptions[3].colour, juce::Colour (0xFF000000));

    design.initialise();
    EXPECT_NE (design.header, nullptr);
    EXPECT_TRUE (design.header->presetBrowser->categories.empty());
    EXPECT_FALSE (design.header->presetBrowser->hasPresetPacks);
}

TEST (EnablementRule, HoldsOnlyWhileEveryConditionsValueIsAllowed)
{
    const struct
    {
        std::vector<int> allowedA, allowedB;
        int valueA, valueB;
        bool holds;
    } cases[] = {
        { { 0 }, { 0, 2 }, 0, 2, true },
        { { 0 }, { 0, 2 }, 0, 1, false },
        { { 0 }, { 0, 2 }, 1, 0, false },
        { { 1, 3 }, { 0 }, 3, 0, true },
        // A condition without allowed values never holds.
        { {}, { 0 }, 0, 0, false },
        { { std::numeric_limits<int>::min() }, { 0 }, std::numeric_limits<int>::min(), 0, true },
    };

    // Each condition holds when its current value is in its allowed list, and the rule holds only
    // if both do. In the second case A=0 is in {0} but B=1 is not in {0, 2}, so the rule fails.
    for (const auto& c : cases)
    {
        EnablementRule rule ({ { "A", c.allowedA }, { "B", c.allowedB } }, { 1, 2 });
        // A newly built rule starts with dirty unset.
        EXPECT_FALSE (rule.dirty);
        rule.conditions[0].currentValue = c.valueA;
        rule.conditions[1].currentValue = c.valueB;
        EXPECT_EQ (rule.allConditionsHold(), c.holds) << c.valueA << ", " << c.valueB;
    }
}
} // namespace
