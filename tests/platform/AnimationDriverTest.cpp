#include "platform/AnimationDriver.h"
#include "platform/FrameTimer.h"
#include "support/FakePlatform.h"
#include "support/VirtualClock.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

using namespace std::chrono_literals;
using platform::AnimationDriver;
using std::chrono::nanoseconds;

namespace {

// Records the frames it is given; what it does in a tick is the test's.
class Recorder final : public platform::Animated {
public:
    void start() { startTicking(); }
    void stop() { stopTicking(); }
    void askFor(nanoseconds at) { nextTickAt(at); }

    std::vector<nanoseconds> ticks;
    std::function<void(nanoseconds)> onTick;

private:
    void tick(nanoseconds now) override {
        ticks.push_back(now);
        if (onTick) onTick(now);
    }
};

class AnimationDriverTest : public ::testing::Test {
protected:
    AnimationDriver& driver = AnimationDriver::instance();
    testing_support::FakePlatform fake;
    testing_support::VirtualClock& clock = fake.clock();
    const nanoseconds origin = driver.now();

    std::vector<nanoseconds> sinceOrigin(const Recorder& r) const {
        std::vector<nanoseconds> out;
        for (nanoseconds t : r.ticks)
            out.push_back(t - origin);
        return out;
    }
};

} // namespace

TEST_F(AnimationDriverTest, FramesComeOnlyWhileSomethingRunsAndAllShareTheFramesTime) {
    EXPECT_EQ(origin, clock.now());
    // Idle: not a single wait on the clock.
    EXPECT_FALSE(driver.isAwake());
    EXPECT_EQ(clock.sleepers(), 0u);

    Recorder a, b;
    a.start();
    // The first frame is a whole frame away; starting never ticks at once.
    EXPECT_TRUE(a.ticks.empty());
    EXPECT_TRUE(driver.isAwake());
    clock.advance(8ms);
    b.start();
    clock.advance(42ms);
    EXPECT_EQ(sinceOrigin(a), (std::vector<nanoseconds>{16ms, 32ms, 48ms}));
    // One joining mid-way keeps the frames' rhythm: one reading of the time serves every animation.
    EXPECT_EQ(sinceOrigin(b), (std::vector<nanoseconds>{16ms, 32ms, 48ms}));

    a.stop();
    clock.advance(16ms);
    EXPECT_EQ(a.ticks.size(), 3u);
    EXPECT_EQ(b.ticks.size(), 4u);
    // The last one stopping ends the wait there and then.
    b.stop();
    EXPECT_FALSE(driver.isAwake());
    EXPECT_EQ(clock.sleepers(), 0u);
    clock.advance(1s);
    EXPECT_EQ(b.ticks.size(), 4u);
}

TEST_F(AnimationDriverTest, AnAnimationThatAsksForALaterTimeSleepsTillThenUnlessAnotherNeedsFrames) {
    Recorder slow;
    slow.onTick = [&](nanoseconds now) { slow.askFor(now + 1s); };
    slow.start();
    slow.askFor(origin + 1s);
    clock.advance(999ms);
    EXPECT_TRUE(slow.ticks.empty());
    // Asleep on one wait, not woken each frame for nothing.
    EXPECT_EQ(clock.sleepers(), 1u);
    clock.advance(1ms);
    EXPECT_EQ(sinceOrigin(slow), (std::vector<nanoseconds>{1s}));

    // Another starting mid-wait is served on time; the slow one still waits for its own time.
    clock.advance(100ms);
    Recorder quick;
    quick.start();
    clock.advance(48ms);
    EXPECT_EQ(sinceOrigin(quick), (std::vector<nanoseconds>{1116ms, 1132ms, 1148ms}));
    EXPECT_EQ(slow.ticks.size(), 1u);
}

TEST_F(AnimationDriverTest, AnAnimationEndedDuringAnothersTickIsNotTickedAgain) {
    auto doomed = std::make_unique<Recorder>();
    Recorder killer, stopper;
    killer.onTick = [&](nanoseconds) { doomed.reset(); };
    stopper.onTick = [&](nanoseconds) { stopper.stop(); };
    killer.start();
    stopper.start();
    doomed->start();
    clock.advance(16ms);
    EXPECT_EQ(doomed, nullptr);
    EXPECT_EQ(stopper.ticks.size(), 1u);
    EXPECT_EQ(driver.running(), 1u);
    killer.stop();
    EXPECT_EQ(clock.sleepers(), 0u);
}

TEST_F(AnimationDriverTest, AFrameTimerKeepsItsRateOnTheFrames) {
    platform::FrameTimer timer;
    std::vector<nanoseconds> fired;
    QObject::connect(&timer, &platform::FrameTimer::timeout, [&] { fired.push_back(driver.now() - origin); });
    timer.start(33ms);
    clock.advance(100ms);
    // Alone, it wakes the driver at its own times, not once a frame.
    EXPECT_EQ(fired, (std::vector<nanoseconds>{33ms, 66ms, 99ms}));
    timer.stop();
    EXPECT_EQ(clock.sleepers(), 0u);

    // Beside a motion that takes every frame, it fires at the frame nearest each time it is due: as
    // often as alone, never a frame more.
    fired.clear();
    Recorder everyFrame;
    everyFrame.start();
    timer.start();
    clock.advance(100ms);
    EXPECT_EQ(fired, (std::vector<nanoseconds>{132ms, 164ms, 196ms}));
    // A stall of the frames makes it fire once, not once for every interval it missed.
    everyFrame.stop();
    fired.clear();
    clock.block(200ms);
    clock.advance(40ms);
    EXPECT_EQ(fired, (std::vector<nanoseconds>{400ms, 433ms}));
    timer.stop();

    // Single-shot: once, and then nothing waits.
    fired.clear();
    timer.setSingleShot(true);
    const nanoseconds started = driver.now() - origin;
    timer.start(25ms);
    clock.advance(100ms);
    EXPECT_EQ(fired, (std::vector<nanoseconds>{started + 25ms}));
    EXPECT_FALSE(timer.isActive());
    EXPECT_EQ(clock.sleepers(), 0u);
}

TEST_F(AnimationDriverTest, AnotherClockTakesOverTheFramesAndTimeGoesOnWithoutAJump) {
    Recorder a;
    a.start();
    clock.advance(20ms);
    testing_support::VirtualClock other;
    driver.use(other, [] { return true; });
    // The former clock holds nothing any more.
    EXPECT_EQ(clock.sleepers(), 0u);
    EXPECT_EQ(other.sleepers(), 1u);
    EXPECT_EQ(driver.now() - origin, 20ms);
    EXPECT_TRUE(driver.motionReduced());
    other.advance(16ms);
    EXPECT_EQ(sinceOrigin(a), (std::vector<nanoseconds>{16ms, 36ms}));
    a.stop();
    // Handed over at rest, the driver keeps its clock's time.
    driver.use(clock, [this] { return fake.workspace().reduceMotion(); });
    EXPECT_EQ(driver.now(), clock.now());
}

TEST_F(AnimationDriverTest, AClockHandedOverDuringATickKeepsTheFramesComing) {
    testing_support::VirtualClock other;
    Recorder a;
    a.onTick = [&](nanoseconds) {
        if (a.ticks.size() == 1) driver.use(other, [] { return false; });
    };
    a.start();
    clock.advance(16ms);
    EXPECT_EQ(clock.sleepers(), 0u);
    other.advance(32ms);
    EXPECT_EQ(sinceOrigin(a), (std::vector<nanoseconds>{16ms, 32ms, 48ms}));
    a.stop();
    driver.use(clock, [this] { return fake.workspace().reduceMotion(); });
}

// The program's own path: frames on the steady clock, a few of them in real time.
TEST_F(AnimationDriverTest, OnTheSteadyClockTheFramesComeAtTheirRateAndStopWithTheLastMotion) {
    driver.reset();
    Recorder a;
    a.start();
    QElapsedTimer waited;
    waited.start();
    while (a.ticks.size() < 4 && waited.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    ASSERT_GE(a.ticks.size(), 4u);
    for (std::size_t i = 1; i < a.ticks.size(); ++i)
        EXPECT_GE(a.ticks[i] - a.ticks[i - 1], 15ms) << "frame " << i;
    a.stop();
    EXPECT_FALSE(driver.isAwake());
    driver.use(clock, [this] { return fake.workspace().reduceMotion(); });
}

TEST_F(AnimationDriverTest, ResetEndsTheFrameWaitAndAClockHandedInLaterTakesUpWhatStillRuns) {
    platform::FrameTimer timer;
    int fired = 0;
    QObject::connect(&timer, &platform::FrameTimer::timeout, [&] { ++fired; });
    timer.start(16ms);
    clock.advance(16ms);
    ASSERT_EQ(fired, 1);
    // As at the application's end: no wait is left behind, on this clock or on a timer of its own.
    driver.reset();
    EXPECT_FALSE(driver.isAwake());
    EXPECT_EQ(clock.sleepers(), 0u);
    EXPECT_TRUE(timer.isActive());

    driver.use(clock, [this] { return fake.workspace().reduceMotion(); });
    EXPECT_TRUE(driver.isAwake());
    clock.advance(16ms);
    EXPECT_EQ(fired, 2);
    timer.stop();

    // Nor when it comes during a tick.
    Recorder a;
    a.onTick = [&](nanoseconds) { driver.reset(); };
    a.start();
    clock.advance(16ms);
    EXPECT_EQ(a.ticks.size(), 1u);
    EXPECT_FALSE(driver.isAwake());
    EXPECT_EQ(clock.sleepers(), 0u);
    a.stop();
    driver.use(clock, [this] { return fake.workspace().reduceMotion(); });
}

TEST_F(AnimationDriverTest, ReducedMotionIsTheSettingHandedInAndFullMotionWithoutOne) {
    EXPECT_FALSE(driver.motionReduced());
    fake.workspace().reduceMotionOn = true;
    EXPECT_TRUE(driver.motionReduced());
    driver.reset();
    EXPECT_FALSE(driver.motionReduced());
    driver.use(clock, [this] { return fake.workspace().reduceMotion(); });
}
