/*
 * Checks the clock that the other tests rely on: sleeping coroutines wake in deadline order, each
 * at its own virtual time, and a sleep tied to an object ends with that object. A QCoro task runs
 * at once up to its first suspension, so calling one of the helper coroutines already puts it to
 * sleep. After that only advance() or runUntilDone() moves virtual time. The owner test runs the
 * same steps on the steady clock as well.
 */
#include "support/VirtualClock.h"

#include <QObject>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <vector>

using namespace std::chrono_literals;
using testing_support::VirtualClock;

namespace {

// The coroutine keeps references, so the clock and `woke` must outlive the task.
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
    // Equal deadlines wake in the order they were set, 2 before 3. Both read 0.1 s, their own
    // deadline, though the whole advance goes to 0.25 s.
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
    // 40 sleeps of 60 ms make 2.4 s.
    EXPECT_NEAR(clock.seconds(), 2.4, 1e-9);
}

namespace {

// `answer` has three states: empty while the wait goes on, false when the owner went first, true
// when the full time passed.
QCoro::Task<> ownedSleeper(platform::Clock& clock, platform::Millis d, const QObject& owner,
                           std::optional<bool>& answer) {
    answer = co_await clock.sleepWith(d, owner);
}

} // namespace

// A wait tied to an object must end the moment the object goes, on either clock, or its coroutine is
// left asleep for good once the object (or the program) is gone.
TEST(ClockTest, ASleepWithAnOwnerEndsWhenTheOwnerGoesAndOnlyThen) {
    VirtualClock virtualClock;
    platform::SteadyClock steadyClock;
    for (platform::Clock* clock :
         {static_cast<platform::Clock*>(&virtualClock), static_cast<platform::Clock*>(&steadyClock)}) {
        auto owner = std::make_unique<QObject>();
        std::optional<bool> early;
        auto cut = ownedSleeper(*clock, 10s, *owner, early);
        EXPECT_FALSE(early.has_value());
        owner.reset();
        EXPECT_EQ(early, false) << "the owner went, and the sleeper with it";

        QObject kept;
        std::optional<bool> whole;
        auto full = ownedSleeper(*clock, 5ms, kept, whole);
        // Virtual time stands still until advanced, whereas the steady clock needs real time and a
        // running event loop, which waitFor provides.
        if (clock == &virtualClock)
            virtualClock.advance(5ms);
        else
            QCoro::waitFor(full);
        EXPECT_EQ(whole, true);
    }
    EXPECT_EQ(virtualClock.sleepers(), 0u);
    // Only the full 5 ms wait counts; the 10 s one was cut short.
    EXPECT_NEAR(virtualClock.seconds(), 0.005, 1e-9) << "the early end takes no time";
}
