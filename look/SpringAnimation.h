#pragma once

#include "look/Spring.h"
#include "platform/AnimationDriver.h"

#include <QObject>
#include <chrono>

// Whether the user asked the system for reduced motion; animations then take their instant path. The
// animation driver holds the one reading of the setting.
inline bool motionReduced() {
    return platform::AnimationDriver::instance().motionReduced();
}

// One animated number owned by a widget (a hover or press progress, a scale, an opacity). The widget
// connects `valueChanged` to `update()` and reads `value()` while painting.
//
// The motion follows the spring's damped oscillator, advanced by the animation driver once a frame, so
// every spring shown in one frame stands at the same instant. A new target given mid-flight starts from
// the current value with the current velocity, so a change of mind never jumps. Under reduced motion
// every change is instant.
class SpringAnimation : public QObject, private platform::Animated {
    Q_OBJECT
public:
    explicit SpringAnimation(Spring spring, QObject* parent = nullptr, double value = 0);

    // Where the motion stood at the last frame.
    double value() const;
    double velocity() const;
    double target() const { return m_to; }
    bool isRunning() const { return isTicking(); }

    // Used from the next change on.
    void setSpring(const Spring& spring) { m_spring = spring; }
    const Spring& spring() const { return m_spring; }

    // Moves towards `target`; an equal target changes nothing. Not animated: jumps there.
    void animateTo(double target, bool animated = true);
    // Stops wherever the motion is and holds `value`.
    void jumpTo(double value);
    // Ends the running motion at its target.
    void finish() { jumpTo(m_to); }
    // Places the running motion at `elapsed` since it started, as the frames would once that much time
    // has passed; at or past its end the motion ends there.
    void seek(std::chrono::milliseconds elapsed);

signals:
    // At every frame of the motion, at its end, and at a jump.
    void valueChanged();

private:
    void tick(std::chrono::nanoseconds now) override;
    SpringState stateAt(std::chrono::nanoseconds elapsed) const;

    Spring m_spring;
    double m_from;
    double m_to;
    double m_startVelocity = 0;
    std::chrono::nanoseconds m_start{0};    // the driver's time the motion began
    std::chrono::nanoseconds m_elapsed{0};  // since then, at the last frame
    std::chrono::nanoseconds m_duration{0}; // the settle time, in whole milliseconds
};
