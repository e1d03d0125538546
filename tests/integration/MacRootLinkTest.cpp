// A Mac root named through a symbolic link, with real processes and the real clock.

#include "SimulatedMac.h"

#include "engine/DockEngine.h"
#include "engine/ModeStore.h"
#include "engine/SwerlController.h"
#include "platform/Platform.h"
#include "support/EngineSystems.h"
#include "support/ScopedEnv.h"

#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

using namespace integration;

// Built, run and switched through the link, the Mac's tiles and the program's lookups must name the same
// bundles in the same form: a mode of the Dock's own applications then reuses the Dock's tiles, GUIDs and
// all, and leaves the Dock nothing to complete.
TEST(MacRootLinkTest, AModeOfTheDocksApplicationsReusesItsTiles) {
    SimulatedMac mac;
    QTemporaryDir elsewhere;
    const QString link = elsewhere.path() + "/mac";
    ASSERT_TRUE(QFile::link(mac.root(), link));
    const testing_support::ScopedEnv root("QUORVANE_MAC_ROOT", QFile::encodeName(link));
    ASSERT_EQ(runToEnd(builtProgram("sim/quorvane-demo-mac"), {}, link), 0);
    mac.startKeeper();
    ASSERT_TRUE(mac.waitForDock());
    const QVariantList userDock = mac.storedTiles();

    const std::unique_ptr<platform::Platform> program =
        platform::Platform::makeLinux(platform::MacPaths::fromEnvironment());
    platform::install(program.get());
    {
        DockEngine engine(testing_support::dockSystem(*program));
        ModeStore store(testing_support::storeSystem(*program, engine));
        SwerlController controller(engine, *program->clock, &store, nullptr);
        const DockMode mode =
            store.createMode(QStringLiteral("Correo"), {demoItem(program->paths, "com.apple.mail"),
                                                        demoItem(program->paths, "com.apple.Safari")});
        ASSERT_TRUE(runFor(controller.swerl(mode.id), 10s)) << "the switch did not end";
        EXPECT_FALSE(controller.lastProblem()) << controller.lastProblem().value_or("").toStdString();
        EXPECT_FALSE(engine.isSettling()) << "every tile was the Dock's own: nothing to complete";

        QHash<QString, qint64> userGUIDs;
        for (const QVariant& tile : userDock)
            userGUIDs.insert(bundleIDs({tile}).value(0), guidOf(tile));
        const QVariantList written = mac.storedTiles();
        ASSERT_EQ(bundleIDs(written), (QStringList{"com.apple.mail", "com.apple.Safari"}));
        for (const QVariant& tile : written)
            EXPECT_EQ(guidOf(tile), userGUIDs.value(bundleIDs({tile}).value(0)))
                << bundleIDs({tile})[0].toStdString();
    }
    // A watch the switch may have left ends on the event loop before the platform goes.
    QEventLoop loop;
    QTimer::singleShot(DockEngine::Timing::watchPoll + DockEngine::Timing::watchFinalPause + 200ms, &loop,
                       &QEventLoop::quit);
    loop.exec();
    platform::install(nullptr);
}
