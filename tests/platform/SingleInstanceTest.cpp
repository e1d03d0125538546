/*
 * Plays several launches of the program inside one process, each test on a temporary root of its
 * own. The first claim holds the lock file and listens on a local socket; a later claim on the
 * same root finds the lock held, hands its request over that socket and ends. The owner answers
 * from the event loop of the test's thread, so later claims block on threads of their own while
 * that loop runs. The remaining tests put leftovers, a mute owner, an unusable state folder or
 * foreign bytes in the way of that exchange.
 */
#include "platform/SingleInstance.h"

#include "support/EventLoop.h"
#include "support/FilePermissions.h"
#include "support/ScopedEnv.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <iostream>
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

// The order of the members matters: paths is built from dir.path(), so dir has to be initialised
// first. The folder is removed again when the Mac goes out of scope.
struct Mac {
    QTemporaryDir dir;
    MacPaths paths{dir.path(), "tester"};
};

// A later launch: its claim blocks, so it runs on a thread of its own while this one serves the owner.
class LaterLaunch {
public:
    // The lambda copies its arguments, so the caller's may go, but it writes its result through
    // this: the object has to stay where it is until the thread ends. The SingleInstance is a
    // temporary, so even a claim of Claim::first is given up again before the thread finishes.
    explicit LaterLaunch(const MacPaths& paths, std::chrono::milliseconds patience = 3000ms,
                         const QString& flag = {})
        : m_thread(QThread::create(
              [this, paths, patience, flag] { m_claim = SingleInstance(paths).claim(patience, flag); })) {
        m_thread->start();
    }
    // Waits without a time limit, because the thread still writes to m_claim and a running QThread
    // must not be destroyed.
    ~LaterLaunch() { m_thread->wait(); }

    // Its claim, once it ended; the event loop of this thread runs meanwhile. A thread counts as finished
    // while it still emits finished(), before wait() returns, so the claim is read only after a wait.
    std::optional<Claim> served() {
        const bool ended = runEventsUntil([&] { return m_thread->isFinished(); }, 10000);
        // A launch that did not end in time yields nullopt, which equals no Claim, so the
        // comparison in the test fails instead of hanging.
        return ended && m_thread->wait(1000) ? m_claim : std::nullopt;
    }
    // Its claim, with this thread's event loop not running.
    std::optional<Claim> waited() { return m_thread->wait(10000) ? m_claim : std::nullopt; }

private:
    // Written by the launch's thread and read here only after a successful wait(), which takes the
    // place of a mutex.
    std::optional<Claim> m_claim;
    std::unique_ptr<QThread> m_thread;
};

// The connection has no receiver object, so the lambda runs at once in the thread that emits. It
// holds count by reference: the variable has to be there whenever the signal comes.
void countReopens(SingleInstance& instance, int& count) {
    QObject::connect(&instance, &SingleInstance::reopenRequested, [&count] { ++count; });
}

// What a socket file left by a killed owner looks like: bound, nobody listening. Its folder is reached
// through a descriptor, since its whole path may be too long for a socket address.
bool leaveStaleSocket(const QString& path) {
    const int folder = ::open(QFile::encodeName(QFileInfo(path).path()), O_PATH | O_DIRECTORY);
    const QByteArray address =
        "/proc/self/fd/" + QByteArray::number(folder) + "/" + QFile::encodeName(QFileInfo(path).fileName());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un socketAddress{};
    socketAddress.sun_family = AF_UNIX;
    // The zeroed struct supplies the closing null byte. With descriptor 12 and a name of 40
    // characters the address takes 14 + 2 + 1 + 40 = 57 bytes, well within the 108 that Linux
    // gives sun_path.
    std::copy(address.cbegin(), address.cend(), socketAddress.sun_path);
    const bool bound = folder >= 0 && fd >= 0 &&
                       ::bind(fd, reinterpret_cast<sockaddr*>(&socketAddress), sizeof socketAddress) == 0;
    ::close(fd);
    ::close(folder);
    // Closing a bound Unix socket does not remove its file, and that file is the leftover the test
    // needs.
    return bound && QFileInfo(path).exists();
}

// Derived from the lock file's path, so the tests follow if the state folder moves.
QString stateFolder(const Mac& mac) {
    return QFileInfo(SingleInstance::lockFilePath(mac.paths)).path();
}

} // namespace

TEST(SingleInstance, ALaterLaunchHandsItsRequestToTheFirstAndEnds) {
    Mac mac;
    // The list names the flags this owner takes from later launches; they arrive by flagRequested,
    // apart from plain reopen requests.
    SingleInstance first(mac.paths, {"--bienvenida", "--abrir-editor"});
    int reopens = 0;
    countReopens(first, reopens);
    QStringList flags;
    QObject::connect(&first, &SingleInstance::flagRequested,
                     [&](const QString& flag) { flags.append(flag); });
    ASSERT_EQ(first.claim(), Claim::first);
    EXPECT_TRUE(first.isListening());
    EXPECT_TRUE(QFile::exists(SingleInstance::lockFilePath(mac.paths)));

    for (int launch = 1; launch <= 2; ++launch) {
        LaterLaunch later(mac.paths);
        EXPECT_EQ(later.served(), Claim::handedOver) << launch;
        // The end of the later claim and the signal are separate events, so the count is waited
        // for. It must be 1 after the first round and 2 after the second: one signal for each
        // launch.
        ASSERT_TRUE(runEventsUntil([&] { return reopens == launch; })) << launch;
    }
    LaterLaunch withFlag(mac.paths, 3000ms, "--abrir-editor");
    EXPECT_EQ(withFlag.served(), Claim::handedOver);
    ASSERT_TRUE(runEventsUntil([&] { return !flags.isEmpty(); }));
    EXPECT_EQ(flags, QStringList{"--abrir-editor"});
    // A launch with a flag does not count as a reopen as well, so the count stays at 2.
    EXPECT_EQ(reopens, 2);
    // The socket lies in the state folder without a runtime folder, never in the shared temporary one.
    EXPECT_EQ(QFileInfo(SingleInstance::socketPath(mac.paths)).path(), stateFolder(mac));
    EXPECT_FALSE(QFileInfo::exists(QDir::tempPath() + "/" + SingleInstance::serverName(mac.paths.root())));
    // Another Mac is another program.
    Mac other;
    // Another root has another lock, so this claim succeeds while first still holds its own.
    LaterLaunch elsewhere(other.paths);
    EXPECT_EQ(elsewhere.served(), Claim::first);
    EXPECT_EQ(reopens, 2);
}

TEST(SingleInstance, TheNameIsShortFixedAndOneForEverySpellingOfTheRoot) {
    Mac mac;
    Mac other;
    // The folder must exist, since the spelling "sub/.." below leads back to the root on disk only
    // through a real folder.
    ASSERT_TRUE(QDir().mkpath(mac.dir.path() + "/sub"));
    const QString link = other.dir.path() + "/link";
    ASSERT_TRUE(QFile::link(mac.dir.path(), link));
    const QString name = SingleInstance::serverName(mac.dir.path());
    // The name becomes part of a socket address, which has little room, hence an upper bound on
    // its length.
    EXPECT_LE(name.size(), 40);
    EXPECT_TRUE(QRegularExpression("^[a-z0-9-]+$").match(name).hasMatch()) << name.toStdString();
    for (const QString& spelling : {mac.dir.path() + "/", mac.dir.path() + "/sub/..", link})
        EXPECT_EQ(SingleInstance::serverName(spelling), name) << spelling.toStdString();
    EXPECT_NE(SingleInstance::serverName(other.dir.path()), name);
}

TEST(SingleInstance, TheSocketLiesInTheUsersRuntimeFolder) {
    Mac mac;
    QTemporaryDir runtime;
    const QString inState = stateFolder(mac) + "/" + SingleInstance::serverName(mac.paths.root());
    {
        // Declared before the launches, so it is destroyed after them: the owner and the later
        // launch both see the variable for as long as they live.
        testing_support::ScopedEnv set("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
        EXPECT_EQ(SingleInstance::socketPath(mac.paths),
                  runtime.path() + "/" + SingleInstance::serverName(mac.paths.root()));
        SingleInstance first(mac.paths);
        ASSERT_EQ(first.claim(), Claim::first);
        EXPECT_TRUE(first.isListening());
        LaterLaunch later(mac.paths);
        EXPECT_EQ(later.served(), Claim::handedOver);
    }
    // A runtime folder that is named but does not exist counts as none, and the socket path falls
    // back to the state folder.
    testing_support::ScopedEnv missing("XDG_RUNTIME_DIR", QFile::encodeName(runtime.filePath("gone")));
    EXPECT_EQ(SingleInstance::socketPath(mac.paths), inState);
}

// Launches of one Mac may come from different environments (a login item, a terminal, a script): a later
// launch finds the owner wherever the owner's environment put the socket.
TEST(SingleInstance, ALaterLaunchFromAnotherEnvironmentFindsTheOwner) {
    QTemporaryDir runtime;
    QTemporaryDir otherRuntime;
    const QByteArray own = QFile::encodeName(runtime.path());
    const QByteArray other = QFile::encodeName(otherRuntime.path());
    const struct Row {
        const char* name;
        std::optional<QByteArray> ownerRuntime; // none: unset
        std::optional<QByteArray> laterRuntime;
    } rows[] = {
        {"the later launch has no runtime folder", own, std::nullopt},
        {"the later launch has another one", own, other},
        {"only the later launch has one", std::nullopt, other},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Mac mac;
        const auto environment = [](const std::optional<QByteArray>& value) {
            // Held by pointer so that the owner's setting can be ended before its scope does;
            // without a value the variable is unset.
            return value ? std::make_unique<testing_support::ScopedEnv>("XDG_RUNTIME_DIR", *value)
                         : std::make_unique<testing_support::ScopedEnv>("XDG_RUNTIME_DIR");
        };
        auto ownerEnvironment = environment(row.ownerRuntime);
        SingleInstance first(mac.paths);
        int reopens = 0;
        countReopens(first, reopens);
        ASSERT_EQ(first.claim(), Claim::first);
        ASSERT_TRUE(first.isListening());
        // Ends the owner's setting before the later one begins. The owner goes on listening where
        // it started.
        ownerEnvironment.reset();

        // The environment belongs to the whole process, so it has to be in place before the
        // launch's thread starts. Declared before later, it also outlasts that thread, whose
        // destructor waits.
        const auto laterEnvironment = environment(row.laterRuntime);
        LaterLaunch later(mac.paths, 1000ms);
        EXPECT_EQ(later.served(), Claim::handedOver);
        EXPECT_TRUE(runEventsUntil([&] { return reopens == 1; }));
    }
}

// Whatever a killed owner left, or anything else in the lock's or the socket's place, never keeps the
// program from starting, nor lets a later launch run beside it.
TEST(SingleInstance, LeftoversOfAKilledOwnerDoNotBlockANewStart) {
    const auto lockPath = [](const Mac& mac) { return SingleInstance::lockFilePath(mac.paths); };
    const struct Row {
        const char* name;
        // Puts the leftover in place and tells whether that worked. The folders get another one
        // inside, so they cannot be removed as empty ones.
        std::function<bool(const Mac&)> leave;
        bool lockAside; // kept aside for a fresh lock file
    } rows[] = {
        {"a lock file",
         [&](const Mac& mac) {
             // The file has content but nobody holds a lock on it: its mere presence must not pass
             // for a running owner.
             QFile file(lockPath(mac));
             return file.open(QIODevice::WriteOnly) && file.write("4242\n") > 0;
         },
         false},
        {"a socket nobody listens on",
         [](const Mac& mac) { return leaveStaleSocket(SingleInstance::socketPath(mac.paths)); }, false},
        {"a folder at the socket's path",
         [](const Mac& mac) { return QDir().mkpath(SingleInstance::socketPath(mac.paths) + "/inside"); },
         false},
        {"a folder in the lock file's place",
         [&](const Mac& mac) { return QDir().mkpath(lockPath(mac) + "/inside"); }, true},
        {"a FIFO in the lock file's place",
         [&](const Mac& mac) { return ::mkfifo(QFile::encodeName(lockPath(mac)).constData(), 0600) == 0; },
         true},
        {"a link in the lock file's place",
         [&](const Mac& mac) {
             QFile target(mac.dir.filePath("elsewhere"));
             return target.open(QIODevice::WriteOnly) && QFile::link(target.fileName(), lockPath(mac));
         },
         true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Mac mac;
        // The leftovers go straight into this folder, and neither opening a file nor making a FIFO
        // or a link creates missing parents.
        ASSERT_TRUE(QDir().mkpath(stateFolder(mac)));
        ASSERT_TRUE(row.leave(mac));
        SingleInstance first(mac.paths);
        ASSERT_EQ(first.claim(), Claim::first);
        EXPECT_TRUE(first.isListening());
        // isFile() follows links and would be true for a link to a file, so the link is ruled out
        // separately.
        EXPECT_TRUE(QFileInfo(lockPath(mac)).isFile() && !QFileInfo(lockPath(mac)).isSymLink());
        // QDir::System is needed for the FIFO, which a plain listing leaves out. An ordinary
        // leftover lock file gives 0 entries set aside; a folder, FIFO or link in its place gives
        // 1.
        EXPECT_EQ(QDir(stateFolder(mac))
                      .entryList({"instancia.lock.ilegible-*"}, QDir::AllEntries | QDir::System)
                      .size(),
                  row.lockAside ? 1 : 0);
        // Shows that the lock taken after the clearing really holds: a second launch meets it and
        // hands over.
        LaterLaunch later(mac.paths);
        EXPECT_EQ(later.served(), Claim::handedOver);
    }
}

// Without a lock nothing keeps a second writer of the same files out: the launch does not run at all.
TEST(SingleInstance, WhereNoLockCanBeHeldTheLaunchDoesNotRun) {
    const struct Row {
        const char* name;
        std::function<bool(const Mac&)> make;
        // A piece of the failure text that tells the two causes apart.
        const char* reason;
    } rows[] = {
        {"the state folder is a file",
         [](const Mac& mac) {
             // Only the parent is made as a folder; the state folder's own name then goes to a
             // plain file.
             QDir().mkpath(QFileInfo(stateFolder(mac)).path());
             QFile file(stateFolder(mac));
             return file.open(QIODevice::WriteOnly);
         },
         "no es una carpeta"},
        {"the state folder is read-only",
         [](const Mac& mac) {
             // Mode 0500 lets the folder be listed and entered, but nothing can be created in it.
             return QDir().mkpath(stateFolder(mac)) &&
                    ::chmod(QFile::encodeName(stateFolder(mac)).constData(), 0500) == 0;
         },
         "permiso"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Mac mac;
        ASSERT_TRUE(row.make(mac));
        // Root writes into read-only folders; the child does not.
        const auto status = testing_support::inChildKeepingToFilePermissions([&] {
            SingleInstance instance(mac.paths);
            const Claim claim = instance.claim(300ms);
            const QString& failure = instance.failure();
            // The refusal has to be complete: the claim says unguarded, nothing listens, and the
            // failure names the cause and ends with the lock file's path in brackets.
            const bool refused = claim == Claim::unguarded && !instance.isListening() &&
                                 failure.contains(QLatin1String(row.reason)) &&
                                 failure.endsWith(SingleInstance::lockFilePath(mac.paths) + ")");
            if (!refused)
                std::cerr << "claim " << int(claim) << ", failure: " << failure.toStdString() << '\n';
            return refused ? 0 : 1;
        });
        EXPECT_EQ(status, 0);
        EXPECT_FALSE(QFileInfo::exists(SingleInstance::lockFilePath(mac.paths)));
        ::chmod(QFile::encodeName(stateFolder(mac)).constData(), 0700);
    }
}

TEST(SingleInstance, AnOwnerThatDoesNotAnswerLetsTheLaterLaunchEndUnanswered) {
    Mac mac;
    // O_CREAT makes the file but not the folders above it.
    QDir().mkpath(QFileInfo(SingleInstance::lockFilePath(mac.paths)).path());
    const int held =
        ::open(QFile::encodeName(SingleInstance::lockFilePath(mac.paths)), O_RDWR | O_CREAT, 0600);
    ASSERT_GE(held, 0);
    // flock() ties the lock to this open file and not to the process, so the claim below meets it
    // although it runs in the same process.
    ASSERT_EQ(::flock(held, LOCK_EX), 0);

    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(SingleInstance(mac.paths).claim(300ms), Claim::unanswered);
    // The patience is 300 ms; the wider bound leaves room for a slow machine and still catches a
    // claim that waits on regardless.
    EXPECT_LT(clock.elapsed(), 1500);

    // An owner that ends while the launch waits leaves the Mac to it. Only a launch that found the lock
    // held knocks at the owner's socket, so the knock says the launch is waiting; the lock goes before the
    // knock is turned away unanswered.
    const QString socket = SingleInstance::socketPath(mac.paths);
    const int folder = ::open(QFile::encodeName(QFileInfo(socket).path()), O_PATH | O_DIRECTORY);
    ASSERT_GE(folder, 0);
    // Stands in for an owner that accepts a connection and never replies.
    QLocalServer owner;
    ASSERT_TRUE(owner.listen(QStringLiteral("/proc/self/fd/%1/").arg(folder) + QFileInfo(socket).fileName()))
        << owner.errorString().toStdString();
    LaterLaunch later(mac.paths, 5000ms);
    // Blocks until the launch knocks, without an event loop. Closing held any earlier could let
    // the launch find the lock free at its first try, and the waiting would go untested.
    ASSERT_TRUE(owner.waitForNewConnection(10000)) << "the launch never knocked";
    ::close(held);
    std::unique_ptr<QLocalSocket> knock(owner.nextPendingConnection());
    // Drops the connection with no acknowledgement. The lock is already free by now, so the launch
    // can take it and end as first.
    knock->abort();
    // No SingleInstance here has to answer, so the event loop need not run.
    EXPECT_EQ(later.waited(), Claim::first);
    ::close(folder);
}

// The socket is open to any process of the user: only the fixed requests, whole, are taken.
TEST(SingleInstance, OnlyTheFixedRequestsAreTakenAndEveryConnectionEnds) {
    Mac mac;
    SingleInstance first(mac.paths, {"--abrir-editor"});
    int reopens = 0;
    countReopens(first, reopens);
    QStringList flags;
    QObject::connect(&first, &SingleInstance::flagRequested,
                     [&](const QString& flag) { flags.append(flag); });
    ASSERT_EQ(first.claim(), Claim::first);

    const struct Row {
        const char* name;
        QByteArray sent;
        // What the owner is to make of the bytes: at most one of a reopen and a flag, and neither
        // for anything but an exact request.
        bool reopens;
        QStringList flags;
    } rows[] = {
        {"the request", SingleInstance::reopenRequest, true, {}},
        {"the request cut short", SingleInstance::reopenRequest.chopped(1), false, {}},
        {"the request and more", SingleInstance::reopenRequest + "reopen\n", false, {}},
        {"another word", "REOPEN\n", false, {}},
        {"a flood", QByteArray(1 << 20, 'x'), false, {}},
        {"nothing", {}, false, {}},
        {"a flag it takes", SingleInstance::flagRequest("--abrir-editor"), false, {"--abrir-editor"}},
        {"a flag it does not take", SingleInstance::flagRequest("--probar-motor"), false, {}},
        {"a flag and more", SingleInstance::flagRequest("--abrir-editor") + "x", false, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // One owner serves all the rows, so what the row before left is cleared first.
        reopens = 0;
        flags.clear();
        QLocalSocket client;
        int folder = ::open(QFile::encodeName(stateFolder(mac)), O_PATH | O_DIRECTORY);
        client.connectToServer(QStringLiteral("/proc/self/fd/%1/").arg(folder) +
                               SingleInstance::serverName(mac.paths.root()));
        ::close(folder);
        ASSERT_TRUE(client.waitForConnected(2000));
        client.write(row.sent);
        QElapsedTimer clock;
        clock.start();
        // The client never closes the connection itself, so reaching this state means the owner
        // ended it, even for the row that sends nothing and the one that stops a byte short.
        ASSERT_TRUE(runEventsUntil([&] { return client.state() == QLocalSocket::UnconnectedState; }, 5000))
            << "the owner keeps the connection open";
        EXPECT_LT(clock.elapsed(), 3000);
        EXPECT_EQ(reopens, row.reopens ? 1 : 0);
        EXPECT_EQ(flags, row.flags);
        // Bytes received before the disconnect can still be read. Only a request that was taken is
        // acknowledged: "--abrir-editor" gets the reply, the same request with an "x" after it
        // gets nothing.
        EXPECT_EQ(client.readAll(),
                  row.reopens || !row.flags.isEmpty() ? SingleInstance::acknowledgement : QByteArray());
    }
}
