#pragma once

#include "platform/Clock.h"

#include <coroutine>
#include <map>
#include <qcoro/qcorotask.h>

namespace testing_support {

// A clock whose time moves only when the test says so. Sleepers resume in deadline order (ties in the
// order they went to sleep), each at its own deadline, so waits of seconds run instantly and exactly.
class VirtualClock final : public platform::Clock {
public:
    explicit VirtualClock(QDateTime wallStart = QDateTime(QDate(2026, 1, 1), QTime(9, 0), Qt::UTC));

    std::chrono::nanoseconds now() const override { return m_now; }
    QDateTime wallNow() const override;
    QCoro::Task<> sleep(platform::Millis d) override;
    // A sleeper whose owner is destroyed leaves the queue and resumes at once, time standing still.
    QCoro::Task<bool> sleepWith(platform::Millis d, const QObject& owner) override;
    // Moves time on at once; blocking sleeps are how the quit path waits.
    void block(platform::Millis d) override;

    // Moves time forward by `d`, resuming every sleeper whose deadline falls inside.
    void advance(platform::Millis d);
    // Resumes sleepers in order until `task` has finished or no sleeper is left; time ends at the
    // last deadline reached. Returns false when the task is still unfinished with nobody asleep.
    template <typename T> bool runUntilDone(const QCoro::Task<T>& task, platform::Millis limit = std::chrono::hours(1)) {
        const auto end = m_now + limit;
        while (!task.isReady()) {
            if (!resumeNext(end))
                return task.isReady();
        }
        return true;
    }
    // Resumes every sleeper within `limit` from now, whatever waits on them.
    void runAll(platform::Millis limit = std::chrono::hours(1));

    double seconds() const { return std::chrono::duration<double>(m_now).count(); }
    std::size_t sleepers() const { return m_sleepers.size(); }
    std::chrono::nanoseconds totalBlocked() const { return m_blocked; }

private:
    struct Key {
        std::chrono::nanoseconds deadline;
        std::uint64_t seq;
        bool operator<(const Key& o) const { return deadline != o.deadline ? deadline < o.deadline : seq < o.seq; }
    };
    struct Awaiter {
        VirtualClock* clock;
        std::chrono::nanoseconds deadline;
        // Where the sleeper was queued, for one that may have to leave the queue early.
        Key* placed = nullptr;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> h) {
            const Key key{deadline, clock->m_seq++};
            clock->m_sleepers.emplace(key, h);
            if (placed) *placed = key;
        }
        void await_resume() const noexcept {}
    };

    bool resumeNext(std::chrono::nanoseconds until);

    std::chrono::nanoseconds m_now{0};
    std::chrono::nanoseconds m_blocked{0};
    std::uint64_t m_seq = 0;
    QDateTime m_wallStart;
    std::map<Key, std::coroutine_handle<>> m_sleepers;
};

} // namespace testing_support
