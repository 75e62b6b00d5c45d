#pragma once

#include <JuceHeader.h>

#include "editor/about/AboutOverlay.h"
#include "editor/browser/PresetBrowser.h"
#include "editor/browser/PresetBrowserDelegate.h"
#include "editor/header/PluginHeaderDelegate.h"
#include "engine/processor/PluginProcessor.h"
#include "toolkit/looks/PresetButtonLookAndFeel.h"

#include <memory>
#include <vector>

// The strip across the top of the editor: product logo, product name and version, the preset bar
// (previous, preset name, next), randomise, undo and redo, and the maker's logo at the right. It
// owns the preset browser and the about panel, which the editor parents, and turns every action
// of its own and of the browser into a call on its delegate. It paints nothing itself.
class PluginHeader final : public juce::Component,
                           public PresetBrowserDelegate
{
public:
    // The logo documents belong to the design and are not kept: the header and the about panel
    // make their own drawables from them. productLogo may be null (headerImage is then shown
    // instead); companyLogo must not be.
    PluginHeader (const juce::XmlElement* productLogo, juce::Image headerImage, juce::Image aboutImage,
                  const juce::XmlElement* companyLogo, std::vector<juce::String> categories, bool hasPresetPacks);
    ~PluginHeader() override;

    // Hands a copy to the browser and keeps the list (the presets belong to the processor).
    void setPresetList (std::vector<Preset*> presets);
    // Selects the browser's row; with a current preset, shows its name.
    void selectPreset (int index);
    void setPresetName (const juce::String& name);
    // The shown name, with "*" before it while the processor's preset is modified.
    void updatePresetNameButton();
    void openCompanyWebsite();

    void resized() override;

    // PresetBrowserDelegate
    void presetPackSelected (PresetPack* pack, int row) override;
    void presetSelected (int row) override;
    void overwriteConfirmed() override;
    void saveAsConfirmed (const juce::String& name, std::vector<juce::String> categories) override;
    void deleteConfirmed() override;
    void categoriesChanged (std::vector<juce::String> categories) override;
    void searchTextChanged (const juce::String& text) override;
    void favouriteToggled (Preset* preset) override;

    // The product-logo control in use: productLogoButton or productImageButton.
    juce::Button& getProductLogoControl() const noexcept;

    std::unique_ptr<PresetBrowser> presetBrowser;
    std::unique_ptr<AboutOverlay> aboutOverlay;
    PluginProcessor* processor = nullptr;    // set by the editor
    PluginHeaderDelegate* delegate = nullptr; // set by the editor; while null every action is ignored
    juce::Image headerImage;                  // kept only when there is no product logo drawable
    std::unique_ptr<juce::Drawable> productLogo;
    std::unique_ptr<juce::Drawable> companyLogo;
    std::unique_ptr<juce::ImageButton> productImageButton;
    std::unique_ptr<juce::DrawableButton> productLogoButton;
    std::unique_ptr<juce::DrawableButton> companyLogoButton;
    std::unique_ptr<juce::TextButton> productNameButton;
    std::unique_ptr<juce::ImageButton> randomizeButton;
    std::unique_ptr<juce::ImageButton> undoButton;
    std::unique_ptr<juce::ImageButton> redoButton;
    std::unique_ptr<juce::Component> presetBar;
    std::unique_ptr<juce::TextButton> presetNameButton;
    PresetButtonLookAndFeel lookAndFeel;
    std::unique_ptr<juce::ArrowButton> previousButton;
    std::unique_ptr<juce::ArrowButton> nextButton;
    std::vector<Preset*> presetList;
    juce::String presetName;

private:
    // A white stroke of the path in a transparent size x size image, thickness size / 30 x
    // strokeFactor, mitred and with butt ends.
    static juce::Image createIconImage (const juce::Path& path, float size, float strokeFactor);

    // The processor's preset pointers, read under its preset lock: a host thread restoring a
    // state may be changing them.
    Preset* currentPresetOfProcessor() const;
    Preset* selectedPresetOfProcessor() const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginHeader)
};
