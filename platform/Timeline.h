#pragma once

#include "platform/AnimationDriver.h"

#include <QEasingCurve>
#include <QObject>
#include <chrono>

namespace platform {

// A motion of a set length on the animation driver's frames: a progress from 0 to 1 through an easing
// curve, once or over and over. The owner maps the progress to what it draws, and repaints on `changed`.
class Timeline : public QObject, private Animated {
    Q_OBJECT
public:
    explicit Timeline(QObject* parent = nullptr) : QObject(parent) {}

    void setDuration(Millis duration) { m_duration = duration; }
    Millis duration() const { return m_duration; }
    // How many times it runs; -1 runs on until stopped.
    void setLoopCount(int loops) { m_loops = loops; }
    void setEasingCurve(const QEasingCurve& curve) { m_curve = curve; }

    // Runs from the start.
    void start();
    // Holds where it is.
    void stop() { stopTicking(); }
    bool isRunning() const { return isTicking(); }

    // Time into the current run: its duration once the last run has ended.
    Millis currentTime() const;
    // Places it at `time` into the current run, as the frames would once that much time has passed; a
    // running timeline placed at or past the end of its last run ends there.
    void setCurrentTime(Millis time);
    // The eased progress at the current time.
    qreal progress() const;

signals:
    // At every frame while it runs, when it is placed, and at its end.
    void changed();
    void finished();

private:
    void tick(std::chrono::nanoseconds now) override;
    // Ends the last run when it is reached; true when it did.
    bool endIfOver();

    Millis m_duration{250};
    int m_loops = 1;
    QEasingCurve m_curve;
    std::chrono::nanoseconds m_start{0};   // the driver's time the first run began
    std::chrono::nanoseconds m_elapsed{0}; // since then, at the last frame
};

} // namespace platform
