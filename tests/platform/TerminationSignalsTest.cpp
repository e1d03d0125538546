#include "platform/TerminationSignals.h"

#include "support/EventLoop.h"

#include <QList>
#include <csignal>
#include <gtest/gtest.h>

using platform::PosixTerminationSignals;
using testing_support::runEventsUntil;

namespace {
struct Recorder {
    explicit Recorder(PosixTerminationSignals& signals_) {
        QObject::connect(&signals_, &PosixTerminationSignals::terminationRequested,
                         [this](int sig) { requests.append(sig); });
    }
    QList<int> requests;
};
} // namespace

TEST(TerminationSignals, EachSignalBecomesOneRequestThroughTheEventLoop) {
    for (const int sig : {SIGTERM, SIGINT}) {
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
    ASSERT_TRUE(runEventsUntil([&] { return recorder.requests.size() >= 2; }));
    EXPECT_EQ(recorder.requests, (QList<int>{SIGINT, SIGTERM}));
}

TEST(TerminationSignals, TheEarlierHandlersComeBackWhenItEnds) {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    struct sigaction savedTerm {
    }, savedInt{};
    ASSERT_EQ(sigaction(SIGTERM, &ignore, &savedTerm), 0);
    ASSERT_EQ(sigaction(SIGINT, &ignore, &savedInt), 0);
    {
        PosixTerminationSignals signals_;
        struct sigaction during {};
        sigaction(SIGTERM, nullptr, &during);
        EXPECT_NE(during.sa_handler, SIG_IGN);
    }
    for (const int sig : {SIGTERM, SIGINT}) {
        struct sigaction after {};
        sigaction(sig, nullptr, &after);
        EXPECT_EQ(after.sa_handler, SIG_IGN) << sig;
    }
    {
        // And a new instance works once the first is gone.
        PosixTerminationSignals again;
        EXPECT_TRUE(again.isActive());
    }
    sigaction(SIGTERM, &savedTerm, nullptr);
    sigaction(SIGINT, &savedInt, nullptr);
}
