#pragma once

#include <functional>
#include <optional>
#include <sys/resource.h>

namespace testing_support {

// Runs `body` in a forked child whose files may not grow past `bytes`, with SIGXFSZ ignored: a write past
// the bound is cut short and the next fails with EFBIG, the way a full disk fails one with ENOSPC. The
// child's exit status is what `body` returns (0 to 125); nothing when the child did not end that way.
// Whatever `body` changes in memory stays in the child.
std::optional<int> inChildWithFileSizeLimit(rlim_t bytes, const std::function<int()>& body);

} // namespace testing_support
