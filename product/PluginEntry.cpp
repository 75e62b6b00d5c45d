#include "product/QuillaroProcessor.h"

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    // A VST3 host builds the processor on its own thread while the module's message thread is
    // already running timers, and the parameter state starts one before it has added its
    // parameters: that thread waits until the processor is whole. On the message thread itself
    // (the standalone app, or a host that runs the module's messages) this costs nothing.
    const juce::MessageManagerLock messageThreadWaits;
    return new QuillaroProcessor();
}
