#include "engine/DockEngine.h"

#include "platform/PropertyList.h"

#include <csignal>

namespace {
const QString persistentAppsKey = QStringLiteral("persistent-apps");
const QString dockBundleID = QStringLiteral("com.apple.dock");
} // namespace

const QString& DockEngine::dockDomain() {
    static const QString domain = QStringLiteral("com.apple.dock");
    return domain;
}

void DockEngine::setValue(const QVariant& value, const QString& key) {
    domain().setValue(key, value);
}

void DockEngine::setPersistentApps(const TileList& tiles) {
    setValue(toVariantList(tiles), persistentAppsKey);
}

platform::PreferencesDomain::Sync DockEngine::trySynchronize() {
    return domain().trySynchronize();
}

// The bound on waiting for a lock that another process holds is the same whether the wait sleeps on the
// event loop or blocks the thread. Each attempt is one try: whether the pending writes were stored, once that
// is known, or nothing while the lock is held and time is left, for another try after Timing::lockPoll. At
// the deadline the writes are dropped.
std::optional<bool> DockEngine::attemptSynchronize(std::chrono::nanoseconds deadline) {
    using Sync = platform::PreferencesDomain::Sync;
    const Sync result = trySynchronize();
    if (result != Sync::locked) return result == Sync::stored;
    if (m_system.clock.now() < deadline) return std::nullopt;
    domain().dropPendingWrites();
    return false;
}

QCoro::Task<bool> DockEngine::synchronizeAwaitingLock() {
    const std::chrono::nanoseconds deadline = m_system.clock.now() + Timing::lockWait;
    for (;;) {
        if (const std::optional<bool> stored = attemptSynchronize(deadline)) co_return *stored;
        co_await m_system.clock.sleep(Timing::lockPoll);
    }
}

bool DockEngine::synchronizeAwaitingLockBlocking() {
    const std::chrono::nanoseconds deadline = m_system.clock.now() + Timing::lockWait;
    for (;;) {
        if (const std::optional<bool> stored = attemptSynchronize(deadline)) return *stored;
        m_system.clock.block(Timing::lockPoll);
    }
}

DockEngine::TileList DockEngine::readPersistentApps() {
    // A store that does not read still leaves the last values this process saw.
    domain().reload();
    return tileList(domain().copyStoredValue(persistentAppsKey)).value_or(TileList{});
}

std::optional<DockEngine::TileList> DockEngine::readPersistentAppsIfReadable() {
    if (!domain().reload()) return std::nullopt;
    return tileList(domain().copyStoredValue(persistentAppsKey));
}

std::optional<QByteArray> DockEngine::binaryPlist(const TileList& tiles) {
    return platform::PropertyList::encodeBinary(toVariantList(tiles));
}

std::optional<qint32> DockEngine::dockPID() const {
    const QList<qint32> pids = m_system.running.processIDs(dockBundleID);
    if (pids.isEmpty()) return std::nullopt;
    return pids.first();
}

void DockEngine::killDock() {
    killDock(m_system.running.processIDs(dockBundleID));
}

void DockEngine::killDock(const QList<qint32>& pids) {
    if (!pids.isEmpty()) {
        for (qint32 pid : pids)
            m_system.processes.signal(pid, SIGTERM);
        return;
    }
    // Nothing listed (the list can lag behind the system): ask by name instead.
    m_system.processes.launchDetached(QStringLiteral("/usr/bin/killall"), {QStringLiteral("Dock")});
}

QCoro::Task<bool> DockEngine::restartDockAndWait() {
    // The Docks signalled are the ones the wait compares against: one look at the process list for both.
    const QList<qint32> before = m_system.running.processIDs(dockBundleID);
    const std::optional<qint32> oldPID = before.isEmpty() ? std::nullopt : std::optional(before.first());
    killDock(before);
    // The system starts the new Dock; we only watch for it.
    bool restarted = false;
    for (int check = 0; check < Timing::restartChecks && !restarted; ++check) {
        co_await m_system.clock.sleep(Timing::restartPoll);
        const std::optional<qint32> pid = dockPID();
        restarted = pid && (!oldPID || *pid != *oldPID);
    }
    co_await m_system.clock.sleep(Timing::restartSettle);
    co_return restarted;
}
