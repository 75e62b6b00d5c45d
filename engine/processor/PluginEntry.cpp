/*
 * Entry point through which the host obtains a new QuillaroProcessor.
 */
#include "engine/processor/QuillaroProcessor.h"

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new QuillaroProcessor();
}
