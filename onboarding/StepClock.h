#pragma once

#include "platform/FrameTimer.h"

#include <QObject>
#include <chrono>

// The clock of a time-driven page: seconds since it was started on the animation driver's time (virtual
// in tests), and frames from the driver that ask the page to redraw while it runs, at the rate of its
// frame interval. Stopping it ends the frames; the seconds keep counting so a page can still read where
// its scene is.
class StepClock : public QObject {
    Q_OBJECT
public:
    StepClock(std::chrono::milliseconds frameInterval, QObject* parent = nullptr);

    // Starts the seconds from zero and, unless `frames` is false, the frames.
    void start(bool frames = true);
    void stop();
    // Frames again, from a clock already started, without starting its seconds anew.
    void resumeFrames();
    bool isRunning() const { return m_frames.isActive(); }
    bool hasStarted() const { return m_started; }

    // Seconds since start(); 0 before it.
    double seconds() const;

signals:
    void frame();

private:
    platform::FrameTimer m_frames;
    std::chrono::nanoseconds m_start{0};
    bool m_started = false;
};
