#pragma once

#include "toolkit/style/UIMetrics.h"

namespace testsupport
{
// Sets the process-wide UI metrics for one test and restores the previous ones afterwards.
class ScopedUIMetrics final
{
public:
    // As an editor of initial height h0 shown at currentHeight (h0 when not given).
    explicit ScopedUIMetrics (float h0, int numPages = 1, bool hasFooter = false, float currentHeight = 0.0f)
    {
        UIMetrics::compute (h0, numPages, hasFooter);
        UIMetrics::currentHeight = currentHeight > 0.0f ? currentHeight : h0;
    }

    // Exactly these values.
    explicit ScopedUIMetrics (const UIMetrics::Values& values) { UIMetrics::values = values; }

    ~ScopedUIMetrics() { UIMetrics::values = saved; }

    ScopedUIMetrics (const ScopedUIMetrics&) = delete;
    ScopedUIMetrics& operator= (const ScopedUIMetrics&) = delete;

private:
    const UIMetrics::Values saved = UIMetrics::values;
};
} // namespace testsupport
