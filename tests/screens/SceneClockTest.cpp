// The moving views' clocks keep their own rate beside motion that takes every frame (the pill's ring
// is one), and never tick more often than their interval.
#include "platform/Timeline.h"
#include "screens/FloatingAppIcon.h"
#include "screens/HomeAurora.h"
#include "support/FakePlatform.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

TEST(SceneClock, KeepsItsRateBesideMotionThatTakesEveryFrame) {
    struct Row {
        const char* name;
        std::chrono::milliseconds interval;
    };
    const Row rows[] = {
        {"aurora", Metrics::homeAurora::frameInterval},
        {"floating icon", Metrics::floatingIcon::frameInterval},
    };
    for (const Row& row : rows) {
        testing_support::FakePlatform fake;
        platform::Timeline everyFrame;
        everyFrame.setLoopCount(-1);
        everyFrame.start();
        SceneClock clock(row.interval);
        int frames = 0;
        QObject::connect(&clock, &SceneClock::frame, [&] { ++frames; });
        clock.start();
        const auto span = 6s;
        fake.clock().advance(span);
        const int intervals = int(span / row.interval);
        EXPECT_LE(frames, intervals + 1) << row.name;
        EXPECT_GE(frames, intervals - 1) << row.name;
        clock.stop();
        everyFrame.stop();
    }
}
