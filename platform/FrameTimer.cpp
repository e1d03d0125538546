#include "platform/FrameTimer.h"

namespace platform {

void FrameTimer::setInterval(Millis interval) {
    m_interval = interval;
    if (isActive()) start();
}

void FrameTimer::start() {
    m_due = AnimationDriver::instance().now() + m_interval;
    startTickingAt(m_due);
}

void FrameTimer::start(Millis interval) {
    m_interval = interval;
    start();
}

void FrameTimer::tick(std::chrono::nanoseconds now) {
    if (m_singleShot)
        stopTicking();
    else {
        // The next time it is due follows from the last, not from the frame that served it; after a
        // stall it starts again from now.
        m_due += m_interval;
        if (m_due < now) m_due = now + m_interval;
        nextTickAt(m_due);
    }
    emit timeout();
}

} // namespace platform
