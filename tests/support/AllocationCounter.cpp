/*
 * Replaces the global operator new and delete so that heap allocations on the current thread can
 * be counted, unless QUILLARO_NO_ALLOCATION_COUNTING is defined. A ScopedAllocationCounter zeroes
 * the thread's count and switches counting on, each replaced new adds one while counting is on,
 * and the destructor switches it off. Storage comes from malloc or aligned_alloc, and each delete
 * form returns it with free. The flag and the count are thread_local, so allocations on other
 * threads never reach a test's tally.
 */
#include "support/AllocationCounter.h"

#include <cstdlib>
#include <new>

namespace
{
thread_local bool counting = false;
thread_local size_t allocations = 0;
} // namespace

ScopedAllocationCounter::ScopedAllocationCounter()
{
    // Reset before enabling, so the count covers only this counter's lifetime; nested counters
    // share one count, and the inner destructor stops counting for the outer one too.
    allocations = 0;
    counting = true;
}

ScopedAllocationCounter::~ScopedAllocationCounter() { counting = false; }

size_t ScopedAllocationCounter::count() const { return allocations; }

// A sanitizer that brings its own operator new (ThreadSanitizer) cannot share it: there the
// counter sees nothing.
#ifndef QUILLARO_NO_ALLOCATION_COUNTING
namespace
{
void* allocate (std::size_t size)
{
    if (counting)
        ++allocations;
    // A zero-byte request asks malloc for one byte, so new still gets a distinct non-null pointer.
    if (void* p = std::malloc (size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

void* allocateAligned (std::size_t size, std::align_val_t alignment)
{
    if (counting)
        ++allocations;
    const auto a = static_cast<std::size_t> (alignment);
    // aligned_alloc wants a size that is a multiple of the alignment: size 10 with alignment 16
    // gives (10 + 15) / 16 * 16 = 16, and size 0 rounds to 0 and then asks for one alignment unit.
    const std::size_t rounded = (size + a - 1) / a * a;
    if (void* p = std::aligned_alloc (a, rounded == 0 ? a : rounded))
        return p;
    throw std::bad_alloc();
}
} // namespace

void* operator new (std::size_t size) { return allocate (size); }
void* operator new[] (std::size_t size) { return allocate (size); }
void* operator new (std::size_t size, const std::nothrow_t&) noexcept
{
    // The nothrow forms reuse allocate and turn its bad_alloc into null.
    try { return allocate (size); } catch (...) { return nullptr; }
}
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept
{
    try { return allocate (size); } catch (...) { return nullptr; }
}
void* operator new (std::size_t size, std::align_val_t a) { return allocateAligned (size, a); }
void* operator new[] (std::size_t size, std::align_val_t a) { return allocateAligned (size, a); }

// Every block came from malloc or aligned_alloc, so free releases all forms, aligned ones
// included.
void operator delete (void* p) noexcept { std::free (p); }
void operator delete[] (void* p) noexcept { std::free (p); }
void operator delete (void* p, std::size_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t) noexcept { std::free (p); }
void operator delete (void* p, std::align_val_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::align_val_t) noexcept { std::free (p); }
void operator delete (void* p, std::size_t, std::align_val_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t, std::align_val_t) noexcept { std::free (p); }
#endif
