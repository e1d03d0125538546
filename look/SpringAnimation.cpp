#include "look/SpringAnimation.h"

#include "platform/Platform.h"

#include <cmath>

bool motionReduced() {
    return platform::installed() && platform::current().workspace &&
           platform::current().workspace->reduceMotion();
}

SpringAnimation::SpringAnimation(Spring spring, QObject* parent, double value)
    : QObject(parent), m_spring(spring), m_from(value), m_to(value) {
    m_clock.setStartValue(0.0);
    m_clock.setEndValue(1.0);
    connect(&m_clock, &QVariantAnimation::valueChanged, this, &SpringAnimation::valueChanged);
    connect(&m_clock, &QAbstractAnimation::finished, this, &SpringAnimation::valueChanged);
}

double SpringAnimation::elapsedSeconds() const {
    return m_clock.currentTime() / 1000.0;
}

double SpringAnimation::value() const {
    if (!isRunning()) return m_to;
    return springState(m_spring, m_from, m_to, m_startVelocity, elapsedSeconds()).value;
}

double SpringAnimation::velocity() const {
    if (!isRunning()) return 0;
    return springState(m_spring, m_from, m_to, m_startVelocity, elapsedSeconds()).velocity;
}

void SpringAnimation::animateTo(double target, bool animated) {
    if (target == m_to) return;
    if (!animated || motionReduced()) {
        jumpTo(target);
        return;
    }
    const SpringState now = isRunning()
                                ? springState(m_spring, m_from, m_to, m_startVelocity, elapsedSeconds())
                                : SpringState{m_to, 0};
    m_clock.stop();
    m_from = now.value;
    m_startVelocity = now.velocity;
    m_to = target;
    const double settle = springSettleTime(m_spring, m_from, m_to, m_startVelocity);
    const int duration = static_cast<int>(std::ceil(settle * 1000));
    if (duration <= 0) {
        jumpTo(target);
        return;
    }
    m_clock.setDuration(duration);
    m_clock.start();
    emit valueChanged();
}

void SpringAnimation::jumpTo(double value) {
    const bool changed = isRunning() || value != m_to;
    m_clock.stop();
    m_from = m_to = value;
    m_startVelocity = 0;
    if (changed) emit valueChanged();
}

void SpringAnimation::seek(std::chrono::milliseconds elapsed) {
    if (isRunning()) m_clock.setCurrentTime(static_cast<int>(elapsed.count()));
}
