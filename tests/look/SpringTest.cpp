/*
 * Checks the spring curve first and then the animation that plays it. The curve tests sample
 * springState at chosen times and hold it against springSettleTime, its own slope and the damping
 * of each spring. The animation tests run on a fake platform, where time moves only by seek or by
 * advancing the fake clock, so each frame can be compared with the curve at exactly that time. The
 * shared list of springs covers damping below, at and above critical.
 */
#include "look/SpringAnimation.h"
#include "look/Theme.h"
#include "platform/AnimationDriver.h"
#include "support/FakePlatform.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

struct NamedSpring {
    const char* name;
    Spring spring;
};

// The last two are not in the theme: damping 1.0 and 1.6 bring in the critical and overdamped
// cases, which the theme's bouncing springs do not reach.
const NamedSpring lookSprings[] = {
    {"quick", Theme::quickSpring},   {"smooth", Theme::smoothSpring}, {"drag", Theme::dragSpring},
    {"bouncy", Theme::bouncySpring}, {"critical", Spring{0.4, 1.0}},  {"overdamped", Spring{0.4, 1.6}},
};

} // namespace

TEST(SpringCurve, StartsAtRestAndSettlesOnTheTargetByItsSettleTime) {
    for (const auto& [name, spring] : lookSprings) {
        // Settling is measured from 0 to 1 with no starting velocity, the same motion that the
        // samples below follow.
        const double settle = springSettleTime(spring, 0, 1);
        EXPECT_GT(settle, 0.05) << name;
        EXPECT_LT(settle, 3.0) << name;
        const SpringState start = springState(spring, 0, 1, 0, 0);
        EXPECT_EQ(start.value, 0) << name;
        EXPECT_EQ(start.velocity, 0) << name;
        // From the settle time on, the motion never leaves the tolerance again.
        for (double t = settle; t < settle + 2; t += 0.01)
            ASSERT_NEAR(springState(spring, 0, 1, 0, t).value, 1, springTolerance) << name << " at " << t;
        // Just before it, it is still visibly on its way or swinging.
        double worst = 0;
        for (double t = 0; t < settle * 0.9; t += 0.001)
            worst = std::max(worst, std::abs(springState(spring, 0, 1, 0, t).value - 1));
        EXPECT_GT(worst, springTolerance) << name;
    }
}

// Below a damping of 1 the spring must pass its target by more than the tolerance. From 1 upwards
// it may only approach it, and the 1e-9 is room for rounding.
TEST(SpringCurve, OvershootsOnlyBelowCriticalDamping) {
    for (const auto& [name, spring] : lookSprings) {
        double peak = 0;
        for (double t = 0; t < 3; t += 0.001)
            peak = std::max(peak, springState(spring, 0, 1, 0, t).value);
        if (spring.dampingFraction < 1)
            EXPECT_GT(peak, 1.0 + springTolerance) << name;
        else
            EXPECT_LE(peak, 1.0 + 1e-9) << name;
    }
    // The bouncy spring rings more than the smooth one.
    auto peakOf = [](const Spring& s) {
        double peak = 0;
        for (double t = 0; t < 3; t += 0.001)
            peak = std::max(peak, springState(s, 0, 1, 0, t).value);
        return peak;
    };
    EXPECT_GT(peakOf(Theme::bouncySpring), peakOf(Theme::smoothSpring));
}

TEST(SpringCurve, VelocityIsTheSlopeOfTheValue) {
    for (const auto& [name, spring] : lookSprings) {
        for (double t : {0.01, 0.05, 0.1, 0.2, 0.4}) {
            // A central difference: the values a microsecond either side of t, divided by the 2
            // microseconds between them. The earliest sample is at 0.01 s, so t - h stays
            // positive. Starting at 0.3 with velocity 2 also exercises the terms that a start at
            // rest would leave at zero.
            const double h = 1e-6;
            const double slope =
                (springState(spring, 0.3, 1, 2, t + h).value - springState(spring, 0.3, 1, 2, t - h).value) /
                (2 * h);
            EXPECT_NEAR(springState(spring, 0.3, 1, 2, t).velocity, slope, 1e-3) << name << " at " << t;
        }
    }
}

TEST(SpringCurve, AFastStartFromTheTargetStillTakesTimeToSettle) {
    // Starting on the target but moving: it must swing out and come back, not count as settled.
    for (const auto& [name, spring] : lookSprings)
        EXPECT_GT(springSettleTime(spring, 1, 1, 5), 0.05) << name;
    // On the target and without velocity there is nothing left to play, so the time is exactly 0.
    EXPECT_EQ(springSettleTime(Theme::quickSpring, 1, 1, 0), 0);
}

// Holds the fake platform, whose clock and reduced-motion setting drive the animations. As a
// member it is built before a test's body and destroyed after it, so it outlives every
// SpringAnimation declared there.
class SpringAnimationTest : public ::testing::Test {
protected:
    testing_support::FakePlatform fake;
};

TEST_F(SpringAnimationTest, RetargetingMidFlightKeepsValueAndVelocity) {
    SpringAnimation a(Theme::smoothSpring);
    a.animateTo(1);
    a.seek(120ms);
    const double value = a.value();
    const double velocity = a.velocity();
    // Makes sure the spring is well under way; near rest, keeping the velocity would prove
    // nothing.
    ASSERT_GT(value, 0.1);
    ASSERT_GT(velocity, 0.5);

    a.animateTo(0);
    EXPECT_NEAR(a.value(), value, 1e-9);
    EXPECT_NEAR(a.velocity(), velocity, 1e-9);
    // Still carried up by its momentum for a moment, then on its way back.
    a.seek(10ms);
    EXPECT_GT(a.value(), value);
    a.seek(400ms);
    EXPECT_LT(a.value(), value);
    // Ends the motion on the target itself, so the comparison with 0 can be exact.
    a.finish();
    EXPECT_EQ(a.value(), 0);
    EXPECT_FALSE(a.isRunning());
}

TEST_F(SpringAnimationTest, AnEqualTargetChangesNothingAndAJumpStops) {
    SpringAnimation a(Theme::quickSpring, nullptr, 0.5);
    int changes = 0;
    QObject::connect(&a, &SpringAnimation::valueChanged, [&] { ++changes; });
    // The animation was built resting at 0.5, so this target is already met: no motion starts and
    // no listener is called.
    a.animateTo(0.5);
    EXPECT_FALSE(a.isRunning());
    EXPECT_EQ(changes, 0);

    a.animateTo(1);
    EXPECT_TRUE(a.isRunning());
    a.animateTo(1);
    // A jump moves the target together with the value; otherwise target() would still report the 1
    // of the motion it cut off.
    a.jumpTo(0.25);
    EXPECT_FALSE(a.isRunning());
    EXPECT_EQ(a.value(), 0.25);
    EXPECT_EQ(a.target(), 0.25);
}

TEST_F(SpringAnimationTest, ReducedMotionAndUnanimatedChangesJump) {
    SpringAnimation a(Theme::bouncySpring);
    // With false as the second argument the value is on the target as soon as the call returns.
    a.animateTo(1, false);
    EXPECT_FALSE(a.isRunning());
    EXPECT_EQ(a.value(), 1);

    // Switched on after the animation was built, so the setting has to be honoured at the time of
    // the call and not only at construction.
    fake.workspace().reduceMotionOn = true;
    a.animateTo(0);
    EXPECT_FALSE(a.isRunning());
    EXPECT_EQ(a.value(), 0);
}

TEST_F(SpringAnimationTest, OnTheFramesItLandsExactlyOnItsTargetAtTheFirstFrameFromItsSettleTime) {
    const auto frame = platform::AnimationDriver::frameInterval;
    for (const auto& [name, spring] : lookSprings) {
        SpringAnimation a(spring);
        int changes = 0;
        QObject::connect(&a, &SpringAnimation::valueChanged, [&] { ++changes; });
        a.animateTo(1);
        const auto settle =
            std::chrono::milliseconds(qint64(std::ceil(springSettleTime(spring, 0, 1) * 1000)));
        // Rounds up to whole frames. With frames of 16 ms, a settle time of 500 ms gives (500 +
        // 15) / 16 = 32 frames, and the motion ends at 512 ms.
        const qint64 frames = (settle.count() + frame.count() - 1) / frame.count();

        // Stops one frame short of the end, where the animation must still be running and on the
        // curve; the single frame after it must land it.
        fake.clock().advance(frame * (frames - 1));
        // Each frame shows the oscillator at the frame's time.
        ASSERT_TRUE(a.isRunning()) << name;
        EXPECT_NEAR(a.value(),
                    springState(spring, 0, 1, 0, 1e-3 * double(frame.count() * (frames - 1))).value, 1e-12)
            << name;
        fake.clock().advance(frame);
        EXPECT_FALSE(a.isRunning()) << name;
        EXPECT_EQ(a.value(), 1) << name;
        EXPECT_EQ(a.velocity(), 0) << name;
        // A change at the start and one at each frame, the last landing on the target.
        EXPECT_EQ(changes, 1 + frames) << name;
        // At rest nothing waits for a frame.
        EXPECT_EQ(fake.clock().sleepers(), 0u) << name;
    }
}

TEST_F(SpringAnimationTest, ANewTargetBetweenFramesCarriesOnFromTheLastFrameWithItsVelocity) {
    const Spring spring = Theme::smoothSpring;
    SpringAnimation a(spring);
    a.animateTo(1);
    // Not a multiple of the 16 ms frame: seven frames fit, up to 112 ms, and 8 ms are left over
    // when the target changes.
    fake.clock().advance(120ms);
    const double value = a.value();
    const double velocity = a.velocity();
    ASSERT_GT(velocity, 0.5);

    a.animateTo(0);
    // Exact equality, because a new target by itself must not move the value; only a frame does.
    EXPECT_EQ(a.value(), value);
    EXPECT_EQ(a.velocity(), velocity);
    // The last frame was at 112 ms; the next, 16 ms on, follows the new motion from there.
    fake.clock().advance(8ms);
    EXPECT_NEAR(a.value(), springState(spring, value, 0, velocity, 0.016).value, 1e-12);
    EXPECT_NEAR(a.velocity(), springState(spring, value, 0, velocity, 0.016).velocity, 1e-12);
}
