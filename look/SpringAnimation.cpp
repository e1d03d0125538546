/*
 * Moves one number along a spring in closed form: a frame stores only the elapsed time, and value
 * and velocity are computed from the start values when asked for. animateTo() sets up a motion and
 * tick() advances it; both end through jumpTo(), which stops the ticking and holds the target.
 */
#include "look/SpringAnimation.h"

#include <cmath>

namespace {
platform::AnimationDriver& driver() {
    return platform::AnimationDriver::instance();
}
} // namespace

SpringAnimation::SpringAnimation(Spring spring, QObject* parent, double value)
    : QObject(parent), m_spring(spring), m_from(value), m_to(value) {}

SpringState SpringAnimation::stateAt(std::chrono::nanoseconds elapsed) const {
    return springState(m_spring, m_from, m_to, m_startVelocity,
                       std::chrono::duration<double>(elapsed).count());
}

double SpringAnimation::value() const {
    if (!isRunning()) return m_to;
    return stateAt(m_elapsed).value;
}

double SpringAnimation::velocity() const {
    if (!isRunning()) return 0;
    return stateAt(m_elapsed).velocity;
}

void SpringAnimation::animateTo(double target, bool animated) {
    if (target == m_to) return;
    if (!animated || motionReduced()) {
        jumpTo(target);
        return;
    }
    // Mid-flight the new motion carries on from the last frame, where the value was shown, with the
    // velocity it had there; from rest it starts now.
    const auto start = isRunning() ? m_start + m_elapsed : driver().now();
    // Taken before the fields below are overwritten, because stateAt() computes from them.
    const SpringState current = isRunning() ? stateAt(m_elapsed) : SpringState{m_to, 0};
    m_from = current.value;
    m_startVelocity = current.velocity;
    m_to = target;
    const double settle = springSettleTime(m_spring, m_from, m_to, m_startVelocity);
    // Rounded up, so a settle time of 0.2503 s runs 251 ms and does not end out of tolerance.
    m_duration = std::chrono::milliseconds(static_cast<long long>(std::ceil(settle * 1000)));
    if (m_duration <= std::chrono::nanoseconds::zero()) {
        jumpTo(target);
        return;
    }
    m_start = start;
    m_elapsed = {};
    startTicking();
    emit valueChanged();
}

void SpringAnimation::jumpTo(double value) {
    // Worked out before stopTicking(); afterwards isRunning() would be false and ending a motion
    // at its own target would emit nothing.
    const bool changed = isRunning() || value != m_to;
    stopTicking();
    m_from = m_to = value;
    m_startVelocity = 0;
    if (changed) emit valueChanged();
}

void SpringAnimation::seek(std::chrono::milliseconds elapsed) {
    if (!isRunning()) return;
    // Shifting the start, not just the elapsed time, lets later frames carry on from the new
    // place.
    m_start = driver().now() - elapsed;
    tick(driver().now());
}

void SpringAnimation::tick(std::chrono::nanoseconds now) {
    m_elapsed = now - m_start;
    if (m_elapsed >= m_duration) {
        jumpTo(m_to);
        return;
    }
    emit valueChanged();
}
