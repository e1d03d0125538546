/*
 * Runs a DockEngine against in-memory fakes to check how it reads, writes and encodes the Dock's
 * tile list and how it restarts the Dock. Each test builds a fresh FakePlatform and an engine on
 * top of it, then plays the other process by changing the fake's store or list of running apps
 * directly. Writes through the engine stay pending until trySynchronize reports them stored, so
 * the tests look at the store on both sides of that call. Restarts run on the fake's clock, which
 * lets the tests demand exact durations.
 */
#include "engine/DockEngine.h"

#include "platform/PropertyList.h"
#include "support/EngineSystems.h"
#include "support/FakeDock.h"
#include "support/FakePlatform.h"

#include <QPoint>
#include <csignal>
#include <gtest/gtest.h>

using namespace std::chrono_literals;
using namespace testing_support;

namespace {

const QString dockID = "com.apple.dock";

// One short name gives a whole tile: tile("A") has the path /Applications/A.app and the bundle id
// com.x.A, which is what the bundleIDs checks below compare.
QVariantMap tile(const QString& bundle) {
    return fileTile("/Applications/" + bundle + ".app", "com.x." + bundle, bundle);
}

// The other fields keep their defaults; the row that needs keepsPID sets it by hand.
FakeDock::Behaviour restartingAfter(platform::Millis delay) {
    FakeDock::Behaviour behaviour;
    behaviour.restartDelay = delay;
    return behaviour;
}

} // namespace

TEST(DockEnginePreferences, ReadPersistentApps) {
    const QVariantList two{tile("A"), spacerTile()};
    struct Row {
        const char* name;
        QVariant stored; // invalid: no value
        // Tells an empty list from no usable list, since count is 0 for both.
        bool readable;
        int count;
    };
    // One bad element spoils the whole list: with tile A beside a text the count is 0, not 1, so
    // no tile is salvaged. An empty list still counts as readable.
    const std::vector<Row> rows = {
        {"missing", {}, false, 0},
        {"a dictionary", QVariantMap{{"a", 1}}, false, 0},
        {"a text", "x", false, 0},
        {"one element not a dictionary", QVariantList{tile("A"), "x"}, false, 0},
        {"an empty list", QVariantList{}, true, 0},
        {"a list of dictionaries", two, true, 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        FakePlatform fake;
        DockEngine engine{dockSystem(fake)};
        // An invalid variant leaves the key out altogether, so the first row tests an absent key
        // and not a stored empty value.
        if (row.stored.isValid()) fake.store(dockID).values.insert("persistent-apps", row.stored);
        EXPECT_EQ(engine.readPersistentApps().size(), row.count);
        const auto readable = engine.readPersistentAppsIfReadable();
        ASSERT_EQ(readable.has_value(), row.readable);
        if (readable) {
            EXPECT_EQ(readable->size(), row.count);
        }
    }
}

TEST(DockEnginePreferences, ReadsWhatAnotherProcessWroteWithEveryKey) {
    FakePlatform fake;
    DockEngine engine{dockSystem(fake)};
    FakeDomainStore& store = fake.store(dockID);
    store.values.insert("persistent-apps", QVariantList{tile("A")});
    // This first read matters: the store is changed afterwards with no call to the engine, so a
    // list kept from here would make the second read fail.
    EXPECT_EQ(DockEngine::bundleIDs(engine.readPersistentApps()), QStringList{"com.x.A"});
    QVariantMap extra = tile("B");
    // A nested list with a real number and raw bytes under a key of no known meaning. The whole
    // map is compared below, so a dropped or converted entry would show.
    extra.insert("unknown-key", QVariantList{1.5, QByteArray("\x01\x02")});
    store.values.insert("persistent-apps", QVariantList{extra});
    const DockEngine::TileList tiles = engine.readPersistentApps();
    ASSERT_EQ(tiles.size(), 1);
    EXPECT_EQ(tiles.first(), extra);
}

TEST(DockEnginePreferences, AnUnsynchronisedDomainIsNotReadable) {
    FakePlatform fake;
    DockEngine engine{dockSystem(fake)};
    FakeDomainStore& store = fake.store(dockID);
    store.values.insert("persistent-apps", QVariantList{tile("A")});
    // Has to come before the failure is switched on, because the last expectation relies on the
    // list having been seen once.
    ASSERT_EQ(engine.readPersistentApps().size(), 1);
    store.failSynchronize = true;
    EXPECT_FALSE(engine.readPersistentAppsIfReadable());
    // The plain read keeps what this process last saw.
    EXPECT_EQ(engine.readPersistentApps().size(), 1);
}

// A list waiting for another process's lock may still be dropped; until it is stored, every read shows the
// Dock's own.
TEST(DockEnginePreferences, AReadShowsTheStoredListNotOneAwaitingTheLock) {
    FakePlatform fake;
    DockEngine engine{dockSystem(fake)};
    FakeDomainStore& store = fake.store(dockID);
    store.values.insert("persistent-apps", QVariantList{tile("A")});
    store.locked = true;
    engine.setPersistentApps({tile("B"), tile("C")});
    // The refused write stays pending: the later call stores B and C without a second
    // setPersistentApps.
    ASSERT_EQ(engine.trySynchronize(), platform::PreferencesDomain::Sync::locked);
    EXPECT_EQ(DockEngine::bundleIDs(engine.readPersistentApps()), QStringList{"com.x.A"});
    const auto readable = engine.readPersistentAppsIfReadable();
    ASSERT_TRUE(readable);
    EXPECT_EQ(DockEngine::bundleIDs(*readable), QStringList{"com.x.A"});

    store.locked = false;
    ASSERT_EQ(engine.trySynchronize(), platform::PreferencesDomain::Sync::stored);
    EXPECT_EQ(DockEngine::bundleIDs(engine.readPersistentApps()), (QStringList{"com.x.B", "com.x.C"}))
        << "once stored, the list is the Dock's";
}

TEST(DockEnginePreferences, SetValueWritesOnlyAtSynchronisationAndNoValueRemoves) {
    FakePlatform fake;
    DockEngine engine{dockSystem(fake)};
    FakeDomainStore& store = fake.store(dockID);
    store.values.insert("autohide-time-modifier", 0.5);
    // An invalid QVariant stands for removal. Like the new value, it must leave the store
    // untouched until the synchronisation below.
    engine.setValue(QVariant(), "autohide-time-modifier");
    engine.setValue(true, "show-process-indicators");
    EXPECT_TRUE(store.values.contains("autohide-time-modifier"));
    EXPECT_FALSE(store.values.contains("show-process-indicators"));
    ASSERT_EQ(engine.trySynchronize(), platform::PreferencesDomain::Sync::stored);
    EXPECT_FALSE(store.values.contains("autohide-time-modifier"));
    EXPECT_EQ(store.values.value("show-process-indicators"), true);
    EXPECT_EQ(DockEngine::dockDomain(), dockID);
    // Compares addresses, not contents: the engine must work on the very object the platform hands
    // out, and an equal copy would fail.
    EXPECT_EQ(&engine.domain(), &fake.platform().preferences(dockID));
}

TEST(DockEnginePreferences, BinaryPlistRoundTrip) {
    FakePlatform fake;
    DockEngine engine{dockSystem(fake)};
    const auto empty = DockEngine::binaryPlist({});
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->startsWith("bplist00"));
    const auto emptyBack = platform::PropertyList::decode(*empty);
    ASSERT_TRUE(emptyBack);
    // The type is checked first because toList() also gives an empty list for a value that is no
    // list.
    EXPECT_EQ(emptyBack->typeId(), QMetaType::QVariantList);
    EXPECT_TRUE(emptyBack->toList().isEmpty());

    QVariantMap odd = tile("B");
    odd.insert("when", QDateTime(QDate(2025, 3, 4), QTime(5, 6, 7), Qt::UTC));
    odd.insert("ratio", 0.25);
    // Too large for 32 bits, so a narrowed integer would not compare equal after the round trip.
    odd.insert("big", QVariant::fromValue(qint64(5000000000)));
    const DockEngine::TileList tiles{tile("A"), spacerTile(), odd};
    const auto bytes = DockEngine::binaryPlist(tiles);
    ASSERT_TRUE(bytes);
    EXPECT_TRUE(bytes->startsWith("bplist00"));
    const auto back = platform::PropertyList::decode(*bytes);
    ASSERT_TRUE(back);
    const QVariantList list = back->toList();
    ASSERT_EQ(list.size(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(list[i].toMap(), tiles[i]) << i;

    QVariantMap bad = tile("C");
    // A QPoint has no property list form. One such value inside the second tile makes the whole
    // encoding fail; the good tile A is not written alone.
    bad.insert("point", QPoint(1, 2));
    EXPECT_FALSE(DockEngine::binaryPlist({tile("A"), bad}));
}

TEST(DockEnginePreferences, DockPIDIsTheFirstListed) {
    FakePlatform fake;
    DockEngine engine{dockSystem(fake)};
    EXPECT_FALSE(engine.dockPID());
    // The larger id comes first, so picking the smallest or the last would give 17 and fail.
    fake.running().apps.insert(dockID, {31, 17});
    EXPECT_EQ(engine.dockPID(), 31);
}

TEST(DockEnginePreferences, KillDockSignalsEveryListedDockOrAsksKillall) {
    struct Row {
        const char* name;
        QList<qint32> listed;
    };
    const std::vector<Row> rows = {{"two Docks", {41, 42}}, {"one Dock", {7}}, {"none listed", {}}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        FakePlatform fake;
        DockEngine engine{dockSystem(fake)};
        if (!row.listed.isEmpty()) fake.running().apps.insert(dockID, row.listed);
        engine.killDock();
        const auto& signals_ = fake.processes().signals_;
        // Must stop the test on a mismatch, since the loop indexes both lists by the same i.
        ASSERT_EQ(signals_.size(), row.listed.size());
        for (int i = 0; i < row.listed.size(); ++i) {
            EXPECT_EQ(signals_[i].pid, row.listed[i]);
            EXPECT_EQ(signals_[i].signal, SIGTERM);
        }
        const auto& launches = fake.processes().launches;
        if (row.listed.isEmpty()) {
            ASSERT_EQ(launches.size(), 1);
            EXPECT_EQ(launches[0].program, "/usr/bin/killall");
            EXPECT_EQ(launches[0].arguments, QStringList{"Dock"});
        } else {
            EXPECT_TRUE(launches.isEmpty());
        }
    }
}

TEST(DockEnginePreferences, RestartWaitsForTheNewDockInVirtualTime) {
    struct Row {
        const char* name;
        FakeDock::Behaviour behaviour;
        bool runningBefore;
        std::optional<platform::Millis> startsLater; // a Dock the system starts while none ran before
        // Virtual time from the call to its answer, including the final 0.25 s, which is spent
        // whether or not a new Dock was found.
        platform::Millis expected;
        int signalsSent;
        int killalls;
        bool newDock; // what the restart answers
    };
    const FakeDock::Behaviour newAfter30 = restartingAfter(30ms);
    const FakeDock::Behaviour backAtOnce = restartingAfter(0ms);
    // Falls between the 8th check at 0.48 s and the 9th at 0.54 s.
    const FakeDock::Behaviour slow = restartingAfter(500ms);
    // Far beyond the 2.4 s that the 40 checks cover, so the wait gives up first.
    const FakeDock::Behaviour neverBack = restartingAfter(10s);
    FakeDock::Behaviour keeps;
    // The Dock does return, but with the old id it cannot be told from the one signalled, so the
    // answer is false.
    keeps.keepsPID = true;
    const std::vector<Row> rows = {
        // 0.06 + 0.25
        {"new Dock at the first check", newAfter30, true, {}, 310ms, 1, 0, true},
        // The sleep comes before the check.
        {"new Dock at once still waits one poll", backAtOnce, true, {}, 310ms, 1, 0, true},
        // Found at the 9th check (0.54 s), then 0.25.
        {"slow Dock", slow, true, {}, 790ms, 1, 0, true},
        // 40 × 0.06 + 0.25
        {"Dock keeps its process id", keeps, true, {}, 2650ms, 1, 0, false},
        {"Dock never comes back", neverBack, true, {}, 2650ms, 1, 0, false},
        // Any Dock ends the wait: the 4th check (0.24 s) finds the one started at 0.2 s.
        {"no Dock before", newAfter30, false, 200ms, 490ms, 0, 1, true},
        {"no Dock at all", newAfter30, false, {}, 2650ms, 0, 1, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        FakePlatform fake;
        DockEngine engine{dockSystem(fake)};
        FakeDock dock(fake, row.behaviour);
        // Taken before the restart, which may change the id. It is dereferenced only in rows that
        // expect a signal, all of which have a Dock running beforehand.
        const std::optional<qint32> before = dock.pid();
        if (!row.runningBefore) dock.stop();
        if (row.startsLater) dock.startLater(*row.startsLater);
        const auto start = fake.clock().now();
        EXPECT_EQ(runToEnd(fake.clock(), engine.restartDockAndWait()), row.newDock);
        EXPECT_EQ(fake.clock().now() - start, row.expected);
        EXPECT_EQ(fake.processes().signals_.size(), row.signalsSent);
        if (row.signalsSent) {
            EXPECT_EQ(fake.processes().signals_.first().pid, *before);
        }
        EXPECT_EQ(fake.processes().launches.size(), row.killalls);
        // Plays out what is still scheduled, such as the return after 10 s when the wait ended at
        // 2.65 s, while the fakes it touches still exist.
        fake.clock().runAll();
    }
}

TEST(DockEnginePreferences, RestartWithTwoListedDocksSignalsBoth) {
    FakePlatform fake;
    DockEngine engine{dockSystem(fake)};
    // Neither goes away: the first listed id never changes, so the wait runs out.
    fake.running().apps.insert(dockID, {51, 52});
    EXPECT_EQ(runToEnd(fake.clock(), engine.restartDockAndWait()), false);
    // Compared without a start time, as the clock of a new fake begins at zero.
    EXPECT_EQ(fake.clock().now(), 2650ms);
    ASSERT_EQ(fake.processes().signals_.size(), 2);
    EXPECT_EQ(fake.processes().signals_[0].pid, 51);
    EXPECT_EQ(fake.processes().signals_[1].pid, 52);
    EXPECT_TRUE(fake.processes().launches.isEmpty());
}

TEST(DockEnginePreferences, RestartEndsWhenTheFirstListedDockChanges) {
    FakePlatform fake;
    DockEngine engine{dockSystem(fake)};
    fake.running().apps.insert(dockID, {51, 52});
    // Once both are signalled only the second is listed: the first listed id differs from the old one.
    fake.processes().onSignal = [&fake](const FakeProcessControl::Signal& signal) {
        // Inserting under the same key replaces the list. Id 52 was there from the start, yet the
        // answer is true, because only the first id is compared: 51 before, 52 at the first check,
        // hence 60 + 250 = 310 ms.
        if (signal.pid == 52) fake.running().apps.insert(dockID, {52});
    };
    EXPECT_EQ(runToEnd(fake.clock(), engine.restartDockAndWait()), true);
    EXPECT_EQ(fake.clock().now(), 310ms);
}
