/*
 * Derives the position from the driver's clock. A frame sets the elapsed time to now minus a start
 * time, so a late frame skips ahead and does not slow the motion. Elapsed time spans all runs;
 * reading folds it into one.
 */
#include "platform/Timeline.h"

#include <algorithm>

namespace platform {

void Timeline::start() {
    m_start = AnimationDriver::instance().now();
    m_elapsed = {};
    startTicking();
    emit changed();
}

Millis Timeline::currentTime() const {
    if (m_duration <= Millis::zero()) return Millis::zero();
    const auto total = std::chrono::duration_cast<Millis>(m_elapsed);
    // Answered before the remainder: with 250 ms and one loop, an elapsed 250 would fold to 0 and
    // show the start again.
    if (m_loops >= 0 && total >= m_duration * m_loops) return m_duration;
    return total % m_duration;
}

void Timeline::setCurrentTime(Millis time) {
    auto run = m_duration > Millis::zero() ? m_elapsed / m_duration : 0;
    // An ended timeline stands at the end of its last run, which is the run it is placed in.
    if (m_loops > 0) run = std::min<decltype(run)>(run, m_loops - 1);
    m_elapsed = m_duration * run + time;
    // The start moves back as well, so the next frame continues from the placed time.
    m_start = AnimationDriver::instance().now() - m_elapsed;
    if (isRunning() && endIfOver()) return;
    emit changed();
}

qreal Timeline::progress() const {
    if (m_duration <= Millis::zero()) return m_curve.valueForProgress(1);
    return m_curve.valueForProgress(std::chrono::duration<double>(currentTime()) /
                                    std::chrono::duration<double>(m_duration));
}

bool Timeline::endIfOver() {
    if (m_loops < 0 || m_elapsed < m_duration * m_loops) return false;
    m_elapsed = m_duration * m_loops;
    // Stopped before the signals, so a slot finds it at rest and can start it again.
    stopTicking();
    emit changed();
    emit finished();
    return true;
}

void Timeline::tick(std::chrono::nanoseconds now) {
    m_elapsed = now - m_start;
    if (endIfOver()) return;
    emit changed();
}

} // namespace platform
