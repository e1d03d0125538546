// The floating icon's lift, tilt and shadow over time, and standing still under reduced motion.
#include "screens/FloatingAppIcon.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

TEST(FloatingIconPose, FollowsItsTwoWaves) {
    constexpr double pi = std::numbers::pi;
    struct Row {
        const char* name;
        double seconds;
        qreal lift, tilt, shadow;
    };
    // The lift peaks (downwards) a quarter of its period in, when the tilt is at sin(pi/4).
    const QList<Row> rows{
        {"start", 0, 0, 0, 0.45},
        {"lift at its lowest", pi / 2 / 1.2, 4, 4 * std::sin(pi / 4), 0.55},
        {"lift at its highest", 3 * pi / 2 / 1.2, -4, 4 * std::sin(3 * pi / 4), 0.35},
        {"tilt at its widest", pi / 2 / 0.6, 4 * std::sin(pi), 4, 0.45 + 0.1 * std::sin(pi)},
    };
    for (const Row& row : rows) {
        const FloatingIconPose pose = FloatingIconPose::at(row.seconds, false);
        EXPECT_NEAR(pose.lift, row.lift, 1e-9) << row.name;
        EXPECT_NEAR(pose.tilt, row.tilt, 1e-9) << row.name;
        EXPECT_NEAR(pose.shadowOpacity, row.shadow, 1e-9) << row.name;
    }
}

TEST(FloatingIconPose, ReducedMotionStandsUprightWithoutLiftAtAnyTime) {
    for (double seconds : {0.0, 1.3, 17.0, 1e6}) {
        const FloatingIconPose pose = FloatingIconPose::at(seconds, true);
        EXPECT_EQ(pose.lift, 0) << seconds;
        EXPECT_EQ(pose.tilt, 0) << seconds;
        EXPECT_NEAR(pose.shadowOpacity, 0.45, 1e-12) << seconds;
    }
}
