/*
 * Reads the system's clocks and suspends coroutines on single-shot Qt timers held in their own
 * frames, so both sleeps need a running event loop. The owner-bound sleep races its timer against
 * the owner's destruction.
 */
#include "platform/Clock.h"

#include <coroutine>
#include <qcoro/qcorotimer.h>
#include <thread>

namespace platform {

namespace {

// Resumes its coroutine once: at the timer's timeout or at the owner's destruction, whichever is first.
struct TimeoutOrGone {
    TimeoutOrGone(const QTimer& timer, const QObject& owner) : timer(timer), owner(owner) {}

    const QTimer& timer;
    const QObject& owner;
    bool gone = false;
    QMetaObject::Connection fired;
    QMetaObject::Connection destroyed;

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> waiting) {
        fired = QObject::connect(&timer, &QTimer::timeout, [this, waiting] { resume(waiting, false); });
        destroyed = QObject::connect(&owner, &QObject::destroyed, [this, waiting] { resume(waiting, true); });
    }
    bool await_resume() const noexcept { return !gone; }

    void resume(std::coroutine_handle<> waiting, bool ownerGone) {
        QObject::disconnect(fired);
        QObject::disconnect(destroyed);
        gone = ownerGone;
        // Resuming can run the coroutine to its end and free this awaiter with its frame, so no
        // member may be touched afterwards.
        waiting.resume();
    }
};

} // namespace

std::chrono::nanoseconds SteadyClock::now() const {
    return std::chrono::steady_clock::now().time_since_epoch();
}

QDateTime SteadyClock::wallNow() const { return QDateTime::currentDateTimeUtc(); }

QCoro::Task<> SteadyClock::sleep(Millis d) {
    // A precise timer: the poll intervals are behaviour, not hints.
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    timer.setSingleShot(true);
    timer.start(d);
    co_await timer;
}

QCoro::Task<bool> SteadyClock::sleepWith(Millis d, const QObject& owner) {
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    timer.setSingleShot(true);
    // Starting before anything is connected loses no timeout, even for zero: only the event loop
    // delivers it.
    timer.start(d);
    // With d at 100 ms, an owner destroyed after 30 ms gives false at once.
    co_return co_await TimeoutOrGone{timer, owner};
}

// No events run meanwhile, so this thread's timers and sleeping coroutines stand still until it
// returns.
void SteadyClock::block(Millis d) { std::this_thread::sleep_for(d); }

} // namespace platform
