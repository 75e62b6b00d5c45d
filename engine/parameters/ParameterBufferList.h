#pragma once

#include <memory>
#include <vector>

// This block's per-sample values of one parameter (its own ramp buffer); null until published.
struct ParameterBuffer
{
    const float* buffer = nullptr;
};

// Per parameter id, where the kernel finds this block's ramped values.
class ParameterBufferList
{
public:
    virtual ~ParameterBufferList() = default;

    // Appends empty entries until id is a valid index. Allocates, so kernels create every
    // entry before audio starts (ensureEntries) and publishing never has to.
    void ensureEntry (int id);
    void ensureEntries (int count);

    bool hasEntry (int id) const noexcept { return id >= 0 && static_cast<size_t> (id) < entries.size(); }

    std::vector<std::unique_ptr<ParameterBuffer>> entries;
};
