// The store's operations on modes and its observation.

#include "engine/ModeStore.h"
#include "engine/AppCatalog.h"
#include "engine/DockEngine.h"
#include "platform/PropertyList.h"
#include "support/EngineSystems.h"
#include "support/FakeDock.h"
#include "support/FakePlatform.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <gtest/gtest.h>

using testing_support::FakePlatform;

namespace {

// An application entry whose name falls back to its identifier and whose path is built from that
// name: app("com.apple.mail") gets /Applications/com.apple.mail.app. Nothing is created on disk,
// so these items serve tests where no bundle has to be found.
DockItem app(const QString& bundleID, const QString& name = {}) {
    DockItem item;
    item.kind = DockItem::Kind::app;
    item.bundleID = bundleID;
    item.name = name.isEmpty() ? bundleID : name;
    item.path = QStringLiteral("/Applications/%1.app").arg(item.name.value());
    return item;
}

DockItem spacer(DockItem::Kind kind = DockItem::Kind::spacer) {
    DockItem item;
    item.kind = kind;
    return item;
}

QStringList names(const QList<DockMode>& modes) {
    QStringList out;
    for (const DockMode& mode : modes)
        out.append(mode.name);
    return out;
}

// Builds a store over a fake platform. The members depend on each other in the order they are
// declared: the engine takes the platform, the store takes both. C++ destroys them in reverse, so
// the store goes while the objects it was built from still exist.
class ModeStoreTest : public ::testing::Test {
protected:
    void setDock(const QVariantList& tiles) {
        fake.store(DockEngine::dockDomain()).values.insert(QStringLiteral("persistent-apps"), tiles);
    }
    // Reads the file again at each call, so a check against it proves that the store saved and not
    // just that its memory is right. A file that cannot be opened gives empty bytes, the same as
    // an empty file; stateFileExists tells the two apart.
    QByteArray stateBytes() const {
        QFile file(store->stateFilePath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    bool stateFileExists() const { return QFileInfo::exists(store->stateFilePath()); }

    FakePlatform fake;
    DockEngine engine{testing_support::dockSystem(fake)};
    std::unique_ptr<ModeStore> store =
        std::make_unique<ModeStore>(testing_support::storeSystem(fake, engine));
};

// The seventh row is the edge case: there are six pairs of symbol and tint, so the seventh mode
// (index 6, 6 % 6 = 0) begins again with the first pair while its name goes on counting to Modo 7.
TEST_F(ModeStoreTest, NewModesTakeNameSymbolAndTintByPosition) {
    struct Row {
        const char* name;
        const char* symbol;
        ModeTint tint;
    };
    const Row rows[] = {
        {"Modo 1", "briefcase.fill", ModeTint::aurora},
        {"Modo 2", "chevron.left.forwardslash.chevron.right", ModeTint::ember},
        {"Modo 3", "paintbrush.pointed.fill", ModeTint::lagoon},
        {"Modo 4", "graduationcap.fill", ModeTint::orchid},
        {"Modo 5", "gamecontroller.fill", ModeTint::citrus},
        {"Modo 6", "music.note", ModeTint::graphite},
        {"Modo 7", "briefcase.fill", ModeTint::aurora},
    };
    for (const Row& row : rows) {
        const DockMode mode = store->createMode();
        EXPECT_EQ(mode.name, QString::fromUtf8(row.name));
        EXPECT_EQ(mode.symbol, QLatin1String(row.symbol)) << row.name;
        EXPECT_EQ(mode.tint, row.tint) << row.name;
        EXPECT_EQ(store->modes().last(), mode) << row.name;
    }
    QStringList ids;
    for (const DockMode& mode : store->modes())
        ids.append(mode.id.toString());
    EXPECT_EQ(QSet<QString>(ids.begin(), ids.end()).size(), 7) << "every mode gets its own id";
}

TEST_F(ModeStoreTest, CreateKeepsGivenNameAndItemsAndSaves) {
    const QList<DockItem> items{app("com.apple.mail", "Mail"), spacer()};
    // An explicitly empty name is kept. The automatic Modo name belongs to the call without
    // arguments, so the store must tell "no name given" from "an empty name given".
    const DockMode empty = store->createMode(QString(), items);
    EXPECT_EQ(empty.name, QString());
    EXPECT_EQ(empty.items, items) << "the items keep their ids";

    const auto saved = ModeStore::Snapshot::fromJson(stateBytes());
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->modes, store->modes());
}

// The number in an automatic name is the count of modes plus one, not the highest number used.
// Three modes less the first leaves Modo 2 and Modo 3, so the next is again 2 + 1 = 3 and the name
// appears twice.
TEST_F(ModeStoreTest, NamesAreNotMadeUnique) {
    store->createMode();
    store->createMode();
    store->createMode();
    store->deleteMode(store->modes().first().id);
    EXPECT_EQ(store->createMode().name, QStringLiteral("Modo 3"));
    EXPECT_EQ(names(store->modes()), (QStringList{"Modo 2", "Modo 3", "Modo 3"}));
}

TEST_F(ModeStoreTest, DuplicateAppendsACopyWithFreshIds) {
    const DockMode original = store->createMode(QStringLiteral("Trabajo"), {app("com.apple.mail"), spacer()});
    store->createMode(QStringLiteral("Otro"));

    const auto copy = store->duplicateMode(original.id);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->name, QStringLiteral("Trabajo (copia)"));
    EXPECT_NE(copy->id, original.id);
    EXPECT_EQ(copy->symbol, original.symbol);
    EXPECT_EQ(copy->tint, original.tint);
    ASSERT_EQ(copy->items.size(), original.items.size());
    for (qsizetype i = 0; i < copy->items.size(); ++i) {
        // Equality of items covers the id. The copy's id is first checked to differ and then
        // overwritten with the original's, so the comparison after it fails only on some other
        // field.
        DockItem same = copy->items[i];
        EXPECT_NE(same.id, original.items[i].id) << "item " << i;
        same.id = original.items[i].id;
        EXPECT_EQ(same, original.items[i]) << "item " << i << " keeps its other fields";
    }
    EXPECT_EQ(store->modes().last(), *copy) << "the copy goes to the end, not beside the original";

    const auto copyOfCopy = store->duplicateMode(copy->id);
    ASSERT_TRUE(copyOfCopy);
    EXPECT_EQ(copyOfCopy->name, QStringLiteral("Trabajo (copia) (copia)"));
    EXPECT_EQ(names(store->modes()),
              (QStringList{"Trabajo", "Otro", "Trabajo (copia)", "Trabajo (copia) (copia)"}));
}

TEST_F(ModeStoreTest, UnknownIdsChangeNothingButDeleteStillSaves) {
    int notifications = 0;
    QObject::connect(store.get(), &ModeStore::modesChanged, [&] { ++notifications; });
    const QUuid unknown = QUuid::createUuid();
    DockMode stranger;
    stranger.id = unknown;
    stranger.name = QStringLiteral("Nadie");

    EXPECT_FALSE(store->duplicateMode(unknown));
    store->updateMode(stranger);
    EXPECT_TRUE(store->modes().isEmpty());
    EXPECT_FALSE(stateFileExists()) << "duplicate and update of an unknown id save nothing";

    store->deleteMode(unknown);
    EXPECT_TRUE(stateFileExists()) << "delete saves even when nothing was removed";
    EXPECT_EQ(notifications, 0);
}

TEST_F(ModeStoreTest, UpdateReplacesTheWholeModeAndSaves) {
    const DockMode original = store->createMode(QStringLiteral("A"), {app("com.apple.mail")});
    DockMode changed = original;
    changed.name = QStringLiteral("B");
    changed.symbol = QStringLiteral("music.note");
    changed.tint = ModeTint::citrus;
    changed.items = {spacer(DockItem::Kind::smallSpacer)};
    store->updateMode(changed);
    EXPECT_EQ(store->modes(), QList<DockMode>{changed});
    EXPECT_EQ(ModeStore::Snapshot::fromJson(stateBytes())->modes, QList<DockMode>{changed});
}

TEST_F(ModeStoreTest, DeletingTheActiveModeKeepsItsId) {
    const DockMode mode = store->createMode();
    store->setActiveModeID(mode.id);
    ASSERT_TRUE(store->activeMode());
    // Deletion removes the mode but does not clear the active id. The id then names no mode,
    // activeMode finds nothing and returns an empty optional, and callers must handle an active id
    // without a mode.
    store->deleteMode(mode.id);
    EXPECT_EQ(store->activeModeID(), mode.id);
    EXPECT_FALSE(store->activeMode());
}

// The destination is an index into the list as it was before the move. For {0, 2} -> 1 in X, Y, Z:
// X and Z are taken out, one of them stood before index 1, so they go in at 1 - 1 = 0 in front of
// Y, giving X, Z, Y. Moving {1} to 1 or to 2 therefore leaves the list as it is, and the moved
// modes keep their relative order.
TEST_F(ModeStoreTest, MoveFollowsListMoveSemantics) {
    struct Row {
        QSet<int> offsets;
        int destination;
        QStringList expected;
    };
    const QList<Row> rows{
        {{0}, 3, {"Y", "Z", "X"}},    {{2}, 0, {"Z", "X", "Y"}},    {{0}, 2, {"Y", "X", "Z"}},
        {{1}, 1, {"X", "Y", "Z"}},    {{1}, 2, {"X", "Y", "Z"}},    {{0, 2}, 1, {"X", "Z", "Y"}},
        {{0, 1}, 3, {"Z", "X", "Y"}}, {{2, 0}, 0, {"X", "Z", "Y"}}, {{}, 0, {"X", "Y", "Z"}},
    };
    for (const char* name : {"X", "Y", "Z"})
        store->createMode(QString::fromLatin1(name));
    const QList<DockMode> start = store->modes();
    for (const Row& row : rows) {
        ModeStore& fresh = *store;
        fresh.setModes(start);
        // setModes puts the three modes back after the previous row, and the file is removed so
        // that its presence after the move can come only from moveModes.
        QFile::remove(fresh.stateFilePath());
        QStringList offsets;
        for (int o : row.offsets)
            offsets.append(QString::number(o));
        const std::string label =
            ("{" + offsets.join(",") + "} -> " + QString::number(row.destination)).toStdString();

        fresh.moveModes(row.offsets, row.destination);
        EXPECT_EQ(names(fresh.modes()), row.expected) << label;
        EXPECT_TRUE(QFileInfo::exists(fresh.stateFilePath())) << label << ": saves also when nothing moved";
    }
}

TEST_F(ModeStoreTest, ActiveModeFollowsModesAndActiveId) {
    int activeNotifications = 0;
    // The count includes the creation, when no mode is active yet: the signal follows changes of
    // the list and of the active id, not whether the resulting mode differs. The later reset to no
    // active mode happens after the count is checked.
    QObject::connect(store.get(), &ModeStore::activeModeChanged, [&] { ++activeNotifications; });
    const DockMode mode = store->createMode();
    store->setActiveModeID(mode.id);
    EXPECT_EQ(store->activeMode(), mode);
    DockMode renamed = mode;
    renamed.name = QStringLiteral("Nuevo");
    store->updateMode(renamed);
    EXPECT_EQ(store->activeMode(), renamed);
    EXPECT_EQ(activeNotifications, 3) << "create, the active id, the update";
    store->setActiveModeID(std::nullopt);
    EXPECT_FALSE(store->activeMode());
}

// An equal value is stored without a notification; the untyped tile lists notify on every write.
TEST_F(ModeStoreTest, OnlyChangesNotifyExceptTheTileLists) {
    const DockMode mode = store->createMode(QStringLiteral("A"), {app("com.apple.mail")});
    const QDateTime at(QDate(2026, 2, 3), QTime(4, 5, 6), Qt::UTC);
    const DockEngine::TileList tiles{
        testing_support::fileTile("/Applications/Mail.app", "com.apple.mail", "Mail")};
    // These values are first set to what the table later writes as the equal value; otherwise that
    // write would be a real change and the expected count of zero would be wrong. restoreOnQuit
    // and onboardingDone rely on the store's initial true and false instead.
    store->setLastSwerlAt(at);
    store->setDefaultCapturedAt(at);
    store->setDefaultTiles(tiles);
    store->setDefaultItems(mode.items);
    store->setKnownTiles(tiles);
    store->setActiveModeID(mode.id);

    struct Row {
        const char* field;
        std::function<void()> sameWrite;
        std::function<void()> otherWrite;
        void (ModeStore::*signal)();
        int expectedForSame;
    };
    // The rows share one store and run in this order. Emptying the modes in the first row leaves
    // the active id in place, so the second row's equal write is still equal. The lastSwerlAt row
    // writes the same instant in local time, which QDateTime compares as equal although the time
    // specification differs.
    const QList<Row> rows{
        {"modes", [&] { store->setModes(QList<DockMode>{mode}); }, [&] { store->setModes({}); },
         &ModeStore::modesChanged, 0},
        {"activeModeID", [&] { store->setActiveModeID(QUuid(mode.id)); },
         [&] { store->setActiveModeID(std::nullopt); }, &ModeStore::activeModeIDChanged, 0},
        {"restoreOnQuit", [&] { store->setRestoreOnQuit(true); }, [&] { store->setRestoreOnQuit(false); },
         &ModeStore::restoreOnQuitChanged, 0},
        {"onboardingDone", [&] { store->setOnboardingDone(false); }, [&] { store->setOnboardingDone(true); },
         &ModeStore::onboardingDoneChanged, 0},
        {"lastSwerlAt", [&] { store->setLastSwerlAt(at.toLocalTime()); },
         [&] { store->setLastSwerlAt(at.addSecs(1)); }, &ModeStore::lastSwerlAtChanged, 0},
        {"defaultCapturedAt", [&] { store->setDefaultCapturedAt(at); },
         [&] { store->setDefaultCapturedAt(std::nullopt); }, &ModeStore::defaultCapturedAtChanged, 0},
        {"defaultItems", [&] { store->setDefaultItems(mode.items); }, [&] { store->setDefaultItems({}); },
         &ModeStore::defaultItemsChanged, 0},
        {"defaultTiles", [&] { store->setDefaultTiles(tiles); }, [&] { store->setDefaultTiles({}); },
         &ModeStore::defaultTilesChanged, 1},
        {"knownTiles", [&] { store->setKnownTiles(tiles); }, [&] { store->setKnownTiles({}); },
         &ModeStore::knownTilesChanged, 1},
    };
    for (const Row& row : rows) {
        int count = 0;
        // The slot refers to a counter that lives for one row, so the connection is removed at the
        // end of the row; a later signal would otherwise write to a variable that is gone.
        const auto connection = QObject::connect(store.get(), row.signal, [&] { ++count; });
        row.sameWrite();
        EXPECT_EQ(count, row.expectedForSame) << row.field << ": equal write";
        row.otherWrite();
        // The counter is not reset between the two writes. A tile list expects 1 for the equal
        // write and 1 + 1 = 2 after the different one; the other fields expect 0 and then 1.
        EXPECT_EQ(count, row.expectedForSame + 1) << row.field << ": different write";
        QObject::disconnect(connection);
    }
}

TEST_F(ModeStoreTest, ModeMatchingTheDockComparesBundleIdentifiersInOrder) {
    // A mode of nothing but spacers has an empty list of identifiers, the same as a Dock without
    // applications. The first two rows check that this pair is not taken as a match.
    const DockMode empty = store->createMode(QStringLiteral("Vacío"), {spacer()});
    const DockMode first = store->createMode(QStringLiteral("Primero"),
                                             {app("com.apple.mail"), spacer(), app("com.apple.Safari")});
    store->createMode(QStringLiteral("Igual"), {app("com.apple.mail"), app("com.apple.Safari")});
    const DockMode reversed =
        store->createMode(QStringLiteral("Al revés"), {app("com.apple.Safari"), app("com.apple.mail")});

    using testing_support::fileTile;
    using testing_support::spacerTile;
    const QVariantMap mail = fileTile("/Elsewhere/Correo.app", "com.apple.mail", "Correo");
    const QVariantMap safari = fileTile("/Applications/Safari.app", "com.apple.Safari", "Safari");
    struct Row {
        const char* dock;
        QVariantList tiles;
        std::optional<QUuid> expected;
    };
    const QList<Row> rows{
        {"empty", {}, std::nullopt},
        {"spacers only, though a mode without applications exists",
         {spacerTile(), spacerTile("small-spacer-tile")},
         std::nullopt},
        {"the first of two equal modes, whatever the names, paths and spacers",
         {spacerTile(), mail, safari},
         first.id},
        {"order matters", {safari, spacerTile(), mail}, reversed.id},
        {"one application more", {mail, safari, safari}, std::nullopt},
        {"a prefix", {mail}, std::nullopt},
    };
    for (const Row& row : rows) {
        setDock(row.tiles);
        const auto found = store->modeMatchingCurrentDock();
        EXPECT_EQ(found ? std::optional<QUuid>(found->id) : std::nullopt, row.expected) << row.dock;
    }
    Q_UNUSED(empty);
}

// A catalogue of the fake Mac holding bundles with these identifiers, each in /Applications under its name.
class SampleCatalog {
public:
    SampleCatalog(FakePlatform& fake, const QList<QPair<QString, QString>>& apps)
        : catalog(fake.workspace(), fake.paths()) {
        for (const auto& [bundleID, name] : apps) {
            const QString bundle = fake.paths().resolve("/Applications/" + name + ".app");
            QDir().mkpath(bundle + "/Contents");
            QFile info(bundle + "/Contents/Info.plist");
            EXPECT_TRUE(info.open(QIODevice::WriteOnly));
            info.write(
                platform::PropertyList::encodeXml(QVariantMap{{"CFBundleIdentifier", bundleID}}).value());
        }
        // The scan runs on a worker thread and hands its result back through the event loop.
        QEventLoop loop;
        QCoro::connect(catalog.load(), &loop, [&] { loop.quit(); });
        QTimer::singleShot(10000, &loop, &QEventLoop::quit);
        // The loop is entered only if the load is still running. quit has no effect on a loop that
        // has not started, so entering after an early end would wait for the whole ten seconds.
        if (catalog.isLoading()) loop.exec();
        EXPECT_FALSE(catalog.isLoading());
    }
    AppCatalog catalog;
};

QStringList bundleIDs(const DockMode& mode) {
    QStringList ids;
    for (const DockItem& item : mode.items)
        ids.append(item.bundleID.value_or("?"));
    return ids;
}

// The applications are installed in a different order from the one expected in the modes, which
// shows that the samples have their own order. Safari goes into both modes, and the application
// with an unlisted identifier goes into neither.
TEST_F(ModeStoreTest, SampleModesFromTheInstalledApplications) {
    SampleCatalog installed(fake, {{"com.apple.Terminal", "Terminal"},
                                   {"com.apple.dt.Xcode", "Xcode"},
                                   {"com.apple.mail", "Mail"},
                                   {"com.apple.Safari", "Safari"},
                                   {"com.example.other", "Otra"}});
    store->seedSampleModes(installed.catalog);
    ASSERT_EQ(store->modes().size(), 2);
    const DockMode work = store->modes()[0];
    EXPECT_EQ(work.name, "Trabajo");
    EXPECT_EQ(work.symbol, "briefcase.fill");
    EXPECT_EQ(work.tint, ModeTint::aurora);
    EXPECT_EQ(bundleIDs(work), (QStringList{"com.apple.Safari", "com.apple.mail"}));
    const DockItem& safari = work.items[0];
    EXPECT_EQ(safari.kind, DockItem::Kind::app);
    EXPECT_EQ(safari.name, "Safari");
    EXPECT_EQ(safari.path, installed.catalog.byID().value("com.apple.Safari").path);
    const DockMode developer = store->modes()[1];
    EXPECT_EQ(developer.name, "Developer");
    EXPECT_EQ(developer.symbol, "chevron.left.forwardslash.chevron.right");
    EXPECT_EQ(developer.tint, ModeTint::lagoon);
    EXPECT_EQ(bundleIDs(developer),
              (QStringList{"com.apple.Safari", "com.apple.dt.Xcode", "com.apple.Terminal"}));
    EXPECT_NE(developer.items[0].id, safari.id) << "each item has its own id";
    EXPECT_EQ(ModeStore::Snapshot::fromJson(stateBytes())->modes, store->modes());
}

// Without Safari and Mail nothing is left for Trabajo, so it is left out and not created empty.
// Developer is then first in the store and still keeps its own symbol and tint, not the briefcase
// and aurora of position one.
TEST_F(ModeStoreTest, SampleModesWithOnlyDeveloperTools) {
    SampleCatalog installed(fake, {{"com.apple.Terminal", "Terminal"}, {"com.apple.dt.Xcode", "Xcode"}});
    store->seedSampleModes(installed.catalog);
    ASSERT_EQ(store->modes().size(), 1);
    EXPECT_EQ(store->modes()[0].name, "Developer");
    EXPECT_EQ(store->modes()[0].symbol, "chevron.left.forwardslash.chevron.right");
    EXPECT_EQ(store->modes()[0].tint, ModeTint::lagoon);
    EXPECT_EQ(bundleIDs(store->modes()[0]), (QStringList{"com.apple.dt.Xcode", "com.apple.Terminal"}));
}

// Three reasons to add nothing: a catalogue that was not loaded, applications of which none is
// listed, and a store that already has a mode. In the last case Safari is installed, so the
// existing mode alone stops the samples.
TEST_F(ModeStoreTest, SampleModesOnlyIntoAnEmptyStoreAndOnlyFromListedApplications) {
    AppCatalog notLoaded(fake.workspace(), fake.paths());
    store->seedSampleModes(notLoaded);
    EXPECT_TRUE(store->modes().isEmpty());
    EXPECT_FALSE(stateFileExists());

    SampleCatalog unlisted(fake, {{"com.example.other", "Otra"}});
    store->seedSampleModes(unlisted.catalog);
    EXPECT_TRUE(store->modes().isEmpty());

    SampleCatalog installed(fake, {{"com.apple.Safari", "Safari"}});
    store->createMode(QStringLiteral("Mío"));
    store->seedSampleModes(installed.catalog);
    EXPECT_EQ(names(store->modes()), QStringList{"Mío"});
}

} // namespace
