// The whole program on a demo Mac with a mode active: started as the user starts it, ended from outside
// (a signal, or its display going away), it puts the Dock back to the Default on its way out.

#include "ProgramUnderX.h"
#include "SimulatedMac.h"

#include "engine/DockEngine.h"
#include "engine/ModeStore.h"
#include "engine/SwerlController.h"
#include "platform/Platform.h"
#include "support/EngineSystems.h"

#include <QFileInfo>
#include <csignal>
#include <gtest/gtest.h>

using namespace integration;

namespace {

// Switches the demo Mac's Dock to a mode with the program's own store and controller, here in the test,
// and leaves the state files as the program saved them, with the mode active. The user's Dock is kept
// as the Default on the way.
void switchToAMode(SimulatedMac& mac) {
    const auto system = platform::Platform::makeLinux(mac.paths());
    platform::install(system.get());
    {
        DockEngine engine(testing_support::dockSystem(*system));
        ModeStore store(testing_support::storeSystem(*system, engine));
        SwerlController controller(engine, *system->clock, &store, nullptr);
        const DockMode mode =
            store.createMode(QStringLiteral("Desarrollo"), {demoItem(mac.paths(), "com.apple.Terminal"),
                                                            demoItem(mac.paths(), "com.apple.Safari")});
        ASSERT_TRUE(runFor(controller.swerl(mode.id), 10s)) << "the switch did not end";
        EXPECT_FALSE(controller.lastProblem()) << controller.lastProblem().value_or("").toStdString();
        ASSERT_EQ(store.activeModeID(), mode.id);
        // The settle window of the switch ends before the store and the engine go.
        EXPECT_TRUE(waitUntil(
            [&] {
                QCoreApplication::processEvents();
                return !engine.isSettling();
            },
            10s));
    }
    platform::install(nullptr);
}

} // namespace

TEST(ShellQuitTest, EndedFromOutsideTheProgramPutsTheDockBackToTheDefault) {
    const QString program = ProgramUnderX::path();
    if (!QFileInfo(program).isExecutable()) GTEST_SKIP() << "no program built at " << program.toStdString();

    const struct {
        const char* name;
        int signal;         // 0: the display server goes instead
        bool waitForEditor; // else the end comes as soon as the program can take a signal, mid-launch
        int exitCode;
    } rows[] = {
        {"SIGTERM with the editor open", SIGTERM, true, 0},
        {"SIGINT with the editor open", SIGINT, true, 0},
        {"SIGHUP with the editor open", SIGHUP, true, 0},
        {"SIGTERM during the launch", SIGTERM, false, 0},
        // The display's platform ends the process itself, with status 1.
        {"the display connection lost", 0, true, 1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        VirtualDisplay display;
        if (row.signal == 0 && display.display().isEmpty()) {
            ADD_FAILURE() << "no Xvfb to take away";
            continue;
        }
        // Ready once it handles its signals; a lost display needs no signal of its own.
        const int signal = row.signal ? row.signal : SIGTERM;
        SimulatedMac mac;
        ASSERT_TRUE(mac.buildDemo());
        mac.startKeeper();
        ASSERT_TRUE(mac.waitForDock()) << "the keeper started no Dock";
        const QVariantList userDock = mac.storedTiles();
        ASSERT_FALSE(userDock.isEmpty());

        switchToAMode(mac);
        ASSERT_EQ(bundleIDs(mac.storedTiles()), (QStringList{"com.apple.Terminal", "com.apple.Safari"}));
        const auto before = savedState(mac.paths());
        ASSERT_TRUE(before && before->activeModeID) << "the state file holds the active mode";
        const auto modeDock = mac.waitForDock();
        ASSERT_TRUE(modeDock);

        ProgramUnderX quorvane(mac, display);
        ASSERT_TRUE(quorvane.start({"--abrir-editor"}));
        QProcess& process = quorvane.process();
        // Until the program handles the signal, it would only die of it.
        const bool ready = waitUntil([&] { return catches(process.processId(), signal); }, 10s);
        // The editor opens once the catalogue is in; the strip of the menu-bar item bears the same title.
        if (row.waitForEditor && ready && canSeeWindows(display)) {
            EXPECT_TRUE(waitUntil(
                [&] {
                    return showsWindow(display, "Quorvane", {1040, 700});
                },
                10s))
                << "the editor window never showed";
        }

        if (row.signal)
            ::kill(pid_t(process.processId()), signal);
        else
            display.stop();
        const bool ended = ready && process.waitForFinished(15000);
        if (!ended) {
            process.kill();
            process.waitForFinished(3000);
        }
        ASSERT_TRUE(ready) << "the program never took the signal as its own";
        ASSERT_TRUE(ended) << "the program did not end";
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), row.exitCode);

        EXPECT_EQ(bundleIDs(mac.storedTiles()), bundleIDs(userDock));
        EXPECT_EQ(mac.storedTiles(), userDock) << "the Default, tile for tile";
        const auto after = savedState(mac.paths());
        ASSERT_TRUE(after);
        EXPECT_FALSE(after->activeModeID);
        EXPECT_EQ(after->modes, before->modes);
        // The keeper starts a new Dock, which takes the Default as it is.
        EXPECT_TRUE(mac.waitForDock(modeDock)) << "no new Dock after the restore";
        EXPECT_EQ(mac.storedTiles(), userDock);
    }
}
