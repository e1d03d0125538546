#pragma once

#include "platform/Clock.h"

#include <QObject>
#include <QTimer>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace platform {

// Something that moves with the frames: a spring, a fade, a timeline. While it ticks, the driver calls
// tick() with the frame's time, once a frame or, when it asked for a later time, at the first frame
// from then on. A subclass keeps its own state and only asks its view to repaint from tick().
class Animated {
public:
    Animated() = default;
    Animated(const Animated&) = delete;
    Animated& operator=(const Animated&) = delete;
    virtual ~Animated();

    bool isTicking() const { return m_ticking; }

protected:
    // Joins the frames; the first tick comes with the next frame, never inside this call.
    void startTicking() { startTickingAt({}); }
    // Joins the frames, with the first tick at the frame due for `at` (see nextTickAt()).
    void startTickingAt(std::chrono::nanoseconds at);
    void stopTicking();
    // The next tick comes at the first frame from half a frame before `at` (the driver's time) on, so
    // a motion of a steady rate keeps its rate on the frames; with no frame due sooner, the driver wakes
    // at `at` itself. Until then this animation asks for no frame. Each tick asks for the next frame
    // again unless it says otherwise.
    void nextTickAt(std::chrono::nanoseconds at);

    virtual void tick(std::chrono::nanoseconds now) = 0;

private:
    friend class AnimationDriver;
    bool m_ticking = false;
    std::chrono::nanoseconds m_due{0};
};

// The one frame timer of the program. It holds the running animations and, while any runs, wakes once
// a frame on its clock (or later, when none of them needs a frame sooner), reads the time once and
// advances each of them to it; with nothing running it sleeps and costs nothing. It also holds the one
// reading of the reduce-motion setting.
//
// The clock and the setting's source are handed in by the composition root (a test hands its virtual
// clock, whose advance() then runs the frames); until then a steady clock and full motion serve.
class AnimationDriver {
public:
    // About sixty frames a second.
    static constexpr Millis frameInterval{16};

    static AnimationDriver& instance();

    // Frames from now on run on `clock`, and reduced motion is what `motionReduced` answers. At rest the
    // driver's time becomes the clock's; while something moves it goes on from where it stood, so the
    // motion continues without a jump. A frame awaited on the former clock is given up. The clock must
    // outlive its use (see reset()).
    void use(Clock& clock, std::function<bool()> motionReduced);
    // Back to the steady clock and full motion, before the clock handed to use() goes. The frame wait
    // ends; motion still registered gets its next frame only once it is started or asks for a time,
    // or once a clock is handed in again.
    void reset();

    // The driver's time: monotonic; its clock's time unless a clock was handed over mid-motion.
    std::chrono::nanoseconds now() const { return m_clock->now() + m_offset; }
    // The wall-clock time of the same clock, for motion that keeps time with the wall clock.
    QDateTime wallNow() const { return m_clock->wallNow(); }
    // Whether the user asked for reduced motion; every motion then takes its instant path.
    bool motionReduced() const { return m_motionReduced && m_motionReduced(); }

    // Whether a frame is awaited: true exactly while some animation ticks.
    bool isAwake() const { return m_awake; }
    std::size_t running() const;

private:
    friend class Animated;
    AnimationDriver();

    void add(Animated& animation);
    void remove(Animated& animation);
    // Starts the frame loop, or cuts its wait short, so the next frame comes when it is due.
    void wake();
    // Ends the frame loop and its wait.
    void sleep();
    // When the next frame is due: a frame after the last, or later when nothing asks for it sooner.
    std::chrono::nanoseconds nextFrame() const;
    // Notes when the next frame is due, and gives the wait until then.
    Millis untilNextFrame();
    void scheduleFrame();
    void timedFrame();
    void tick();
    QCoro::Task<> frames(std::uint64_t generation);
    void replaceClock(Clock& clock);

    SteadyClock m_steady;
    Clock* m_clock = &m_steady;
    std::chrono::nanoseconds m_offset{0};
    std::function<bool()> m_motionReduced;
    // Removed entries are cleared in place while a tick walks the list, and swept after it.
    std::vector<Animated*> m_animations;
    bool m_ticking = false;
    bool m_awake = false;
    std::chrono::nanoseconds m_lastFrame{0};
    std::chrono::nanoseconds m_wakeAt{0};
    bool m_endsWithApplication = false;
    bool m_inTimedFrame = false;
    // On the steady clock, the timer of the next frame.
    std::unique_ptr<QTimer> m_frameTimer;
    // On any other clock the frame loop waits on it, tied to this object: replacing it ends a wait on the
    // former clock.
    std::unique_ptr<QObject> m_waits;
    std::uint64_t m_generation = 0;
};

} // namespace platform
