/*
 * Exercises the engine on a fake platform with a virtual clock, so elapsed times are asserted
 * exactly. The path under test runs from items through buildTiles to the "persistent-apps" list, a
 * Dock restart, checks of the bundle identifiers read back, and a settle watch that reports to an
 * observer. A tile without "book" is one the Dock has yet to complete; it keeps a window open for
 * up to 7 s, and a later write waits for that window. Tests that loop over rows on one fixture put
 * the store, the flags and the recorded calls back between rows, because these carry over.
 */
#include "engine/DockEngine.h"

#include "support/EngineSystems.h"
#include "support/FakeDock.h"
#include "support/FakePlatform.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace std::chrono_literals;
using namespace testing_support;
using Tile = DockEngine::Tile;
using TileList = DockEngine::TileList;

namespace {

const QString dockID = "com.apple.dock";

// Gives made-up applications predictable identifiers, so "Mail" becomes "com.x.Mail" in the
// installed bundle, the tile and the item alike. Tests depend on these three agreeing.
QString bundleOf(const QString& name) {
    return "com.x." + name;
}

// Installs "/Applications/<name>.app" and gives the Dock's tile for it (with "book").
Tile installed(FakePlatform& fake, const QString& name, qint64 guid = 111111111) {
    // The returned path is the one the tile must carry. Building a tile from the plain
    // "/Applications/..." text could miss the place where the fake platform really keeps its
    // files.
    const QString path = installApplication(fake, "/Applications/" + name + ".app", bundleOf(name));
    return fileTile(path, bundleOf(name), name, true, guid);
}

// Path and name are optional because the engine must cope without either: it then looks the
// application up by identifier and labels a new tile from the bundle.
DockItem appItem(const QString& bundleID, std::optional<QString> path, std::optional<QString> name) {
    return DockItem{QUuid::createUuid(), DockItem::Kind::app, bundleID, std::move(path), std::move(name)};
}

DockItem spacerItem(DockItem::Kind kind = DockItem::Kind::spacer) {
    return DockItem{QUuid::createUuid(), kind, {}, {}, {}};
}

// Each step falls back to an empty map or string when a key is absent or has another type, so a
// spacer gives an empty text instead of failing.
QString urlOf(const Tile& tile) {
    return tile.value("tile-data").toMap().value("file-data").toMap().value("_CFURLString").toString();
}

// A bundle is a directory, so its URL ends in a slash, and full encoding turns "Big Tools.app"
// into "Big%20Tools.app/". The comparison with the tile's URL is textual, so both details matter.
QString fileURL(const QString& hostPath) {
    return QUrl::fromLocalFile(hostPath + "/").toString(QUrl::FullyEncoded);
}

// The preferences store holds a list of variants, while the engine works with a list of maps.
// Wrapping each tile keeps the order and every key, which lets tests compare the stored value
// directly with the expected list.
QVariantList asList(const TileList& tiles) {
    QVariantList list;
    for (const Tile& tile : tiles)
        list.append(tile);
    return list;
}

} // namespace

// --- Building the tile list ---------------------------------------------------------------------------

TEST(DockEngineBuildTiles, ReusesTilesThatStillPointAtTheBundle) {
    // What each written tile must be: a tile of `current` reused unchanged, or a new tile for a location.
    struct Expect {
        // Index into the case's `current` list. When it is empty the tile must be new, and an
        // empty newURL then marks a spacer, so a new application tile always needs its URL filled
        // in here.
        std::optional<int> reused;
        QString newURL;
        QString label;
    };
    struct Case {
        QList<DockItem> items;
        TileList current;
        QList<Expect> tiles;
        // Display texts of applications that could not be found, in item order. They get no tile,
        // so this list and `tiles` together account for the items, except an application without
        // an identifier, which appears in neither.
        QStringList missing;
    };
    struct Row {
        const char* name;
        std::function<Case(FakePlatform&)> make;
    };
    const std::vector<Row> rows = {
        {"same path: reused with every key",
         [](FakePlatform& fake) {
             Tile tile = installed(fake, "Mail");
             // A key the engine has no use for. Reuse must hand back the whole tile, so this key
             // has to survive, and the item's other name, "Renamed", must not alter the label.
             tile.insert("extra", QVariantList{1, "x"});
             const QString path = fake.paths().resolve("/Applications/Mail.app");
             return Case{{appItem(bundleOf("Mail"), path, "Renamed")}, {tile}, {{0, {}, {}}}, {}};
         }},
        {"moved application: new tile at the new place",
         [](FakePlatform& fake) {
             const QString old = fake.paths().resolve("/Applications/Mail.app");
             const QString now =
                 installApplication(fake, "/Applications/Utilities/Mail.app", bundleOf("Mail"));
             // The item still names the old place; the workspace finds the new one.
             return Case{{appItem(bundleOf("Mail"), old, "Mail")},
                         {fileTile(old, bundleOf("Mail"), "Mail")},
                         {{{}, fileURL(now), "Mail"}},
                         {}};
         }},
        {"two tiles for one identifier: only the first can be reused",
         [](FakePlatform& fake) {
             const Tile right = installed(fake, "Mail", 222222222);
             // The stale tile comes first in `current`, and it alone is considered for the
             // identifier. It points at "/Old/Mail.app", so a new tile is made even though the
             // second one has the right path. The label "Mail" comes from the bundle, as the item
             // has no name.
             const Tile stale = fileTile(fake.paths().resolve("/Old/Mail.app"), bundleOf("Mail"), "Mail");
             const QString path = fake.paths().resolve("/Applications/Mail.app");
             return Case{
                 {appItem(bundleOf("Mail"), path, {})}, {stale, right}, {{{}, fileURL(path), "Mail"}}, {}};
         }},
        {"path gone, found by identifier, reused",
         [](FakePlatform& fake) {
             const Tile tile = installed(fake, "Notes");
             return Case{
                 {appItem(bundleOf("Notes"), "/nowhere/Notes.app", "Notes")}, {tile}, {{0, {}, {}}}, {}};
         }},
        {"no path, found by identifier, new tile named by the bundle",
         [](FakePlatform& fake) {
             const QString path = installApplication(fake, "/Applications/Big Tools.app", "com.x.big");
             return Case{{appItem("com.x.big", {}, {})}, {}, {{{}, fileURL(path), "Big Tools"}}, {}};
         }},
        {"not found: named by name, then by identifier",
         [](FakePlatform&) {
             // The first item has a name and is reported as "Gone"; the last has none and is
             // reported by its identifier. The spacer between them still gets its tile, so the
             // result holds one tile and two missing entries.
             return Case{{appItem("com.x.gone", "/nowhere/Gone.app", "Gone"), spacerItem(),
                          appItem("com.x.nameless", {}, {})},
                         {},
                         {{{}, {}, {}}},
                         {"Gone", "com.x.nameless"}};
         }},
        {"application without identifier: dropped without a word",
         [](FakePlatform& fake) {
             const QString path = fake.paths().resolve("/Applications/Mail.app");
             installed(fake, "Mail");
             // The application exists at the given path, which shows that a path alone is not
             // enough: without an identifier the item yields no tile and no missing entry.
             return Case{{DockItem{QUuid::createUuid(), DockItem::Kind::app, {}, path, "Mail"}}, {}, {}, {}};
         }},
        {"symbolic link resolved before comparing",
         [](FakePlatform& fake) {
             const Tile tile = installed(fake, "Mail");
             const QString link = fake.paths().resolve("/Applications/Mail link.app");
             // The item names the link while the tile names the real bundle. Compared as plain
             // text the two paths differ, and the tile would be replaced by one without "book".
             QFile::link(fake.paths().resolve("/Applications/Mail.app"), link);
             return Case{{appItem(bundleOf("Mail"), link, "Mail")}, {tile}, {{0, {}, {}}}, {}};
         }},
        {"listed twice: the same tile twice",
         [](FakePlatform& fake) {
             const Tile tile = installed(fake, "Mail");
             const QString path = fake.paths().resolve("/Applications/Mail.app");
             return Case{{appItem(bundleOf("Mail"), path, {}), appItem(bundleOf("Mail"), path, {})},
                         {tile},
                         {{0, {}, {}}, {0, {}, {}}},
                         {}};
         }},
        {"given name becomes the label of a new tile",
         [](FakePlatform& fake) {
             const QString path = installApplication(fake, "/Applications/Safari.app", "com.apple.Safari");
             return Case{{appItem("com.apple.Safari", path, "Navegador.app")},
                         {},
                         {{{}, fileURL(path), "Navegador.app"}},
                         {}};
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A fresh platform for each row, since applications installed by one row would be found by
        // identifier in the next. "Moved application", for instance, relies on there being no
        // Mail.app at the old place.
        FakePlatform fake;
        DockEngine engine{dockSystem(fake)};
        const Case c = row.make(fake);
        const DockEngine::BuildResult built = engine.buildTiles(c.items, c.current);
        EXPECT_EQ(built.missing, c.missing);
        // Must stop the test on a mismatch, because the loop below indexes both lists with the
        // same counter.
        ASSERT_EQ(built.tiles.size(), c.tiles.size());
        for (int i = 0; i < c.tiles.size(); ++i) {
            SCOPED_TRACE(i);
            const Expect& expect = c.tiles[i];
            const Tile& tile = built.tiles[i];
            if (expect.reused) {
                // Compares the complete map, so GUID, "book" and unknown keys all have to come
                // through a reuse untouched.
                EXPECT_EQ(tile, c.current[*expect.reused]);
                continue;
            }
            if (expect.newURL.isEmpty()) { // a spacer
                EXPECT_EQ(tile.value("tile-type").toString(), "spacer-tile");
                continue;
            }
            const QVariantMap data = tile.value("tile-data").toMap();
            EXPECT_EQ(urlOf(tile), expect.newURL);
            EXPECT_EQ(data.value("file-label").toString(), expect.label);
            // "book" is left for the Dock to add. Its absence is what later marks the tile as
            // pending and opens a settle window.
            EXPECT_FALSE(data.contains("book"));
            // A new tile must not take over the GUID of a tile it replaces. In the row with two
            // Mail tiles it has to differ from both.
            for (const Tile& known : c.current)
                EXPECT_NE(tile.value("GUID"), known.value("GUID"));
        }
    }
}

// Spacers carry no identifier to match on, so they are made anew each time, and the two kinds must
// keep their own tile types. Position comes from the items: small spacer, Mail, spacer.
TEST(DockEngineBuildTiles, SpacersGetNewTilesInItemOrder) {
    FakePlatform fake;
    DockEngine engine{dockSystem(fake)};
    const Tile mail = installed(fake, "Mail");
    const QList<DockItem> items{spacerItem(DockItem::Kind::smallSpacer),
                                appItem(bundleOf("Mail"), fake.paths().resolve("/Applications/Mail.app"), {}),
                                spacerItem()};
    const TileList tiles = engine.buildTiles(items, {mail}).tiles;
    ASSERT_EQ(tiles.size(), 3);
    EXPECT_EQ(tiles[0].value("tile-type").toString(), "small-spacer-tile");
    EXPECT_EQ(tiles[1], mail);
    EXPECT_EQ(tiles[2].value("tile-type").toString(), "spacer-tile");
}

// --- Settle state of single tiles ---------------------------------------------------------------------

TEST(DockEngineSettle, PendingAndSettledTiles) {
    // Settling depends on two facts together: the tile lacks "book", and its identifier is in this
    // set. "com.x.other" is therefore reported as unresolved but still counts as settled.
    const QSet<QString> pending{"com.x.new"};
    struct Row {
        const char* name;
        Tile tile;
        std::optional<QString> unresolved;
        bool settled;
    };
    Tile dataNotMap = fileTile("/A.app", "com.x.new", "A", false);
    dataNotMap.insert("tile-data", "x");
    Tile idNotText = fileTile("/A.app", "com.x.new", "A", false);
    // value() and toMap() give a copy, so the changed map has to be inserted into the tile again;
    // editing the copy alone would leave the row testing an ordinary tile.
    QVariantMap data = idNotText.value("tile-data").toMap();
    // A number converts readily to the text "3" in a QVariant, so the engine has to check the
    // type. This tile must yield no identifier and must not hold a window open.
    data.insert("bundle-identifier", qint64(3));
    idNotText.insert("tile-data", data);
    const std::vector<Row> rows = {
        {"pending without book", fileTile("/A.app", "com.x.new", "A", false), "com.x.new", false},
        {"with book", fileTile("/A.app", "com.x.new", "A", true), {}, true},
        {"without book, not pending", fileTile("/B.app", "com.x.other", "B", false), "com.x.other", true},
        {"spacer", spacerTile(), {}, true},
        {"tile-data not a dictionary", dataNotMap, {}, true},
        {"identifier not text", idNotText, {}, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(DockEngine::unresolvedBundleID(row.tile), row.unresolved);
        EXPECT_EQ(DockEngine::tileIsSettled(row.tile, pending), row.settled);
    }
    TileList all;
    for (const Row& row : rows)
        all.append(row.tile);
    // Of the six tiles only the two with a readable identifier and no "book" contribute. The
    // completed tile, the spacer and the two malformed ones add nothing.
    EXPECT_EQ(DockEngine::unresolvedBundleIDs(all), (QSet<QString>{"com.x.new", "com.x.other"}));
}

TEST(DockEngineSettle, AllTilesSettledReadsTheDock) {
    FakePlatform fake;
    DockEngine engine{dockSystem(fake)};
    const QSet<QString> pending{"com.x.new"};
    // An empty or unreadable Dock counts as settled.
    EXPECT_TRUE(engine.allTilesSettled(pending));
    // One unfinished tile is enough to make the whole list unsettled, whatever stands before it.
    // With an empty pending set the same list counts as settled, because nobody is waiting for
    // that tile.
    fake.store(dockID).values.insert("persistent-apps",
                                     QVariantList{spacerTile(), fileTile("/A.app", "com.x.new", "A", false)});
    EXPECT_FALSE(engine.allTilesSettled(pending));
    EXPECT_TRUE(engine.allTilesSettled({}));
    fake.store(dockID).values.insert("persistent-apps",
                                     QVariantList{fileTile("/A.app", "com.x.new", "A", true)});
    EXPECT_TRUE(engine.allTilesSettled(pending));
}

// --- Writing, verifying and settling, in virtual time --------------------------------------------------

class DockEngineWrite : public ::testing::Test {
protected:
    // One call of the observer: the virtual time at which it came and the tiles it was given. The
    // time tells an immediate report from one that followed a watch and its pause.
    struct Heard {
        std::chrono::nanoseconds at;
        TileList tiles;
    };

    void SetUp() override {
        engine.setOnDockSettled([this](const TileList& tiles) { heard.append({fake.clock().now(), tiles}); });
    }
    void TearDown() override {
        // Every sleeper finishes while the platform still stands.
        fake.clock().runAll();
    }

    // A Dock of installed applications, each tile already completed by the Dock.
    TileList dockOf(const QStringList& names) {
        TileList tiles;
        qint64 guid = 300000000;
        for (const QString& name : names)
            tiles.append(installed(fake, name, guid++));
        fake.store(dockID).values.insert("persistent-apps", asList(tiles));
        return tiles;
    }
    // Does not install anything: the names must have been installed before, usually by dockOf, or
    // the engine reports them as missing.
    QList<DockItem> itemsOf(const QStringList& names) {
        QList<DockItem> items;
        for (const QString& name : names)
            items.append(
                appItem(bundleOf(name), fake.paths().resolve("/Applications/" + name + ".app"), name));
        return items;
    }
    // The identifiers in Dock order, as the engine reads them from the preferences. Spacers leave
    // no entry, so this cannot show whether a spacer was written.
    QStringList dockSignature() { return DockEngine::bundleIDs(engine.readPersistentApps()); }

    // Must be declared before the engine, which is built from it. Members are destroyed in reverse
    // order, so the platform also outlives the engine.
    FakePlatform fake;
    DockEngine engine{dockSystem(fake)};
    QList<Heard> heard;
};

// The Dock changing its list after a delay, as another process.
QCoro::Task<> writeDockLater(VirtualClock& clock, std::shared_ptr<FakeDomainStore> store,
                             platform::Millis delay, QVariantList tiles) {
    // The store and the tiles are taken by value, so they live in the coroutine's frame across
    // this suspension. The clock is only a reference and must outlive the sleep. A QCoro task
    // starts at once and keeps running when its Task object is dropped, so callers may ignore the
    // result.
    co_await clock.sleep(delay);
    store->values.insert("persistent-apps", tiles);
}

TEST_F(DockEngineWrite, VerifyDockChecksUpToEightTimes) {
    const TileList tiles = dockOf({"Mail", "Notes"});
    const QStringList signature{bundleOf("Mail"), bundleOf("Notes")};
    struct Row {
        const char* name;
        QStringList expected;
        // When set, another writer replaces the list with Notes alone after this delay, so the
        // first checks fail and a later one succeeds.
        std::optional<platform::Millis> dockCatchesUpAt;
        bool verified;
        platform::Millis elapsed;
        QVariant storedInstead{}; // the Dock's "persistent-apps" instead of the two tiles
        bool failing = false;     // the domain cannot be synchronised
    };
    const std::vector<Row> rows = {
        {"first check, no sleep", signature, {}, true, 0ms},
        // Checks at 0, 0.15, 0.30, 0.45: the fourth sees the list written at 0.4 s.
        {"Dock catches up", {bundleOf("Notes")}, 400ms, true, 450ms},
        // Eight failed checks, each followed by its sleep.
        {"order differs", {bundleOf("Notes"), bundleOf("Mail")}, {}, false, 1200ms},
        {"one more expected", signature + QStringList{"com.x.other"}, {}, false, 1200ms},
        {"one fewer expected", {bundleOf("Mail")}, {}, false, 1200ms},
        // What this process last saw would match; the Dock's preferences, which do not read, confirm nothing.
        {"a domain that cannot be synchronised", signature, {}, false, 1200ms, {}, true},
        {"a value that does not read, nothing expected", {}, {}, false, 1200ms, QStringLiteral("x")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        fake.store(dockID).values.insert("persistent-apps", asList(tiles));
        // Synchronising before the row spoils the store gives the engine a matching view of the
        // list. The failing row then proves that this earlier view is not accepted as
        // confirmation.
        ASSERT_EQ(engine.trySynchronize(), platform::PreferencesDomain::Sync::stored);
        if (row.storedInstead.isValid())
            fake.store(dockID).values.insert("persistent-apps", row.storedInstead);
        fake.store(dockID).failSynchronize = row.failing;
        if (row.dockCatchesUpAt)
            writeDockLater(fake.clock(), fake.storePtr(dockID), *row.dockCatchesUpAt, QVariantList{tiles[1]});
        // The clock runs on from row to row, so each row measures from its own start.
        const auto start = fake.clock().now();
        EXPECT_EQ(runToEnd(fake.clock(), engine.verifyDock(row.expected)), row.verified);
        EXPECT_EQ(fake.clock().now() - start, row.elapsed);
        // Lets a delayed writer finish before the next row stores its list; otherwise it could
        // overwrite that list in the middle of a check.
        fake.clock().runAll();
        fake.store(dockID).failSynchronize = false;
    }
}

// A held lock is another process writing the Dock's preferences: the write tries again on the clock, with
// the event loop free, and gives up after two seconds; a lock that cannot be made fails at once. What is
// not written restarts nothing and is not stored by a later synchronisation.
TEST_F(DockEngineWrite, AListThatCannotBeStoredIsNotWrittenAndTouchesNothing) {
    // The failing domain ends the attempt at once and the lock only after the full time limit, yet
    // both must leave the same state behind, so they share all the checks except the elapsed time.
    struct Row {
        const char* name;
        bool failing;
        bool locked;
        platform::Millis elapsed;
    };
    const Row rows[] = {
        {"a domain that cannot be synchronised", true, false, 0ms},
        {"a lock another process holds throughout", false, true, 2000ms},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const TileList before = dockOf({"Mail", "Notes"});
        FakeDock dock(fake);
        fake.store(dockID).failSynchronize = row.failing;
        fake.store(dockID).locked = row.locked;
        const auto start = fake.clock().now();

        // The task runs immediately as far as its first wait. For a lock it is then suspended, so
        // the test can move the clock to 1.9 s and find it unfinished, 0.1 s before it gives up.
        QCoro::Task<DockEngine::ApplyResult> running = engine.apply(itemsOf({"Notes"}), before);
        if (row.locked) {
            fake.clock().advance(1900ms);
            EXPECT_FALSE(running.isReady()) << "still trying, with the event loop free";
        }
        const auto result = runToEnd(fake.clock(), std::move(running));
        ASSERT_TRUE(result);
        EXPECT_EQ(result->outcome, DockEngine::WriteOutcome::notWritten);
        EXPECT_EQ(result->count, 1) << "what was to be written";
        EXPECT_EQ(fake.clock().now() - start, row.elapsed);
        EXPECT_EQ(fake.clock().totalBlocked(), 0ns) << "never blocked the thread";
        const auto listStart = fake.clock().now();
        // The overload that takes finished tiles returns just the outcome, and must treat a failed
        // store in the same way and in the same time as the one that builds from items.
        EXPECT_EQ(runToEnd(fake.clock(), engine.apply(TileList{before[0]})),
                  DockEngine::WriteOutcome::notWritten);
        EXPECT_EQ(fake.clock().now() - listStart, row.elapsed);

        EXPECT_TRUE(fake.processes().signals_.isEmpty());
        // Creating the fake Dock counts as its first start, so 1 means that it was not restarted.
        EXPECT_EQ(dock.starts(), 1);
        EXPECT_FALSE(engine.settleDeadline());
        EXPECT_TRUE(heard.isEmpty());
        EXPECT_EQ(dock.tiles(), asList(before));
        fake.store(dockID).failSynchronize = false;
        fake.store(dockID).locked = false;
        // A change to some other key gives the next synchronisation something to store. Had the
        // refused lists stayed among the unsaved changes, they would go out with it, and the
        // signature would no longer be Mail, Notes.
        engine.setValue(true, "autohide");
        ASSERT_EQ(engine.trySynchronize(), platform::PreferencesDomain::Sync::stored);
        EXPECT_EQ(dockSignature(), (QStringList{bundleOf("Mail"), bundleOf("Notes")}))
            << "neither list is stored by a later synchronisation";
        fake.store(dockID).values.remove("autohide");
    }
}

TEST_F(DockEngineWrite, AListWaitsForALockAnotherProcessLetsGoOf) {
    const TileList before = dockOf({"Mail", "Notes"});
    FakeDock dock(fake);
    fake.store(dockID).locked = true;
    QCoro::Task<DockEngine::ApplyResult> running = engine.apply(itemsOf({"Notes"}), before);
    fake.clock().advance(1000ms);
    ASSERT_FALSE(running.isReady());
    // Releasing the lock does not wake the writer. It finds out at its next try, 0.05 s later, and
    // that delay is part of the expected total of 1.36 s.
    fake.store(dockID).locked = false;

    const auto result = runToEnd(fake.clock(), std::move(running));
    ASSERT_TRUE(result);
    EXPECT_EQ(result->outcome, DockEngine::WriteOutcome::confirmed);
    // Taken at the next try (1.05 s), then the restart's 0.31 s.
    EXPECT_EQ(fake.clock().now(), 1050ms + 310ms);
    EXPECT_EQ(dockSignature(), QStringList{bundleOf("Notes")});
}

// The outcome is confirmed only if a new Dock started and the list read back has the expected
// identifiers in the expected order. The rows break one condition at a time, and the result must
// still describe what was written.
TEST_F(DockEngineWrite, ApplyVerifiesAgainstTheDock) {
    using Outcome = DockEngine::WriteOutcome;
    struct Row {
        const char* name;
        std::function<void(FakeDock::Behaviour&)> misbehave;
        Outcome outcome;
        platform::Millis elapsed;
        bool dockRuns = true;
    };
    const std::vector<Row> rows = {
        // Restart 0.06 + 0.25, then the first check matches.
        {"well-behaved Dock", [](FakeDock::Behaviour&) {}, Outcome::confirmed, 310ms},
        // Restart 0.31, then 8 checks and sleeps of 0.15.
        {"Dock drops one application", [](FakeDock::Behaviour& b) { b.drop = bundleOf("Notes"); },
         Outcome::unconfirmed, 1510ms},
        {"Dock reorders", [](FakeDock::Behaviour& b) { b.reorder = true; }, Outcome::unconfirmed, 1510ms},
        // The preferences show what was written, but no new Dock read them: the restart's full wait, and
        // nothing to check.
        {"Dock never quits", [](FakeDock::Behaviour& b) { b.keepsPID = true; }, Outcome::unconfirmed, 2650ms},
        {"no Dock at all", [](FakeDock::Behaviour&) {}, Outcome::unconfirmed, 2650ms, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const TileList before = dockOf({"Mail", "Notes", "Maps"});
        FakeDock::Behaviour behaviour;
        row.misbehave(behaviour);
        FakeDock dock(fake, behaviour);
        // Stopped after creation, so the fake has already counted one start; the check of starts()
        // below expects 1 for this row.
        if (!row.dockRuns) dock.stop();
        const QList<DockItem> items = itemsOf({"Maps", "Mail", "Notes"});
        const auto start = fake.clock().now();
        const auto result = runToEnd(fake.clock(), engine.apply(items, before));
        ASSERT_TRUE(result);
        EXPECT_EQ(fake.clock().now() - start, row.elapsed);
        EXPECT_EQ(result->outcome, row.outcome);
        // What was written, whatever the Dock made of it; and no undo.
        EXPECT_EQ(result->count, 3);
        // `before` holds Mail, Notes, Maps at 0, 1, 2 and the items ask for Maps, Mail, Notes,
        // hence the indices 2, 0, 1. All are reused tiles, even in rows where the Dock changed the
        // list afterwards.
        EXPECT_EQ(result->tiles, (TileList{before[2], before[0], before[1]}));
        EXPECT_TRUE(result->missing.isEmpty());
        // One attempt to get a new Dock, whether by signal or by launch. An undo after an
        // unconfirmed write would need another restart and bring the sum to 2.
        EXPECT_EQ(fake.processes().signals_.size() + fake.processes().launches.size(), 1);
        EXPECT_EQ(dock.starts(), row.dockRuns && !behaviour.keepsPID ? 2 : 1);
        fake.clock().runAll();
        // The platform is shared by all rows, so the recorded calls have to be emptied or the next
        // row would count them too.
        fake.processes().signals_.clear();
        fake.processes().launches.clear();
    }
}

// A Dock that never came back has nothing to complete: no window holds the next write back.
TEST_F(DockEngineWrite, NoSettleWindowWithoutANewDock) {
    const TileList before = dockOf({"Mail"});
    installApplication(fake, "/Applications/Notes.app",
                       bundleOf("Notes")); // a new tile, for the Dock to complete
    FakeDock dock(fake);
    dock.stop();
    const auto result = runToEnd(fake.clock(), engine.apply(itemsOf({"Mail", "Notes"}), before));
    ASSERT_TRUE(result);
    EXPECT_EQ(result->outcome, DockEngine::WriteOutcome::unconfirmed);
    EXPECT_FALSE(engine.settleDeadline());
    EXPECT_EQ(dockSignature(), (QStringList{bundleOf("Mail"), bundleOf("Notes")})) << "written all the same";
}

// The expected identifiers come from the tiles that were built, not from the items. If
// "com.x.gone" were expected as well, no check could match and the write would end unconfirmed.
TEST_F(DockEngineWrite, ApplyReportsMissingApplicationsAndDoesNotExpectThem) {
    const TileList before = dockOf({"Mail"});
    FakeDock dock(fake);
    QList<DockItem> items = itemsOf({"Mail"});
    items.append(appItem("com.x.gone", "/nowhere/Gone.app", "Gone"));
    items.append(spacerItem());
    const auto result = runToEnd(fake.clock(), engine.apply(items, before));
    ASSERT_TRUE(result);
    EXPECT_EQ(result->missing, QStringList{"Gone"});
    // The spacer counts as a written tile, so Mail and the spacer make 2, although the signature
    // below lists only Mail.
    EXPECT_EQ(result->count, 2);
    EXPECT_TRUE(result->verified());
    EXPECT_EQ(dockSignature(), QStringList{bundleOf("Mail")});
}

// Finished tiles, such as a saved list, go out exactly as given, without being looked up or
// rebuilt. The nested map with a date stands for data the engine knows nothing about and must not
// drop or convert.
TEST_F(DockEngineWrite, ApplyTilesWritesTheListUnchanged) {
    const TileList before = dockOf({"Mail", "Notes"});
    FakeDock dock(fake);
    TileList saved{before[1], spacerTile(), before[0]};
    saved[0].insert("unknown", QVariantMap{{"deep", QDateTime(QDate(2024, 1, 2), QTime(3, 4), Qt::UTC)}});
    EXPECT_EQ(runToEnd(fake.clock(), engine.apply(saved)), DockEngine::WriteOutcome::confirmed);
    EXPECT_EQ(fake.clock().now(), 310ms);
    EXPECT_EQ(dock.tiles(), asList(saved));

    // An empty Dock: nothing expected, verified at the first check.
    const auto start = fake.clock().now();
    EXPECT_EQ(runToEnd(fake.clock(), engine.apply(TileList{})), DockEngine::WriteOutcome::confirmed);
    EXPECT_EQ(fake.clock().now() - start, 310ms);
    EXPECT_TRUE(dock.tiles().isEmpty());
    // An empty Dock is stored as an empty list. The key has to stay, since tiles() being empty
    // would not tell an empty list from a removed one.
    EXPECT_TRUE(fake.store(dockID).values.contains("persistent-apps"));
}

// Both tiles already have "book", so there is nothing to watch for: the observer hears at 0.31 s,
// as soon as the write is verified and without the 0.4 s pause. The final runAll shows that no
// watch was left to report again.
TEST_F(DockEngineWrite, NothingPendingOpensNoWindowAndReportsAtOnce) {
    const TileList before = dockOf({"Mail", "Notes"});
    FakeDock dock(fake);
    const auto result = runToEnd(fake.clock(), engine.apply(itemsOf({"Notes", "Mail"}), before));
    ASSERT_TRUE(result && result->verified());
    EXPECT_FALSE(engine.settleDeadline());
    EXPECT_FALSE(engine.isSettling());
    ASSERT_EQ(heard.size(), 1);
    EXPECT_EQ(heard[0].at, 310ms);
    EXPECT_EQ(heard[0].tiles, (TileList{before[1], before[0]}));
    fake.clock().runAll();
    EXPECT_EQ(heard.size(), 1);
}

TEST(DockEngineWindow, ANewTileOpensAWindowUntilTheDockCompletesIt) {
    struct Row {
        const char* name;
        // How long the fake Dock takes to add "book" to a new tile; empty means that it never
        // does.
        std::optional<platform::Millis> bookDelay;
        platform::Millis heardAt;
    };
    const std::vector<Row> rows = {
        // The Dock starts again at 0.03 s and adds "book" at 1.03 s; the watch polls at 0.56, 0.81, 1.06,
        // sees it, pauses 0.4.
        {"book after 1 s", 1000ms, 1460ms},
        // Never: the window runs its full 7 s (0.31 + 7 = 7.31, a poll falls on it), then the pause.
        {"never", std::nullopt, 7710ms},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        FakePlatform fake; // a clock from zero for each row
        DockEngine engine{dockSystem(fake)};
        QList<std::pair<std::chrono::nanoseconds, TileList>> heard;
        engine.setOnDockSettled([&heard, &fake](const TileList& tiles) {
            heard.append({fake.clock().now(), tiles});
        });
        const TileList before{installed(fake, "Mail")};
        fake.store(dockID).values.insert("persistent-apps", asList(before));
        installApplication(fake, "/Applications/Xcode.app", "com.apple.dt.Xcode");
        FakeDock::Behaviour behaviour;
        behaviour.bookDelay = row.bookDelay;
        FakeDock dock(fake, behaviour);
        const QList<DockItem> items{
            appItem(bundleOf("Mail"), fake.paths().resolve("/Applications/Mail.app"), "Mail"),
            appItem("com.apple.dt.Xcode", {}, {})};

        const auto result = runToEnd(fake.clock(), engine.apply(items, before));
        ASSERT_TRUE(result && result->verified());
        EXPECT_EQ(fake.clock().now(), 310ms);
        // The 7 s count from the end of the verified write, not from its beginning: 0.31 + 7 =
        // 7.31 s.
        EXPECT_EQ(engine.settleDeadline(), std::chrono::nanoseconds(7310ms));
        EXPECT_TRUE(engine.isSettling());
        EXPECT_EQ(engine.pendingBundleIDs(), QSet<QString>{"com.apple.dt.Xcode"});
        EXPECT_TRUE(heard.isEmpty());

        fake.clock().runAll();
        ASSERT_EQ(heard.size(), 1);
        EXPECT_EQ(heard[0].first, row.heardAt);
        EXPECT_FALSE(engine.settleDeadline());
        EXPECT_FALSE(engine.isSettling());
        const TileList& tiles = heard[0].second;
        EXPECT_EQ(DockEngine::bundleIDs(tiles), (QStringList{bundleOf("Mail"), "com.apple.dt.Xcode"}));
        // The observer is called even when the Dock never finished the tile, so a receiver cannot
        // assume that the reported tiles are complete.
        EXPECT_EQ(tiles[1].value("tile-data").toMap().contains("book"), row.bookDelay.has_value());
    }
}

// Restarting the Dock while it is still completing a tile could lose that work, so apply waits on
// the clock first. The window includes the watch's pause: the tile is seen complete at 1.06 s, but
// the second write does not begin until after 1.46 s.
TEST_F(DockEngineWrite, ASecondWriteWaitsForTheWindow) {
    const TileList before = dockOf({"Mail"});
    installApplication(fake, "/Applications/Xcode.app", "com.apple.dt.Xcode");
    FakeDock::Behaviour behaviour;
    behaviour.bookDelay = 1000ms;
    FakeDock dock(fake, behaviour);
    QList<DockItem> items = itemsOf({"Mail"});
    items.append(appItem("com.apple.dt.Xcode", {}, {}));
    ASSERT_TRUE(runToEnd(fake.clock(), engine.apply(items, before)));
    fake.clock().advance(190ms); // 0.5 s
    // The window closes at 1.46 s; the second write notices at its next 0.1 s poll, 1.5 s.
    const auto result = runToEnd(fake.clock(), engine.apply(itemsOf({"Mail"}), before));
    ASSERT_TRUE(result && result->verified());
    // One restart for each write; the waiting adds none.
    ASSERT_EQ(fake.processes().signals_.size(), 2);
    EXPECT_EQ(fake.clock().now(), 1500ms + 310ms);
    ASSERT_EQ(heard.size(), 2);
    EXPECT_EQ(heard[0].at, 1460ms);
    // The second list holds only the completed Mail tile, so it is reported directly at 1.5 + 0.31
    // = 1.81 s, with no pause.
    EXPECT_EQ(heard[1].at, 1810ms);
}

// There is one window per engine, and starting a watch replaces both its deadline and its pending
// set. Watches are started directly here, with no restart, so times count from 0: the new deadline
// is 1 + 7 = 8 s.
TEST_F(DockEngineWrite, ANewWriteCancelsTheEarlierWatch) {
    installApplication(fake, "/Applications/Xcode.app", "com.apple.dt.Xcode");
    installApplication(fake, "/Applications/Terminal.app", "com.apple.Terminal");
    const TileList first = engine.buildTiles({appItem("com.apple.dt.Xcode", {}, {})}, {}).tiles;
    const TileList second = engine.buildTiles({appItem("com.apple.Terminal", {}, {})}, {}).tiles;
    fake.store(dockID).values.insert("persistent-apps", asList(first + second));

    engine.startSettleWatch(first);
    fake.clock().advance(1000ms);
    engine.startSettleWatch(second);
    EXPECT_EQ(engine.settleDeadline(), std::chrono::nanoseconds(8000ms));
    EXPECT_EQ(engine.pendingBundleIDs(), QSet<QString>{"com.apple.Terminal"});
    // Only the second write's tile holds the window now; the Dock completes it at 1.9 s.
    fake.clock().advance(900ms);
    // The first watch's tile stays unfinished on purpose. Were it still pending, the window could
    // not close until the deadline, and the report would not come at 2.4 s.
    QVariantList tiles = asList(first);
    QVariantMap done = second[0];
    QVariantMap data = done.value("tile-data").toMap();
    data.insert("book", QByteArray("b"));
    done.insert("tile-data", data);
    tiles.append(done);
    fake.store(dockID).values.insert("persistent-apps", tiles);
    fake.clock().runAll();
    // The second watch polls at 1.25 … 2.0 s, sees it at 2.0 and pauses; the first, still pending on its
    // own tile, never reports.
    ASSERT_EQ(heard.size(), 1);
    // 2.0 s plus the 0.4 s pause. A first watch left alive would run to its own deadline at 7 s
    // and add a second report.
    EXPECT_EQ(heard[0].at, 2400ms);
    EXPECT_FALSE(engine.settleDeadline());
}

// Covers the narrow moment when an old watch has passed its deadline but not yet cleared it, while
// a new write opens a window of its own. On waking, the old watch must notice that it was
// replaced, and neither clear the new deadline nor report.
TEST_F(DockEngineWrite, AWatchCancelledInItsFinalPauseLeavesTheNewWindowAlone) {
    const TileList before = dockOf({"Mail"});
    installApplication(fake, "/Applications/Xcode.app", "com.apple.dt.Xcode");
    installApplication(fake, "/Applications/Terminal.app", "com.apple.Terminal");
    FakeDock::Behaviour behaviour;
    behaviour.bookDelay = std::nullopt;
    FakeDock dock(fake, behaviour);
    QList<DockItem> items = itemsOf({"Mail"});
    items.append(appItem("com.apple.dt.Xcode", {}, {}));
    ASSERT_TRUE(runToEnd(fake.clock(), engine.apply(items, before)));
    EXPECT_EQ(engine.settleDeadline(), std::chrono::nanoseconds(7310ms));
    // Sets the rhythm of the second write's 0.1 s polls: from 1.25 s they fall at 7.25 and 7.35 s,
    // on either side of the deadline at 7.31 s. The write then ends at 7.66 s, 0.05 s before the
    // old pause does.
    fake.clock().advance(940ms); // 1.25 s

    // Waits until the deadline has passed (its poll at 7.35 s), while the old watch is in its 0.4 s pause
    // (7.31 to 7.71 s); writes, and opens its own window at 7.66 s.
    QList<DockItem> next = itemsOf({"Mail"});
    next.append(appItem("com.apple.Terminal", {}, {}));
    auto second = engine.apply(next, before);
    fake.clock().advance(6090ms); // 7.34 s
    // The two questions differ here: isSettling compares the deadline with the present time, while
    // settleDeadline gives the stored value until it is cleared.
    EXPECT_FALSE(engine.isSettling());
    EXPECT_TRUE(engine.settleDeadline()); // passed, not yet cleared by the watch
    // Still only the first write's restart, since the second has not yet had the poll that lets it
    // go on.
    EXPECT_EQ(fake.processes().signals_.size(), 1);
    ASSERT_TRUE(fake.clock().runUntilDone(second));
    EXPECT_EQ(fake.clock().now(), 7660ms);
    EXPECT_EQ(fake.processes().signals_.size(), 2);

    fake.clock().advance(100ms); // past the old watch's pause
    EXPECT_TRUE(engine.isSettling());
    // The new window opened at 7.66 s, so it ends at 14.66 s, and with the pause its report comes
    // at 15.06 s. An old watch that cleared the state would leave no deadline here.
    EXPECT_EQ(engine.settleDeadline(), std::chrono::nanoseconds(14660ms));
    EXPECT_TRUE(heard.isEmpty());
    fake.clock().runAll();
    ASSERT_EQ(heard.size(), 1);
    EXPECT_EQ(heard[0].at, 15060ms);
    EXPECT_EQ(DockEngine::bundleIDs(heard[0].tiles), (QStringList{bundleOf("Mail"), "com.apple.Terminal"}));
}

// With "book" never added, only the tile's disappearance can end the window before 7.31 s. A
// pending identifier that is no longer in the Dock's list counts as settled, as when the user
// removes the new application.
TEST_F(DockEngineWrite, ADroppedPendingTileNoLongerHoldsTheWindow) {
    const TileList before = dockOf({"Mail"});
    installApplication(fake, "/Applications/Xcode.app", "com.apple.dt.Xcode");
    FakeDock::Behaviour behaviour;
    behaviour.bookDelay = std::nullopt;
    FakeDock dock(fake, behaviour);
    QList<DockItem> items = itemsOf({"Mail"});
    items.append(appItem("com.apple.dt.Xcode", {}, {}));
    ASSERT_TRUE(runToEnd(fake.clock(), engine.apply(items, before)));
    fake.clock().advance(1690ms); // 2.0 s
    EXPECT_TRUE(engine.isSettling());
    dock.setTiles(asList(before));
    fake.clock().runAll();
    // Seen at the poll of 2.06 s, then the pause.
    ASSERT_EQ(heard.size(), 1);
    EXPECT_EQ(heard[0].at, 2460ms);
}

// Waiting costs no time at all without a window; the clock must still stand at 0 afterwards.
TEST_F(DockEngineWrite, WaitForQuietReturnsWhenNoWindowIsOpen) {
    ASSERT_TRUE(runToEnd(fake.clock(), engine.waitForQuiet()));
    EXPECT_EQ(fake.clock().now(), 0ms);
    installApplication(fake, "/Applications/Xcode.app", "com.apple.dt.Xcode");
    const TileList pending = engine.buildTiles({appItem("com.apple.dt.Xcode", {}, {})}, {}).tiles;
    fake.store(dockID).values.insert("persistent-apps", asList(pending));
    engine.startSettleWatch(pending);
    // Never completed: the wait ends at the first 0.1 s poll that is not before the 7 s deadline.
    ASSERT_TRUE(runToEnd(fake.clock(), engine.waitForQuiet()));
    // Not 7.4 s: the wait follows the deadline and does not stay for the watch's final pause, so a
    // caller may continue before the observer has been told.
    EXPECT_EQ(fake.clock().now(), 7000ms);
}

// Each engine keeps its own window and observer: a second one on the same Dock neither sees the first's
// window nor takes over its observer, and an engine that goes with its watch running is never reached
// again by that watch.
TEST_F(DockEngineWrite, TheSettleStateBelongsToItsEngine) {
    installApplication(fake, "/Applications/Xcode.app", "com.apple.dt.Xcode");
    const TileList pending = engine.buildTiles({appItem("com.apple.dt.Xcode", {}, {})}, {}).tiles;
    fake.store(dockID).values.insert("persistent-apps", asList(pending));
    int otherHeard = 0;
    // Held by pointer so that the test can destroy the engine while its watch is asleep. Both
    // engines share the platform and its store, which leaves the engine object as the only thing
    // that separates their windows.
    auto other = std::make_unique<DockEngine>(dockSystem(fake));
    other->setOnDockSettled([&otherHeard](const TileList&) { ++otherHeard; });

    other->startSettleWatch(pending);
    EXPECT_TRUE(other->isSettling());
    EXPECT_FALSE(engine.isSettling());
    EXPECT_FALSE(engine.settleDeadline());
    fake.clock().advance(1s);
    other.reset(); // its watch is still waiting on the clock
    // Wakes the watch of the destroyed engine. It must find that its engine is gone before
    // touching any state or calling the observer.
    fake.clock().runAll();
    EXPECT_EQ(otherHeard, 0);
    EXPECT_TRUE(heard.isEmpty());

    engine.startSettleWatch(pending);
    fake.clock().runAll();
    ASSERT_EQ(heard.size(), 1) << "the first engine's observer is still its own";
    EXPECT_EQ(otherHeard, 0);
}

// The variant that holds the thread instead of returning to the event loop. It must end early once
// the pending tiles are completed or gone, and at the deadline at the latest.
TEST_F(DockEngineWrite, WaitForSettleBlocking) {
    installApplication(fake, "/Applications/Xcode.app", "com.apple.dt.Xcode");
    const TileList pending = engine.buildTiles({appItem("com.apple.dt.Xcode", {}, {})}, {}).tiles;
    QVariantMap completed = pending[0];
    QVariantMap data = completed.value("tile-data").toMap();
    data.insert("book", QByteArray("b"));
    completed.insert("tile-data", data);

    struct Row {
        const char* name;
        bool openWindow;
        QVariantList dock;
        platform::Millis blocked;
        // Whether the stored deadline is still there on return. After an early end it is cleared;
        // when the time runs out, clearing it is left to the watch.
        bool deadlineLeft;
    };
    const std::vector<Row> rows = {
        {"no window", false, asList(pending), 0ms, false},
        {"pending tiles already completed", true, QVariantList{completed}, 400ms, false},
        {"pending tile dropped by the Dock", true, QVariantList{spacerTile()}, 400ms, false},
        // 35 blocks of 0.2 s reach the 7 s deadline; it is left for the watch.
        {"never completed", true, asList(pending), 7000ms, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        engine.setOnDockSettled([this](const TileList& tiles) { heard.append({fake.clock().now(), tiles}); });
        // Reports that came while the previous row was being drained must not count against this
        // one.
        heard.clear();
        fake.store(dockID).values.insert("persistent-apps", asList(pending));
        if (row.openWindow) engine.startSettleWatch(pending);
        // The window is opened while the tile is pending, and only then does the Dock's list
        // change to the row's version, so the wait has to read the list again to notice.
        fake.store(dockID).values.insert("persistent-apps", row.dock);
        const auto blockedBefore = fake.clock().totalBlocked();
        const auto start = fake.clock().now();
        engine.waitForSettleBlocking();
        // Blocked time and elapsed time must both equal the row's value, which shows that the
        // whole wait was spent holding the thread. Differences are used because both totals run on
        // across rows.
        EXPECT_EQ(fake.clock().totalBlocked() - blockedBefore, row.blocked);
        EXPECT_EQ(fake.clock().now() - start, row.blocked);
        EXPECT_EQ(engine.settleDeadline().has_value(), row.deadlineLeft);
        // False even in the row that leaves its deadline behind, because a deadline that has been
        // reached no longer counts as settling.
        EXPECT_FALSE(engine.isSettling());
        // The blocking wait itself does not call the observer.
        EXPECT_TRUE(heard.isEmpty());
        // Drains any watch this row started, so that it does not run on into the next row's
        // window.
        fake.clock().runAll();
    }
}
