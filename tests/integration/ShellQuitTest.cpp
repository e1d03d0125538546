// The whole program on a demo Mac with a mode active: started as the user starts it, ended from outside,
// it puts the Dock back to the Default on its way out.

#include "SimulatedMac.h"

#include "engine/DockEngine.h"
#include "engine/ModeStore.h"
#include "engine/SwerlController.h"
#include "platform/Platform.h"
#include "sim/DemoMac.h"

#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTimer>
#include <csignal>
#include <gtest/gtest.h>

using namespace integration;

namespace {

// An X server of its own on a free display, for as long as the object lives; none when Xvfb is not
// installed or does not start.
class VirtualDisplay {
public:
    VirtualDisplay() {
        const QString xvfb = QStandardPaths::findExecutable("Xvfb");
        if (xvfb.isEmpty()) return;
        // -displayfd: the server picks a free display and writes its number to standard output.
        m_server.start(xvfb, {"-displayfd", "1", "-nolisten", "tcp", "-screen", "0", "1440x900x24"});
        if (!m_server.waitForStarted(5000)) return;
        QByteArray number;
        waitUntil(
            [&] {
                m_server.waitForReadyRead(50);
                number += m_server.readAllStandardOutput();
                return number.contains('\n') || m_server.state() == QProcess::NotRunning;
            },
            5000ms);
        if (number.trimmed().isEmpty()) return;
        m_display = ":" + QString::fromLatin1(number.trimmed());
    }
    ~VirtualDisplay() {
        if (m_server.state() == QProcess::NotRunning) return;
        m_server.terminate();
        if (!m_server.waitForFinished(3000)) {
            m_server.kill();
            m_server.waitForFinished(2000);
        }
    }
    // Such as ":3"; empty when there is no server.
    const QString& display() const { return m_display; }

private:
    QProcess m_server;
    QString m_display;
};

// Whether process `pid` handles `signal` itself (its handler is installed).
bool catches(qint64 pid, int signal) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) return false;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (!line.startsWith("SigCgt:")) continue;
        bool ok = false;
        const quint64 mask = line.mid(7).trimmed().toULongLong(&ok, 16);
        return ok && (mask >> (signal - 1) & 1);
    }
    return false;
}

// Whether the X server shows a window titled `title` of `size`.
bool showsWindow(const QString& display, const QString& title, const QSize& size) {
    QProcess info;
    info.start(QStringLiteral("xwininfo"), {"-display", display, "-root", "-tree"});
    if (!info.waitForFinished(3000)) {
        info.kill();
        info.waitForFinished();
        return false;
    }
    const QByteArray named = "\"" + title.toUtf8() + "\": (";
    const QByteArray sized = QByteArray::number(size.width()) + "x" + QByteArray::number(size.height()) + "+";
    for (const QByteArray& line : info.readAllStandardOutput().split('\n'))
        if (line.contains(named) && line.contains(sized)) return true;
    return false;
}

DockItem demoItem(const platform::MacPaths& paths, const QString& bundleID) {
    DockItem item;
    item.kind = DockItem::Kind::app;
    item.bundleID = bundleID;
    for (const DemoMac::App& app : DemoMac::apps()) {
        if (app.bundleID != bundleID) continue;
        item.name = app.name;
        item.path = DemoMac::bundlePath(paths, app);
    }
    EXPECT_TRUE(item.path) << "no demo application " << bundleID.toStdString();
    return item;
}

bool runFor(QCoro::Task<> task, std::chrono::milliseconds timeout) {
    if (task.isReady()) return true;
    QEventLoop loop;
    bool finished = false;
    QCoro::connect(std::move(task), &loop, [&] {
        finished = true;
        loop.quit();
    });
    QTimer::singleShot(timeout, &loop, &QEventLoop::quit);
    if (!finished) loop.exec();
    return finished;
}

std::optional<ModeStore::Snapshot> savedState(const platform::MacPaths& paths) {
    QFile file(paths.applicationSupport() + "/Quorvane/estado.json");
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    return ModeStore::Snapshot::fromJson(file.readAll());
}

// Switches the demo Mac's Dock to a mode with the program's own store and controller, here in the test,
// and leaves the state files as the program saved them, with the mode active. The user's Dock is kept
// as the Default on the way.
void switchToAMode(SimulatedMac& mac) {
    const auto system = platform::Platform::makeLinux(mac.paths());
    platform::install(system.get());
    DockEngine::resetState();
    {
        ModeStore store;
        SwerlController controller(&store, nullptr);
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
                return !DockEngine::isSettling();
            },
            10s));
    }
    DockEngine::resetState();
    platform::install(nullptr);
}

} // namespace

TEST(ShellQuitTest, EndedFromOutsideTheProgramPutsTheDockBackToTheDefault) {
    const QString program = builtProgram("app/quorvane");
    if (!QFileInfo(program).isExecutable()) GTEST_SKIP() << "no program built at " << program.toStdString();

    const struct {
        const char* name;
        int signal;
        bool waitForEditor; // else the signal comes as soon as the program can take it, mid-launch
    } rows[] = {
        {"SIGTERM with the editor open", SIGTERM, true},
        {"SIGINT with the editor open", SIGINT, true},
        {"SIGTERM during the launch", SIGTERM, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const int signal = row.signal;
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

        VirtualDisplay display;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QUORVANE_MAC_ROOT", mac.root());
        if (display.display().isEmpty()) {
            environment.insert("QT_QPA_PLATFORM", "offscreen");
        } else {
            environment.insert("QT_QPA_PLATFORM", "xcb");
            environment.insert("DISPLAY", display.display());
        }
        // The desktop's accessibility and tray lookups go through libdbus, which keeps one buffer it never
        // frees; that is not the program's leak.
        const QString suppressions = mac.root() + "/.lsan-suppressions";
        QFile file(suppressions);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("leak:libdbus-1.so\n");
        file.close();
        environment.insert("LSAN_OPTIONS", "print_suppressions=0:suppressions=" + suppressions);

        QProcess quorvane;
        quorvane.setProcessEnvironment(environment);
        quorvane.setProcessChannelMode(QProcess::ForwardedChannels);
        quorvane.start(program, {"--abrir-editor"});
        ASSERT_TRUE(quorvane.waitForStarted());
        // Until the program handles the signal, it would only die of it.
        const bool ready = waitUntil([&] { return catches(quorvane.processId(), signal); }, 10s);
        // The editor opens once the catalogue is in; the strip of the menu-bar item bears the same title.
        if (row.waitForEditor && ready && !display.display().isEmpty() &&
            !QStandardPaths::findExecutable("xwininfo").isEmpty()) {
            EXPECT_TRUE(waitUntil(
                [&] {
                    return showsWindow(display.display(), "Quorvane", {1040, 700});
                },
                10s))
                << "the editor window never showed";
        }

        ::kill(pid_t(quorvane.processId()), signal);
        const bool ended = ready && quorvane.waitForFinished(15000);
        if (!ended) {
            quorvane.kill();
            quorvane.waitForFinished(3000);
        }
        ASSERT_TRUE(ready) << "the program never took the signal as its own";
        ASSERT_TRUE(ended) << "the program did not end";
        EXPECT_EQ(quorvane.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(quorvane.exitCode(), 0);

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
