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

namespace {

// The bound on waiting for a lock that another process holds, the same whether the wait sleeps on the event
// loop or blocks the thread. Each attempt is one try: whether the pending writes were stored, once that is
// known, or nothing while the lock is held and time is left, for another try after Timing::lockPoll. At the
// bound the writes are dropped.
class LockWait {
public:
    LockWait() : m_deadline(platform::current().clock->now() + Timing::lockWait) {}

    std::optional<bool> attempt() const {
        using Sync = platform::PreferencesDomain::Sync;
        const Sync result = trySynchronize();
        if (result != Sync::locked) return result == Sync::stored;
        if (platform::current().clock->now() < m_deadline) return std::nullopt;
        domain().dropPendingWrites();
        return false;
    }

private:
    std::chrono::nanoseconds m_deadline;
};

} // namespace

QCoro::Task<bool> synchronizeAwaitingLock() {
    const LockWait wait;
    for (;;) {
        if (const std::optional<bool> stored = wait.attempt()) co_return *stored;
        co_await platform::current().clock->sleep(Timing::lockPoll);
    }
}

bool synchronizeAwaitingLockBlocking() {
    const LockWait wait;
    for (;;) {
        if (const std::optional<bool> stored = wait.attempt()) return *stored;
        platform::current().clock->block(Timing::lockPoll);
    }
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
