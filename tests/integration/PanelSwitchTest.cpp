// The whole program on a demo Mac under an X server of its own, used as a person uses it: a click on the
// menu-bar item opens the panel, a digit key switches the Dock to a mode, "0" brings the Default back.

#include "ProgramUnderX.h"
#include "SimulatedMac.h"

#include "engine/ModeStore.h"
#include "platform/Platform.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRect>
#include <QStandardPaths>
#include <QThread>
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
        : m_system(platform::Platform::makeLinux(paths)) {
        platform::install(m_system.get());
    }
    ~ProgramPlatform() { platform::install(nullptr); }
    ProgramPlatform(const ProgramPlatform&) = delete;
    ProgramPlatform& operator=(const ProgramPlatform&) = delete;

private:
    std::unique_ptr<platform::Platform> m_system;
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

} // namespace

TEST(PanelSwitchTest, DigitKeysInThePanelSwitchTheDockToAModeAndBackToTheDefault) {
    const QString program = ProgramUnderX::path();
    if (!QFileInfo(program).isExecutable()) GTEST_SKIP() << "no program built at " << program.toStdString();
    if (QStandardPaths::findExecutable("Xvfb").isEmpty()) GTEST_SKIP() << "Xvfb is not installed";
    if (QStandardPaths::findExecutable("xdotool").isEmpty()) GTEST_SKIP() << "xdotool is not installed";

    SimulatedMac mac;
    ASSERT_TRUE(mac.buildDemo());
    mac.startKeeper();
    ASSERT_TRUE(mac.waitForDock()) << "the keeper started no Dock";
    const QVariantList userDock = mac.storedTiles();
    ASSERT_FALSE(userDock.isEmpty());

    // Three modes, none active and no Default kept yet: the first switch keeps the user's Dock as it is.
    const QStringList developmentApps{"com.apple.Terminal", "com.apple.dt.Xcode", "com.apple.Safari"};
    QUuid development;
    {
        const ProgramPlatform system(mac.paths());
        ModeStore store;
        QList<DockItem> items;
        for (const QString& id : developmentApps)
            items.append(demoItem(mac.paths(), id));
        development = store.createMode(QStringLiteral("Desarrollo"), items).id;
        store.createMode(QStringLiteral("Música"), {demoItem(mac.paths(), "com.apple.Music"),
                                                    demoItem(mac.paths(), "com.apple.podcasts")});
        store.createMode(QStringLiteral("Oficina"), {demoItem(mac.paths(), "com.microsoft.Word"),
                                                     demoItem(mac.paths(), "com.microsoft.Excel")});
        // The walkthrough is behind the user: the program starts in the menu bar alone.
        store.setOnboardingDone(true);
        store.save();
        ASSERT_TRUE(store.defaultTiles().isEmpty());
    }
    const auto initial = savedState(mac.paths());
    ASSERT_TRUE(initial && initial->modes.size() == 3 && !initial->activeModeID && !initial->lastSwerlAt);

    VirtualDisplay display;
    ASSERT_FALSE(display.display().isEmpty()) << "Xvfb did not start";
    const Person person(display.display());
    ProgramUnderX quorvane(mac, display);
    ASSERT_TRUE(quorvane.start());

    // Without a tray the menu-bar item is the strip at the screen's top-right corner.
    std::optional<std::pair<qulonglong, QRect>> strip;
    ASSERT_TRUE(waitUntil([&] { return (strip = person.programWindow(isStrip)).has_value(); }, 15s))
        << "no menu-bar strip on screen";

    // A click on the strip opens the panel with the keyboard.
    const auto openPanel = [&]() -> std::optional<qulonglong> {
        if (!person.click(strip->second.center())) return std::nullopt;
        std::optional<qulonglong> panel;
        waitUntil(
            [&] {
                const auto focused = person.focusedWindow();
                const auto r = focused ? person.frame(*focused) : std::nullopt;
                if (r && isPanel(*r) && person.programWindows().contains(*focused)) panel = focused;
                return panel.has_value();
            },
            15s);
        return panel;
    };
    const auto panel = openPanel();
    ASSERT_TRUE(panel) << "a click on the strip did not open the panel with the keyboard";
    ASSERT_TRUE(person.press("1"));
    std::optional<ModeStore::Snapshot> state;
    EXPECT_TRUE(waitUntil(
        [&] {
            state = savedState(mac.paths());
            return state && state->lastSwerlAt && bundleIDs(mac.storedTiles()) == developmentApps;
        },
        15s))
        << "the Dock lists " << bundleIDs(mac.storedTiles()).join(", ").toStdString();
    ASSERT_TRUE(state && state->lastSwerlAt) << "the switch to the first mode never ended";
    EXPECT_EQ(state->activeModeID, development);
    EXPECT_EQ(bundleIDs(mac.storedTiles()), developmentApps);
    const QDateTime firstSwitch = *state->lastSwerlAt;

    DockEngine::TileList captured;
    {
        const ProgramPlatform system(mac.paths());
        captured = ModeStore().defaultTiles();
    }
    const QVariantList capturedDefault(captured.begin(), captured.end());
    EXPECT_EQ(bundleIDs(capturedDefault), bundleIDs(userDock)) << "the Default kept is the user's Dock";

    // The state file keeps the time of a switch in whole seconds: the next one starts in a later second,
    // so its end shows.
    waitUntil([&] { return QDateTime::currentDateTimeUtc() >= firstSwitch.addSecs(1); }, 2s);
    // A picture of the panel with the mode active, to be looked at; taken where the tools are installed.
    if (const QString shots = builtProgram("shots"); QDir().mkpath(shots))
        person.grab(*panel, shots + "/panel-switch.png");

    // The panel stays open while the switch runs and after it, so "0" goes to it too.
    const auto focused = person.focusedWindow();
    EXPECT_EQ(focused, panel) << "the panel lost the keyboard during the switch";
    if (focused != panel) {
        ASSERT_TRUE(openPanel()) << "the panel did not open again";
    }
    ASSERT_TRUE(person.press("0"));
    EXPECT_TRUE(waitUntil(
        [&] {
            state = savedState(mac.paths());
            return state && state->lastSwerlAt != firstSwitch &&
                   bundleIDs(mac.storedTiles()) == bundleIDs(userDock);
        },
        15s))
        << "the Dock lists " << bundleIDs(mac.storedTiles()).join(", ").toStdString();
    ASSERT_TRUE(state && state->lastSwerlAt != firstSwitch) << "the switch to the Default never ended";
    EXPECT_FALSE(state->activeModeID);
    EXPECT_EQ(bundleIDs(mac.storedTiles()), bundleIDs(userDock));
    EXPECT_EQ(mac.storedTiles(), capturedDefault) << "the Default, tile for tile";

    ASSERT_TRUE(quorvane.end(SIGTERM)) << "the program did not end on SIGTERM";
    EXPECT_EQ(quorvane.process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(quorvane.process().exitCode(), 0);
    const auto after = savedState(mac.paths());
    ASSERT_TRUE(after);
    EXPECT_FALSE(after->activeModeID);
    EXPECT_EQ(after->modes, initial->modes);
    EXPECT_EQ(mac.storedTiles(), capturedDefault) << "the quit in the Default leaves the Dock alone";
}

// With the Dock's preferences impossible to write (a folder stands where their lock goes), a switch changes
// nothing and records nothing, so once they can be written again the Default kept is still the user's Dock:
// a return to the Default that never happened must not make the next switch take the mode for the Default.
TEST(PanelSwitchTest, SwitchesThatWroteNothingRecordNothing) {
    const QString program = ProgramUnderX::path();
    if (!QFileInfo(program).isExecutable()) GTEST_SKIP() << "no program built at " << program.toStdString();
    if (QStandardPaths::findExecutable("Xvfb").isEmpty()) GTEST_SKIP() << "Xvfb is not installed";
    if (QStandardPaths::findExecutable("xdotool").isEmpty()) GTEST_SKIP() << "xdotool is not installed";

    SimulatedMac mac;
    ASSERT_TRUE(mac.buildDemo());
    mac.startKeeper();
    ASSERT_TRUE(mac.waitForDock()) << "the keeper started no Dock";
    const QStringList userDock = bundleIDs(mac.storedTiles());
    ASSERT_FALSE(userDock.isEmpty());
    const QStringList ghostsShown{"com.apple.Terminal", "com.apple.Safari"};
    const QStringList musicApps{"com.apple.Music", "com.apple.podcasts"};
    QUuid ghosts, music;
    QString defaultFile;
    {
        const ProgramPlatform system(mac.paths());
        ModeStore store;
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
        store.setOnboardingDone(true);
        store.save();
        defaultFile = store.defaultFilePath();
    }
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
    VirtualDisplay display;
    ASSERT_FALSE(display.display().isEmpty()) << "Xvfb did not start";
    const Person person(display.display());
    ProgramUnderX quorvane(mac, display);
    ASSERT_TRUE(quorvane.start());
    std::optional<std::pair<qulonglong, QRect>> strip;
    ASSERT_TRUE(waitUntil([&] { return (strip = person.programWindow(isStrip)).has_value(); }, 15s))
        << "no menu-bar strip on screen";
    ASSERT_TRUE(person.click(strip->second.center()));
    std::optional<qulonglong> panel;
    ASSERT_TRUE(waitUntil(
        [&] {
            const auto focused = person.focusedWindow();
            const auto r = focused ? person.frame(*focused) : std::nullopt;
            if (r && isPanel(*r) && person.programWindows().contains(*focused)) panel = focused;
            return panel.has_value();
        },
        15s))
        << "a click on the strip did not open the panel with the keyboard";
    const QString shots = builtProgram("shots");
    QDir().mkpath(shots);
    // A switch has ended once its display is gone: the display hides a moment after the switch's end. The
    // last picture of it shows how it ended.
    const auto isDisplay = [](const QRect& r) { return !isStrip(r) && !isPanel(r); };
    const auto switchEnds = [&](const QString& shot) {
        std::optional<std::pair<qulonglong, QRect>> hud;
        if (!waitUntil([&] { return (hud = person.programWindow(isDisplay)).has_value(); }, 10s))
            return false;
        return waitUntil(
            [&] {
                if (!person.programWindow(isDisplay)) return true;
                person.grab(hud->first, shots + "/" + shot);
                return false;
            },
            20s);
    };
    const auto state = [&] { return savedState(mac.paths()).value_or(ModeStore::Snapshot{}); };

    // From the Default, the mode's digit: the Dock is kept as the Default, and nothing else happens.
    ASSERT_TRUE(blockPreferences());
    ASSERT_TRUE(person.press("1"));
    ASSERT_TRUE(switchEnds("display-not-written.png")) << "the switch did not end";
    person.grab(*panel, shots + "/panel-not-written.png");
    EXPECT_FALSE(state().activeModeID) << "the mode was recorded as active";
    EXPECT_FALSE(state().lastSwerlAt);
    EXPECT_EQ(bundleIDs(mac.storedTiles()), userDock);
    const QByteArray kept = readFile(defaultFile);
    ASSERT_FALSE(kept.isEmpty()) << "the Dock was not kept";

    // Writable again: the mode is shown and recorded.
    ASSERT_TRUE(unblockPreferences());
    ASSERT_TRUE(person.press("1"));
    ASSERT_TRUE(switchEnds("display-missing.png")) << "the switch did not end";
    EXPECT_EQ(state().activeModeID, ghosts);
    const std::optional<QDateTime> shownAt = state().lastSwerlAt;
    EXPECT_TRUE(shownAt);
    EXPECT_EQ(bundleIDs(mac.storedTiles()), ghostsShown);
    // Let the Dock complete its new tiles, so the next switch does not wait for them.
    EXPECT_TRUE(waitUntil([&] {
        const QVariantList tiles = mac.storedTiles();
        return std::all_of(tiles.cbegin(), tiles.cend(), hasBook);
    }));
    QThread::msleep(1000);

    // "0" with the preferences blocked again: the mode stays active, as the Dock still shows it.
    ASSERT_TRUE(blockPreferences());
    ASSERT_TRUE(person.press("0"));
    ASSERT_TRUE(switchEnds("display-default-not-written.png")) << "the switch did not end";
    EXPECT_EQ(state().activeModeID, ghosts) << "a return to the Default that was never written was recorded";
    EXPECT_EQ(state().lastSwerlAt, shownAt);
    EXPECT_EQ(bundleIDs(mac.storedTiles()), ghostsShown);

    // Writable again, the next switch captures nothing: the Default stays the user's Dock.
    ASSERT_TRUE(unblockPreferences());
    ASSERT_TRUE(person.press("2"));
    ASSERT_TRUE(switchEnds("display-music.png")) << "the switch did not end";
    EXPECT_EQ(state().activeModeID, music);
    EXPECT_EQ(bundleIDs(mac.storedTiles()), musicApps);
    EXPECT_EQ(readFile(defaultFile), kept) << "the Default was overwritten";
    ASSERT_TRUE(person.press("0"));
    ASSERT_TRUE(switchEnds("display-default.png")) << "the switch did not end";
    EXPECT_FALSE(state().activeModeID);
    EXPECT_EQ(bundleIDs(mac.storedTiles()), userDock);

    ASSERT_TRUE(quorvane.end(SIGTERM)) << "the program did not end on SIGTERM";
    EXPECT_EQ(quorvane.process().exitCode(), 0);
}

// Another process holding the lock of the Dock's preferences: the program stays live (the display shows at
// once), gives up on the write within its bound instead of waiting for the other process, records nothing,
// and quits within the same bound, leaving the mode recorded as shown.
TEST(PanelSwitchTest, ALockHeldElsewhereFreezesNothing) {
    const QString program = ProgramUnderX::path();
    if (!QFileInfo(program).isExecutable()) GTEST_SKIP() << "no program built at " << program.toStdString();
    if (QStandardPaths::findExecutable("Xvfb").isEmpty()) GTEST_SKIP() << "Xvfb is not installed";
    if (QStandardPaths::findExecutable("xdotool").isEmpty()) GTEST_SKIP() << "xdotool is not installed";

    SimulatedMac mac;
    ASSERT_TRUE(mac.buildDemo());
    mac.startKeeper();
    ASSERT_TRUE(mac.waitForDock()) << "the keeper started no Dock";
    const QStringList modeApps{"com.apple.Terminal", "com.apple.Safari"};
    QUuid mode;
    {
        const ProgramPlatform system(mac.paths());
        ModeStore store;
        mode = store
                   .createMode(QStringLiteral("Desarrollo"), {demoItem(mac.paths(), "com.apple.Terminal"),
                                                              demoItem(mac.paths(), "com.apple.Safari")})
                   .id;
        store.setOnboardingDone(true);
        store.save();
    }

    VirtualDisplay display;
    ASSERT_FALSE(display.display().isEmpty()) << "Xvfb did not start";
    const Person person(display.display());
    ProgramUnderX quorvane(mac, display);
    ASSERT_TRUE(quorvane.start());
    std::optional<std::pair<qulonglong, QRect>> strip;
    ASSERT_TRUE(waitUntil([&] { return (strip = person.programWindow(isStrip)).has_value(); }, 15s))
        << "no menu-bar strip on screen";
    ASSERT_TRUE(person.click(strip->second.center()));
    ASSERT_TRUE(waitUntil(
        [&] {
            const auto focused = person.focusedWindow();
            const auto r = focused ? person.frame(*focused) : std::nullopt;
            return r && isPanel(*r) && person.programWindows().contains(*focused);
        },
        15s))
        << "a click on the strip did not open the panel with the keyboard";
    const auto isDisplay = [](const QRect& r) { return !isStrip(r) && !isPanel(r); };
    const auto displayShown = [&] { return person.programWindow(isDisplay).has_value(); };
    const auto state = [&] { return savedState(mac.paths()).value_or(ModeStore::Snapshot{}); };

    ASSERT_TRUE(person.press("1"));
    ASSERT_TRUE(waitUntil(displayShown, 10s));
    ASSERT_TRUE(waitUntil([&] { return !displayShown(); }, 20s)) << "the switch did not end";
    ASSERT_EQ(state().activeModeID, mode);
    ASSERT_EQ(bundleIDs(mac.storedTiles()), modeApps);
    const std::optional<QDateTime> shownAt = state().lastSwerlAt;
    EXPECT_TRUE(waitUntil([&] {
        const QVariantList tiles = mac.storedTiles();
        return std::all_of(tiles.cbegin(), tiles.cend(), hasBook);
    }));
    QThread::msleep(1000); // the settle window's last poll and pause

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
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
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
    char held = 0;
    ASSERT_EQ(::read(ready[0], &held, 1), 1);
    ::close(ready[0]);
    ::close(ready[1]);
    ASSERT_EQ(held, 'y') << "the other process did not take the lock";

    QElapsedTimer elapsed;
    elapsed.start();
    ASSERT_TRUE(person.press("0"));
    EXPECT_TRUE(waitUntil(displayShown, 3s)) << "no display while the lock is held";
    EXPECT_TRUE(waitUntil([&] { return !displayShown(); }, 15s)) << "the switch did not end";
    // Two seconds of trying, the display's pause with a note, and room for a loaded machine.
    EXPECT_LT(elapsed.elapsed(), 10000) << "the switch waited for the other process";
    EXPECT_EQ(state().activeModeID, mode) << "a return that was never written was recorded";
    EXPECT_EQ(state().lastSwerlAt, shownAt);
    EXPECT_EQ(bundleIDs(mac.storedTiles()), modeApps);

    // The quit tries to put the Default back for at most the same bound, and ends.
    elapsed.restart();
    ASSERT_TRUE(quorvane.end(SIGTERM, 15s)) << "the program did not end on SIGTERM";
    EXPECT_LT(elapsed.elapsed(), 8000) << "the quit waited for the other process";
    EXPECT_EQ(quorvane.process().exitCode(), 0);
    EXPECT_EQ(state().activeModeID, mode) << "the next run can still return to the Default";
    EXPECT_EQ(bundleIDs(mac.storedTiles()), modeApps);
}
