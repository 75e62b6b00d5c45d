#include "product/QuillaroProcessor.h"

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    // Built on whatever thread the host calls from, without waiting for the message thread: a
    // host whose UI thread runs the module's messages may be waiting for this very call. The
    // processor keeps the message thread's timers away from its parameter state while building it.
    return new QuillaroProcessor();
}
