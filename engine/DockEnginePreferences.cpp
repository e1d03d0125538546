#include "engine/DockEngine.h"

#include "platform/Platform.h"
#include "platform/PropertyList.h"

#include <csignal>

namespace DockEngine {

namespace {
const QString persistentAppsKey = QStringLiteral("persistent-apps");
const QString dockBundleID = QStringLiteral("com.apple.dock");
} // namespace

const QString& dockDomain() {
    static const QString domain = QStringLiteral("com.apple.dock");
    return domain;
}

platform::PreferencesDomain& domain() {
    return platform::current().preferences(dockDomain());
}

void setValue(const QVariant& value, const QString& key) {
    domain().setValue(key, value);
}

void setPersistentApps(const TileList& tiles) {
    setValue(toVariantList(tiles), persistentAppsKey);
}

bool synchronize() {
    return domain().synchronize();
}

TileList readPersistentApps() {
    // A failed synchronisation still leaves the last values this process saw.
    synchronize();
    return tileList(domain().copyValue(persistentAppsKey)).value_or(TileList{});
}

std::optional<TileList> readPersistentAppsIfReadable() {
    if (!synchronize()) return std::nullopt;
    return tileList(domain().copyValue(persistentAppsKey));
}

std::optional<QByteArray> binaryPlist(const TileList& tiles) {
    return platform::PropertyList::encodeBinary(toVariantList(tiles));
}

std::optional<qint32> dockPID() {
    const QList<qint32> pids = platform::current().running->processIDs(dockBundleID);
    if (pids.isEmpty()) return std::nullopt;
    return pids.first();
}

void killDock() {
    platform::Platform& p = platform::current();
    const QList<qint32> pids = p.running->processIDs(dockBundleID);
    if (!pids.isEmpty()) {
        for (qint32 pid : pids)
            p.processes->signal(pid, SIGTERM);
        return;
    }
    // Nothing listed (the list can lag behind the system): ask by name instead.
    p.processes->launchDetached(QStringLiteral("/usr/bin/killall"), {QStringLiteral("Dock")});
}

QCoro::Task<> restartDockAndWait() {
    const std::optional<qint32> oldPID = dockPID();
    killDock();
    // The system starts the new Dock; we only watch for it.
    for (int check = 0; check < Timing::restartChecks; ++check) {
        co_await platform::current().clock->sleep(Timing::restartPoll);
        const std::optional<qint32> pid = dockPID();
        if (pid && (!oldPID || *pid != *oldPID)) break;
    }
    co_await platform::current().clock->sleep(Timing::restartSettle);
}

} // namespace DockEngine
