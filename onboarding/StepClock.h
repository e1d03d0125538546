#pragma once

#include <QObject>
#include <QTimer>
#include <chrono>

// The clock of a time-driven page: seconds since it was started on the platform's clock (virtual in
// tests), and a frame timer that asks the page to redraw while it runs. Stopping it ends the frames;
// the seconds keep counting so a page can still read where its scene is.
class StepClock : public QObject {
    Q_OBJECT
public:
    StepClock(std::chrono::milliseconds frameInterval, QObject* parent = nullptr);

    // Starts the seconds from zero and, unless `frames` is false, the frames.
    void start(bool frames = true);
    void stop();
    // Frames again, from a clock already started, without starting its seconds anew.
    void resumeFrames();
    bool isRunning() const { return m_timer.isActive(); }
    bool hasStarted() const { return m_started; }

    // Seconds since start(); 0 before it.
    double seconds() const;

signals:
    void frame();

private:
    QTimer m_timer;
    std::chrono::nanoseconds m_start{0};
    bool m_started = false;
};
