// The whole program on a demo Mac under an X server of its own, used as a person uses it: a click on the
// menu-bar item opens the panel, a digit key switches the Dock to a mode, "0" brings the Default back.

#include "ProgramUnderX.h"
#include "SimulatedMac.h"

#include "engine/ModeStore.h"
#include "platform/Platform.h"
#include "platform/PropertyList.h"
#include "support/EngineSystems.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRect>
#include <QStandardPaths>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace integration;

namespace {

constexpr QSize screenSize(1440, 900); // VirtualDisplay's screen
constexpr int panelWidth = 380;

// The program's own platform on the test's Mac, for as long as the object lives, so the test reads and
// writes the program's files through the program's own store.
class ProgramPlatform {
public:
    explicit ProgramPlatform(const platform::MacPaths& paths)
        : m_system(platform::Platform::makeLinux(paths)), m_engine(testing_support::dockSystem(*m_system)) {
        platform::install(m_system.get());
    }
    ModeStore::System store() { return testing_support::storeSystem(*m_system, m_engine); }
    ~ProgramPlatform() { platform::install(nullptr); }
    ProgramPlatform(const ProgramPlatform&) = delete;
    ProgramPlatform& operator=(const ProgramPlatform&) = delete;

private:
    std::unique_ptr<platform::Platform> m_system;
    DockEngine m_engine;
};

// xdotool on one X display: the person at the keyboard and the mouse.
class Person {
public:
    explicit Person(QString display) : m_display(std::move(display)) {}

    // Its standard output, or nothing when it failed or did not end within 3 s.
    std::optional<QByteArray> xdotool(const QStringList& arguments) const {
        QProcess tool;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("DISPLAY", m_display);
        tool.setProcessEnvironment(environment);
        tool.start(QStringLiteral("xdotool"), arguments);
        if (!tool.waitForStarted(3000) || !tool.waitForFinished(3000)) {
            tool.kill();
            tool.waitForFinished();
            return std::nullopt;
        }
        if (tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0) return std::nullopt;
        return tool.readAllStandardOutput();
    }

    // The program's windows on screen.
    QList<qulonglong> programWindows() const {
        QList<qulonglong> ids;
        const auto out = xdotool({"search", "--onlyvisible", "--class", "quorvane"});
        for (const QByteArray& line : out.value_or(QByteArray()).split('\n')) {
            bool ok = false;
            const qulonglong id = line.trimmed().toULongLong(&ok);
            if (ok) ids.append(id);
        }
        return ids;
    }

    std::optional<QRect> frame(qulonglong window) const {
        const auto out = xdotool({"getwindowgeometry", "--shell", QString::number(window)});
        if (!out) return std::nullopt;
        QHash<QByteArray, int> values;
        for (const QByteArray& line : out->split('\n'))
            if (const qsizetype equals = line.indexOf('='); equals > 0)
                values.insert(line.left(equals), line.mid(equals + 1).toInt());
        if (!values.contains("WIDTH") || !values.contains("HEIGHT")) return std::nullopt;
        return QRect(values.value("X"), values.value("Y"), values.value("WIDTH"), values.value("HEIGHT"));
    }

    std::optional<qulonglong> focusedWindow() const {
        const auto out = xdotool({"getwindowfocus"});
        bool ok = false;
        const qulonglong id = out.value_or(QByteArray()).trimmed().toULongLong(&ok);
        return ok ? std::optional(id) : std::nullopt;
    }

    // The program's window on screen whose frame `matches`.
    std::optional<std::pair<qulonglong, QRect>>
    programWindow(const std::function<bool(const QRect&)>& matches) const {
        for (const qulonglong id : programWindows())
            if (const auto r = frame(id); r && matches(*r)) return std::pair(id, *r);
        return std::nullopt;
    }

    bool click(const QPoint& at) const {
        return xdotool(
                   {"mousemove", "--sync", QString::number(at.x()), QString::number(at.y()), "click", "1"})
            .has_value();
    }
    // To the window that has the keyboard, as a key on the keyboard does.
    bool press(const QString& key) const { return xdotool({"key", key}).has_value(); }

    // An image of `window` under `path`; false when the tools are missing or failed.
    bool grab(qulonglong window, const QString& path) const {
        if (QStandardPaths::findExecutable("xwd").isEmpty() ||
            QStandardPaths::findExecutable("convert").isEmpty())
            return false;
        const QString dump = path + ".xwd";
        QProcess xwd;
        xwd.start("xwd", {"-display", m_display, "-silent", "-id", QString::number(window), "-out", dump});
        const bool dumped = xwd.waitForFinished(5000) && xwd.exitCode() == 0;
        if (!dumped) xwd.kill();
        QProcess convert;
        if (dumped) convert.start("convert", {dump, path});
        const bool converted = dumped && convert.waitForFinished(10000) && convert.exitCode() == 0;
        if (dumped && !converted) convert.kill();
        QFile::remove(dump);
        return converted;
    }

private:
    QString m_display;
};

bool isStrip(const QRect& r) {
    return r.top() == 0 && r.right() == screenSize.width() - 1 && r.width() < panelWidth;
}

bool isPanel(const QRect& r) {
    return r.width() == panelWidth;
}

bool isDisplay(const QRect& r) {
    return !isStrip(r) && !isPanel(r);
}

// A demo Mac with its keeper and Dock, and the program started on it under an X server of its own, with a
// person at its keyboard. Each test writes the program's state before it starts the program.
class PanelSwitchTest : public ::testing::Test {
protected:
    void SetUp() override {
        const QString program = ProgramUnderX::path();
        if (!QFileInfo(program).isExecutable())
            GTEST_SKIP() << "no program built at " << program.toStdString();
        if (QStandardPaths::findExecutable("Xvfb").isEmpty()) GTEST_SKIP() << "Xvfb is not installed";
        if (QStandardPaths::findExecutable("xdotool").isEmpty()) GTEST_SKIP() << "xdotool is not installed";
        ASSERT_TRUE(mac.buildDemo());
        mac.startKeeper();
        ASSERT_TRUE(mac.waitForDock()) << "the keeper started no Dock";
    }

    // The program's state as `make` leaves it, with the walkthrough behind the user, so the program starts
    // in the menu bar alone.
    void prepare(const std::function<void(ModeStore&)>& make) {
        ProgramPlatform system(mac.paths());
        ModeStore store(system.store());
        make(store);
        store.setOnboardingDone(true);
        store.save();
    }

    // Starts the program and waits for its menu-bar item, which without a tray is the strip at the
    // screen's top-right corner. False, with a failure, when either does not come.
    bool startProgram() {
        display.emplace();
        if (display->display().isEmpty()) {
            ADD_FAILURE() << "Xvfb did not start";
            return false;
        }
        person.emplace(display->display());
        quorvane.emplace(mac, *display);
        if (!quorvane->start()) return false;
        if (!waitUntil([&] { return (strip = person->programWindow(isStrip)).has_value(); }, 15s)) {
            ADD_FAILURE() << "no menu-bar strip on screen";
            return false;
        }
        return true;
    }

    // A click on the strip; the panel once it has the keyboard.
    std::optional<qulonglong> openPanel() {
        if (!person->click(strip->second.center())) return std::nullopt;
        std::optional<qulonglong> panel;
        waitUntil(
            [&] {
                const auto focused = person->focusedWindow();
                const auto r = focused ? person->frame(*focused) : std::nullopt;
                if (r && isPanel(*r) && person->programWindows().contains(*focused)) panel = focused;
                return panel.has_value();
            },
            15s);
        return panel;
    }

    bool displayShown() const { return person->programWindow(isDisplay).has_value(); }

    ModeStore::Snapshot state() const { return savedState(mac.paths()).value_or(ModeStore::Snapshot{}); }

    // Whether the program has heard the Dock complete the tiles of the last switch: the Dock's tiles all
    // carry "book", and the known tiles, which the program keeps once the settle window closes, hold each
    // of them as the Dock does. Until then a new switch first waits for the window.
    bool settled() const {
        const QVariantList dockTiles = mac.storedTiles();
        if (!std::all_of(dockTiles.cbegin(), dockTiles.cend(), hasBook)) return false;
        QFile file(mac.paths().applicationSupport() + "/" + ModeStore::folderName + "/" +
                   ModeStore::knownTilesFileName);
        if (!file.open(QIODevice::ReadOnly)) return false;
        const QVariantList known =
            platform::PropertyList::decode(file.readAll()).value_or(QVariant()).toList();
        return std::all_of(dockTiles.cbegin(), dockTiles.cend(),
                           [&](const QVariant& tile) { return known.contains(tile); });
    }

    SimulatedMac mac;
    // Made by startProgram, and ended in the reverse order: the program before its display.
    std::optional<VirtualDisplay> display;
    std::optional<Person> person;
    std::optional<ProgramUnderX> quorvane;
    std::optional<std::pair<qulonglong, QRect>> strip;
};

} // namespace

TEST_F(PanelSwitchTest, DigitKeysInThePanelSwitchTheDockToAModeAndBackToTheDefault) {
    const QVariantList userDock = mac.storedTiles();
    ASSERT_FALSE(userDock.isEmpty());

    // Three modes, none active and no Default kept yet: the first switch keeps the user's Dock as it is.
    const QStringList developmentApps{"com.apple.Terminal", "com.apple.dt.Xcode", "com.apple.Safari"};
    QUuid development;
    prepare([&](ModeStore& store) {
        QList<DockItem> items;
        for (const QString& id : developmentApps)
            items.append(demoItem(mac.paths(), id));
        development = store.createMode(QStringLiteral("Desarrollo"), items).id;
        store.createMode(QStringLiteral("Música"), {demoItem(mac.paths(), "com.apple.Music"),
                                                    demoItem(mac.paths(), "com.apple.podcasts")});
        store.createMode(QStringLiteral("Oficina"), {demoItem(mac.paths(), "com.microsoft.Word"),
                                                     demoItem(mac.paths(), "com.microsoft.Excel")});
        EXPECT_TRUE(store.defaultTiles().isEmpty());
    });
    const auto initial = savedState(mac.paths());
    ASSERT_TRUE(initial && initial->modes.size() == 3 && !initial->activeModeID && !initial->lastSwerlAt);

    ASSERT_TRUE(startProgram());
    // A click on the strip opens the panel with the keyboard.
    const auto panel = openPanel();
    ASSERT_TRUE(panel) << "a click on the strip did not open the panel with the keyboard";
    ASSERT_TRUE(person->press("1"));
    std::optional<ModeStore::Snapshot> saved;
    EXPECT_TRUE(waitUntil(
        [&] {
            saved = savedState(mac.paths());
            return saved && saved->lastSwerlAt && bundleIDs(mac.storedTiles()) == developmentApps;
        },
        15s))
        << "the Dock lists " << bundleIDs(mac.storedTiles()).join(", ").toStdString();
    ASSERT_TRUE(saved && saved->lastSwerlAt) << "the switch to the first mode never ended";
    EXPECT_EQ(saved->activeModeID, development);
    EXPECT_EQ(bundleIDs(mac.storedTiles()), developmentApps);
    const QDateTime firstSwitch = *saved->lastSwerlAt;

    DockEngine::TileList captured;
    {
        ProgramPlatform system(mac.paths());
        captured = ModeStore(system.store()).defaultTiles();
    }
    const QVariantList capturedDefault(captured.begin(), captured.end());
    EXPECT_EQ(bundleIDs(capturedDefault), bundleIDs(userDock)) << "the Default kept is the user's Dock";

    // The state file keeps the time of a switch in whole seconds: the next one starts in a later second,
    // so its end shows.
    waitUntil([&] { return QDateTime::currentDateTimeUtc() >= firstSwitch.addSecs(1); }, 2s);
    // A picture of the panel with the mode active, to be looked at; taken where the tools are installed.
    if (const QString shots = builtProgram("shots"); QDir().mkpath(shots))
        person->grab(*panel, shots + "/panel-switch.png");

    // The panel stays open while the switch runs and after it, so "0" goes to it too.
    const auto focused = person->focusedWindow();
    EXPECT_EQ(focused, panel) << "the panel lost the keyboard during the switch";
    if (focused != panel) {
        ASSERT_TRUE(openPanel()) << "the panel did not open again";
    }
    ASSERT_TRUE(person->press("0"));
    EXPECT_TRUE(waitUntil(
        [&] {
            saved = savedState(mac.paths());
            return saved && saved->lastSwerlAt != firstSwitch &&
                   bundleIDs(mac.storedTiles()) == bundleIDs(userDock);
        },
        15s))
        << "the Dock lists " << bundleIDs(mac.storedTiles()).join(", ").toStdString();
    ASSERT_TRUE(saved && saved->lastSwerlAt != firstSwitch) << "the switch to the Default never ended";
    EXPECT_FALSE(saved->activeModeID);
    EXPECT_EQ(bundleIDs(mac.storedTiles()), bundleIDs(userDock));
    EXPECT_EQ(mac.storedTiles(), capturedDefault) << "the Default, tile for tile";

    ASSERT_TRUE(quorvane->end(SIGTERM)) << "the program did not end on SIGTERM";
    EXPECT_EQ(quorvane->process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(quorvane->process().exitCode(), 0);
    const auto after = savedState(mac.paths());
    ASSERT_TRUE(after);
    EXPECT_FALSE(after->activeModeID);
    EXPECT_EQ(after->modes, initial->modes);
    EXPECT_EQ(mac.storedTiles(), capturedDefault) << "the quit in the Default leaves the Dock alone";
}

// With the Dock's preferences impossible to write (a folder stands where their lock goes), a switch changes
// nothing and records nothing, so once they can be written again the Default kept is still the user's Dock:
// a return to the Default that never happened must not make the next switch take the mode for the Default.
TEST_F(PanelSwitchTest, SwitchesThatWroteNothingRecordNothing) {
    const QStringList userDock = bundleIDs(mac.storedTiles());
    ASSERT_FALSE(userDock.isEmpty());
    const QStringList ghostsShown{"com.apple.Terminal", "com.apple.Safari"};
    const QStringList musicApps{"com.apple.Music", "com.apple.podcasts"};
    QUuid ghosts, music;
    QString defaultFile;
    prepare([&](ModeStore& store) {
        const DockItem ghost{QUuid::createUuid(), DockItem::Kind::app, "com.example.fantasma",
                             mac.paths().resolve("/Applications/Fantasma.app"), "Fantasma"};
        const DockItem nameless{QUuid::createUuid(), DockItem::Kind::app, "com.example.sinnombre", {}, {}};
        ghosts = store
                     .createMode(QStringLiteral("Fantasmas"),
                                 {demoItem(mac.paths(), "com.apple.Terminal"), ghost,
                                  demoItem(mac.paths(), "com.apple.Safari"), nameless})
                     .id;
        music = store
                    .createMode(QStringLiteral("Música"), {demoItem(mac.paths(), "com.apple.Music"),
                                                           demoItem(mac.paths(), "com.apple.podcasts")})
                    .id;
        defaultFile = store.defaultFilePath();
    });
    const QString lock = mac.paths().preferencesFile(QStringLiteral("com.apple.dock")) + ".lock";
    const auto blockPreferences = [&lock] {
        QFile::remove(lock);
        return QDir().mkpath(lock);
    };
    const auto unblockPreferences = [&lock] { return QDir(lock).removeRecursively(); };
    const auto readFile = [](const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    ASSERT_TRUE(startProgram());
    const auto panel = openPanel();
    ASSERT_TRUE(panel) << "a click on the strip did not open the panel with the keyboard";
    const QString shots = builtProgram("shots");
    QDir().mkpath(shots);
    // A switch has ended once its display is gone: the display hides a moment after the switch's end. The
    // last picture of it shows how it ended.
    const auto switchEnds = [&](const QString& shot) {
        std::optional<std::pair<qulonglong, QRect>> hud;
        if (!waitUntil([&] { return (hud = person->programWindow(isDisplay)).has_value(); }, 10s))
            return false;
        return waitUntil(
            [&] {
                if (!person->programWindow(isDisplay)) return true;
                person->grab(hud->first, shots + "/" + shot);
                return false;
            },
            20s);
    };

    // From the Default, the mode's digit: the Dock is kept as the Default, and nothing else happens.
    ASSERT_TRUE(blockPreferences());
    ASSERT_TRUE(person->press("1"));
    ASSERT_TRUE(switchEnds("display-not-written.png")) << "the switch did not end";
    person->grab(*panel, shots + "/panel-not-written.png");
    EXPECT_FALSE(state().activeModeID) << "the mode was recorded as active";
    EXPECT_FALSE(state().lastSwerlAt);
    EXPECT_EQ(bundleIDs(mac.storedTiles()), userDock);
    const QByteArray kept = readFile(defaultFile);
    ASSERT_FALSE(kept.isEmpty()) << "the Dock was not kept";

    // Writable again: the mode is shown and recorded.
    ASSERT_TRUE(unblockPreferences());
    ASSERT_TRUE(person->press("1"));
    ASSERT_TRUE(switchEnds("display-missing.png")) << "the switch did not end";
    EXPECT_EQ(state().activeModeID, ghosts);
    const std::optional<QDateTime> shownAt = state().lastSwerlAt;
    EXPECT_TRUE(shownAt);
    EXPECT_EQ(bundleIDs(mac.storedTiles()), ghostsShown);
    // Let the program hear the Dock complete its new tiles, so the next switch does not wait for them.
    EXPECT_TRUE(waitUntil([&] { return settled(); }, 15s)) << "the program never heard the Dock settle";

    // "0" with the preferences blocked again: the mode stays active, as the Dock still shows it.
    ASSERT_TRUE(blockPreferences());
    ASSERT_TRUE(person->press("0"));
    ASSERT_TRUE(switchEnds("display-default-not-written.png")) << "the switch did not end";
    EXPECT_EQ(state().activeModeID, ghosts) << "a return to the Default that was never written was recorded";
    EXPECT_EQ(state().lastSwerlAt, shownAt);
    EXPECT_EQ(bundleIDs(mac.storedTiles()), ghostsShown);

    // Writable again, the next switch captures nothing: the Default stays the user's Dock.
    ASSERT_TRUE(unblockPreferences());
    ASSERT_TRUE(person->press("2"));
    ASSERT_TRUE(switchEnds("display-music.png")) << "the switch did not end";
    EXPECT_EQ(state().activeModeID, music);
    EXPECT_EQ(bundleIDs(mac.storedTiles()), musicApps);
    EXPECT_EQ(readFile(defaultFile), kept) << "the Default was overwritten";
    ASSERT_TRUE(person->press("0"));
    ASSERT_TRUE(switchEnds("display-default.png")) << "the switch did not end";
    EXPECT_FALSE(state().activeModeID);
    EXPECT_EQ(bundleIDs(mac.storedTiles()), userDock);

    ASSERT_TRUE(quorvane->end(SIGTERM)) << "the program did not end on SIGTERM";
    EXPECT_EQ(quorvane->process().exitCode(), 0);
}

// Another process holding the lock of the Dock's preferences: the program stays live (the display shows at
// once), gives up on the write within its bound instead of waiting for the other process, records nothing,
// and quits within the same bound, leaving the mode recorded as shown.
TEST_F(PanelSwitchTest, ALockHeldElsewhereFreezesNothing) {
    const QStringList modeApps{"com.apple.Terminal", "com.apple.Safari"};
    QUuid mode;
    prepare([&](ModeStore& store) {
        mode = store
                   .createMode(QStringLiteral("Desarrollo"), {demoItem(mac.paths(), "com.apple.Terminal"),
                                                              demoItem(mac.paths(), "com.apple.Safari")})
                   .id;
    });
    ASSERT_TRUE(startProgram());
    ASSERT_TRUE(openPanel()) << "a click on the strip did not open the panel with the keyboard";

    ASSERT_TRUE(person->press("1"));
    ASSERT_TRUE(waitUntil([&] { return displayShown(); }, 10s));
    ASSERT_TRUE(waitUntil([&] { return !displayShown(); }, 20s)) << "the switch did not end";
    ASSERT_EQ(state().activeModeID, mode);
    ASSERT_EQ(bundleIDs(mac.storedTiles()), modeApps);
    const std::optional<QDateTime> shownAt = state().lastSwerlAt;
    // Otherwise the next switch would first wait out the settle window, and the time below with it.
    EXPECT_TRUE(waitUntil([&] { return settled(); }, 15s)) << "the program never heard the Dock settle";

    // Another process takes the lock and keeps it until the test ends, far longer than the program may wait.
    const QString lock = mac.paths().preferencesFile(QStringLiteral("com.apple.dock")) + ".lock";
    struct Holder {
        pid_t pid = -1;
        ~Holder() {
            if (pid <= 0) return;
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
    } holder;
    struct Descriptor {
        int fd = -1;
        ~Descriptor() { close(); }
        void close() {
            if (fd >= 0) ::close(fd);
            fd = -1;
        }
    } readEnd, writeEnd;
    int ready[2];
    ASSERT_EQ(::pipe2(ready, O_CLOEXEC), 0);
    readEnd.fd = ready[0];
    writeEnd.fd = ready[1];
    const QByteArray lockPath = QFile::encodeName(lock);
    holder.pid = ::fork();
    ASSERT_GE(holder.pid, 0);
    if (holder.pid == 0) {
        ::alarm(60); // a holder left behind ends on its own
        const int fd = ::open(lockPath.constData(), O_RDWR | O_CREAT, 0644);
        const char held = fd >= 0 && ::flock(fd, LOCK_EX) == 0 ? 'y' : 'n';
        (void)!::write(ready[1], &held, 1);
        ::pause();
        ::_exit(0);
    }
    // With its own write end closed, a holder that dies before it answers ends the read instead of
    // leaving it waiting for ever.
    writeEnd.close();
    char held = 0;
    ASSERT_EQ(::read(readEnd.fd, &held, 1), 1) << "the other process ended before it answered";
    ASSERT_EQ(held, 'y') << "the other process did not take the lock";

    QElapsedTimer elapsed;
    elapsed.start();
    ASSERT_TRUE(person->press("0"));
    EXPECT_TRUE(waitUntil([&] { return displayShown(); }, 3s)) << "no display while the lock is held";
    EXPECT_TRUE(waitUntil([&] { return !displayShown(); }, 15s)) << "the switch did not end";
    // Two seconds of trying, the display's pause with a note, and room for a loaded machine.
    EXPECT_LT(elapsed.elapsed(), 10000) << "the switch waited for the other process";
    EXPECT_EQ(state().activeModeID, mode) << "a return that was never written was recorded";
    EXPECT_EQ(state().lastSwerlAt, shownAt);
    EXPECT_EQ(bundleIDs(mac.storedTiles()), modeApps);

    // The quit tries to put the Default back for at most the same bound, and ends.
    elapsed.restart();
    ASSERT_TRUE(quorvane->end(SIGTERM, 15s)) << "the program did not end on SIGTERM";
    EXPECT_LT(elapsed.elapsed(), 8000) << "the quit waited for the other process";
    EXPECT_EQ(quorvane->process().exitCode(), 0);
    EXPECT_EQ(state().activeModeID, mode) << "the next run can still return to the Default";
    EXPECT_EQ(bundleIDs(mac.storedTiles()), modeApps);
}
