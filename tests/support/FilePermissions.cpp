/*
 * Runs a test body in a child process that first gives up the capabilities letting root ignore
 * file permissions, with a timer against hangs.
 */
#include "support/FilePermissions.h"

#include "support/ChildProcess.h"

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace testing_support {

namespace {

bool dropPermissionOverrides() {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3]{};
    // The current sets are read first, so the other capabilities stay as they are.
    if (::syscall(SYS_capget, &header, data) != 0) return false;
    for (const int capability : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER}) {
        // The sets are split into 32-bit words: CAP_FOWNER, number 3, is 1u << 3 = 8 in word 0.
        const unsigned bit = 1u << (capability % 32);
        data[capability / 32].effective &= ~bit;
        data[capability / 32].permitted &= ~bit;
        data[capability / 32].inheritable &= ~bit;
    }
    return ::syscall(SYS_capset, &header, data) == 0;
}

} // namespace

std::optional<int> inChildKeepingToFilePermissions(const std::function<int()>& body) {
    return inChild(
        [] {
            ::alarm(20);
            return dropPermissionOverrides();
        },
        body);
}

} // namespace testing_support
