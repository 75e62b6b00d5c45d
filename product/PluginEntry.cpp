#include "product/QuillaroProcessor.h"

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new QuillaroProcessor();
}
