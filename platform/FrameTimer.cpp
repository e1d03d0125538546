#include "platform/FrameTimer.h"

namespace platform {

void FrameTimer::setInterval(Millis interval) {
    m_interval = interval;
    if (isActive()) start();
}

void FrameTimer::start() {
    startTickingAt(AnimationDriver::instance().now() + m_interval);
}

void FrameTimer::start(Millis interval) {
    m_interval = interval;
    start();
}

void FrameTimer::tick(std::chrono::nanoseconds now) {
    if (m_singleShot)
        stopTicking();
    else
        nextTickAt(now + m_interval);
    emit timeout();
}

} // namespace platform
