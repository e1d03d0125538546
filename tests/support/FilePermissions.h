#pragma once

#include <functional>
#include <optional>

namespace testing_support {

// Runs `body` in a forked child that keeps to file permissions even when run by root: the capabilities
// that pass over them are dropped, so a read-only folder refuses a new file as it would for any user. The
// child's exit status is what `body` returns (0 to 125); nothing when it did not end that way, or hung
// for 20 seconds. Whatever `body` changes in memory stays in the child.
std::optional<int> inChildKeepingToFilePermissions(const std::function<int()>& body);

} // namespace testing_support
