// Arbitrary bytes as a host state block. Nothing may crash or reach the engine as a non-finite
// value, and whatever the processor accepts it must save again as it restores it: saving,
// restoring that block and saving again gives the same bytes.
#include "FuzzSupport.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    auto& processor = fuzzsupport::processor();
    processor.setStateInformation (data, static_cast<int> (size));
    fuzzsupport::checkProcessor (processor);

    juce::MemoryBlock saved, savedAgain;
    processor.getStateInformation (saved);
    processor.setStateInformation (saved.getData(), static_cast<int> (saved.getSize()));
    processor.getStateInformation (savedAgain);

    if (saved != savedAgain)
        fuzzsupport::fail ("a saved state does not restore to itself:",
                           saved.toString().substring (8) + "\n  then\n" + savedAgain.toString().substring (8));

    return 0;
}
