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

platform::PreferencesDomain::Sync trySynchronize() {
    return domain().trySynchronize();
}

QCoro::Task<bool> synchronizeAwaitingLock() {
    using Sync = platform::PreferencesDomain::Sync;
    platform::Clock& clock = *platform::current().clock;
    const auto deadline = clock.now() + Timing::lockWait;
    for (;;) {
        const Sync result = trySynchronize();
        if (result != Sync::locked) co_return result == Sync::stored;
        if (clock.now() >= deadline) break;
        co_await clock.sleep(Timing::lockPoll);
    }
    domain().dropPendingWrites();
    co_return false;
}

bool synchronizeAwaitingLockBlocking() {
    using Sync = platform::PreferencesDomain::Sync;
    platform::Clock& clock = *platform::current().clock;
    const auto deadline = clock.now() + Timing::lockWait;
    for (;;) {
        const Sync result = trySynchronize();
        if (result != Sync::locked) return result == Sync::stored;
        if (clock.now() >= deadline) break;
        clock.block(Timing::lockPoll);
    }
    domain().dropPendingWrites();
    return false;
}

TileList readPersistentApps() {
    // A store that does not read still leaves the last values this process saw.
    domain().reload();
    return tileList(domain().copyStoredValue(persistentAppsKey)).value_or(TileList{});
}

std::optional<TileList> readPersistentAppsIfReadable() {
    if (!domain().reload()) return std::nullopt;
    return tileList(domain().copyStoredValue(persistentAppsKey));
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

QCoro::Task<bool> restartDockAndWait() {
    const std::optional<qint32> oldPID = dockPID();
    killDock();
    // The system starts the new Dock; we only watch for it.
    bool restarted = false;
    for (int check = 0; check < Timing::restartChecks && !restarted; ++check) {
        co_await platform::current().clock->sleep(Timing::restartPoll);
        const std::optional<qint32> pid = dockPID();
        restarted = pid && (!oldPID || *pid != *oldPID);
    }
    co_await platform::current().clock->sleep(Timing::restartSettle);
    co_return restarted;
}

} // namespace DockEngine
