/*
 * Checks how processes are assigned to a simulated Mac by executable path. Most cases use a fixed
 * list of entries, so they need no running processes; the last one lists the real ones and looks
 * for itself.
 */
#include "sim/ProcessTable.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

TEST(ProcessTableTest, OnlyProcessesOfThisMacAreNamed) {
    // Entry 14 guards against a plain prefix match, as /mac/ab begins with /mac/a. Entry 15 shows
    // that the executable's file name decides, not the bundle around it.
    const QList<ProcessTable::Entry> processes{
        {10, "/mac/a/System/Library/CoreServices/Dock.app/Contents/MacOS/Dock"},
        {11, "/mac/b/System/Library/CoreServices/Dock.app/Contents/MacOS/Dock"},
        {12, "/usr/bin/Dock"},
        {13, "/mac/a/Applications/Mail.app/Contents/MacOS/Mail"},
        {14, "/mac/ab/System/Library/CoreServices/Dock.app/Contents/MacOS/Dock"},
        {15, "/mac/a/Applications/Other.app/Contents/MacOS/Dock"},
    };
    EXPECT_EQ(ProcessTable::named(processes, "Dock", "/mac/a"), (QList<qint32>{10, 15}));
    EXPECT_EQ(ProcessTable::named(processes, "Dock", "/mac/a/"), (QList<qint32>{10, 15}));
    EXPECT_EQ(ProcessTable::named(processes, "Mail", "/mac/b"), QList<qint32>{});
    EXPECT_EQ(ProcessTable::named(processes, "Dock", "/"), QList<qint32>{}) << "the host is no Mac";
    EXPECT_EQ(ProcessTable::inside(processes, "/mac/a"), (QList<qint32>{10, 13, 15}));
}

TEST(ProcessTableTest, AMacReachedThroughALinkIsMatchedByItsRealPath) {
    QTemporaryDir dir;
    ASSERT_TRUE(QDir().mkpath(dir.path() + "/real"));
    ASSERT_TRUE(QFile::link(dir.path() + "/real", dir.path() + "/link"));
    // The process carries the real path while the query uses the link, so they match only once the
    // link is resolved.
    const QList<ProcessTable::Entry> processes{{20, dir.path() + "/real/usr/bin/killall"}};
    EXPECT_EQ(ProcessTable::named(processes, "killall", dir.path() + "/link"), QList<qint32>{20});
}

TEST(ProcessTableTest, ListsThisProcessWithItsExecutable) {
    const QList<ProcessTable::Entry> processes = ProcessTable::list();
    // The test's own process is the one entry certain to exist, with a path Qt can confirm.
    const auto self = std::find_if(processes.cbegin(), processes.cend(),
                                   [](const ProcessTable::Entry& e) { return e.pid == ::getpid(); });
    ASSERT_NE(self, processes.cend());
    EXPECT_EQ(self->executable, QCoreApplication::applicationFilePath());
}
