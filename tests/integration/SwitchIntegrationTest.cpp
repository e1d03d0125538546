// A switch and a restore at quit against the simulated Dock, with real processes and the real clock.

#include "SimulatedMac.h"

#include "engine/DockEngine.h"
#include "engine/ModeStore.h"
#include "engine/StateJson.h"
#include "engine/SwerlController.h"
#include "platform/Platform.h"
#include "support/EngineSystems.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTimer>
#include <gtest/gtest.h>

using namespace integration;

namespace {

DockEngine::TileList tileList(const QVariantList& tiles) {
    DockEngine::TileList list;
    for (const QVariant& tile : tiles)
        list.append(tile.toMap());
    return list;
}

// A demo Mac with its keeper and Dock running, the program's Linux platform installed on it, and the
// program's store and controller.
class SwitchIntegrationTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(mac.buildDemo());
        mac.startKeeper();
        ASSERT_TRUE(mac.waitForDock()) << "the keeper started no Dock";
        userDock = mac.storedTiles();
        ASSERT_FALSE(userDock.isEmpty());

        platform = platform::Platform::makeLinux(mac.paths());
        platform::install(platform.get());
        engine = std::make_unique<DockEngine>(testing_support::dockSystem(*platform));
        store = std::make_unique<ModeStore>(testing_support::storeSystem(*platform, *engine));
        controller = std::make_unique<SwerlController>(*engine, *platform->clock, store.get(), nullptr);
        const QList<DockItem> items{demoItem(mac.paths(), "com.apple.Terminal"), spacerItem(),
                                    demoItem(mac.paths(), "com.apple.Safari"),
                                    demoItem(mac.paths(), "com.apple.dt.Xcode")};
        mode = store->createMode(QStringLiteral("Desarrollo"), items);
    }
    void TearDown() override {
        // The engine's settle watch outlives a switch by a poll and a pause; let it end on the event loop so
        // no coroutine is left waiting on a timer.
        QEventLoop loop;
        QTimer::singleShot(DockEngine::Timing::watchPoll + DockEngine::Timing::watchFinalPause + 500ms, &loop,
                           &QEventLoop::quit);
        loop.exec();
        controller.reset();
        store.reset();
        engine.reset();
        platform.reset();
    }

    static DockItem spacerItem() {
        DockItem item;
        item.kind = DockItem::Kind::spacer;
        return item;
    }
    std::optional<ModeStore::Snapshot> savedState() const {
        QFile file(store->stateFilePath());
        if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
        return ModeStore::Snapshot::fromJson(file.readAll());
    }
    void switchToTheMode() {
        ASSERT_TRUE(runFor(controller->swerl(mode.id), 10s)) << "the switch did not end";
        EXPECT_FALSE(controller->lastProblem()) << controller->lastProblem().value_or("").toStdString();
        EXPECT_EQ(bundleIDs(mac.storedTiles()),
                  (QStringList{"com.apple.Terminal", "com.apple.Safari", "com.apple.dt.Xcode"}));
        EXPECT_EQ(store->activeModeID(), mode.id);
        EXPECT_EQ(tileList(userDock), store->defaultTiles()) << "the user's Dock was kept as the Default";
    }

    SimulatedMac mac;
    QVariantList userDock;
    std::unique_ptr<platform::Platform> platform;
    std::unique_ptr<DockEngine> engine;
    std::unique_ptr<ModeStore> store;
    std::unique_ptr<SwerlController> controller;
    DockMode mode;
};

TEST_F(SwitchIntegrationTest, ToAModeAndBackToTheDefault) {
    switchToTheMode();
    // Safari's tile is the Dock's own, "book" and all; the two new ones get theirs from the Dock.
    const QVariantList written = mac.storedTiles();
    ASSERT_EQ(written.size(), 4);
    EXPECT_EQ(written[2], [&] {
        for (const QVariant& tile : userDock)
            if (bundleIDs({tile}) == QStringList{"com.apple.Safari"}) return tile;
        return QVariant();
    }());
    EXPECT_TRUE(waitUntil([&] {
        const QVariantList now = mac.storedTiles();
        return now.size() == 4 && hasBook(now[0]) && hasBook(now[3]);
    })) << "the Dock never settled the new tiles";

    ASSERT_TRUE(runFor(controller->swerl(std::nullopt), 15s)) << "the switch back did not end";
    EXPECT_FALSE(controller->lastProblem()) << controller->lastProblem().value_or("").toStdString();
    EXPECT_EQ(tileList(mac.storedTiles()), store->defaultTiles()) << "the Default, tile for tile";
    EXPECT_EQ(mac.storedTiles(), userDock);
    EXPECT_FALSE(store->activeModeID());
    const auto saved = savedState();
    ASSERT_TRUE(saved);
    EXPECT_FALSE(saved->activeModeID);
    EXPECT_TRUE(saved->lastSwerlAt);
}

TEST_F(SwitchIntegrationTest, RestoreAtQuit) {
    switchToTheMode();
    const auto modeDock = mac.waitForDock();
    ASSERT_TRUE(modeDock);

    // Blocks through the settle window of the switch, writes the Default and signals the Dock.
    controller->restoreDefault();
    EXPECT_EQ(mac.storedTiles(), userDock);
    EXPECT_FALSE(store->activeModeID());
    const auto saved = savedState();
    ASSERT_TRUE(saved);
    EXPECT_FALSE(saved->activeModeID);

    // The keeper starts a new Dock, which takes the Default as it is.
    ASSERT_TRUE(mac.waitForDock(modeDock)) << "no new Dock after the restore";
    EXPECT_EQ(mac.storedTiles(), userDock);
}

// Nothing reaches Dock preferences that cannot be written (a folder stands where their lock must go): no
// switch may record the mode as shown, restart the Dock or leave a write behind for a later one. The Dock
// still reads, so the first switch keeps it as the Default.
TEST_F(SwitchIntegrationTest, DockPreferencesThatCannotBeWrittenChangeNothingAndSaySo) {
    const auto runningDock = mac.waitForDock();
    ASSERT_TRUE(runningDock);
    const QString lock = mac.paths().preferencesFile(QStringLiteral("com.apple.dock")) + ".lock";
    QFile::remove(lock);
    ASSERT_TRUE(QDir().mkpath(lock));
    for (const char* step : {"the first switch", "with the Default kept"}) {
        SCOPED_TRACE(step);
        ASSERT_TRUE(runFor(controller->swerl(mode.id), 10s)) << "the switch did not end";
        EXPECT_EQ(controller->lastProblem(), SwerlController::notWrittenProblem);
        EXPECT_EQ(mac.storedTiles(), userDock);
        EXPECT_FALSE(store->activeModeID()) << "nothing was switched";
        EXPECT_FALSE(store->lastSwerlAt());
        EXPECT_EQ(store->defaultTiles(), tileList(userDock));
        EXPECT_FALSE(engine->isSettling());
        EXPECT_EQ(mac.waitForDock(), runningDock) << "the Dock was not restarted";
    }

    // Once the preferences can be written again, an unrelated write stores that write only.
    QDir(lock).removeRecursively();
    engine->setValue(true, QStringLiteral("autohide"));
    ASSERT_EQ(engine->trySynchronize(), platform::PreferencesDomain::Sync::stored);
    EXPECT_EQ(mac.storedTiles(), userDock);
}

} // namespace
