#include "engine/DockEngine.h"

#include "platform/Platform.h"
#include "platform/PropertyList.h"

#include <csignal>

namespace DockEngine {

namespace {
const QString persistentAppsKey = QStringLiteral("persistent-apps");
const QString dockBundleID = QStringLiteral("com.apple.dock");

// A list whose every element is a dictionary; nothing for any other value.
std::optional<TileList> tilesFrom(const QVariant& value) {
    if (value.typeId() != QMetaType::QVariantList) return std::nullopt;
    TileList tiles;
    const QVariantList list = value.toList();
    tiles.reserve(list.size());
    for (const QVariant& element : list) {
        if (element.typeId() != QMetaType::QVariantMap) return std::nullopt;
        tiles.append(element.toMap());
    }
    return tiles;
}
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

namespace {
int& failedSynchronizations() {
    static int count = 0;
    return count;
}
} // namespace

bool synchronize() {
    const bool ok = domain().synchronize();
    if (!ok) ++failedSynchronizations();
    return ok;
}

int synchronizeFailures() {
    return failedSynchronizations();
}

TileList readPersistentApps() {
    // A failed synchronisation still leaves the last values this process saw.
    synchronize();
    return tilesFrom(domain().copyValue(persistentAppsKey)).value_or(TileList{});
}

std::optional<TileList> readPersistentAppsIfReadable() {
    if (!synchronize()) return std::nullopt;
    return tilesFrom(domain().copyValue(persistentAppsKey));
}

std::optional<QByteArray> binaryPlist(const TileList& tiles) {
    QVariantList list;
    list.reserve(tiles.size());
    for (const Tile& tile : tiles)
        list.append(tile);
    return platform::PropertyList::encodeBinary(list);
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
