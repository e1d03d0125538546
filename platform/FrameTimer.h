#pragma once

#include "platform/AnimationDriver.h"

#include <QObject>
#include <chrono>

namespace platform {

// A timer for motion: it fires on the animation driver's frames, at the frame nearest each time it is
// due, so what it moves keeps time with every other motion (and with a test's virtual clock). Repeating,
// it keeps its rate: on average it fires once an interval, never more often, and a late frame does not
// make it fire twice to catch up. Single-shot, it fires once and stops.
class FrameTimer : public QObject, private Animated {
    Q_OBJECT
public:
    explicit FrameTimer(QObject* parent = nullptr) : QObject(parent) {}

    // A running timer starts anew from now with the new interval.
    void setInterval(Millis interval);
    Millis interval() const { return m_interval; }
    void setSingleShot(bool singleShot) { m_singleShot = singleShot; }

    // Starts anew, or restarts, from now.
    void start();
    void start(Millis interval);
    void stop() { stopTicking(); }
    bool isActive() const { return isTicking(); }

signals:
    void timeout();

private:
    void tick(std::chrono::nanoseconds now) override;

    Millis m_interval{0};
    std::chrono::nanoseconds m_due{0};
    bool m_singleShot = false;
};

} // namespace platform
