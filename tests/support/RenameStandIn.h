#pragma once

#include <functional>

// Stands in for the system's rename in this test program, for conditions a test cannot arrange:
// a file system that refuses to replace a file by rename, another writer that lands between a
// rename and what follows it. Every rename in the program (the framework's and the plug-in's,
// which are linked into it) goes through here; with no stand-in set, the system's own runs.
namespace testsupport
{
using RenameFunction = std::function<int (const char* from, const char* to)>;

// The system's own rename.
int systemRename (const char* from, const char* to);

// Sets what rename does while it lives. While the stand-in runs, renames it makes itself go to
// the system.
class ScopedRenameStandIn
{
public:
    explicit ScopedRenameStandIn (RenameFunction standIn);
    ~ScopedRenameStandIn();

    ScopedRenameStandIn (const ScopedRenameStandIn&) = delete;
    ScopedRenameStandIn& operator= (const ScopedRenameStandIn&) = delete;
};

// A rename that the file system refuses, as some network file systems refuse replacing a file.
int refusedRename (const char* from, const char* to);
} // namespace testsupport
