#pragma once

#include "engine/DockItem.h"
#include "engine/ModeStore.h"
#include "platform/FilePreferencesDomain.h"
#include "platform/MacPaths.h"
#include "platform/ProcRunningApplications.h"
#include "sim/SimMac.h"

#include <QProcess>
#include <QTemporaryDir>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

namespace integration {

using namespace std::chrono_literals;

// A program of the build, found through $QUORVANE_BUILD_DIR (set by the test build), such as
// "sim/quorvane-dock".
QString builtProgram(const QString& relativePath);

// Polls `condition` every 20 ms until it holds or `timeout` passes; true when it held.
bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout = 5000ms);

// Runs `task` on the event loop, at most `timeout`; true when it finished.
bool runFor(QCoro::Task<> task, std::chrono::milliseconds timeout);

// Runs a program to its end (killed after `timeout`); its exit code, or nothing when it did not end
// normally in time.
std::optional<int> runToEnd(const QString& program, const QStringList& arguments, const QString& macRoot,
                            std::chrono::milliseconds timeout = 15000ms);

// One simulated Mac in a temporary folder, with its own keeper and Dock. Whatever a test started in it
// is ended when the object goes, also when the test failed half-way: the keeper is stopped with SIGTERM
// and waited for, and every process still running from inside the Mac root is killed.
class SimulatedMac {
public:
    SimulatedMac();
    ~SimulatedMac();
    SimulatedMac(const SimulatedMac&) = delete;
    SimulatedMac& operator=(const SimulatedMac&) = delete;

    const platform::MacPaths& paths() const { return m_paths; }
    QString root() const { return m_paths.root(); }

    // Runs quorvane-demo-mac on this Mac; true when it succeeded.
    bool buildDemo(const QStringList& extraArguments = {});
    bool setSwitches(const SimMac::DockSwitches& switches) const { return switches.write(m_paths); }

    // Starts a keeper for this Mac (once).
    void startKeeper();
    // Stops the keeper with SIGTERM; its exit code, or nothing when it did not end within 5 s.
    std::optional<int> stopKeeper();
    QProcess* keeper() { return m_keeper.get(); }

    // The Dock's process ids as the program's platform layer lists them.
    QList<qint32> dockPIDs() const { return m_running.processIDs("com.apple.dock"); }
    // Waits for a running Dock whose pid is not `other`; its pid, or nothing after `timeout`.
    std::optional<qint32> waitForDock(std::optional<qint32> other = std::nullopt,
                                      std::chrono::milliseconds timeout = 5000ms) const;

    // The Dock's domain as the program sees it: its own cache, synchronised on demand.
    platform::FilePreferencesDomain& domain() { return m_domain; }
    // "persistent-apps" as it stands in the file now.
    QVariantList storedTiles() const;

private:
    void killLeftovers();

    QTemporaryDir m_dir;
    platform::MacPaths m_paths;
    platform::ProcRunningApplications m_running;
    platform::FilePreferencesDomain m_domain;
    std::unique_ptr<QProcess> m_keeper;
};

// The program's state file on the Mac at `paths` ("estado.json"), as the program reads it; nothing when
// it is missing or does not read.
std::optional<ModeStore::Snapshot> savedState(const platform::MacPaths& paths);

// An application item for the demo Mac's bundle `bundleID`, as the library adds one; a test failure when
// the demo Mac has no such application.
DockItem demoItem(const platform::MacPaths& paths, const QString& bundleID);

// Tile helpers.
qint64 guidOf(const QVariant& tile);
bool hasBook(const QVariant& tile);
QStringList bundleIDs(const QVariantList& tiles);
// A file tile for the bundle at `bundlePath`, without "book", as the program writes a new one.
QVariantMap newAppTile(qint64 guid, const QString& bundleID, const QString& bundlePath);

} // namespace integration
