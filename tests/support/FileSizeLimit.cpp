/*
 * Runs a test body in a child process under a file size limit.
 */
#include "support/FileSizeLimit.h"

#include "support/ChildProcess.h"

#include <csignal>

namespace testing_support {

std::optional<int> inChildWithFileSizeLimit(rlim_t bytes, const std::function<int()>& body) {
    return inChild(
        [bytes] {
            // By default this signal would end the child before the write could report EFBIG.
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit bound{bytes, bytes};
            return ::setrlimit(RLIMIT_FSIZE, &bound) == 0;
        },
        body);
}

} // namespace testing_support
