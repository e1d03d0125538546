#include "onboarding/StepClock.h"

#include "platform/Platform.h"

namespace {
std::chrono::nanoseconds now() {
    return platform::current().clock->now();
}
} // namespace

StepClock::StepClock(std::chrono::milliseconds frameInterval, QObject* parent) : QObject(parent) {
    m_timer.setInterval(frameInterval);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &StepClock::frame);
}

void StepClock::start(bool frames) {
    m_start = now();
    m_started = true;
    if (frames)
        m_timer.start();
    else
        m_timer.stop();
}

void StepClock::stop() {
    m_timer.stop();
}

void StepClock::resumeFrames() {
    if (m_started) m_timer.start();
}

double StepClock::seconds() const {
    if (!m_started) return 0;
    return std::chrono::duration<double>(now() - m_start).count();
}
