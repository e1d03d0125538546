/*
 * Alternates checks of the condition with rounds of event processing under a real-time deadline.
 */
#include "support/EventLoop.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

namespace testing_support {

bool runEventsUntil(const std::function<bool()>& done, int timeoutMs) {
    const QDeadlineTimer deadline(timeoutMs);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    // Asked again: the last round may have met it as time ran out.
    return done();
}

} // namespace testing_support
