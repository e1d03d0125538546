/*
 * Runs a Timeline on the fake platform's clock, so that every time, progress and signal count can
 * be checked exactly. Time moves only through advance(), and the timeline follows in frames 16 ms
 * apart, reporting the time of its latest frame rather than the clock's. The fixture counts
 * changed and finished, and sleepers() shows whether a timeline that ended or was stopped still
 * waits on the clock.
 */
#include "platform/Timeline.h"
#include "support/FakePlatform.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using platform::Timeline;

namespace {

class TimelineTest : public ::testing::Test {
protected:
    // Declared before the timeline, so it is in place when the timeline is built and outlives it.
    testing_support::FakePlatform fake;
    Timeline timeline;
    int changes = 0;
    int finishes = 0;

    void SetUp() override {
        QObject::connect(&timeline, &Timeline::changed, [this] { ++changes; });
        QObject::connect(&timeline, &Timeline::finished, [this] { ++finishes; });
    }
};

} // namespace

TEST_F(TimelineTest, RunsOnceThroughItsCurveAndEndsAtTheFirstFrameFromItsEnd) {
    timeline.setDuration(100ms);
    timeline.setEasingCurve(QEasingCurve::OutCubic);
    timeline.start();
    EXPECT_EQ(changes, 1);
    fake.clock().advance(50ms);
    // The frame at 48 ms: the eased progress of that time.
    EXPECT_EQ(timeline.currentTime(), 48ms);
    // 48 ms of 100 ms is 0.48 of the way, which the curve then eases.
    EXPECT_DOUBLE_EQ(timeline.progress(), QEasingCurve(QEasingCurve::OutCubic).valueForProgress(0.48));
    fake.clock().advance(50ms);
    EXPECT_TRUE(timeline.isRunning());
    EXPECT_EQ(finishes, 0);
    // At 100 ms the latest frame was the one at 96 ms, so the run is not over yet. The seventh
    // frame, at 112 ms, is the first past the end, and there the time is held at 100 ms.
    fake.clock().advance(12ms);
    EXPECT_FALSE(timeline.isRunning());
    EXPECT_EQ(timeline.currentTime(), 100ms);
    EXPECT_EQ(timeline.progress(), 1.0);
    EXPECT_EQ(finishes, 1);
    // A change at the start and at each of its seven frames.
    EXPECT_EQ(changes, 1 + 7);
    EXPECT_EQ(fake.clock().sleepers(), 0u);
}

TEST_F(TimelineTest, LoopingRunsOnUntilStoppedAndHoldsWhereItStopped) {
    timeline.setDuration(100ms);
    timeline.setLoopCount(-1);
    timeline.start();
    fake.clock().advance(250ms);
    EXPECT_TRUE(timeline.isRunning());
    EXPECT_EQ(timeline.currentTime(), 40ms); // the frame at 240 ms, in its third run
    // Two whole runs are taken off: 240 - 2 × 100 = 40 ms, or 0.4 of the third.
    EXPECT_DOUBLE_EQ(timeline.progress(), 0.4);
    timeline.stop();
    fake.clock().advance(1s);
    EXPECT_EQ(timeline.currentTime(), 40ms);
    EXPECT_EQ(finishes, 0);
    EXPECT_EQ(fake.clock().sleepers(), 0u);
}

TEST_F(TimelineTest, PlacedByHandItGoesOnFromThereAndPastItsEndItEnds) {
    timeline.setDuration(200ms);
    timeline.start();
    timeline.setCurrentTime(150ms);
    EXPECT_DOUBLE_EQ(timeline.progress(), 0.75);
    // Two frames counted from the place set by hand: 150 + 32 = 182 ms, still short of the 200 ms
    // end.
    fake.clock().advance(32ms);
    EXPECT_EQ(timeline.currentTime(), 182ms);
    timeline.setCurrentTime(200ms);
    EXPECT_FALSE(timeline.isRunning());
    EXPECT_EQ(finishes, 1);
    EXPECT_EQ(timeline.progress(), 1.0);

    // Ended, it goes back to where it is placed and holds there.
    timeline.setCurrentTime(100ms);
    EXPECT_EQ(timeline.currentTime(), 100ms);
    EXPECT_DOUBLE_EQ(timeline.progress(), 0.5);
    fake.clock().advance(100ms);
    EXPECT_EQ(timeline.currentTime(), 100ms);
    EXPECT_EQ(finishes, 1);
}
