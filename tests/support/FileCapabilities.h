#pragma once

#include <JuceHeader.h>
#include <gtest/gtest.h>

#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

// Root passes every file's permission bits. A process that gives up the capabilities behind that
// (for good: they leave its permitted set too) is held to the bits as any user is; for a user
// other than root there is nothing to give up. For a process of its own (ThisProgram.h).
namespace testsupport
{
inline bool dropFileCapabilities()
{
    __user_cap_header_struct header { _LINUX_CAPABILITY_VERSION_3, 0 };
    __user_cap_data_struct data[2] {};
    if (syscall (SYS_capget, &header, data) != 0)
        return false;

    for (const int capability : { CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER })
    {
        const auto bit = 1u << (capability % 32);
        auto& set = data[capability / 32];
        set.effective &= ~bit;
        set.permitted &= ~bit;
        set.inheritable &= ~bit;
    }
    return syscall (SYS_capset, &header, data) == 0;
}

// A file's permission bits (the set-id and sticky bits with them).
inline mode_t permissionBitsOf (const juce::File& file)
{
    struct stat info {};
    EXPECT_EQ (stat (file.getFullPathName().toRawUTF8(), &info), 0) << file.getFullPathName();
    return info.st_mode & 07777;
}
} // namespace testsupport
