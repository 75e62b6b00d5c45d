#include <JuceHeader.h>

// Temporary until the product processor lands.
class PlaceholderProcessor : public juce::AudioProcessor
{
public:
    PlaceholderProcessor()
        : AudioProcessor (BusesProperties().withInput ("Main Input", juce::AudioChannelSet::stereo(), true)
                                           .withOutput ("Output 1", juce::AudioChannelSet::stereo(), true)) {}
    const juce::String getName() const override { return "ORVANE Quillaro"; }
    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    using AudioProcessor::processBlock;
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return new juce::GenericAudioProcessorEditor (*this); }
    bool hasEditor() const override { return true; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}
};

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter() { return new PlaceholderProcessor(); }
