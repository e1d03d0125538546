/*
 * Runs the Dock keeper as a real process and watches, by process id, the Dock it keeps: started,
 * replaced when it ends, and gone once the keeper is stopped or killed.
 */
#include "SimulatedMac.h"

#include "sim/ProcessTable.h"

#include <QFileInfo>
#include <csignal>
#include <gtest/gtest.h>

using namespace integration;

namespace {

QString executableOf(qint32 pid) {
    for (const ProcessTable::Entry& entry : ProcessTable::list())
        if (entry.pid == pid) return entry.executable;
    return {};
}

// Signal 0 is never delivered; kill() only checks that the process can be signalled. An ended
// process still counts as alive until it is reaped.
bool alive(qint32 pid) {
    return ::kill(pid, 0) == 0;
}

} // namespace

TEST(DockKeeperTest, KeepsTheDockRunningAsTheApplicationOfItsMac) {
    SimulatedMac mac;
    ASSERT_TRUE(mac.buildDemo());
    mac.startKeeper();
    const auto pid = mac.waitForDock();
    ASSERT_TRUE(pid) << "no Dock listed by the running applications";
    EXPECT_EQ(mac.dockPIDs(), QList<qint32>{*pid});
    EXPECT_EQ(executableOf(*pid), QFileInfo(mac.paths().dockExecutable()).canonicalFilePath());
}

TEST(DockKeeperTest, StartsANewDockWheneverTheDockEnds) {
    SimulatedMac mac;
    ASSERT_TRUE(mac.buildDemo());
    mac.startKeeper();
    auto pid = mac.waitForDock();
    ASSERT_TRUE(pid);
    for (int round = 0; round < 3; ++round) {
        ASSERT_EQ(::kill(*pid, SIGTERM), 0);
        // The old pid is passed along so that the Dock just ended isn't taken for its successor.
        const auto next = mac.waitForDock(pid);
        ASSERT_TRUE(next) << "round " << round << ": the keeper started no new Dock";
        EXPECT_TRUE(waitUntil([&] { return !alive(*pid); })) << "round " << round;
        pid = next;
    }
}

TEST(DockKeeperTest, StoppingTheKeeperEndsItsDock) {
    SimulatedMac mac;
    ASSERT_TRUE(mac.buildDemo());
    mac.startKeeper();
    ASSERT_TRUE(mac.waitForDock());
    EXPECT_EQ(mac.stopKeeper(), 0);
    // Checked without waiting: the Dock must be gone by the time the keeper has exited.
    EXPECT_EQ(mac.dockPIDs(), QList<qint32>{});
}

TEST(DockKeeperTest, AKeeperKilledOutrightTakesItsDockAlong) {
    SimulatedMac mac;
    ASSERT_TRUE(mac.buildDemo());
    mac.startKeeper();
    ASSERT_TRUE(mac.waitForDock());
    // SIGKILL leaves the keeper no chance to clean up, so the Dock's end is polled for.
    mac.keeper()->kill();
    mac.keeper()->waitForFinished();
    EXPECT_TRUE(waitUntil([&] { return mac.dockPIDs().isEmpty(); }));
}

TEST(DockKeeperTest, ASecondKeeperOfTheSameMacLeavesTheFirstAlone) {
    SimulatedMac mac;
    ASSERT_TRUE(mac.buildDemo());
    mac.startKeeper();
    const auto pid = mac.waitForDock();
    ASSERT_TRUE(pid);
    EXPECT_EQ(runToEnd(builtProgram("sim/quorvane-dock-keeper"), {mac.root()}, mac.root(), 5000ms), 3);
    // The same pid shows that the Dock wasn't even restarted.
    EXPECT_EQ(mac.dockPIDs(), QList<qint32>{*pid});
    EXPECT_EQ(mac.keeper()->state(), QProcess::Running);
}
