/*
 * Runs a Mac made of files in a temporary folder, with real helper processes working on it, for
 * the integration tests. A test builds the demo files first, then may start the keeper, which
 * keeps a Dock running, and watches the outcome by polling the process list and the stored
 * preferences. The child processes started here learn which Mac they belong to from
 * QUORVANE_MAC_ROOT. The free functions at the end make and read Dock tiles in the nested form in
 * which the preferences hold them.
 */
#include "SimulatedMac.h"

#include "platform/PropertyList.h"
#include "sim/DemoMac.h"
#include "sim/ProcessTable.h"

#include <QEventLoop>
#include <QFile>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <csignal>
#include <gtest/gtest.h>

namespace integration {

// An unset variable is a non-fatal failure: the caller still gets a path, such as "/sim/x" for
// "sim/x", and goes on with it.
QString builtProgram(const QString& relativePath) {
    const QString buildDir = qEnvironmentVariable("QUORVANE_BUILD_DIR");
    EXPECT_FALSE(buildDir.isEmpty()) << "QUORVANE_BUILD_DIR is not set; run the tests through ctest";
    return buildDir + "/" + relativePath;
}

// The condition is tested before the deadline, so it runs at least once, even with a timeout of 0.
// The thread sleeps between tries and handles no events; a condition that depends on Qt events
// must process them itself.
bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (true) {
        if (condition()) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        QThread::msleep(20);
    }
}

// Unlike waitUntil, this runs an event loop, which the task needs to get on. False means that the
// time ran out first.
bool runFor(QCoro::Task<> task, std::chrono::milliseconds timeout) {
    if (task.isReady()) return true;
    QEventLoop loop;
    bool finished = false;
    QCoro::connect(std::move(task), &loop, [&] {
        finished = true;
        loop.quit();
    });
    // With the loop as its context, the timer cannot fire after the loop is gone.
    QTimer::singleShot(timeout, &loop, &QEventLoop::quit);
    // The task may finish while it is being connected. A quit before exec has no effect, so
    // entering the loop then would wait out the whole timeout.
    if (!finished) loop.exec();
    return finished;
}

// Gives the exit code only for a program that ended normally in time; a failed start, a timeout
// and a crash all give nullopt.
std::optional<int> runToEnd(const QString& program, const QStringList& arguments, const QString& macRoot,
                            std::chrono::milliseconds timeout) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QUORVANE_MAC_ROOT", macRoot);
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start(program, arguments);
    if (!process.waitForStarted() || !process.waitForFinished(int(timeout.count()))) {
        process.kill();
        // Waits for the killed child, so that it is gone before its QProcess is destroyed.
        process.waitForFinished();
        return std::nullopt;
    }
    if (process.exitStatus() != QProcess::NormalExit) return std::nullopt;
    return process.exitCode();
}

// Each member is made from an earlier one: the paths from the folder, the rest from the paths.
// Members are initialised in the order the class declares them, so that order must stay the same.
SimulatedMac::SimulatedMac()
    : m_paths(m_dir.path()), m_running(m_paths),
      m_domain("com.apple.dock", m_paths.preferencesFile("com.apple.dock")) {}

// The keeper goes first, since it would start a new Dock for each one killed.
SimulatedMac::~SimulatedMac() {
    stopKeeper();
    killLeftovers();
}

bool SimulatedMac::buildDemo(const QStringList& extraArguments) {
    // An empty result is not equal to 0, so a timeout or a crash counts as a failure too.
    return runToEnd(builtProgram("sim/quorvane-demo-mac"), extraArguments + QStringList{root()}, root()) == 0;
}

void SimulatedMac::startKeeper() {
    // Stopping the keeper does not reset m_keeper, so a second start on the same Mac fails even
    // after stopKeeper.
    ASSERT_FALSE(m_keeper) << "one keeper per test Mac";
    m_keeper = std::make_unique<QProcess>();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QUORVANE_MAC_ROOT", root());
    m_keeper->setProcessEnvironment(environment);
    m_keeper->setProcessChannelMode(QProcess::ForwardedChannels);
    m_keeper->start(builtProgram("sim/quorvane-dock-keeper"), {root()});
    ASSERT_TRUE(m_keeper->waitForStarted()) << m_keeper->errorString().toStdString();
}

// Gives the keeper's exit code if it ended normally, now or earlier, so calling it again is
// harmless. Nullopt stands for no keeper, a crash, or one that had to be killed after 5 s.
std::optional<int> SimulatedMac::stopKeeper() {
    if (!m_keeper || m_keeper->state() == QProcess::NotRunning)
        return m_keeper && m_keeper->exitStatus() == QProcess::NormalExit
                   ? std::optional(m_keeper->exitCode())
                   : std::nullopt;
    m_keeper->terminate();
    if (!m_keeper->waitForFinished(5000)) {
        m_keeper->kill();
        m_keeper->waitForFinished(2000);
        return std::nullopt;
    }
    if (m_keeper->exitStatus() != QProcess::NormalExit) return std::nullopt;
    return m_keeper->exitCode();
}

void SimulatedMac::killLeftovers() {
    // Lists the processes afresh on every call, so the wait below sees who is still there and not
    // the first list.
    const auto leftovers = [this] { return ProcessTable::inside(ProcessTable::list(), root()); };
    for (const qint32 pid : leftovers())
        ::kill(pid, SIGKILL);
    // Killed processes that are not our children (a keeper's orphaned Dock) are reaped by init.
    waitUntil([&] { return leftovers().isEmpty(); }, 3000ms);
}

std::optional<qint32> SimulatedMac::waitForDock(std::optional<qint32> other,
                                                std::chrono::milliseconds timeout) const {
    // An empty `other` differs from every pid, so any Dock will do. With 4711 given, the wait goes
    // on while 4711 is first in the list and ends once, say, 4720 is.
    std::optional<qint32> found;
    waitUntil(
        [&] {
            const QList<qint32> pids = dockPIDs();
            if (!pids.isEmpty() && pids.first() != other) found = pids.first();
            return found.has_value();
        },
        timeout);
    return found;
}

// Reads the file itself and not m_domain, so it shows what any process has stored and leaves the
// domain's pending changes alone. A file that is missing or cannot be decoded gives an empty list.
QVariantList SimulatedMac::storedTiles() const {
    QFile file(m_paths.preferencesFile("com.apple.dock"));
    if (!file.open(QIODevice::ReadOnly)) return {};
    return platform::PropertyList::decode(file.readAll())
        .value_or(QVariant())
        .toMap()
        .value("persistent-apps")
        .toList();
}

std::optional<ModeStore::Snapshot> savedState(const platform::MacPaths& paths) {
    QFile file(paths.applicationSupport() + "/" + ModeStore::folderName + "/" + ModeStore::stateFileName);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    return ModeStore::Snapshot::fromJson(file.readAll());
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
    // An unknown bundle ID fails the test but still returns an item, without name or path.
    EXPECT_TRUE(item.path) << "no demo application " << bundleID.toStdString();
    return item;
}

// A tile without a GUID gives 0.
qint64 guidOf(const QVariant& tile) {
    return tile.toMap().value("GUID").toLongLong();
}

bool hasBook(const QVariant& tile) {
    return tile.toMap().value("tile-data").toMap().contains("book");
}

QStringList bundleIDs(const QVariantList& tiles) {
    QStringList ids;
    for (const QVariant& tile : tiles) {
        const QVariant id = tile.toMap().value("tile-data").toMap().value("bundle-identifier");
        // Tiles without a textual bundle ID are left out, so three tiles may give two IDs, and
        // positions need not match those in `tiles`.
        if (id.typeId() == QMetaType::QString) ids.append(id.toString());
    }
    return ids;
}

QVariantMap newAppTile(qint64 guid, const QString& bundleID, const QString& bundlePath) {
    const QString url = QString::fromUtf8(QUrl::fromLocalFile(bundlePath + "/").toEncoded());
    // Has no "book" on purpose: hasBook is false until a Dock has completed the tile, which is
    // what tests wait for.
    return {{"tile-type", "file-tile"},
            {"GUID", guid},
            {"tile-data", QVariantMap{{"bundle-identifier", bundleID},
                                      {"file-label", bundleID},
                                      {"file-type", qint64(41)},
                                      {"file-data", QVariantMap{{"_CFURLString", url},
                                                                {"_CFURLStringType", qint64(15)}}}}}};
}

} // namespace integration
