#pragma once

#include <functional>

namespace testing_support {

// Runs the event loop until `done` holds, for at most `timeoutMs` of real time; returns `done()`.
// For events that come from outside the process (a signal, a bus message), never for the passing of time,
// which tests drive on the virtual clock.
bool runEventsUntil(const std::function<bool()>& done, int timeoutMs = 5000);

} // namespace testing_support
