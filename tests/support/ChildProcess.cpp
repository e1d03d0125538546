/*
 * Forks, runs both callbacks in the child and turns its wait status into an exit code or nothing.
 */
#include "support/ChildProcess.h"

#include <sys/wait.h>
#include <unistd.h>

namespace testing_support {

std::optional<int> inChild(const std::function<bool()>& prepare, const std::function<int()>& body) {
    const pid_t child = ::fork();
    if (child < 0) return std::nullopt;
    if (child == 0) {
        // 126 lies above the accepted 125, so a failed preparation reads as nothing.
        if (!prepare()) ::_exit(126);
        ::_exit(body());
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) > 125)
        return std::nullopt;
    return WEXITSTATUS(status);
}

} // namespace testing_support
