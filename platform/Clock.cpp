#include "platform/Clock.h"

#include <qcoro/qcorotimer.h>
#include <thread>

namespace platform {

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

void SteadyClock::block(Millis d) { std::this_thread::sleep_for(d); }

} // namespace platform
