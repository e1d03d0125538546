#include "platform/SingleInstance.h"

#include "support/EventLoop.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using platform::MacPaths;
using platform::SingleInstance;
using testing_support::runEventsUntil;
using namespace std::chrono_literals;

namespace {

using Claim = SingleInstance::Claim;

struct Mac {
    QTemporaryDir dir;
    MacPaths paths{dir.path(), "tester"};
};

// A later launch: its claim blocks, so it runs on a thread of its own while this one serves the owner.
class LaterLaunch {
public:
    explicit LaterLaunch(const MacPaths& paths, std::chrono::milliseconds patience = 3000ms)
        : m_thread(
              QThread::create([this, paths, patience] { m_claim = SingleInstance(paths).claim(patience); })) {
        m_thread->start();
    }
    ~LaterLaunch() { m_thread->wait(); }

    // Its claim, once it ended; the event loop of this thread runs meanwhile. A thread counts as finished
    // while it still emits finished(), before wait() returns, so the claim is read only after a wait.
    std::optional<Claim> served() {
        const bool ended = runEventsUntil([&] { return m_thread->isFinished(); }, 10000);
        return ended && m_thread->wait(1000) ? m_claim : std::nullopt;
    }
    // Its claim, with this thread's event loop not running.
    std::optional<Claim> waited() { return m_thread->wait(10000) ? m_claim : std::nullopt; }

private:
    std::optional<Claim> m_claim;
    std::unique_ptr<QThread> m_thread;
};

void countReopens(SingleInstance& instance, int& count) {
    QObject::connect(&instance, &SingleInstance::reopenRequested, [&count] { ++count; });
}

// What a socket file left by a killed owner looks like: bound, nobody listening.
bool leaveStaleSocket(const QString& name) {
    const QByteArray path = QFile::encodeName(QDir::tempPath() + "/" + name);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (fd < 0 || size_t(path.size()) >= sizeof address.sun_path) return false;
    std::copy(path.cbegin(), path.cend(), address.sun_path);
    const bool bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return bound;
}

} // namespace

TEST(SingleInstance, ALaterLaunchHandsItsReopenToTheFirstAndEnds) {
    Mac mac;
    SingleInstance first(mac.paths);
    int reopens = 0;
    countReopens(first, reopens);
    ASSERT_EQ(first.claim(), Claim::first);
    EXPECT_TRUE(first.isListening());
    EXPECT_TRUE(QFile::exists(SingleInstance::lockFilePath(mac.paths)));

    for (int launch = 1; launch <= 2; ++launch) {
        LaterLaunch later(mac.paths);
        EXPECT_EQ(later.served(), Claim::handedOver) << launch;
        ASSERT_TRUE(runEventsUntil([&] { return reopens == launch; })) << launch;
    }
    // Another Mac is another program.
    Mac other;
    LaterLaunch elsewhere(other.paths);
    EXPECT_EQ(elsewhere.served(), Claim::first);
    EXPECT_EQ(reopens, 2);
}

TEST(SingleInstance, TheNameIsShortFixedAndOneForEverySpellingOfTheRoot) {
    Mac mac;
    Mac other;
    ASSERT_TRUE(QDir().mkpath(mac.dir.path() + "/sub"));
    const QString link = other.dir.path() + "/link";
    ASSERT_TRUE(QFile::link(mac.dir.path(), link));
    const QString name = SingleInstance::serverName(mac.dir.path());
    EXPECT_LE(name.size(), 40);
    EXPECT_TRUE(QRegularExpression("^[a-z0-9-]+$").match(name).hasMatch()) << name.toStdString();
    for (const QString& spelling : {mac.dir.path() + "/", mac.dir.path() + "/sub/..", link})
        EXPECT_EQ(SingleInstance::serverName(spelling), name) << spelling.toStdString();
    EXPECT_NE(SingleInstance::serverName(other.dir.path()), name);
}

// Whatever a killed owner left, or an odd lock file, never keeps the program from starting.
TEST(SingleInstance, LeftoversOfAKilledOwnerDoNotBlockANewStart) {
    const struct Row {
        const char* name;
        std::function<bool(const Mac&)> leave;
        bool guarded; // a later launch is still turned into a reopen
    } rows[] = {
        {"a lock file",
         [](const Mac& mac) {
             QDir().mkpath(QFileInfo(SingleInstance::lockFilePath(mac.paths)).path());
             QFile file(SingleInstance::lockFilePath(mac.paths));
             return file.open(QIODevice::WriteOnly) && file.write("4242\n") > 0;
         },
         true},
        {"a socket nobody listens on",
         [](const Mac& mac) { return leaveStaleSocket(SingleInstance::serverName(mac.paths.root())); }, true},
        {"a folder in the lock file's place",
         [](const Mac& mac) { return QDir().mkpath(SingleInstance::lockFilePath(mac.paths)); }, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Mac mac;
        ASSERT_TRUE(row.leave(mac));
        SingleInstance first(mac.paths);
        ASSERT_EQ(first.claim(), Claim::first);
        EXPECT_TRUE(first.isListening());
        if (!row.guarded) continue;
        LaterLaunch later(mac.paths);
        EXPECT_EQ(later.served(), Claim::handedOver);
    }
}

TEST(SingleInstance, AnOwnerThatDoesNotAnswerLetsTheLaterLaunchEndUnanswered) {
    Mac mac;
    QDir().mkpath(QFileInfo(SingleInstance::lockFilePath(mac.paths)).path());
    const int held =
        ::open(QFile::encodeName(SingleInstance::lockFilePath(mac.paths)), O_RDWR | O_CREAT, 0600);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);

    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(SingleInstance(mac.paths).claim(300ms), Claim::unanswered);
    EXPECT_LT(clock.elapsed(), 1500);

    // An owner that ends while the launch waits leaves the Mac to it.
    LaterLaunch later(mac.paths, 5000ms);
    QThread::msleep(200);
    ::close(held);
    EXPECT_EQ(later.waited(), Claim::first);
}

// The socket is open to any process of the user: only the one fixed request, whole, is a reopen.
TEST(SingleInstance, OnlyTheFixedRequestIsTakenAndEveryConnectionEnds) {
    Mac mac;
    SingleInstance first(mac.paths);
    int reopens = 0;
    countReopens(first, reopens);
    ASSERT_EQ(first.claim(), Claim::first);

    const struct Row {
        const char* name;
        QByteArray sent;
        bool reopens;
    } rows[] = {
        {"the request", SingleInstance::reopenRequest, true},
        {"the request cut short", SingleInstance::reopenRequest.chopped(1), false},
        {"the request and more", SingleInstance::reopenRequest + "reopen\n", false},
        {"another word", "REOPEN\n", false},
        {"a flood", QByteArray(1 << 20, 'x'), false},
        {"nothing", {}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        reopens = 0;
        QLocalSocket client;
        client.connectToServer(SingleInstance::serverName(mac.paths.root()));
        ASSERT_TRUE(client.waitForConnected(2000));
        client.write(row.sent);
        QElapsedTimer clock;
        clock.start();
        ASSERT_TRUE(runEventsUntil([&] { return client.state() == QLocalSocket::UnconnectedState; }, 5000))
            << "the owner keeps the connection open";
        EXPECT_LT(clock.elapsed(), 3000);
        EXPECT_EQ(reopens, row.reopens ? 1 : 0);
        EXPECT_EQ(client.readAll(), row.reopens ? SingleInstance::acknowledgement : QByteArray());
    }
}
