/*
 * Raises real signals in the test process and checks how PosixTerminationSignals turns them into
 * terminationRequested. Each test builds the instance before raising anything, since the default
 * action of these signals would end the process. Recorder keeps the numbers in the order they
 * arrive, and runEventsUntil turns the event loop, without which nothing is delivered. The last
 * test looks at the process-wide handlers before, during and after an instance's life.
 */
#include "platform/TerminationSignals.h"

#include "support/EventLoop.h"

#include <QList>
#include <csignal>
#include <gtest/gtest.h>
#include <iterator>

using platform::PosixTerminationSignals;
using testing_support::runEventsUntil;

namespace {
// The connection has no context object and its lambda holds `this`, so no events may run once a
// recorder is gone while its signals_ still lives.
struct Recorder {
    explicit Recorder(PosixTerminationSignals& signals_) {
        QObject::connect(&signals_, &PosixTerminationSignals::terminationRequested,
                         [this](int sig) { requests.append(sig); });
    }
    QList<int> requests;
};
} // namespace

TEST(TerminationSignals, EachSignalBecomesOneRequestThroughTheEventLoop) {
    for (const int sig : {SIGTERM, SIGINT, SIGHUP}) {
        PosixTerminationSignals signals_;
        ASSERT_TRUE(signals_.isActive()) << sig;
        Recorder recorder(signals_);
        ASSERT_EQ(std::raise(sig), 0) << sig;
        // The handler only wrote to the pipe; the request comes through the event loop.
        EXPECT_TRUE(recorder.requests.isEmpty()) << sig;
        ASSERT_TRUE(runEventsUntil([&] { return !recorder.requests.isEmpty(); })) << sig;
        EXPECT_EQ(recorder.requests, QList<int>{sig});
    }
}

TEST(TerminationSignals, SignalsRaisedBeforeTheLoopRunsAreAllDelivered) {
    PosixTerminationSignals signals_;
    Recorder recorder(signals_);
    std::raise(SIGINT);
    std::raise(SIGTERM);
    // Waiting for a non-empty list would be satisfied by SIGINT alone, before SIGTERM had been
    // read.
    ASSERT_TRUE(runEventsUntil([&] { return recorder.requests.size() >= 2; }));
    EXPECT_EQ(recorder.requests, (QList<int>{SIGINT, SIGTERM}));
}

TEST(TerminationSignals, TheEarlierHandlersComeBackWhenItEnds) {
    // SIG_IGN serves as a marker: it differs from the default action, so finding it again later
    // proves a real restore.
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    const int handled[] = {SIGTERM, SIGINT, SIGHUP};
    struct sigaction saved[std::size(handled)]{};
    for (std::size_t i = 0; i < std::size(handled); ++i)
        ASSERT_EQ(sigaction(handled[i], &ignore, &saved[i]), 0) << handled[i];
    {
        PosixTerminationSignals signals_;
        for (const int sig : handled) {
            struct sigaction during {};
            sigaction(sig, nullptr, &during);
            EXPECT_NE(during.sa_handler, SIG_IGN) << sig;
        }
    }
    for (const int sig : handled) {
        struct sigaction after {};
        sigaction(sig, nullptr, &after);
        EXPECT_EQ(after.sa_handler, SIG_IGN) << sig;
    }
    {
        // And a new instance works once the first is gone.
        PosixTerminationSignals again;
        EXPECT_TRUE(again.isActive());
    }
    // Handlers belong to the whole process, so the ones found at the start go back for the tests
    // that follow.
    for (std::size_t i = 0; i < std::size(handled); ++i)
        sigaction(handled[i], &saved[i], nullptr);
}
