/*
 * Checks when the notice holds logind's shutdown delay lock and when it emits willPowerOff. Two
 * tests use a dead connection and need no bus. The others start a private dbus-daemon and connect
 * to it twice, once as logind and once as the program under test. Both ends live in the test's own
 * thread, so requests, replies and signals are handled only while events run, which is why the
 * tests wait with runEventsUntil().
 */
#include "platform/PowerOffNotice.h"

#include "support/EventLoop.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDeadlineTimer>
#include <QProcess>
#include <QStandardPaths>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

using platform::LogindPowerOffNotice;
using testing_support::runEventsUntil;

namespace {

// A message handler is a plain function pointer and can carry no state, so the messages land in a
// global that each test clears before installing the handler.
QStringList g_messages;
void recordMessage(QtMsgType, const QMessageLogContext&, const QString& message) {
    g_messages += message;
}

// Counts the notice's announcements into `count`.
void countAnnouncements(LogindPowerOffNotice& notice, int& count) {
    // The connection keeps a reference to `count`, which therefore has to outlive the last
    // emission.
    QObject::connect(&notice, &LogindPowerOffNotice::willPowerOff, [&count] { ++count; });
}

} // namespace

TEST(PowerOffNotice, WithoutABusNothingIsAnnouncedOrReported) {
    g_messages.clear();
    // The inner block ends before the old handler is put back, so anything logged by the notice's
    // destructor is recorded as well.
    const QtMessageHandler previous = qInstallMessageHandler(recordMessage);
    {
        const QDBusConnection noBus = QDBusConnection::connectToBus(
            QStringLiteral("unix:path=/nonexistent/quorvane-bus"), "quorvane-no-bus");
        ASSERT_FALSE(noBus.isConnected());
        LogindPowerOffNotice notice(noBus);
        int announced = 0;
        countAnnouncements(notice, announced);
        QCoreApplication::processEvents();
        EXPECT_EQ(announced, 0);
        EXPECT_FALSE(notice.holdsDelayLock());
        QDBusConnection::disconnectFromBus("quorvane-no-bus");
    }
    qInstallMessageHandler(previous);
    EXPECT_TRUE(g_messages.isEmpty()) << g_messages.join('\n').toStdString();
}

TEST(PowerOffNotice, OnlyAShutdownThatStartsIsAnnounced) {
    LogindPowerOffNotice notice(QDBusConnection(QStringLiteral("quorvane-never-connected")));
    int announced = 0;
    countAnnouncements(notice, announced);
    // The expected counts are running totals, as `announced` is not reset between rows: a false
    // leaves the total at 0 or 1, and the second true raises it to 2.
    struct Row {
        bool starting;
        int announced;
    } rows[] = {{false, 0}, {true, 1}, {false, 1}, {true, 2}};
    for (const Row& row : rows) {
        notice.prepareForShutdown(row.starting);
        EXPECT_EQ(announced, row.announced) << "starting=" << row.starting;
    }
}

namespace {

// Plays logind on a private bus: hands out delay locks (the write end of a pipe whose read end it keeps,
// so a lock is held while any copy of the write end is open) and broadcasts PrepareForShutdown.
class FakeLogind : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Manager")
public:
    ~FakeLogind() override {
        for (const int fd : readEnds)
            ::close(fd);
    }

    // Whether the latest lock handed out is still held by someone.
    bool latestLockHeld() const {
        // Nothing is ever written to the pipe, so poll() returns 0 while a write end is open. When
        // the last copy closes, the hang-up makes it return 1, even though only POLLIN was asked
        // for. With no lock handed out there is nothing to hold.
        if (readEnds.isEmpty()) return false;
        pollfd p{readEnds.last(), POLLIN, 0};
        return ::poll(&p, 1, 0) == 0;
    }

    QStringList lastArguments;
    // Grows by one for each lock granted, so its size also tells how many times a lock was taken.
    QList<int> readEnds;

public slots:
    // The slot's name and parameter types form the D-Bus method that callers see, so renaming it
    // or changing a type breaks the call.
    QDBusUnixFileDescriptor Inhibit(const QString& what, const QString& who, const QString& why,
                                    const QString& mode) {
        lastArguments = {what, who, why, mode};
        int fds[2];
        // Without O_CLOEXEC a child process started meanwhile could inherit the write end and make
        // a released lock look held.
        if (::pipe2(fds, O_CLOEXEC) != 0) return {};
        readEnds += fds[0];
        // The original is closed as soon as the copy exists; left open here, it would keep
        // latestLockHeld() true whatever the receiver does.
        QDBusUnixFileDescriptor lock(fds[1]); // keeps its own copy
        ::close(fds[1]);
        return lock;
    }
};

class PowerOffNoticeOnABus : public ::testing::Test {
protected:
    void SetUp() override {
        const QString daemon = QStandardPaths::findExecutable("dbus-daemon");
        // TearDown() still runs after a skip, so it has to cope with a daemon that was not
        // started.
        if (daemon.isEmpty()) GTEST_SKIP() << "dbus-daemon is not installed";
        // With --nofork the daemon stays the direct child of m_daemon, so kill() reaches it.
        m_daemon.start(daemon, {"--session", "--nofork", "--print-address=1"});
        ASSERT_TRUE(m_daemon.waitForStarted(5000));
        QByteArray address;
        const QDeadlineTimer deadline(5000);
        // The address may arrive in pieces and is complete only at the newline. The loop gives up
        // after five seconds in all, or after one second without output.
        while (!address.contains('\n') && !deadline.hasExpired() && m_daemon.waitForReadyRead(1000))
            address += m_daemon.readAllStandardOutput();
        ASSERT_TRUE(address.contains('\n')) << "dbus-daemon printed no address";
        m_address = QString::fromUtf8(address.trimmed());

        m_logindBus = QDBusConnection::connectToBus(m_address, "quorvane-test-logind");
        ASSERT_TRUE(m_logindBus.isConnected());
        // Owning this name is what routes calls addressed to logind to the fake.
        ASSERT_TRUE(m_logindBus.registerService("org.freedesktop.login1"));
        ASSERT_TRUE(m_logindBus.registerObject("/org/freedesktop/login1", &m_logind,
                                               QDBusConnection::ExportAllSlots));
        m_programBus = QDBusConnection::connectToBus(m_address, "quorvane-test-program");
        ASSERT_TRUE(m_programBus.isConnected());
    }

    void TearDown() override {
        // connectToBus() returns an existing connection of the same name, so both names are freed
        // before the next test connects to its own daemon.
        QDBusConnection::disconnectFromBus("quorvane-test-program");
        QDBusConnection::disconnectFromBus("quorvane-test-logind");
        if (m_daemon.state() != QProcess::NotRunning) {
            m_daemon.kill();
            m_daemon.waitForFinished(5000);
        }
    }

    // Sending only queues the signal; callers have to run events before the notice can react. A
    // failed assertion here leaves this helper, not the calling test.
    void broadcastPrepareForShutdown(bool starting) {
        QDBusMessage signal = QDBusMessage::createSignal(
            "/org/freedesktop/login1", "org.freedesktop.login1.Manager", "PrepareForShutdown");
        signal << starting;
        ASSERT_TRUE(m_logindBus.send(signal));
    }

    QProcess m_daemon;
    QString m_address;
    FakeLogind m_logind;
    // QDBusConnection has no default constructor, so these are placeholders until SetUp() assigns
    // real connections.
    QDBusConnection m_logindBus{QString()};
    QDBusConnection m_programBus{QString()};
};

} // namespace

TEST_F(PowerOffNoticeOnABus, HoldsTheShutdownUntilTheHandlersHaveRun) {
    LogindPowerOffNotice notice(m_programBus);
    ASSERT_TRUE(runEventsUntil([&] { return notice.holdsDelayLock(); })) << "no delay lock was taken";
    EXPECT_EQ(m_logind.lastArguments.value(0).toStdString(), "shutdown");
    EXPECT_EQ(m_logind.lastArguments.value(3).toStdString(), "delay");
    EXPECT_TRUE(m_logind.latestLockHeld());

    // Sampled inside the handler, because afterwards the lock is gone and the order could no
    // longer be seen.
    bool heldDuringHandler = false;
    int announced = 0;
    QObject::connect(&notice, &LogindPowerOffNotice::willPowerOff, [&] {
        heldDuringHandler = m_logind.latestLockHeld();
        ++announced;
    });
    broadcastPrepareForShutdown(true);
    ASSERT_TRUE(runEventsUntil([&] { return announced == 1; })) << "the power-off was not announced";
    EXPECT_TRUE(heldDuringHandler);
    // No events run between the announcement and these checks, so the release has to be part of
    // handling the same signal.
    EXPECT_FALSE(notice.holdsDelayLock());
    EXPECT_FALSE(m_logind.latestLockHeld()) << "the shutdown is still held up after the handlers ran";

    // A shutdown called off: the lock is taken again for the next one.
    broadcastPrepareForShutdown(false);
    ASSERT_TRUE(runEventsUntil([&] { return notice.holdsDelayLock(); }))
        << "no new delay lock after the cancel";
    // One lock from the start and one taken after the cancel.
    EXPECT_EQ(m_logind.readEnds.size(), 2);
    EXPECT_TRUE(m_logind.latestLockHeld());
    EXPECT_EQ(announced, 1);
}

TEST_F(PowerOffNoticeOnABus, WithoutLogindOnTheBusItStaysQuiet) {
    // Released by a call the bus answers, so logind is surely gone before the notice asks for a lock (a
    // connection that is merely dropped goes in the bus's own time).
    ASSERT_TRUE(m_logindBus.unregisterService("org.freedesktop.login1"));
    // Asked over the program's connection, since that is the one the notice will use.
    ASSERT_FALSE(m_programBus.interface()->isServiceRegistered("org.freedesktop.login1").value());
    g_messages.clear();
    const QtMessageHandler previous = qInstallMessageHandler(recordMessage);
    {
        LogindPowerOffNotice notice(m_programBus);
        // The lock request fails with "service unknown". The bus answers one connection in order, so
        // once a ping has come back that answer has arrived too; then let it be handled.
        m_programBus.call(QDBusMessage::createMethodCall("org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                         "org.freedesktop.DBus.Peer", "Ping"));
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        EXPECT_FALSE(notice.holdsDelayLock());
    }
    qInstallMessageHandler(previous);
    EXPECT_TRUE(g_messages.isEmpty()) << g_messages.join('\n').toStdString();
}

#include "PowerOffNoticeTest.moc"
