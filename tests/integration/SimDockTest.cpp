#include "SimulatedMac.h"

#include "sim/DemoMac.h"
#include "sim/SimDock.h"
#include "support/VirtualClock.h"

#include <QThread>
#include <csignal>
#include <gtest/gtest.h>

using namespace integration;

namespace {

constexpr qint64 testGUID = 1999999999;

const DemoMac::App& demoApp(const QString& bundleID) {
    for (const DemoMac::App& app : DemoMac::apps())
        if (app.bundleID == bundleID) return app;
    ADD_FAILURE() << "no demo application " << bundleID.toStdString();
    return DemoMac::apps().first();
}

// Writes the demo Dock plus Xcode, without "book", the way the program writes a new layout.
void addXcodeTile(SimulatedMac& mac) {
    ASSERT_TRUE(mac.domain().synchronize());
    QVariantList tiles = mac.domain().copyValue("persistent-apps").toList();
    ASSERT_FALSE(tiles.isEmpty());
    tiles.append(newAppTile(testGUID, "com.apple.dt.Xcode",
                            DemoMac::bundlePath(mac.paths(), demoApp("com.apple.dt.Xcode"))));
    mac.domain().setValue("persistent-apps", tiles);
    ASSERT_TRUE(mac.domain().synchronize());
}

std::optional<QVariant> tileWithGUID(const QVariantList& tiles, qint64 guid) {
    for (const QVariant& tile : tiles)
        if (guidOf(tile) == guid) return tile;
    return std::nullopt;
}

QVariantMap withoutBook(QVariant tile) {
    QVariantMap map = tile.toMap();
    QVariantMap data = map.value("tile-data").toMap();
    data.remove("book");
    map.insert("tile-data", data);
    return map;
}

} // namespace

TEST(SimDockTest, ANewTileGainsBookAndNothingElseChanges) {
    SimulatedMac mac;
    ASSERT_TRUE(mac.buildDemo());
    addXcodeTile(mac);
    const QVariantList written = mac.storedTiles();
    mac.startKeeper();
    ASSERT_TRUE(mac.waitForDock());

    ASSERT_TRUE(waitUntil([&] {
        const auto tile = tileWithGUID(mac.storedTiles(), testGUID);
        return tile && hasBook(*tile);
    })) << "the Dock never added book to the new tile";
    const QVariantList completed = mac.storedTiles();
    ASSERT_EQ(completed.size(), written.size());
    for (qsizetype i = 0; i < written.size(); ++i) {
        if (guidOf(written[i]) == testGUID)
            EXPECT_EQ(withoutBook(completed[i]), written[i]);
        else
            EXPECT_EQ(completed[i], written[i]) << "tile " << i;
    }
}

TEST(SimDockTest, EndsCleanlyOnSigterm) {
    SimulatedMac mac;
    ASSERT_TRUE(mac.buildDemo());
    addXcodeTile(mac);
    QProcess dock;
    dock.setProcessChannelMode(QProcess::ForwardedChannels);
    dock.start(mac.paths().dockExecutable(), {});
    ASSERT_TRUE(dock.waitForStarted());
    // Once it has completed its tiles it is surely past its start.
    ASSERT_TRUE(waitUntil([&] {
        const auto tile = tileWithGUID(mac.storedTiles(), testGUID);
        return tile && hasBook(*tile);
    }));
    dock.terminate();
    ASSERT_TRUE(dock.waitForFinished(5000));
    EXPECT_EQ(dock.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(dock.exitCode(), 0);
}

// Each row is a Dock that misbehaves on purpose, in a Mac of its own. The Dock runs in this process on a
// virtual clock, so "once it has had its time" is a fixed moment of its own timeline: what it has not done
// by then it was not going to do, whatever the load on the machine.
TEST(SimDockTest, SwitchesMakeTheDockMisbehave) {
    struct Row {
        const char* name;
        SimMac::DockSwitches switches;
        // Checked against the tiles as written and the tiles once the Dock has had its time.
        std::function<void(const QVariantList& written, const QVariantList& after)> check;
        std::chrono::milliseconds settle;
        // Whether it has read its tiles by then: a check of what it did not do means nothing otherwise.
        bool taken;
    };
    SimMac::DockSwitches neverBook;
    neverBook.neverBook = true;
    neverBook.bookDelay = 0ms;
    SimMac::DockSwitches drop;
    drop.dropLastApplication = true;
    SimMac::DockSwitches swap;
    swap.swapFirstTwoApplications = true;
    SimMac::DockSwitches slow;
    slow.startDelay = 1500ms;
    slow.bookDelay = 0ms;

    const Row rows[] = {
        {"never adds book", neverBook,
         [](const QVariantList&, const QVariantList& after) {
             const auto tile = tileWithGUID(after, testGUID);
             ASSERT_TRUE(tile);
             EXPECT_FALSE(hasBook(*tile));
         },
         1000ms, true},
        {"drops the last application", drop,
         [](const QVariantList& written, const QVariantList& after) {
             EXPECT_EQ(bundleIDs(after), bundleIDs(written).mid(0, bundleIDs(written).size() - 1));
             EXPECT_FALSE(tileWithGUID(after, testGUID));
         },
         1000ms, true},
        {"swaps the first two applications", swap,
         [](const QVariantList& written, const QVariantList& after) {
             QStringList expected = bundleIDs(written);
             expected.swapItemsAt(0, 1);
             EXPECT_EQ(bundleIDs(after), expected);
             const auto tile = tileWithGUID(after, testGUID);
             ASSERT_TRUE(tile);
             EXPECT_TRUE(hasBook(*tile)) << "a reordering Dock still completes its tiles";
         },
         1000ms, true},
        {"starts slowly", slow,
         [](const QVariantList&, const QVariantList& after) {
             const auto tile = tileWithGUID(after, testGUID);
             ASSERT_TRUE(tile);
             EXPECT_FALSE(hasBook(*tile)) << "book came before the start delay was over";
         },
         700ms, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SimulatedMac mac;
        ASSERT_TRUE(mac.buildDemo());
        ASSERT_TRUE(mac.setSwitches(row.switches));
        addXcodeTile(mac);
        const QVariantList written = mac.storedTiles();
        testing_support::VirtualClock clock;
        // The switches as the Dock's program reads them.
        SimDock dock(mac.paths(), SimMac::DockSwitches::read(mac.paths()), clock);
        bool taken = false;
        QObject::connect(&dock, &SimDock::tilesTaken, [&taken] { taken = true; });
        dock.start();
        clock.advance(row.settle);
        EXPECT_EQ(taken, row.taken);
        row.check(written, mac.storedTiles());
    }
}

TEST(SimDockTest, ASlowDockStillCompletesItsTilesInTheEnd) {
    SimulatedMac mac;
    ASSERT_TRUE(mac.buildDemo());
    SimMac::DockSwitches slow;
    slow.startDelay = 1500ms;
    ASSERT_TRUE(mac.setSwitches(slow));
    addXcodeTile(mac);
    mac.startKeeper();
    ASSERT_TRUE(mac.waitForDock());
    EXPECT_TRUE(waitUntil([&] {
        const auto tile = tileWithGUID(mac.storedTiles(), testGUID);
        return tile && hasBook(*tile);
    }));
}

// The program writes the domain (its own keys and new tiles) while the Dock keeps restarting and
// completing tiles. Nobody's write may be lost: every key the program wrote is there, and
// "persistent-apps" holds every tile it ever held, in order.
TEST(SimDockTest, TheProgramAndTheDockWritingTogetherLoseNothing) {
    SimulatedMac mac;
    ASSERT_TRUE(mac.buildDemo());
    SimMac::DockSwitches eager;
    eager.bookDelay = 0ms;
    ASSERT_TRUE(mac.setSwitches(eager));
    mac.startKeeper();
    auto dock = mac.waitForDock();
    ASSERT_TRUE(dock);

    platform::FilePreferencesDomain& domain = mac.domain();
    ASSERT_TRUE(domain.synchronize());
    QList<qint64> expectedGUIDs;
    for (const QVariant& tile : domain.copyValue("persistent-apps").toList())
        expectedGUIDs.append(guidOf(tile));
    const QString bundle = DemoMac::bundlePath(mac.paths(), demoApp("com.apple.Terminal"));

    // The program's own way of storing: try again while the Dock holds the lock, for a bounded time.
    const auto store = [&domain] {
        const auto giveUp = std::chrono::steady_clock::now() + 2s;
        platform::PreferencesDomain::Sync result;
        while ((result = domain.trySynchronize()) == platform::PreferencesDomain::Sync::locked &&
               std::chrono::steady_clock::now() < giveUp)
            QThread::msleep(1);
        return result == platform::PreferencesDomain::Sync::stored;
    };
    constexpr int writes = 150;
    auto lastRestart = std::chrono::steady_clock::now();
    for (int i = 0; i < writes; ++i) {
        // The program's own way of writing a layout: read the Dock, add to it, write, synchronise.
        ASSERT_TRUE(domain.reload()) << "write " << i;
        QVariantList tiles = domain.copyValue("persistent-apps").toList();
        tiles.append(newAppTile(1000000000 + i, "com.apple.Terminal", bundle));
        expectedGUIDs.append(1000000000 + i);
        domain.setValue("persistent-apps", tiles);
        domain.setValue(QString("stress-%1").arg(i), i);
        ASSERT_TRUE(store()) << "write " << i;

        if (std::chrono::steady_clock::now() - lastRestart > 100ms) {
            if (const QList<qint32> pids = mac.dockPIDs(); !pids.isEmpty()) ::kill(pids.first(), SIGTERM);
            lastRestart = std::chrono::steady_clock::now();
        }
        QThread::msleep(5);
    }

    const QVariantList tiles = mac.storedTiles();
    QList<qint64> guids;
    for (const QVariant& tile : tiles)
        guids.append(guidOf(tile));
    EXPECT_EQ(guids, expectedGUIDs) << "a tile was lost or moved";
    ASSERT_TRUE(domain.synchronize());
    for (int i = 0; i < writes; ++i)
        ASSERT_EQ(domain.copyValue(QString("stress-%1").arg(i)), QVariant(qint64(i)))
            << "key " << i << " was lost";

    // Once the program stops writing, the next Dock completes every tile.
    dock = mac.waitForDock();
    ASSERT_TRUE(dock);
    ::kill(*dock, SIGTERM);
    ASSERT_TRUE(mac.waitForDock(dock));
    EXPECT_TRUE(waitUntil([&] {
        const QVariantList now = mac.storedTiles();
        return now.size() == expectedGUIDs.size() && std::all_of(now.cbegin(), now.cend(), hasBook);
    }));
}
