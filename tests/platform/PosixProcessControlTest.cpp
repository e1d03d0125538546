/*
 * Runs PosixProcessControl against real processes, with a temporary directory as the Mac root. The
 * launch tests place files under that root and name them by their path inside it. A detached child
 * cannot be waited for, so the launched script reports through a file that the test polls. The
 * signal test uses a child owned by QProcess instead, because it needs the child reaped before it
 * asks about the pid again.
 */
#include "platform/PosixProcessControl.h"
#include "support/ScopedEnv.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>
#include <gtest/gtest.h>

using platform::MacPaths;
using platform::PosixProcessControl;
using testing_support::ScopedEnv;

namespace {

bool writeExecutable(const QString& path, const QByteArray& script) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(script) != script.size()) return false;
    // Returning also closes `file`, which matters because Linux can refuse to execute a file that
    // is still open for writing.
    return file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// The lines of a file that a detached program writes, once it appears (a real process: bounded wait).
QStringList awaitLines(const QString& path) {
    QDeadlineTimer deadline(10000);
    while (!QFile::exists(path) && !deadline.hasExpired())
        QThread::msleep(10);
    QFile file(path);
    // After a timeout the open fails and the caller compares against an empty list, so a launch
    // that did nothing shows as a mismatch.
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
}

} // namespace

TEST(PosixProcessControl, LaunchesAProgramOfTheMacRootWithThatRootInItsEnvironment) {
    QTemporaryDir mac;
    // The script writes to a temporary name and renames it, since awaitLines() reads as soon as
    // the file exists and could otherwise see half the output.
    ASSERT_TRUE(writeExecutable(
        mac.path() + "/usr/bin/killall",
        "#!/bin/sh\n"
        "out=\"$QUORVANE_MAC_ROOT/killall.out\"\n"
        "printf '%s\\n' \"$QUORVANE_MAC_ROOT\" \"$QUORVANE_TEST_MARK\" \"$@\" > \"$out.tmp\"\n"
        "mv \"$out.tmp\" \"$out\"\n"));
    // A child that merely inherited this value would write under the wrong root and the expected
    // file would not appear.
    const ScopedEnv otherRoot("QUORVANE_MAC_ROOT", "/some/other/mac");
    const ScopedEnv mark("QUORVANE_TEST_MARK", "passed through");

    PosixProcessControl processes{MacPaths(mac.path())};
    ASSERT_TRUE(processes.launchDetached("/usr/bin/killall", {"Dock", "two words"}));
    EXPECT_EQ(awaitLines(mac.path() + "/killall.out"),
              (QStringList{MacPaths(mac.path()).root(), "passed through", "Dock", "two words"}));
}

TEST(PosixProcessControl, DoesNotLaunchWhatIsNoExecutableOfTheMacRoot) {
    QTemporaryDir mac;
    QDir().mkpath(mac.path() + "/usr/bin/folder");
    QFile plain(mac.path() + "/usr/bin/plain");
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    PosixProcessControl processes{MacPaths(mac.path())};
    // "/bin/sleep" exists on the host, but not in this Mac.
    for (const char* program : {"/usr/bin/killall", "/usr/bin/folder", "/usr/bin/plain", "/bin/sleep"})
        EXPECT_FALSE(processes.launchDetached(program, {"Dock"})) << program;
}

TEST(PosixProcessControl, SignalsOneProcessAndNeverAGroup) {
    QTemporaryDir mac;
    PosixProcessControl processes{MacPaths(mac.path())};
    QProcess sleeper;
    sleeper.start("/bin/sleep", {"60"});
    ASSERT_TRUE(sleeper.waitForStarted(5000));
    // Kept now, because QProcess reports 0 once the child has finished.
    const auto pid = static_cast<qint32>(sleeper.processId());

    EXPECT_TRUE(processes.signal(pid, SIGTERM));
    EXPECT_TRUE(sleeper.waitForFinished(5000));
    if (sleeper.state() != QProcess::NotRunning) {
        sleeper.kill();
        sleeper.waitForFinished(5000);
    }
    // QProcess reports death by a signal as CrashExit, so this tells SIGTERM from sleep ending by
    // itself.
    EXPECT_EQ(sleeper.exitStatus(), QProcess::CrashExit);
    // Reaped: the pid names no process now (signal 0 only checks).
    EXPECT_FALSE(processes.signal(pid, 0));
    // kill(2) reads 0 and -1 as "my group" and "everyone"; signal 0 keeps this test harmless either way.
    EXPECT_FALSE(processes.signal(0, 0));
    EXPECT_FALSE(processes.signal(-1, 0));
}
