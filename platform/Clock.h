#pragma once

#include <QDateTime>
#include <QObject>
#include <chrono>
#include <qcoro/qcorotask.h>

namespace platform {

using Millis = std::chrono::milliseconds;

// Time as the engine sees it. Every wait of the engine goes through one Clock, so tests drive the
// same code in virtual time (see tests/support/VirtualClock.h) and never wait in real seconds.
class Clock {
public:
    virtual ~Clock() = default;

    // Monotonic time since an arbitrary origin.
    virtual std::chrono::nanoseconds now() const = 0;
    // Wall-clock time, for timestamps the user sees or that are stored.
    virtual QDateTime wallNow() const = 0;
    // Suspends the calling coroutine for `d` on the monotonic clock; the event loop stays free.
    virtual QCoro::Task<> sleep(Millis d) = 0;
    // The same, but ends early once `owner` is destroyed, answering whether the whole time passed. A wait
    // that belongs to a window goes with it, so nothing is left asleep, holding its frame, after the
    // window (or the program) is gone. On false the owner is mid-destruction: touch nothing of it.
    virtual QCoro::Task<bool> sleepWith(Millis d, const QObject& owner) = 0;
    // Blocks the calling thread for `d`. Only for the quit path, when nothing else must run.
    virtual void block(Millis d) = 0;
};

// Qt timers and the steady clock.
class SteadyClock final : public Clock {
public:
    std::chrono::nanoseconds now() const override;
    QDateTime wallNow() const override;
    QCoro::Task<> sleep(Millis d) override;
    QCoro::Task<bool> sleepWith(Millis d, const QObject& owner) override;
    void block(Millis d) override;
};

} // namespace platform
