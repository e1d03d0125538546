#include "platform/ProcRunningApplications.h"
#include "platform/PropertyList.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <sys/stat.h>
#include <vector>

using platform::MacPaths;
using platform::ProcRunningApplications;

namespace {

// Processes started by a test, killed and reaped however the test ends.
class Processes {
public:
    ~Processes() {
        for (const auto& process : m_processes) {
            process->kill();
            process->waitForFinished(5000);
        }
    }
    // Starts `program` (a long sleep) and gives its pid, or 0 when it could not start.
    qint32 start(const QString& program) {
        auto process = std::make_unique<QProcess>();
        process->start(program, {"60"});
        const bool started = process->waitForStarted(5000);
        const qint32 pid = started ? static_cast<qint32>(process->processId()) : 0;
        m_processes.push_back(std::move(process));
        return pid;
    }

private:
    std::vector<std::unique_ptr<QProcess>> m_processes;
};

// A bundle in `macRoot` whose executables are copies of sleep(1) at the given places inside it.
bool makeBundle(const QString& bundle, const QString& identifier, const QStringList& executables) {
    if (!QDir().mkpath(bundle + "/Contents")) return false;
    QFile info(bundle + "/Contents/Info.plist");
    if (!info.open(QIODevice::WriteOnly) ||
        info.write(*platform::PropertyList::encodeXml(QVariantMap{{"CFBundleIdentifier", identifier}})) < 0)
        return false;
    for (const QString& executable : executables) {
        const QString path = bundle + "/" + executable;
        if (!QDir().mkpath(QFileInfo(path).path()) || !QFile::copy("/bin/sleep", path)) return false;
    }
    return true;
}

} // namespace

TEST(ProcRunningApplications, FindsTheBundleOfAnExecutable) {
    struct Row {
        const char* executable;
        std::optional<QString> bundle;
    } rows[] = {
        {"/mac/System/Library/CoreServices/Dock.app/Contents/MacOS/Dock",
         "/mac/System/Library/CoreServices/Dock.app"},
        {"/mac/Applications/A B.app/Contents/MacOS/helper", "/mac/Applications/A B.app"},
        {"/mac/Applications/A.app/Contents/Resources/helper", std::nullopt},
        {"/mac/Applications/A.app/Contents/MacOS/Sub/tool", std::nullopt},
        {"/mac/Applications/A/Contents/MacOS/A", std::nullopt},
        {"/mac/Applications/.app/Contents/MacOS/A", std::nullopt},
        {"/usr/bin/sleep", std::nullopt},
    };
    for (const Row& row : rows)
        EXPECT_EQ(ProcRunningApplications::bundleOfExecutable(row.executable), row.bundle) << row.executable;
}

TEST(ProcRunningApplications, ListsTheProcessesOfABundleInThisMacOnly) {
    QTemporaryDir mac, otherMac;
    // A name beyond ASCII, as the link's bytes are looked at before they are decoded.
    const QString bundle = mac.path() + QString::fromUtf8("/Applications/Dormilón ñ.app");
    ASSERT_TRUE(makeBundle(bundle, "org.example.sleeper",
                           {"Contents/MacOS/Sleeper", "Contents/MacOS/Second", "Contents/Resources/helper"}));

    Processes processes;
    const qint32 first = processes.start(bundle + "/Contents/MacOS/Sleeper");
    const qint32 second = processes.start(bundle + "/Contents/MacOS/Second");
    const qint32 helper = processes.start(bundle + "/Contents/Resources/helper");
    ASSERT_NE(first, 0);
    ASSERT_NE(second, 0);
    ASSERT_NE(helper, 0);

    const ProcRunningApplications running{MacPaths(mac.path())};
    const QList<qint32> ascending =
        first < second ? QList<qint32>{first, second} : QList<qint32>{second, first};
    EXPECT_EQ(running.processIDs("org.example.sleeper"), ascending);
    EXPECT_TRUE(running.processIDs("org.example.other").isEmpty());
    EXPECT_TRUE(
        ProcRunningApplications{MacPaths(otherMac.path())}.processIDs("org.example.sleeper").isEmpty());

    // An executable removed while it runs (the kernel then names it "... (deleted)") still counts.
    ASSERT_TRUE(QFile::remove(bundle + "/Contents/MacOS/Second"));
    EXPECT_EQ(running.processIDs("org.example.sleeper"), ascending);
}

TEST(ProcRunningApplications, RereadsAnInfoPlistThatChanged) {
    QTemporaryDir mac;
    const QString bundle = mac.path() + "/Applications/Sleeper.app";
    ASSERT_TRUE(makeBundle(bundle, "org.example.sleeper", {"Contents/MacOS/Sleeper"}));
    Processes processes;
    const qint32 pid = processes.start(bundle + "/Contents/MacOS/Sleeper");
    ASSERT_NE(pid, 0);

    const ProcRunningApplications running{MacPaths(mac.path())};
    EXPECT_EQ(running.processIDs("org.example.sleeper"), QList<qint32>{pid});
    QFile info(bundle + "/Contents/Info.plist");
    ASSERT_TRUE(info.open(QIODevice::WriteOnly | QIODevice::Truncate));
    info.write(
        *platform::PropertyList::encodeXml(QVariantMap{{"CFBundleIdentifier", "org.example.renamed"}}));
    info.close();
    // Make the change visible even on a file system with coarse timestamps.
    ASSERT_TRUE(info.open(QIODevice::ReadWrite));
    ASSERT_TRUE(
        info.setFileTime(QDateTime::currentDateTimeUtc().addSecs(5), QFileDevice::FileModificationTime));
    info.close();
    EXPECT_EQ(running.processIDs("org.example.renamed"), QList<qint32>{pid});
    EXPECT_TRUE(running.processIDs("org.example.sleeper").isEmpty());
}

// An Info.plist that is a FIFO names no bundle, and reading it blocks nothing.
TEST(ProcRunningApplications, AnInfoPlistThatIsAFifoNamesNoBundle) {
    QTemporaryDir mac;
    const QString bundle = mac.path() + "/Applications/Sleeper.app";
    ASSERT_TRUE(makeBundle(bundle, "org.example.sleeper", {"Contents/MacOS/Sleeper"}));
    const QString info = bundle + "/Contents/Info.plist";
    ASSERT_TRUE(QFile::remove(info));
    ASSERT_EQ(::mkfifo(QFile::encodeName(info).constData(), 0644), 0);
    Processes processes;
    ASSERT_NE(processes.start(bundle + "/Contents/MacOS/Sleeper"), 0);

    EXPECT_TRUE(ProcRunningApplications{MacPaths(mac.path())}.processIDs("org.example.sleeper").isEmpty());
}

// A process without an executable (a kernel thread) is not looked at again on the next look, but a new
// process that takes up its id is.
TEST(ProcRunningApplications, AProcessThatTakesUpTheIDOfOneWithoutExecutableCounts) {
    QTemporaryDir mac, proc;
    const QString bundle = mac.path() + "/Applications/Sleeper.app";
    ASSERT_TRUE(makeBundle(bundle, "org.example.sleeper", {}));
    ASSERT_TRUE(QDir(proc.path()).mkpath("40"));
    const ProcRunningApplications running{MacPaths(mac.path()), proc.path()};
    EXPECT_TRUE(running.processIDs("org.example.sleeper").isEmpty());
    EXPECT_TRUE(running.processIDs("org.example.sleeper").isEmpty());

    // The ended process's folder stays elsewhere, so the new one's cannot have its inode number.
    ASSERT_TRUE(QDir(proc.path()).rename("40", "ended"));
    ASSERT_TRUE(QDir(proc.path()).mkpath("40"));
    ASSERT_TRUE(QFile::link(bundle + "/Contents/MacOS/Sleeper", proc.path() + "/40/exe"));
    EXPECT_EQ(running.processIDs("org.example.sleeper"), QList<qint32>{40});
}
