#include <benchmark/benchmark.h>

#include "engine/parameters/EQ3ParameterList.h"

namespace
{
// Every continuous parameter of the equaliser list rendered for one host block, with each
// ramp retargeted before the block (worst case) or idle (the usual case).
void renderBuffers (benchmark::State& state, bool moving)
{
    EQ3ParameterList list;
    ParameterBufferList buffers;
    list.createBufferEntries (buffers);
    const auto blockSize = static_cast<size_t> (state.range (0));
    float flip = 1.0f;

    for (auto _ : state)
    {
        if (moving)
        {
            flip = -flip;
            for (auto* p : list.parameters)
                p->value->postTarget (flip, 881);
        }

        list.renderBuffers (blockSize, buffers);
        benchmark::DoNotOptimize (buffers.entries[0]->buffer[blockSize - 1]);
    }

    state.SetItemsProcessed (state.iterations() * static_cast<int64_t> (blockSize));
}
} // namespace

BENCHMARK_CAPTURE (renderBuffers, moving, true)->Arg (64)->Arg (512)->Arg (4096);
BENCHMARK_CAPTURE (renderBuffers, idle, false)->Arg (64)->Arg (512)->Arg (4096);
