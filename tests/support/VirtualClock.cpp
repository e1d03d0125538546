/*
 * Keeps sleeping coroutines in a queue ordered by deadline and wakes them one by one as a test
 * moves time. `advance` and `runAll` both loop over `resumeNext`, which takes a sleeper out of the
 * queue before resuming it, so the coroutine may go back to sleep at once.
 */
#include "support/VirtualClock.h"

#include <QCoreApplication>

namespace testing_support {

VirtualClock::VirtualClock(QDateTime wallStart) : m_wallStart(std::move(wallStart)) {}

QDateTime VirtualClock::wallNow() const {
    return m_wallStart.addMSecs(std::chrono::duration_cast<std::chrono::milliseconds>(m_now).count());
}

QCoro::Task<> VirtualClock::sleep(platform::Millis d) { co_await Awaiter{this, m_now + d}; }

QCoro::Task<bool> VirtualClock::sleepWith(platform::Millis d, const QObject& owner) {
    Key key{};
    bool gone = false;
    const QMetaObject::Connection destroyed =
        QObject::connect(&owner, &QObject::destroyed, [this, &key, &gone] {
            auto node = m_sleepers.extract(key);
            if (node.empty()) return;
            gone = true;
            node.mapped().resume();
        });
    co_await Awaiter{this, m_now + d, &key};
    // The handler refers to locals of this coroutine, so it must not outlive them.
    QObject::disconnect(destroyed);
    co_return !gone;
}

void VirtualClock::block(platform::Millis d) {
    m_now += d;
    m_blocked += d;
}

bool VirtualClock::resumeNext(std::chrono::nanoseconds until) {
    // Work queued on the event loop (signals, posted continuations) runs before time moves on.
    QCoreApplication::processEvents();
    if (m_sleepers.empty() || m_sleepers.begin()->first.deadline > until)
        return false;
    auto node = m_sleepers.extract(m_sleepers.begin());
    // `block` may already have moved time past this deadline; the clock then stays where it is.
    if (node.key().deadline > m_now)
        m_now = node.key().deadline;
    node.mapped().resume();
    QCoreApplication::processEvents();
    return true;
}

void VirtualClock::advance(platform::Millis d) {
    const auto end = m_now + d;
    while (resumeNext(end)) {
    }
    m_now = end;
}

// Unlike `advance`, this leaves time at the last deadline reached, not at the end of the span.
void VirtualClock::runAll(platform::Millis limit) {
    const auto end = m_now + limit;
    while (resumeNext(end)) {
    }
}

} // namespace testing_support
