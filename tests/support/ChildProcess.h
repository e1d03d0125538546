#pragma once

#include <functional>
#include <optional>

namespace testing_support {

// Runs `body` in a forked child, after `prepare` has set the child up (false: the child ends at once). The
// child's exit status is what `body` returns (0 to 125); nothing when the child did not end that way.
// Whatever `body` changes in memory stays in the child.
std::optional<int> inChild(const std::function<bool()>& prepare, const std::function<int()>& body);

} // namespace testing_support
