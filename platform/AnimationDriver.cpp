#include "platform/AnimationDriver.h"

#include "platform/MainThread.h"

#include <QCoreApplication>
#include <QTimer>
#include <algorithm>

namespace platform {

Animated::~Animated() {
    stopTicking();
}

void Animated::startTickingAt(std::chrono::nanoseconds at) {
    if (m_ticking) {
        nextTickAt(at);
        return;
    }
    m_ticking = true;
    m_due = at;
    AnimationDriver::instance().add(*this);
}

void Animated::stopTicking() {
    if (!m_ticking) return;
    m_ticking = false;
    AnimationDriver::instance().remove(*this);
}

void Animated::nextTickAt(std::chrono::nanoseconds at) {
    m_due = at;
    // An earlier time than the frame loop waits for cuts its wait short.
    if (m_ticking) AnimationDriver::instance().wake();
}

namespace {
// The frame loop may still wait on the steady clock's timer when the application goes; it ends while
// the event loop's machinery that owns the timer is still there.
void endFramesWithApplication() {
    AnimationDriver::instance().reset();
}
} // namespace

AnimationDriver& AnimationDriver::instance() {
    static AnimationDriver driver;
    return driver;
}

AnimationDriver::AnimationDriver() = default;

void AnimationDriver::use(Clock& clock, std::function<bool()> motionReduced) {
    replaceClock(clock);
    m_motionReduced = std::move(motionReduced);
    wake();
}

void AnimationDriver::reset() {
    // No frame is awaited after it: a test's motion left running must not go on in real time, and what
    // still runs waits for its next start.
    replaceClock(m_steady);
    m_motionReduced = nullptr;
    // The frame timer goes while the event loop that runs it is still there (reset() also runs as the
    // application ends); one is made again when frames are needed.
    if (!m_inTimedFrame && !m_awake) m_frameTimer.reset();
}

void AnimationDriver::replaceClock(Clock& clock) {
    const auto before = now();
    sleep();
    m_clock = &clock;
    // At rest the driver's time is its clock's; a motion under way goes on without a jump.
    m_offset = m_animations.empty() ? std::chrono::nanoseconds::zero() : before - clock.now();
}

std::size_t AnimationDriver::running() const {
    return std::size_t(std::count_if(m_animations.begin(), m_animations.end(), [](auto* a) { return a; }));
}

void AnimationDriver::add(Animated& animation) {
    // The frames run on the main thread's event loop, and so does everything they move.
    QUORVANE_ASSERT_MAIN_THREAD();
    m_animations.push_back(&animation);
    wake();
}

void AnimationDriver::remove(Animated& animation) {
    const auto it = std::find(m_animations.begin(), m_animations.end(), &animation);
    if (it == m_animations.end()) return;
    if (m_ticking)
        *it = nullptr;
    else
        m_animations.erase(it);
    // Nothing left to run: no frame is awaited any more.
    if (m_animations.empty() && !m_ticking) sleep();
}

void AnimationDriver::sleep() {
    // The loop's wait ends here; the loop sees a newer generation and stops.
    ++m_generation;
    m_waits.reset();
    if (m_frameTimer) m_frameTimer->stop();
    m_awake = false;
}

std::chrono::nanoseconds AnimationDriver::nextFrame() const {
    auto due = std::chrono::nanoseconds::max();
    for (const Animated* a : m_animations)
        if (a) due = std::min(due, a->m_due);
    return std::max(due, m_lastFrame + frameInterval);
}

void AnimationDriver::wake() {
    // A tick under way works out the next wait once it is done.
    if (m_ticking || m_animations.empty()) return;
    if (!m_endsWithApplication && QCoreApplication::instance()) {
        qAddPostRoutine(endFramesWithApplication);
        m_endsWithApplication = true;
    }
    const auto t = now();
    // From rest, or after a long wait, the first frame comes a whole frame from now.
    if (!m_awake || t - m_lastFrame > frameInterval) m_lastFrame = t;
    if (m_awake && nextFrame() >= m_wakeAt) return;
    sleep();
    m_awake = true;
    if (dynamic_cast<const SteadyClock*>(m_clock)) {
        // On the steady clock one timer serves every frame: a sleep a frame would make and drop a
        // timer and a coroutine sixty times a second.
        if (!m_frameTimer) {
            m_frameTimer = std::make_unique<QTimer>();
            m_frameTimer->setSingleShot(true);
            m_frameTimer->setTimerType(Qt::PreciseTimer);
            QObject::connect(m_frameTimer.get(), &QTimer::timeout, [this] { timedFrame(); });
        }
        scheduleFrame();
        return;
    }
    m_waits = std::make_unique<QObject>();
    frames(m_generation);
}

Millis AnimationDriver::untilNextFrame() {
    m_wakeAt = nextFrame();
    return std::max(Millis(1), std::chrono::ceil<Millis>(m_wakeAt - now()));
}

void AnimationDriver::scheduleFrame() {
    m_frameTimer->start(untilNextFrame());
}

void AnimationDriver::timedFrame() {
    const std::uint64_t generation = m_generation;
    m_inTimedFrame = true;
    tick();
    m_inTimedFrame = false;
    // A clock handed over during the tick: its frames go on from here; after a reset they end.
    if (generation != m_generation) {
        if (m_clock != &m_steady) wake();
        return;
    }
    if (m_animations.empty()) {
        sleep();
        return;
    }
    scheduleFrame();
}

void AnimationDriver::tick() {
    const auto t = now();
    m_lastFrame = t;
    m_ticking = true;
    // Added during the tick: they start at this time, so their first tick is the next frame.
    const std::size_t count = m_animations.size();
    for (std::size_t i = 0; i < count; ++i) {
        Animated* a = m_animations[i];
        if (!a || a->m_due > t + frameInterval / 2) continue;
        a->m_due = {};
        a->tick(t);
    }
    std::erase(m_animations, nullptr);
    m_ticking = false;
}

QCoro::Task<> AnimationDriver::frames(std::uint64_t generation) {
    while (generation == m_generation && !m_animations.empty()) {
        const bool waited = co_await m_clock->sleepWith(untilNextFrame(), *m_waits);
        if (!waited || generation != m_generation) co_return;
        tick();
        // A clock handed over during the tick: the frames go on from here on the new one; after a
        // reset they end.
        if (generation != m_generation) {
            if (m_clock != &m_steady) wake();
            co_return;
        }
    }
    if (generation == m_generation) m_awake = false;
}

} // namespace platform
