#pragma once

#include "engine/kernel/DSPKernel.h"

#include <vector>

// A kernel fed with channel-pointer tables that the processor fills before every block.
class FilterDSPKernel : public DSPKernel
{
public:
    std::vector<float**> inputChannels;   // per input bus, its channel pointers
    std::vector<float**> outputChannels;  // per output bus, its channel pointers; written through only
};
