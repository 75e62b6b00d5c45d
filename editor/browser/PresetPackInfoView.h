#pragma once

#include <JuceHeader.h>

#include "toolkit/looks/PresetButtonLookAndFeel.h"

#include <memory>

// Describes a preset pack: its image, name, number of presets, description and a button that
// opens the pack's web page.
class PresetPackInfoView final : public juce::Component
{
public:
    PresetPackInfoView();
    ~PresetPackInfoView() override;

    // Replaces everything shown. An invalid image hides the image, an empty address the link
    // (the last address is kept), a count of 0 or less leaves the count empty.
    void setPackInfo (const juce::String& name, int presetCount, const juce::String& description,
                      const juce::URL& url, const juce::Image& image);

    void paint (juce::Graphics&) override;
    void resized() override;

    std::unique_ptr<juce::ImageComponent> imageComponent;
    std::unique_ptr<juce::Label> nameLabel;
    std::unique_ptr<juce::Label> countLabel;
    std::unique_ptr<juce::Label> descriptionLabel;
    std::unique_ptr<juce::ImageButton> webLinkButton;
    PresetButtonLookAndFeel lookAndFeel;
    juce::URL webUrl;

    // The link button's 40 x 40 icon.
    static juce::Image createWebLinkIcon();

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetPackInfoView)
};
