#pragma once

#include <cstddef>

// Counts heap allocations made by the current thread while a ScopedAllocationCounter lives.
// The test binary replaces the global operator new for this (not in the ThreadSanitizer build,
// whose runtime has its own: there it counts nothing).
class ScopedAllocationCounter
{
public:
    ScopedAllocationCounter();
    ~ScopedAllocationCounter();

    size_t count() const;
};
