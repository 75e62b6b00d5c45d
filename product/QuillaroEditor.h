#pragma once

#include "editor/Editor.h"

#include <atomic>

class QuillaroProcessor;

// The product's editor: the editor base builds the design's controls, then a few take the
// product's look (untitled crossover, mutes and meters; stereo bipolar meters; icon shape buttons;
// bus buttons in a row; the low and high band rows in their zone colours; TARGET lists without
// arrows in their section's colour). The band mutes reach the crossover control, whose zones dim
// while a band is muted.
class QuillaroEditor final : public Editor
{
public:
    explicit QuillaroEditor (PluginProcessor& processor);
    // Notifications stop before anything of this editor or its base is torn down.
    ~QuillaroEditor() override;

    // Any thread, the audio thread included: the rules' values, then a band's mute flag, handed
    // to the crossover control without a lock or an allocation.
    void parameterChanged (const juce::String& parameterID, float newValue) override;

    // Low, mid, high band muted.
    std::atomic<bool> bandMutes[3] { false, false, false };

private:
    void adjustControls();
    void sendMutesToCrossover() noexcept;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QuillaroEditor)
};
