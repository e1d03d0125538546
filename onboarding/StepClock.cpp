/*
 * Takes elapsed time as the driver's present time minus a stored start, while a separate timer
 * relays its timeouts as frame(), so stopping or resuming frames leaves the seconds untouched.
 */
#include "onboarding/StepClock.h"

namespace {
std::chrono::nanoseconds now() {
    return platform::AnimationDriver::instance().now();
}
} // namespace

StepClock::StepClock(std::chrono::milliseconds frameInterval, QObject* parent) : QObject(parent) {
    m_frames.setInterval(frameInterval);
    connect(&m_frames, &platform::FrameTimer::timeout, this, &StepClock::frame);
}

// A restart without frames also ends those of an earlier start.
void StepClock::start(bool frames) {
    m_start = now();
    m_started = true;
    if (frames)
        m_frames.start();
    else
        m_frames.stop();
}

void StepClock::stop() {
    m_frames.stop();
}

void StepClock::resumeFrames() {
    if (m_started) m_frames.start();
}

double StepClock::seconds() const {
    if (!m_started) return 0;
    return std::chrono::duration<double>(now() - m_start).count();
}
