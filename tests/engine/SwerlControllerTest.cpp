// The switch controller against the fake Dock, in virtual time.

#include "engine/SwerlController.h"

#include "engine/Brand.h"
#include "engine/DockEngine.h"
#include "engine/DockTweaks.h"
#include "engine/ModeStore.h"
#include "engine/SwerlDisplay.h"
#include "support/EngineSystems.h"
#include "support/FakeDock.h"
#include "support/FakePlatform.h"
#include "support/FileSizeLimit.h"

#include <QFile>
#include <QFileInfo>
#include <csignal>
#include <gtest/gtest.h>

using namespace std::chrono_literals;
using namespace testing_support;
using platform::HapticPattern;

namespace {

// Takes the place of the screen and keeps show and finish in one list, so a test can check their
// order and number as well as their contents. A completed request that is not refused leaves two
// entries: the show at index 0 and the finish at index 1.
class RecordingDisplay final : public SwerlDisplay {
public:
    // One record serves both calls. A show leaves ok false and note empty, and a finish leaves
    // title, symbol and tint empty, so what has to be known before the other fields mean anything.
    struct Event {
        QString what; // "show" or "finish"
        QString title;
        QString symbol;
        QList<QColor> tint;
        bool ok = false;
        QString note;
    };
    void show(const QString& title, const QString& symbol, const QList<QColor>& tint) override {
        events.append({"show", title, symbol, tint, false, {}});
    }
    void finish(bool ok, const QString& note) override { events.append({"finish", {}, {}, {}, ok, note}); }
    QList<Event> events;
};

QStringList signature(const QVariantList& tiles) {
    DockEngine::TileList list;
    for (const QVariant& tile : tiles)
        list.append(tile.toMap());
    return DockEngine::bundleIDs(list);
}

// The fake Dock holds its tiles as variants and the store holds them as maps. Converting to one
// form lets whole tiles be compared, GUID and tile data included; an entry that is not a map
// becomes an empty one.
DockEngine::TileList tileList(const QVariantList& tiles) {
    DockEngine::TileList list;
    for (const QVariant& tile : tiles)
        list.append(tile.toMap());
    return list;
}

QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Sets up a user's Dock of Mail, a spacer and Safari, with Notes and Terminal installed but not in
// it, and a controller over the fake platform. Time is virtual, so waits of seconds pass at once
// and exact times can be compared. The controller holds the store and the display by pointer,
// which is why the tear-down removes it before them.
class SwerlControllerTest : public ::testing::Test {
protected:
    // The bundles are installed first because their resolved paths go into the tiles. Mail and
    // Safari get "book" and known GUIDs, so a test can tell the Dock's own tile from a rebuilt
    // one. The list is in the preferences before the fake Dock is created over them.
    explicit SwerlControllerTest(FakePlatform::Root root = FakePlatform::Root::direct) : fake(root) {
        mailPath = installApplication(fake, "/System/Applications/Mail.app", "com.apple.mail");
        safariPath = installApplication(fake, "/Applications/Safari.app", "com.apple.Safari");
        notesPath = installApplication(fake, "/System/Applications/Notes.app", "com.apple.Notes");
        terminalPath =
            installApplication(fake, "/System/Applications/Utilities/Terminal.app", "com.apple.Terminal");
        userDock = {fileTile(mailPath, "com.apple.mail", "Mail", true, 100000001), spacerTile(),
                    fileTile(safariPath, "com.apple.Safari", "Safari", true, 100000002)};
        fake.store(DockEngine::dockDomain()).values.insert("persistent-apps", userDock);
        dock = std::make_unique<FakeDock>(fake);
        store = std::make_unique<ModeStore>(storeSystem(fake, engine));
        controller = std::make_unique<SwerlController>(engine, fake.clock(), store.get(), &display);
        // Counts both edges of the busy state: a request that runs to its end adds 2, a refused or
        // needless one adds 0.
        QObject::connect(controller.get(), &SwerlController::isSwerlingChanged, [this] { ++busyChanges; });
    }
    ~SwerlControllerTest() override {
        // Let the engine's watch and the fake Dock's delayed work end before their objects go.
        fake.clock().runAll(30s);
        controller.reset();
        store.reset();
        dock.reset();
    }

    DockItem mail() const { return appEntry("com.apple.mail", "Mail", mailPath); }
    DockItem safari() const { return appEntry("com.apple.Safari", "Safari", safariPath); }
    DockItem notes() const { return appEntry("com.apple.Notes", "Notes", notesPath); }
    DockItem terminal() const { return appEntry("com.apple.Terminal", "Terminal", terminalPath); }
    // Points at a place where no bundle is installed, so the controller cannot find the
    // application and names it in the problem text: "Alfa" gives "No encontré: Alfa."
    DockItem notInstalled(const QString& name) const {
        return appEntry("com.example." + name, name, fake.paths().resolve("/Applications/" + name + ".app"));
    }

    // Moves the virtual clock until the task ends and returns false if it does not. Callers wrap
    // it in ASSERT_TRUE, so a request that hangs ends the test there.
    bool run(QCoro::Task<> task) { return runToEnd(fake.clock(), std::move(task)); }
    // Settles the Dock: the fake Dock's "book" and the engine's watch.
    void settle() { fake.clock().runAll(10s); }
    // A mode active with a captured Default, as after an ordinary first switch.
    DockMode switchedTo(const QList<DockItem>& items, const QString& name = "Trabajo") {
        const DockMode mode = store->createMode(name, items);
        EXPECT_TRUE(run(controller->swerl(mode.id)));
        settle();
        // Drops what the first switch left behind, so that events, haptics and busy changes seen
        // by a test come from its own requests. The settle before it closes the window, or the
        // next request would have to wait for it.
        display.events.clear();
        fake.haptics().patterns.clear();
        busyChanges = 0;
        return mode;
    }
    std::optional<ModeStore::Snapshot> savedState() const {
        return ModeStore::Snapshot::fromJson(readFile(store->stateFilePath()));
    }

    FakePlatform fake;
    DockEngine engine{dockSystem(fake)};
    QString mailPath, safariPath, notesPath, terminalPath;
    QVariantList userDock;
    std::unique_ptr<FakeDock> dock;
    std::unique_ptr<ModeStore> store;
    RecordingDisplay display;
    std::unique_ptr<SwerlController> controller;
    int busyChanges = 0;
};

TEST_F(SwerlControllerTest, FirstSwitchKeepsTheUsersDockAsTheDefaultThenWritesTheMode) {
    const DockMode mode = store->createMode("Trabajo", {notes(), mail()});
    ASSERT_TRUE(store->defaultTiles().isEmpty());

    ASSERT_TRUE(run(controller->swerl(mode.id)));

    EXPECT_EQ(store->defaultTiles(), tileList(userDock)) << "captured before the mode was written";
    EXPECT_TRUE(QFileInfo::exists(store->defaultFilePath()));
    EXPECT_EQ(signature(dock->tiles()), (QStringList{"com.apple.Notes", "com.apple.mail"}));
    // The comparison covers the whole tile with its GUID 100000001. A tile rebuilt from the mode's
    // entry would show the same application but not the same GUID.
    EXPECT_EQ(dock->tiles().value(1).toMap(), userDock.first().toMap())
        << "the Dock's own Mail tile is reused";
    EXPECT_EQ(store->activeModeID(), mode.id);
    EXPECT_EQ(store->lastSwerlAt(), fake.clock().wallNow());
    EXPECT_FALSE(controller->isSwerling());
    EXPECT_EQ(busyChanges, 2);
    EXPECT_FALSE(controller->lastProblem());

    ASSERT_EQ(display.events.size(), 2);
    EXPECT_EQ(display.events[0].what, "show");
    EXPECT_EQ(display.events[0].title, "Trabajo");
    EXPECT_EQ(display.events[0].symbol, "briefcase.fill");
    EXPECT_EQ(display.events[0].tint, ModeTints::colors(ModeTint::aurora));
    EXPECT_EQ(display.events[1].what, "finish");
    EXPECT_TRUE(display.events[1].ok);
    EXPECT_EQ(display.events[1].note, QString());
    EXPECT_EQ(fake.haptics().patterns,
              (QList<HapticPattern>{HapticPattern::levelChange, HapticPattern::alignment}));

    const auto saved = savedState();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->activeModeID, mode.id);
    // The file keeps whole seconds.
    EXPECT_EQ(saved->lastSwerlAt->toSecsSinceEpoch(), fake.clock().wallNow().toSecsSinceEpoch());
    EXPECT_EQ(saved->defaultCapturedAt->toSecsSinceEpoch(), store->defaultCapturedAt()->toSecsSinceEpoch());

    // When the window ends the settled tiles, the new Notes tile with its "book" among them, are known.
    settle();
    QStringList known;
    for (const DockEngine::Tile& tile : store->knownTiles())
        known.append(DockEngine::bundleID(tile).value_or("?"));
    known.sort();
    EXPECT_EQ(known, (QStringList{"com.apple.Notes", "com.apple.mail"}));
}

TEST_F(SwerlControllerTest, ADockThatShowsAModeIsThatModeNotADefault) {
    const DockMode showing = store->createMode("Correo", {safari(), mail()});
    const DockMode target = store->createMode("Notas", {notes()});
    // The Dock lists Safari and Mail in the order of the Correo mode, so the store finds a match
    // and the controller skips the capture. Taking these tiles as the Default would replace the
    // user's own Dock with a mode from then on.
    dock->setTiles(
        {fileTile(safariPath, "com.apple.Safari", "Safari"), fileTile(mailPath, "com.apple.mail", "Mail")});

    ASSERT_TRUE(run(controller->swerl(target.id)));
    EXPECT_TRUE(store->defaultTiles().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(store->defaultFilePath()));
    EXPECT_EQ(store->activeModeID(), target.id);
    EXPECT_EQ(signature(dock->tiles()), QStringList{"com.apple.Notes"});
    Q_UNUSED(showing);
}

TEST_F(SwerlControllerTest, RequestsForWhatIsActiveDoNothing) {
    struct Row {
        const char* name;
        bool modeActive;
    };
    for (const Row& row : {Row{"the Default while in the Default", false}, Row{"the active mode", true}}) {
        std::optional<QUuid> target;
        if (row.modeActive) target = switchedTo({notes()}).id;
        const QByteArray state = readFile(store->stateFilePath());
        const int starts = dock->starts();

        ASSERT_TRUE(run(controller->swerl(target))) << row.name;
        EXPECT_TRUE(display.events.isEmpty()) << row.name;
        EXPECT_TRUE(fake.haptics().patterns.isEmpty()) << row.name;
        EXPECT_EQ(busyChanges, 0) << row.name;
        // In the first row no state file exists yet, so this also shows that a needless request
        // does not create one.
        EXPECT_EQ(readFile(store->stateFilePath()), state) << row.name;
        EXPECT_EQ(dock->starts(), starts) << row.name;
        EXPECT_TRUE(store->defaultTiles().isEmpty() == !row.modeActive) << row.name << ": nothing captured";
    }
}

TEST_F(SwerlControllerTest, ASecondRequestWhileOneRunsLeavesNoTrace) {
    const DockMode first = store->createMode("Uno", {notes()});
    const DockMode second = store->createMode("Dos", {terminal()});
    // The task runs up to its first wait as soon as it is called, so the controller is already
    // busy here without the clock having moved. That is what the second request meets.
    QCoro::Task<> running = controller->swerl(first.id);
    ASSERT_FALSE(running.isReady());
    ASSERT_TRUE(controller->isSwerling());

    QCoro::Task<> refused = controller->swerl(second.id);
    // A refused request ends without ever waiting, so it is ready at once and needs no clock. It
    // is neither queued nor run after the first: the final state is that of Uno alone.
    EXPECT_TRUE(refused.isReady());
    ASSERT_TRUE(run(std::move(running)));
    EXPECT_EQ(store->activeModeID(), first.id);
    EXPECT_EQ(signature(dock->tiles()), QStringList{"com.apple.Notes"});
    EXPECT_EQ(display.events.size(), 2) << "one show, one finish";
}

TEST_F(SwerlControllerTest, LeavingAModeCapturesNothingEvenAfterHandMadeChanges) {
    switchedTo({notes()});
    const DockEngine::TileList captured = store->defaultTiles();
    const QDateTime capturedAt = *store->defaultCapturedAt();
    // The Dock now matches no mode, so the match alone would not prevent a capture. The active
    // mode does: a hand-made change to it belongs to the mode, and the Default stays the user's
    // first Dock.
    dock->setTiles({fileTile(terminalPath, "com.apple.Terminal", "Terminal")}); // the user's hand
    const DockMode other = store->createMode("Otro", {safari()});
    // Time is moved on so that a new capture would carry a later time and could not pass as the
    // old one.
    fake.clock().advance(1min);

    ASSERT_TRUE(run(controller->swerl(other.id)));
    EXPECT_EQ(store->defaultTiles(), captured);
    EXPECT_EQ(store->defaultCapturedAt(), capturedAt);
    EXPECT_EQ(store->activeModeID(), other.id);
}

TEST_F(SwerlControllerTest, BackToTheDefaultWritesTheCapturedTilesTileForTile) {
    switchedTo({notes(), terminal()});
    ASSERT_TRUE(run(controller->swerl(std::nullopt)));
    // Compared with the store and with the original Dock: the first shows that the captured tiles
    // were written, the second that the capture itself kept the spacer, GUIDs and order.
    EXPECT_EQ(tileList(dock->tiles()), store->defaultTiles());
    EXPECT_EQ(tileList(dock->tiles()), tileList(userDock));
    EXPECT_FALSE(store->activeModeID());
    EXPECT_FALSE(savedState()->activeModeID);
    ASSERT_EQ(display.events.size(), 2);
    EXPECT_EQ(display.events[0].title, "Default");
    EXPECT_EQ(display.events[0].symbol, "dock.rectangle");
    EXPECT_EQ(display.events[0].tint, Brand::pair);
    EXPECT_TRUE(display.events[1].ok);
}

TEST_F(SwerlControllerTest, TheDefaultWithoutACaptureTakesTheRunningDockFirst) {
    // A mode is taken as active (the store says so) but no Default was ever captured.
    const DockMode mode = store->createMode("Otro", {terminal()});
    // Sets the id directly, which makes the Default a real request without the capture an earlier
    // switch would have made. The controller then captures the running Dock and writes the same
    // tiles back, so the Dock ends as it began.
    store->setActiveModeID(mode.id);

    ASSERT_TRUE(run(controller->swerl(std::nullopt)));
    EXPECT_EQ(store->defaultTiles(), tileList(userDock));
    EXPECT_EQ(tileList(dock->tiles()), tileList(userDock));
    EXPECT_FALSE(store->activeModeID());
    EXPECT_FALSE(controller->lastProblem());
}

TEST_F(SwerlControllerTest, AnUnknownTargetIsShownAsTheDefaultAndRecorded) {
    switchedTo({notes()});
    const QUuid unknown = QUuid::createUuid();
    // An id that names no mode falls back to the Default for the title, symbol, tint and tiles,
    // but the id itself is what gets recorded. activeModeID can therefore be set while the Dock
    // shows the Default.
    ASSERT_TRUE(run(controller->swerl(unknown)));
    ASSERT_EQ(display.events.size(), 2);
    EXPECT_EQ(display.events[0].title, "Default");
    EXPECT_EQ(display.events[0].symbol, "dock.rectangle");
    EXPECT_EQ(display.events[0].tint, Brand::pair);
    EXPECT_EQ(tileList(dock->tiles()), tileList(userDock));
    EXPECT_EQ(store->activeModeID(), unknown);
}

TEST_F(SwerlControllerTest, ProblemTexts) {
    struct Row {
        const char* name;
        QList<DockItem> items;
        std::optional<QString> drop; // the Dock loses this application's tile
        bool ok;
        std::optional<QString> problem;
    };
    // Two independent causes give the outcome. ok depends on whether the Dock confirmed the list,
    // and the text on whether applications were not found. Missing applications alone still count
    // as done; when both happen the text names the applications and ok stays false.
    const QList<Row> rows{
        {"all found and confirmed", {notes(), mail()}, std::nullopt, true, std::nullopt},
        {"two missing, confirmed",
         {notInstalled("Alfa"), notes(), notInstalled("Beta")},
         std::nullopt,
         true,
         "No encontré: Alfa, Beta."},
        {"unconfirmed",
         {notes(), mail()},
         "com.apple.Notes",
         false,
         "El Dock tardó en tomar el cambio. Revisa que se vea bien."},
        {"missing wins over unconfirmed",
         {notInstalled("Alfa"), notes(), mail()},
         "com.apple.Notes",
         false,
         "No encontré: Alfa."},
    };
    for (const Row& row : rows) {
        // With drop set, the fake Dock loses that tile, so what it shows no longer matches what
        // was written and the switch cannot be confirmed.
        dock->behaviour().drop = row.drop;
        const DockMode mode = store->createMode(row.name, row.items);
        display.events.clear();
        ASSERT_TRUE(run(controller->swerl(mode.id))) << row.name;
        EXPECT_EQ(controller->lastProblem(), row.problem) << row.name;
        ASSERT_EQ(display.events.size(), 2) << row.name;
        EXPECT_EQ(display.events[1].ok, row.ok) << row.name;
        EXPECT_EQ(display.events[1].note, row.problem.value_or(QString())) << row.name;
        EXPECT_EQ(store->activeModeID(), mode.id) << row.name << ": recorded whatever the outcome";
        EXPECT_EQ(store->lastSwerlAt(), fake.clock().wallNow()) << row.name;
        EXPECT_EQ(savedState()->lastSwerlAt.value_or(QDateTime()).toSecsSinceEpoch(),
                  fake.clock().wallNow().toSecsSinceEpoch())
            << row.name;
        dock->behaviour().drop.reset();
        settle();
    }
    // The next switch starts with a clean slate.
    const DockMode clean = store->createMode("Limpio", {safari()});
    // Checked before the clock moves: the last row left "No encontré: Alfa.", and the new request
    // has to clear it at its start, not when it ends.
    QCoro::Task<> next = controller->swerl(clean.id);
    EXPECT_FALSE(controller->lastProblem());
    ASSERT_TRUE(run(std::move(next)));
}

TEST_F(SwerlControllerTest, ReapplyWritesTheActiveModeAgain) {
    ASSERT_TRUE(run(controller->reapplyCurrentMode()));
    EXPECT_TRUE(display.events.isEmpty()) << "nothing to re-apply in the Default";
    EXPECT_FALSE(store->activeModeID());

    const DockMode mode = switchedTo({notes()});
    const int starts = dock->starts();
    // An ordinary request for the active mode does nothing. Re-applying has to get past that rule
    // to put the mode back over the hand-made Dock.
    dock->setTiles(userDock); // changed by hand meanwhile
    ASSERT_TRUE(run(controller->reapplyCurrentMode()));
    EXPECT_GT(dock->starts(), starts);
    EXPECT_EQ(signature(dock->tiles()), QStringList{"com.apple.Notes"});
    EXPECT_EQ(store->activeModeID(), mode.id);
    EXPECT_EQ(savedState()->activeModeID, mode.id);
    EXPECT_EQ(display.events.value(0).title, "Trabajo");
}

// A re-apply that replaced the active id with a fresh one before its own request was refused would leave
// every indicator without an active mode.
TEST_F(SwerlControllerTest, ReapplyWhileBusyChangesNothing) {
    struct Row {
        const char* name;
        bool tweak; // else a switch runs
    };
    for (const Row& row : {Row{"during a switch", false}, Row{"during a tweak", true}}) {
        const DockMode first = switchedTo({notes()}, row.name);
        const DockMode second = store->createMode("Dos", {terminal()});
        QCoro::Task<> running = row.tweak ? controller->applyTweak([] { return true; }, "Sin retraso")
                                          : controller->swerl(second.id);
        ASSERT_TRUE(controller->isSwerling()) << row.name;
        // The id is read while the operation waits. A switch may have recorded its target by then,
        // so the value is compared with itself before and after the re-apply and not with a fixed
        // mode.
        const std::optional<QUuid> active = store->activeModeID();
        const qsizetype events = display.events.size();

        ASSERT_TRUE(run(controller->reapplyCurrentMode())) << row.name;
        EXPECT_EQ(store->activeModeID(), active) << row.name;
        EXPECT_TRUE(store->activeMode()) << row.name;
        EXPECT_EQ(display.events.size(), events) << row.name;

        ASSERT_TRUE(run(std::move(running))) << row.name;
        EXPECT_EQ(store->activeModeID(), row.tweak ? first.id : second.id) << row.name;
        settle();
    }
}

TEST_F(SwerlControllerTest, ATweakWaitsForTheSettleWindowWritesAndRestartsTheDock) {
    dock->behaviour().bookDelay = std::nullopt; // the new tile never settles: the window runs its 7 s
    const DockMode mode = store->createMode("Uno", {notInstalled("Alfa"), notes()});
    ASSERT_TRUE(run(controller->swerl(mode.id)));
    ASSERT_TRUE(engine.isSettling());
    const auto windowEnd = *engine.settleDeadline();
    const std::optional<QString> problem = controller->lastProblem();
    ASSERT_TRUE(problem);
    display.events.clear();
    fake.haptics().patterns.clear();

    // Stays empty if the write is never called, so that case fails on its own check. When it is
    // called it holds the virtual time, which must not come before the end of the window: until
    // then the Dock may still be completing its tiles in the same preferences.
    std::optional<std::chrono::nanoseconds> writtenAt;
    const int starts = dock->starts();
    QCoro::Task<> tweak = controller->applyTweak(
        [&] {
            writtenAt = fake.clock().now();
            engine.setValue(true, "autohide");
            return engine.trySynchronize() == platform::PreferencesDomain::Sync::stored;
        },
        "Ocultar el Dock");
    ASSERT_TRUE(run(std::move(tweak)));

    ASSERT_TRUE(writtenAt);
    EXPECT_GE(*writtenAt, windowEnd);
    EXPECT_GT(dock->starts(), starts);
    EXPECT_EQ(fake.store(DockEngine::dockDomain()).values.value("autohide"), QVariant(true));
    ASSERT_EQ(display.events.size(), 2);
    EXPECT_EQ(display.events[0].title, "Ocultar el Dock");
    EXPECT_EQ(display.events[0].symbol, "slider.horizontal.3");
    EXPECT_EQ(display.events[0].tint, Brand::pair);
    EXPECT_TRUE(display.events[1].ok);
    EXPECT_EQ(display.events[1].note, QString());
    EXPECT_TRUE(fake.haptics().patterns.isEmpty());
    EXPECT_EQ(controller->lastProblem(), problem) << "a tweak keeps the last switch's problem";
    EXPECT_FALSE(controller->isSwerling());
}

TEST_F(SwerlControllerTest, ATweakLeavesTheStoreAlone) {
    switchedTo({notes()});
    const QByteArray state = readFile(store->stateFilePath());
    const auto active = store->activeModeID();
    // The write reports success without changing a preference, so the controller goes through its
    // whole sequence and the bytes of the state file show that it saved nothing there.
    ASSERT_TRUE(run(controller->applyTweak([] { return true; }, "Efecto")));
    EXPECT_EQ(readFile(store->stateFilePath()), state);
    EXPECT_EQ(store->activeModeID(), active);
}

TEST_F(SwerlControllerTest, ATweakWhileASwitchRunsDoesNothing) {
    const DockMode mode = store->createMode("Uno", {notes()});
    QCoro::Task<> running = controller->swerl(mode.id);
    bool written = false;
    // The assignment also returns true, so a call would both be noticed and count as a successful
    // write. The flag must stay false even after the switch has ended: the tweak is dropped, not
    // put off.
    QCoro::Task<> tweak = controller->applyTweak([&] { return written = true; }, "Efecto");
    EXPECT_TRUE(tweak.isReady());
    ASSERT_TRUE(run(std::move(running)));
    EXPECT_FALSE(written);
    EXPECT_EQ(display.events.size(), 2);

    // And a switch is refused while a tweak runs.
    QCoro::Task<> busy = controller->applyTweak([] { return true; }, "Efecto");
    QCoro::Task<> refused = controller->swerl(std::nullopt);
    EXPECT_TRUE(refused.isReady());
    ASSERT_TRUE(run(std::move(busy)));
    EXPECT_EQ(store->activeModeID(), mode.id);
}

TEST_F(SwerlControllerTest, RestoreAtQuitWritesTheDefaultAndSignalsTheDock) {
    const DockMode mode = switchedTo({notes(), terminal()});
    ASSERT_EQ(store->activeModeID(), mode.id);
    // The pid is read before the restore, and the signals of the earlier switch are cleared, so
    // the single signal checked below belongs to this call and to the Dock that was running.
    const qint32 pid = *dock->pid();
    fake.processes().signals_.clear();

    // Runs as an ordinary call and not as a task: when it returns, the list is stored and the Dock
    // signalled, with no clock to move. Nothing here waits for a new Dock to appear.
    controller->restoreDefault();
    EXPECT_EQ(tileList(fake.store(DockEngine::dockDomain()).values.value("persistent-apps").toList()),
              tileList(userDock));
    ASSERT_EQ(fake.processes().signals_.size(), 1);
    EXPECT_EQ(fake.processes().signals_[0].pid, pid);
    EXPECT_EQ(fake.processes().signals_[0].signal, SIGTERM);
    EXPECT_FALSE(store->activeModeID());
    // The cleared id must be on disk too, or the next run would believe the mode is still active
    // and treat the restored Dock as that mode.
    EXPECT_FALSE(savedState()->activeModeID);
    EXPECT_TRUE(display.events.isEmpty());
}

TEST_F(SwerlControllerTest, RestoreAtQuitWaitsForAnOpenSettleWindow) {
    dock->behaviour().bookDelay = std::nullopt;
    const DockMode mode = store->createMode("Uno", {notes()});
    ASSERT_TRUE(run(controller->swerl(mode.id)));
    ASSERT_TRUE(engine.isSettling());
    // totalBlocked counts time spent blocking rather than suspended. Here the restore has to
    // block, because at quit there is no later moment for a task to go on.
    const auto before = fake.clock().totalBlocked();
    controller->restoreDefault();
    EXPECT_GT(fake.clock().totalBlocked(), before);
    EXPECT_FALSE(engine.isSettling());
    EXPECT_EQ(tileList(fake.store(DockEngine::dockDomain()).values.value("persistent-apps").toList()),
              tileList(userDock));
}

TEST_F(SwerlControllerTest, RestoreAtQuitSkipsUnlessAllThreeHold) {
    struct Row {
        const char* name;
        bool restoreOnQuit;
        bool modeActive;
        bool defaultKept;
    };
    // Each row breaks one of the three conditions and keeps the other two, so a check that is left
    // out shows up as exactly one failing row.
    const QList<Row> rows{
        {"restore on quit off", false, true, true},
        {"the Default is active", true, false, true},
        {"no Default", true, true, false},
    };
    for (const Row& row : rows) {
        const DockMode mode = switchedTo({notes()}, row.name);
        // Returning through a switch, and not by clearing the id, leaves a captured Default in
        // place while the Default is active, which is the combination this row needs.
        if (!row.modeActive) {
            ASSERT_TRUE(run(controller->swerl(std::nullopt)));
        }
        settle();
        store->setRestoreOnQuit(row.restoreOnQuit);
        if (!row.defaultKept) store->forgetDefault();
        const QVariantList dockBefore = dock->tiles();
        const QByteArray state = readFile(store->stateFilePath());
        const auto active = store->activeModeID();
        fake.processes().signals_.clear();

        controller->restoreDefault();
        EXPECT_EQ(dock->tiles(), dockBefore) << row.name;
        EXPECT_TRUE(fake.processes().signals_.isEmpty()) << row.name;
        EXPECT_EQ(store->activeModeID(), active) << row.name;
        EXPECT_EQ(readFile(store->stateFilePath()), state) << row.name;

        // Back to a known start for the next row.
        store->setRestoreOnQuit(true);
        store->setActiveModeID(std::nullopt);
        store->forgetDefault();
        dock->setTiles(userDock);
        Q_UNUSED(mode);
    }
}

// The Dock shows a mode (so nothing was captured) and there is no Default: the Default is never written
// empty. A readable Dock becomes the Default; otherwise the Dock is left as it is.
TEST_F(SwerlControllerTest, TheDefaultIsNeverWrittenEmpty) {
    const DockMode showing = store->createMode("Correo", {safari(), mail()});
    const QVariantList showingTiles{fileTile(safariPath, "com.apple.Safari", "Safari", true, 100000003),
                                    fileTile(mailPath, "com.apple.mail", "Mail", true, 100000004)};
    dock->setTiles(showingTiles);
    // What the settings screen does to restore the saved Default.
    store->setActiveModeID(QUuid::createUuid());

    // The random active id makes the Default a real request; with no active id it would be a
    // needless one and end at once. The capture takes the tiles even though they equal the Correo
    // mode, since without them there would be nothing to write.
    ASSERT_TRUE(run(controller->swerl(std::nullopt)));
    EXPECT_EQ(store->defaultTiles(), tileList(showingTiles));
    EXPECT_EQ(tileList(dock->tiles()), tileList(showingTiles));
    EXPECT_FALSE(store->activeModeID());
    EXPECT_FALSE(controller->lastProblem());
    Q_UNUSED(showing);
}

// With no Default kept and a Dock that cannot be read, nothing can be written for the Default, and a mode
// written over the Dock would be all that is left of it: either switch leaves the Dock as it is and says so.
TEST_F(SwerlControllerTest, WithNoDefaultAnUnreadableDockIsLeftAlone) {
    struct Dock {
        const char* name;
        QVariant stored; // the Dock's "persistent-apps"; invalid: none
        bool failing = false;
    };
    // The first three are values that are not a list of tiles, the last is the user's proper list
    // in a domain that does not synchronise. The value itself is well formed there, so a check of
    // its type would not be enough.
    const QList<Dock> docks{
        {"a dictionary", QVariantMap{{"broken", true}}},
        {"a text", QStringLiteral("persistent-apps")},
        {"a missing preference", QVariant()},
        {"a domain that cannot be synchronised", userDock, true},
    };
    const DockMode mode = store->createMode("Trabajo", {notes(), mail()});
    for (const Dock& row : docks) {
        // Going to a mode starts from the Default, with no active id; going to the Default starts
        // from a random active id, so that the request is not needless. The two directions also
        // expect different texts.
        for (const bool toMode : {false, true}) {
            const std::string name = std::string(row.name) + (toMode ? ", to a mode" : ", to the Default");
            FakeDomainStore& prefs = fake.store(DockEngine::dockDomain());
            if (row.stored.isValid())
                prefs.values.insert("persistent-apps", row.stored);
            else
                prefs.values.remove("persistent-apps");
            prefs.failSynchronize = row.failing;
            store->forgetDefault();
            // To the Default, as the settings screen forces it from a Dock taken to show a mode.
            const std::optional<QUuid> active =
                toMode ? std::nullopt : std::optional<QUuid>(QUuid::createUuid());
            store->setActiveModeID(active);
            // Saved by hand so that the file already holds this row's active id. The bytes read
            // next are then a fair baseline, and a later difference comes from the switch.
            store->save();
            const QByteArray state = readFile(store->stateFilePath());
            const int starts = dock->starts();
            display.events.clear();
            const QString problem =
                toMode ? SwerlController::unreadableDockProblem : SwerlController::noDefaultProblem;

            ASSERT_TRUE(run(controller->swerl(toMode ? std::optional(mode.id) : std::nullopt))) << name;
            // For the row without a preference both sides are an invalid QVariant, so the check
            // also shows that no empty list was written in its place.
            EXPECT_EQ(prefs.values.value("persistent-apps"), row.stored) << name;
            EXPECT_EQ(dock->starts(), starts) << name << ": the Dock was not restarted";
            EXPECT_EQ(controller->lastProblem(), problem) << name;
            ASSERT_EQ(display.events.size(), 2) << name;
            EXPECT_FALSE(display.events[1].ok) << name;
            EXPECT_EQ(display.events[1].note, problem) << name;
            EXPECT_EQ(store->activeModeID(), active) << name << ": the target is not recorded as active";
            EXPECT_EQ(readFile(store->stateFilePath()), state) << name;
            EXPECT_FALSE(store->hasDefault()) << name;
            EXPECT_FALSE(QFileInfo::exists(store->defaultFilePath())) << name;
            EXPECT_FALSE(controller->isSwerling()) << name;
            prefs.failSynchronize = false;
        }
    }
}

// A user whose own Dock lists nothing has an empty Default, not none: the return restores it, and neither
// the switch back nor the quit takes the mode for the Default.
TEST_F(SwerlControllerTest, ATrulyEmptyDefaultIsRestoredLikeAnyOther) {
    dock->setTiles({});
    const DockMode mode = store->createMode("Trabajo", {notes(), mail()});
    ASSERT_TRUE(run(controller->swerl(mode.id)));
    // hasDefault is true although the tile list is empty: whether a Default exists is kept apart
    // from how many tiles it has. Judging by defaultTiles would take this user as having none.
    ASSERT_TRUE(store->hasDefault());
    settle();

    ASSERT_TRUE(run(controller->swerl(std::nullopt)));
    EXPECT_TRUE(dock->tiles().isEmpty());
    EXPECT_TRUE(store->defaultTiles().isEmpty());
    EXPECT_FALSE(store->activeModeID());
    EXPECT_FALSE(controller->lastProblem());
    ASSERT_FALSE(display.events.isEmpty());
    EXPECT_TRUE(display.events.last().ok);
    settle();

    // A later run reads the empty Default from its file and restores it at quit.
    ASSERT_TRUE(run(controller->swerl(mode.id)));
    settle();
    // The controller goes first because it holds a pointer to the store. The new store then has
    // only the files to learn from, as at the start of a later run.
    controller.reset();
    store = std::make_unique<ModeStore>(storeSystem(fake, engine));
    controller = std::make_unique<SwerlController>(engine, fake.clock(), store.get(), &display);
    ASSERT_TRUE(store->hasDefault());
    controller->restoreDefault();
    EXPECT_TRUE(fake.store(DockEngine::dockDomain()).values.value("persistent-apps").toList().isEmpty());
    EXPECT_FALSE(store->activeModeID());
}

// A list that never reached the Dock's preferences (they cannot be written, or another process holds their
// lock past the engine's wait) restarts nothing, records nothing, and is not stored later by some other
// write. Recording the Default after a failed return would make the next switch capture the mode as the
// Default.
TEST_F(SwerlControllerTest, AWriteThatNeverReachedTheDockRecordsNothing) {
    const DockMode mode = switchedTo({notes()});
    const QVariantList shown = dock->tiles();
    const int starts = dock->starts();
    const DockEngine::TileList captured = store->defaultTiles();
    const QByteArray defaultFile = readFile(store->defaultFilePath());
    const std::optional<QDateTime> lastSwitch = store->lastSwerlAt();
    const DockMode other = store->createMode("Otro", {safari(), terminal()});
    FakeDomainStore& prefs = fake.store(DockEngine::dockDomain());
    // A refused write fails at once, while a held lock is waited for, so elapsed is 0 in one case
    // and the whole lockWait in the other. The virtual clock makes an exact comparison possible.
    struct Row {
        const char* name;
        std::optional<QUuid> target;
        bool locked; // else the preferences cannot be written
        platform::Millis elapsed;
    };
    const Row rows[] = {
        {"to another mode", other.id, false, 0ms},
        {"back to the Default", std::nullopt, false, 0ms},
        {"back to the Default, lock held elsewhere", std::nullopt, true, DockEngine::Timing::lockWait},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        prefs.failWrites = !row.locked;
        prefs.locked = row.locked;
        display.events.clear();
        fake.haptics().patterns.clear();
        const auto start = fake.clock().now();
        ASSERT_TRUE(run(controller->swerl(row.target)));
        EXPECT_EQ(fake.clock().now() - start, row.elapsed);
        EXPECT_EQ(controller->lastProblem(), SwerlController::notWrittenProblem);
        ASSERT_EQ(display.events.size(), 2);
        EXPECT_FALSE(display.events[1].ok);
        EXPECT_EQ(display.events[1].note, SwerlController::notWrittenProblem);
        EXPECT_EQ(fake.haptics().patterns,
                  (QList<HapticPattern>{HapticPattern::levelChange, HapticPattern::alignment}));
        EXPECT_FALSE(controller->isSwerling());
        EXPECT_EQ(store->activeModeID(), mode.id);
        EXPECT_EQ(savedState()->activeModeID, mode.id);
        EXPECT_EQ(store->lastSwerlAt(), lastSwitch);
        EXPECT_EQ(dock->tiles(), shown);
        EXPECT_EQ(dock->starts(), starts);
        EXPECT_FALSE(engine.isSettling());

        prefs.failWrites = false;
        prefs.locked = false;
        // Stores an unrelated preference after the domain works again. If the engine had kept the
        // failed list as a pending change, this synchronize would write it too and the Dock's
        // tiles would change.
        engine.setValue(true, "autohide");
        ASSERT_EQ(engine.trySynchronize(), platform::PreferencesDomain::Sync::stored);
        EXPECT_EQ(dock->tiles(), shown);
    }

    // Writable again, the next switch leaves a mode: the Default stays the user's Dock.
    ASSERT_TRUE(run(controller->swerl(other.id)));
    EXPECT_EQ(store->activeModeID(), other.id);
    EXPECT_EQ(store->defaultTiles(), captured);
    EXPECT_EQ(readFile(store->defaultFilePath()), defaultFile);
    settle();
    ASSERT_TRUE(run(controller->swerl(std::nullopt)));
    EXPECT_EQ(tileList(dock->tiles()), tileList(userDock));
}

// Leaving the Default keeps the Dock as the user left it first; when that copy cannot be written (a full
// disk), the switch leaves the Dock alone rather than lose the hand-made changes to an older Default.
TEST_F(SwerlControllerTest, ADefaultThatCannotBeKeptLeavesTheDockAsItIs) {
    // Going to a mode and back leaves an older Default on disk with the Default active. Leaving it
    // again must first save the hand-made Dock, and that is the write the size limit stops.
    switchedTo({notes()});
    ASSERT_TRUE(run(controller->swerl(std::nullopt)));
    settle();
    const QVariantList handMade{fileTile(terminalPath, "com.apple.Terminal", "Terminal", true, 100000009)};
    dock->setTiles(handMade);
    const DockMode other = store->createMode("Otro", {safari()});
    const QByteArray defaultFile = readFile(store->defaultFilePath());
    const QByteArray state = readFile(store->stateFilePath());
    const int starts = dock->starts();
    display.events.clear();

    // The checks run in the child, so they report through a return code and not through EXPECT.
    // The controller and store of the test itself do not see that switch, which is why the same
    // request can be made again afterwards.
    const auto status = inChildWithFileSizeLimit(64, [&] {
        if (!run(controller->swerl(other.id))) return 1;
        if (controller->lastProblem() != SwerlController::defaultNotSavedProblem) return 2;
        if (display.events.size() != 2 || display.events[1].ok ||
            display.events[1].note != SwerlController::defaultNotSavedProblem)
            return 3;
        if (store->activeModeID() || dock->tiles() != handMade || dock->starts() != starts) return 4;
        if (store->defaultTiles() == tileList(handMade)) return 5;
        return 0;
    });
    EXPECT_EQ(status, 0) << "1: did not end, 2: problem, 3: display, 4: the Dock or the store changed, "
                            "5: an unsaved Default counted";
    EXPECT_EQ(readFile(store->defaultFilePath()), defaultFile);
    EXPECT_EQ(readFile(store->stateFilePath()), state);

    // With room again, the same switch keeps the hand-made Dock as the Default.
    ASSERT_TRUE(run(controller->swerl(other.id)));
    EXPECT_EQ(store->activeModeID(), other.id);
    EXPECT_EQ(store->defaultTiles(), tileList(handMade));
}

// From the Default, a mode that could not be written is not marked active; the missing applications come
// after the failure, never alone.
TEST_F(SwerlControllerTest, AModeThatCouldNotBeWrittenFromTheDefaultIsNotActive) {
    // Combines both causes: one application is not installed and the preferences refuse the write.
    // The failure comes first in the text, then a space and the name that was not found.
    const DockMode mode = store->createMode("Fantasmas", {notInstalled("Fantasma"), notes()});
    fake.store(DockEngine::dockDomain()).failWrites = true;
    ASSERT_TRUE(run(controller->swerl(mode.id)));
    const QString expected = SwerlController::notWrittenProblem + " No encontré: Fantasma.";
    EXPECT_EQ(controller->lastProblem(), expected);
    ASSERT_EQ(display.events.size(), 2);
    EXPECT_FALSE(display.events[1].ok);
    EXPECT_EQ(display.events[1].note, expected);
    EXPECT_FALSE(store->activeModeID());
    EXPECT_FALSE(savedState()->activeModeID);
    EXPECT_FALSE(store->lastSwerlAt());
    EXPECT_EQ(dock->tiles(), userDock);
    EXPECT_EQ(store->defaultTiles(), tileList(userDock)) << "the Dock read well: the Default is kept";
    fake.store(DockEngine::dockDomain()).failWrites = false;
}

// No new Dock came (none runs, or it never quit): the list is written, so the switch is recorded, but it is
// not shown as done.
TEST_F(SwerlControllerTest, ASwitchWithoutANewDockIsUnconfirmed) {
    struct Row {
        const char* name;
        bool keepsPID; // else no Dock runs
    };
    // Both rows let the list reach the preferences and then give no new Dock process: one has no
    // Dock to restart, the other keeps its process id through the restart. Written but unconfirmed
    // differs from not written: here the mode becomes active.
    for (const Row& row : {Row{"no Dock at all", false}, Row{"a Dock that never quits", true}}) {
        SCOPED_TRACE(row.name);
        const DockMode mode = store->createMode(row.name, {notes()});
        dock->behaviour().keepsPID = row.keepsPID;
        if (!row.keepsPID) dock->stop();
        display.events.clear();
        ASSERT_TRUE(run(controller->swerl(mode.id)));
        EXPECT_EQ(controller->lastProblem(), SwerlController::unconfirmedProblem);
        ASSERT_EQ(display.events.size(), 2);
        EXPECT_FALSE(display.events[1].ok);
        EXPECT_EQ(display.events[1].note, SwerlController::unconfirmedProblem);
        EXPECT_EQ(store->activeModeID(), mode.id);
        EXPECT_EQ(signature(dock->tiles()), QStringList{"com.apple.Notes"});
        dock->behaviour().keepsPID = false;
        dock->start();
        settle();
    }
}

TEST_F(SwerlControllerTest, ATweakThatCannotBeStoredSaysSoAndRestartsNothing) {
    switchedTo({notes()});
    FakeDomainStore& prefs = fake.store(DockEngine::dockDomain());
    prefs.failSynchronize = true;
    const int starts = dock->starts();
    // The tweak is taken by its place in the list, so the key is checked at once: with another
    // tweak first, the later checks on autohide would mean nothing.
    const DockTweak& hide = DockTweak::all()[0];
    ASSERT_EQ(hide.key, "autohide");

    const auto write = [this, &hide] {
        return hide.write(engine.domain(), std::get<DockTweak::Toggle>(hide.control).on);
    };
    ASSERT_TRUE(run(controller->applyTweak(write, hide.title)));
    ASSERT_EQ(display.events.size(), 2);
    EXPECT_FALSE(display.events[1].ok);
    EXPECT_EQ(display.events[1].note, SwerlController::tweakNotWrittenProblem);
    EXPECT_EQ(dock->starts(), starts);
    EXPECT_FALSE(hide.isOn(engine.domain())) << "what the Dock's preferences hold";
    EXPECT_FALSE(controller->lastProblem()) << "a tweak is no switch";
    EXPECT_FALSE(controller->isSwerling());

    prefs.failSynchronize = false;
    // Synchronizing again once the domain works would store a leftover change; autohide must still
    // be absent.
    ASSERT_EQ(engine.trySynchronize(), platform::PreferencesDomain::Sync::stored);
    EXPECT_FALSE(prefs.values.contains("autohide"));
}

TEST_F(SwerlControllerTest, RestoreAtQuitThatCannotStoreTheDefaultKeepsTheModeActive) {
    struct Row {
        const char* name;
        bool locked; // else the preferences cannot be written
        platform::Millis blocked;
    };
    // The quit may not hang on another process. A refused write costs no time, and a held lock
    // blocks for lockWait exactly, after which the restore gives up without a signal to the Dock.
    for (const Row& row : {Row{"preferences that cannot be written", false, 0ms},
                           Row{"a lock another process holds", true, DockEngine::Timing::lockWait}}) {
        SCOPED_TRACE(row.name);
        const DockMode mode = switchedTo({notes()}, row.name);
        settle();
        const QVariantList shown = dock->tiles();
        fake.store(DockEngine::dockDomain()).failWrites = !row.locked;
        fake.store(DockEngine::dockDomain()).locked = row.locked;
        fake.processes().signals_.clear();
        const auto blockedBefore = fake.clock().totalBlocked();

        controller->restoreDefault();
        EXPECT_EQ(fake.clock().totalBlocked() - blockedBefore, row.blocked)
            << "the quit waits that long at most";
        EXPECT_EQ(dock->tiles(), shown);
        EXPECT_TRUE(fake.processes().signals_.isEmpty());
        EXPECT_EQ(store->activeModeID(), mode.id);
        EXPECT_EQ(savedState()->activeModeID, mode.id) << "the next run can still return to the Default";
        fake.store(DockEngine::dockDomain()).failWrites = false;
        fake.store(DockEngine::dockDomain()).locked = false;
        ASSERT_EQ(engine.trySynchronize(), platform::PreferencesDomain::Sync::stored);
        EXPECT_EQ(dock->tiles(), shown) << "the Default was not left pending";
        ASSERT_TRUE(run(controller->swerl(std::nullopt)));
        settle();
    }
}

// Another process holding the lock of the Dock's preferences is waited for on the clock, two seconds at
// most; a Dock that does not come back is not a done change.
TEST_F(SwerlControllerTest, ATweakWaitsForALockHeldElsewhereAndSaysWhatCameOfIt) {
    const DockTweak& hide = DockTweak::all()[0];
    ASSERT_EQ(hide.key, "autohide");
    const auto write = [this, &hide] {
        return hide.write(engine.domain(), std::get<DockTweak::Toggle>(hide.control).on);
    };
    FakeDomainStore& prefs = fake.store(DockEngine::dockDomain());
    struct Row {
        const char* name;
        std::optional<platform::Millis> lockLetGoAt; // none: not locked
        bool lockHeld;
        bool dockRuns;
        bool ok;
        QString note;
        bool stored;
    };
    // The three outcomes: the lock is released within the wait and the change is stored and shown;
    // it is not released and nothing is stored; the change is stored but no Dock comes back, so
    // stored is true while ok is false.
    const Row rows[] = {
        {"lock let go after a second", 1000ms, false, true, true, {}, true},
        {"lock held past the wait", std::nullopt, true, true, false, SwerlController::tweakNotWrittenProblem,
         false},
        {"no new Dock", std::nullopt, false, false, false, SwerlController::unconfirmedProblem, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        prefs.values.remove("autohide");
        prefs.locked = row.lockHeld || row.lockLetGoAt;
        if (!row.dockRuns) dock->stop();
        const int starts = dock->starts();
        display.events.clear();

        QCoro::Task<> tweak = controller->applyTweak(write, hide.title);
        if (row.lockLetGoAt) {
            // After one second of the two the tweak is still waiting and the controller still
            // busy. The lock is let go only then, so a tweak that gave up early or wrote in spite
            // of the lock would be noticed.
            fake.clock().advance(*row.lockLetGoAt);
            EXPECT_FALSE(tweak.isReady());
            EXPECT_TRUE(controller->isSwerling());
            prefs.locked = false;
        }
        ASSERT_TRUE(run(std::move(tweak)));
        ASSERT_EQ(display.events.size(), 2);
        EXPECT_EQ(display.events[1].ok, row.ok);
        EXPECT_EQ(display.events[1].note, row.note);
        EXPECT_EQ(prefs.values.contains("autohide"), row.stored);
        EXPECT_EQ(dock->starts() > starts, row.ok);
        // Unlike the restore at quit, a tweak waits by suspending its task, so the time blocked
        // must stay zero even in the row that waits the whole time.
        EXPECT_EQ(fake.clock().totalBlocked(), 0ns);
        prefs.locked = false;
        ASSERT_EQ(engine.trySynchronize(), platform::PreferencesDomain::Sync::stored);
        EXPECT_EQ(prefs.values.contains("autohide"), row.stored) << "nothing left pending";
        dock->start();
        settle();
    }
}

// A re-apply that fails leaves the active mode as it was, not an id that names no mode.
TEST_F(SwerlControllerTest, AReapplyThatFailsLeavesTheActiveModeAsItWas) {
    const DockMode mode = switchedTo({notes()});
    FakeDomainStore& prefs = fake.store(DockEngine::dockDomain());
    for (const bool locked : {false, true}) {
        SCOPED_TRACE(locked ? "lock held elsewhere" : "preferences that cannot be written");
        prefs.failWrites = !locked;
        prefs.locked = locked;
        ASSERT_TRUE(run(controller->reapplyCurrentMode()));
        EXPECT_EQ(controller->lastProblem(), SwerlController::notWrittenProblem);
        EXPECT_EQ(store->activeModeID(), mode.id);
        EXPECT_EQ(savedState()->activeModeID, mode.id);
        EXPECT_TRUE(store->activeMode());
    }
    prefs.failWrites = false;
    prefs.locked = false;
}

// With the Mac root named through a symbolic link, the Dock's tiles and the lookups must give a bundle's
// location in one form; otherwise no tile is ever reused, and every switch rebuilds every tile with a new
// GUID and opens a settle window.
class SwerlControllerLinkedRootTest : public SwerlControllerTest {
protected:
    SwerlControllerLinkedRootTest() : SwerlControllerTest(FakePlatform::Root::throughLink) {}
};

TEST_F(SwerlControllerLinkedRootTest, TheDocksOwnTilesAreReusedAndNoSettleWindowOpens) {
    const DockMode mode = store->createMode("Correo", {safari(), mail()});
    // Safari and Mail in the order of the mode, taken from the user's own tiles at index 2 and 0;
    // the spacer at index 1 is not in the mode.
    const QVariantList own{userDock[2], userDock[0]};
    struct Step {
        const char* name;
        std::optional<QUuid> target;
        QVariantList shown;
    };
    for (const Step& step :
         {Step{"to the mode", mode.id, own}, Step{"back to the Default", std::nullopt, userDock},
          Step{"to the mode again", mode.id, own}}) {
        ASSERT_TRUE(run(controller->swerl(step.target))) << step.name;
        EXPECT_FALSE(controller->lastProblem()) << step.name;
        EXPECT_EQ(dock->tiles(), step.shown) << step.name << ": the Dock's own tiles, GUIDs and all";
        // A window opens for tiles the Dock still has to complete. The application tiles here
        // already have "book", so an open window would mean that one was rebuilt.
        EXPECT_FALSE(engine.settleDeadline()) << step.name << ": nothing for the Dock to complete";
        settle();
    }
}

TEST_F(SwerlControllerTest, TheSettleObserverHoldsTheStoreWeakly) {
    const DockEngine::TileList settled{userDock[0].toMap()};
    engine.startSettleWatch(settled); // nothing pending: the observer hears the Dock at once
    // The list passed in has just Mail, but the store learns two tiles: the observer takes what
    // the Dock holds now, not the list given to the watch. The spacer is not kept.
    EXPECT_EQ(store->knownTiles().size(), 2) << "Mail and Safari, both with \"book\"";

    store.reset();
    // The observer is still registered with the engine and would be called at once, as before. It
    // has to notice that the store is gone; using it would be an access to freed memory.
    engine.startSettleWatch(settled);
    SUCCEED() << "a gone store is not touched";
}

// The Dock finishes its tiles ("book") a while after it starts, inside the settle window. A switch that
// starts before the window ends must build from the tiles as the Dock completed them, not as they were
// when the switch began.
TEST_F(SwerlControllerTest, ASwitchDuringTheSettleWindowReusesTheTilesTheDockCompleted) {
    dock->behaviour().bookDelay = 1s;
    const DockMode first = store->createMode("Uno", {notes(), mail()});
    ASSERT_TRUE(run(controller->swerl(first.id)));
    ASSERT_TRUE(engine.isSettling());
    // Kept as a copy from before the Dock adds "book". Its GUID later shows that the tile is the
    // same one, and the absent "book" that the second switch did not work from this early state.
    const QVariantMap unfinished = dock->tiles().value(0).toMap();
    ASSERT_EQ(DockEngine::bundleID(unfinished), "com.apple.Notes");
    ASSERT_FALSE(unfinished.value("tile-data").toMap().contains("book")) << "the Dock has not finished yet";

    const DockMode second = store->createMode("Dos", {safari(), notes()});
    // The request begins with the window open and waits for it; during that wait the Dock
    // completes Notes after its one second. Reading the tiles before the wait would write Notes
    // back without "book".
    ASSERT_TRUE(run(controller->swerl(second.id)));
    EXPECT_EQ(signature(dock->tiles()), (QStringList{"com.apple.Safari", "com.apple.Notes"}));
    const QVariantMap notesTile = dock->tiles().value(1).toMap();
    EXPECT_EQ(notesTile.value("GUID"), unfinished.value("GUID")) << "the Dock's own Notes tile is reused";
    EXPECT_EQ(notesTile.value("tile-data").toMap().value("book").toByteArray(), "book:com.apple.Notes")
        << "as the Dock completed it";
    EXPECT_FALSE(engine.isSettling()) << "nothing left for the Dock to complete: no new window";
    EXPECT_FALSE(engine.settleDeadline());
    EXPECT_TRUE(controller->lastProblem() == std::nullopt);
}

TEST_F(SwerlControllerTest, AControllerGoneWhileWaitingForTheSettleWindowWritesNothing) {
    dock->behaviour().bookDelay = std::nullopt; // the window runs its full 7 s
    const DockMode first = store->createMode("Uno", {notes()});
    ASSERT_TRUE(run(controller->swerl(first.id)));
    ASSERT_TRUE(engine.isSettling());
    const QVariantList shown = dock->tiles();
    const int starts = dock->starts();

    const DockMode second = store->createMode("Dos", {terminal()});
    QCoro::Task<> running = controller->swerl(second.id);
    ASSERT_FALSE(running.isReady());
    // The controller goes while its request is suspended in the wait. The task outlives it, so
    // after the wait it has to check that the controller is still there before it uses it.
    controller.reset();
    EXPECT_TRUE(run(std::move(running)));
    EXPECT_EQ(dock->tiles(), shown);
    EXPECT_EQ(dock->starts(), starts);
}

TEST_F(SwerlControllerTest, AControllerGoneDuringASwitchIsNotTouched) {
    const DockMode mode = store->createMode("Uno", {notes()});
    QCoro::Task<> running = controller->swerl(mode.id);
    ASSERT_FALSE(running.isReady());
    // No window is open here, so the switch had already recorded the mode before its first wait.
    // The rest of the task must end without the controller; the store still holds the id.
    controller.reset();
    EXPECT_TRUE(run(std::move(running)));
    EXPECT_EQ(store->activeModeID(), mode.id) << "set before the Dock was touched";
}

TEST_F(SwerlControllerTest, WorksWithoutADisplay) {
    // A second controller over the same engine and store with a null display. Both kinds of
    // request have to run to the end, so show and finish must be skipped when there is no display.
    SwerlController headless(engine, fake.clock(), store.get(), nullptr);
    const DockMode mode = store->createMode("Uno", {notes()});
    ASSERT_TRUE(run(headless.swerl(mode.id)));
    ASSERT_TRUE(run(headless.applyTweak([] { return true; }, "Efecto")));
    EXPECT_EQ(store->activeModeID(), mode.id);
}

} // namespace
