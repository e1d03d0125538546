/*
 * Runs a simulated Mac's killall as a real process and checks its exit status and which Dock
 * processes live on. A keeper starts a Mac's Dock and starts another once that one ends, so the
 * tests hold on to the first pid and compare later pids with it.
 */
#include "SimulatedMac.h"

#include "sim/SimMac.h"

#include <csignal>
#include <gtest/gtest.h>

using namespace integration;

namespace {
// Signal 0 delivers nothing and only asks whether the pid exists; an ended process still counts
// until its parent has reaped it.
bool alive(qint32 pid) {
    return ::kill(pid, 0) == 0;
}
} // namespace

// Two Macs side by side, as two tests running at once have them: each one's killall ends only its own
// Dock, even when the environment names the other Mac.
TEST(KillallTest, EndsOnlyTheDockOfItsOwnMac) {
    SimulatedMac a;
    SimulatedMac b;
    ASSERT_TRUE(a.buildDemo());
    ASSERT_TRUE(b.buildDemo());
    a.startKeeper();
    b.startKeeper();
    const auto dockA = a.waitForDock();
    const auto dockB = b.waitForDock();
    ASSERT_TRUE(dockA && dockB);

    EXPECT_EQ(runToEnd(a.paths().resolve(SimMac::killallMacPath), {"Dock"}, b.root(), 5000ms), 0);
    EXPECT_TRUE(waitUntil([&] { return !alive(*dockA); })) << "the Mac's own Dock did not end";
    EXPECT_TRUE(a.waitForDock(dockA)) << "its keeper started no new Dock";
    EXPECT_TRUE(alive(*dockB));
    // An exact list, so a restarted Dock or a second one beside the first fails too.
    EXPECT_EQ(b.dockPIDs(), QList<qint32>{*dockB});
}

TEST(KillallTest, NothingToEndIsAFailureLikeKillall) {
    SimulatedMac running;
    // Built but given no keeper, so it has no Dock to find.
    SimulatedMac idle;
    ASSERT_TRUE(running.buildDemo());
    ASSERT_TRUE(idle.buildDemo());
    running.startKeeper();
    const auto dock = running.waitForDock();
    ASSERT_TRUE(dock);

    struct Row {
        const char* name;
        SimulatedMac& mac;
        QString process;
    };
    const Row rows[] = {
        {"a name no process of the Mac has", running, "Finder"},
        {"a Mac whose Dock does not run", idle, "Dock"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(
            runToEnd(row.mac.paths().resolve(SimMac::killallMacPath), {row.process}, row.mac.root(), 5000ms),
            1)
            << row.name;
    // The idle Mac's row asked for "Dock" while this one was running, so an unchanged pid shows
    // the search stayed within its own Mac.
    EXPECT_EQ(running.dockPIDs(), QList<qint32>{*dock});
}
