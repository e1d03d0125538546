#pragma once

#include "look/Spring.h"

#include <QObject>
#include <QVariantAnimation>
#include <chrono>

// Whether the user asked the system for reduced motion; animations then take their instant path.
bool motionReduced();

// One animated number owned by a widget (a hover or press progress, a scale, an opacity). The widget
// connects `valueChanged` to `update()` and reads `value()` while painting.
//
// The motion follows the spring's damped oscillator. A new target given mid-flight starts from the
// current value with the current velocity, so a change of mind never jumps. Under reduced motion every
// change is instant.
class SpringAnimation : public QObject {
    Q_OBJECT
public:
    explicit SpringAnimation(Spring spring, QObject* parent = nullptr, double value = 0);

    double value() const;
    double velocity() const;
    double target() const { return m_to; }
    bool isRunning() const { return m_clock.state() == QAbstractAnimation::Running; }

    // Used from the next change on.
    void setSpring(const Spring& spring) { m_spring = spring; }
    const Spring& spring() const { return m_spring; }

    // Moves towards `target`; an equal target changes nothing. Not animated: jumps there.
    void animateTo(double target, bool animated = true);
    // Stops wherever the motion is and holds `value`.
    void jumpTo(double value);
    // Ends the running motion at its target.
    void finish() { jumpTo(m_to); }
    // Places the running motion at `elapsed` since it started; the animation timer does this while the
    // program runs, a test does it by hand.
    void seek(std::chrono::milliseconds elapsed);

signals:
    void valueChanged();

private:
    double elapsedSeconds() const;

    Spring m_spring;
    double m_from;
    double m_to;
    double m_startVelocity = 0;
    // A linear animation over the settle time, used only as the frame clock of the motion.
    QVariantAnimation m_clock;
};
