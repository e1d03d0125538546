/*
 * Checks which simulated Mac a tool belongs to, and how the switches that make its Dock misbehave
 * are stored. A tool installed inside a Mac finds the root from its own path; one run from
 * elsewhere takes it from the environment.
 */
#include "sim/SimMac.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(SimMacTest, ToolsInsideAMacBelongToThatMac) {
    struct Row {
        const char* path;
        std::optional<QString> root;
    };
    // The path is normalised first, so the doubled slash and the .. still give /tmp/a. The tail
    // must match in full: killall2 and a Dock.app under Applications have no root.
    const Row rows[] = {
        {"/tmp/a/System/Library/CoreServices/Dock.app/Contents/MacOS/Dock", QString("/tmp/a")},
        {"/tmp/a/usr/bin/killall", QString("/tmp/a")},
        {"/tmp/a//usr/bin/../bin/killall", QString("/tmp/a")},
        {"/work/build/sim/quorvane-dock", std::nullopt},
        {"/tmp/a/usr/bin/killall2", std::nullopt},
        {"/tmp/a/Applications/Dock.app/Contents/MacOS/Dock", std::nullopt},
        {"/usr/bin/killall", std::nullopt}, // the host's own killall is in no Mac
    };
    for (const Row& row : rows)
        EXPECT_EQ(SimMac::rootOfInstalledTool(row.path), row.root) << row.path;
}

TEST(SimMacTest, AnInstalledToolIgnoresAnotherMacInTheEnvironment) {
    qputenv("QUORVANE_MAC_ROOT", "/tmp/other-mac");
    EXPECT_EQ(SimMac::macFor("/tmp/a/usr/bin/killall").root(), "/tmp/a");
    EXPECT_EQ(SimMac::macFor("/work/build/sim/quorvane-killall").root(), "/tmp/other-mac");
    // The variable is process-wide, so it is removed before other tests run.
    qunsetenv("QUORVANE_MAC_ROOT");
}

TEST(SimMacTest, DockSwitchesReadWhatTheyWrite) {
    QTemporaryDir dir;
    const platform::MacPaths mac(dir.path(), "tester");
    const SimMac::DockSwitches defaults = SimMac::DockSwitches::read(mac);
    EXPECT_EQ(defaults.bookDelay, std::chrono::milliseconds(300)) << "no file: a well-behaved Dock";
    EXPECT_FALSE(defaults.neverBook || defaults.dropLastApplication || defaults.swapFirstTwoApplications);

    // The values differ from the defaults, so reading them back proves they were stored. One flag
    // stays false to show that the flags aren't mixed up.
    SimMac::DockSwitches switches;
    switches.startDelay = std::chrono::milliseconds(1500);
    switches.bookDelay = std::chrono::milliseconds(20);
    switches.neverBook = true;
    switches.swapFirstTwoApplications = true;
    ASSERT_TRUE(switches.write(mac));
    const SimMac::DockSwitches read = SimMac::DockSwitches::read(mac);
    EXPECT_EQ(read.startDelay, switches.startDelay);
    EXPECT_EQ(read.bookDelay, switches.bookDelay);
    EXPECT_TRUE(read.neverBook);
    EXPECT_FALSE(read.dropLastApplication);
    EXPECT_TRUE(read.swapFirstTwoApplications);
}

TEST(SimMacTest, MalformedSwitchesFallBackToAWellBehavedDock) {
    // From no content to an object with bad values: the negative delay falls back to 300 ms and
    // the text to 0.
    const QByteArray rows[] = {"", "not json", "[1, 2]", R"({"bookDelayMs": -5, "startDelayMs": "soon"})"};
    for (const QByteArray& json : rows) {
        const SimMac::DockSwitches switches = SimMac::DockSwitches::fromJson(json);
        EXPECT_EQ(switches.bookDelay, std::chrono::milliseconds(300)) << json.constData();
        EXPECT_EQ(switches.startDelay, std::chrono::milliseconds(0)) << json.constData();
        EXPECT_FALSE(switches.neverBook) << json.constData();
    }
}
