#include "support/VirtualClock.h"

#include <gtest/gtest.h>
#include <vector>

using namespace std::chrono_literals;
using testing_support::VirtualClock;

namespace {

QCoro::Task<> sleeper(VirtualClock& clock, platform::Millis d, int id, std::vector<std::pair<int, double>>& woke) {
    co_await clock.sleep(d);
    woke.emplace_back(id, clock.seconds());
}

QCoro::Task<int> chain(VirtualClock& clock) {
    for (int i = 0; i < 40; ++i)
        co_await clock.sleep(60ms);
    co_return 7;
}

} // namespace

TEST(VirtualClock, ResumesSleepersInDeadlineOrderAtTheirOwnTime) {
    VirtualClock clock;
    std::vector<std::pair<int, double>> woke;
    auto a = sleeper(clock, 300ms, 1, woke);
    auto b = sleeper(clock, 100ms, 2, woke);
    auto c = sleeper(clock, 100ms, 3, woke);
    clock.advance(250ms);
    ASSERT_EQ(woke.size(), 2u);
    EXPECT_EQ(woke[0], std::make_pair(2, 0.1));
    EXPECT_EQ(woke[1], std::make_pair(3, 0.1));
    EXPECT_DOUBLE_EQ(clock.seconds(), 0.25);
    clock.advance(50ms);
    ASSERT_EQ(woke.size(), 3u);
    EXPECT_EQ(woke[2], std::make_pair(1, 0.3));
}

TEST(VirtualClock, RunsATaskToItsEndInVirtualTime) {
    VirtualClock clock;
    auto task = chain(clock);
    ASSERT_TRUE(clock.runUntilDone(task));
    EXPECT_NEAR(clock.seconds(), 2.4, 1e-9);
}
