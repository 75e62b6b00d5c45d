#include "support/RenameStandIn.h"

#include <cerrno>
#include <cstdio>
#include <dlfcn.h>
#include <mutex>

namespace
{
std::mutex standInLock;
testsupport::RenameFunction standIn;
thread_local bool insideStandIn = false;
} // namespace

namespace testsupport
{
int systemRename (const char* from, const char* to)
{
    using Rename = int (*) (const char*, const char*);
    // RTLD_NEXT finds the rename that comes after this program's own, and the lookup happens only
    // once.
    static const auto next = reinterpret_cast<Rename> (dlsym (RTLD_NEXT, "rename"));
    return next (from, to);
}

ScopedRenameStandIn::ScopedRenameStandIn (RenameFunction function)
{
    const std::lock_guard<std::mutex> lock (standInLock);
    standIn = std::move (function);
}

ScopedRenameStandIn::~ScopedRenameStandIn()
{
    const std::lock_guard<std::mutex> lock (standInLock);
    standIn = nullptr;
}

int refusedRename (const char*, const char*)
{
    errno = EPERM;
    return -1;
}
} // namespace testsupport

// Defined in the program itself, so it comes before the C library's.
extern "C" int rename (const char* from, const char* to) noexcept
{
    testsupport::RenameFunction function;
    if (! insideStandIn)
    {
        const std::lock_guard<std::mutex> lock (standInLock);
        function = standIn;
    }
    if (! function)
        return testsupport::systemRename (from, to);

    insideStandIn = true;
    const int result = function (from, to);
    insideStandIn = false;
    return result;
}
