#include "engine/DockEngine.h"

#include <QFileInfo>
#include <QHash>
#include <memory>

DockEngine::DockEngine(const System& system) : m_system(system) {}

DockEngine::~DockEngine() {
    cancelWatch();
}

void DockEngine::notifySettled() {
    // Copied first: the observer may replace itself.
    const SettleObserver observer = m_observer;
    if (observer) observer(readPersistentApps());
}

// Where an item's bundle is now: its own path when something is still there (links resolved, as the
// Dock keeps it), else wherever the workspace finds the identifier.
std::optional<QUrl> DockEngine::locate(const DockItem& item) const {
    if (item.path && !item.path->isEmpty()) {
        const QFileInfo info(*item.path);
        if (info.exists()) {
            const QString resolved = info.canonicalFilePath();
            return QUrl::fromLocalFile(
                normalizedPath(resolved.isEmpty() ? info.absoluteFilePath() : resolved) + QLatin1Char('/'));
        }
    }
    if (const auto found = m_system.workspace.applicationPath(*item.bundleID))
        return QUrl::fromLocalFile(normalizedPath(*found) + QLatin1Char('/'));
    return std::nullopt;
}

QCoro::Task<> DockEngine::watchSettle(std::shared_ptr<WatchToken> token, QSet<QString> pending) {
    // The token is read before anything else after every wait: a cancelled watch may outlive its engine.
    platform::Clock& clock = m_system.clock;
    while (!token->cancelled && isSettling()) {
        co_await clock.sleep(Timing::watchPoll);
        if (token->cancelled) co_return;
        if (allTilesSettled(pending)) break;
    }
    if (token->cancelled) co_return;
    co_await clock.sleep(Timing::watchFinalPause);
    // A newer write may have come in during the pause (its window opens once the old deadline has
    // passed); closing its window or reporting for it would be wrong.
    if (token->cancelled) co_return;
    m_deadline.reset();
    notifySettled();
}

void DockEngine::cancelWatch() {
    if (m_watch) {
        m_watch->cancelled = true;
        m_watch.reset();
    }
}

void DockEngine::stopWatching() {
    cancelWatch();
    m_deadline.reset();
}

QCoro::Task<DockEngine::WriteOutcome> DockEngine::writeAndConfirm(TileList tiles) {
    setPersistentApps(tiles);
    // A list that never reached the Dock's preferences leaves the Dock as it was: nothing to restart,
    // nothing to settle, nothing confirmed.
    if (!co_await synchronizeAwaitingLock()) co_return WriteOutcome::notWritten;
    // Without a new Dock the preferences only show what was just written, which confirms nothing, and no
    // Dock is there to complete the tiles.
    if (!co_await restartDockAndWait()) {
        stopWatching();
        co_return WriteOutcome::unconfirmed;
    }
    const bool verified = co_await verifyDock(bundleIDs(tiles));
    startSettleWatch(tiles);
    co_return verified ? WriteOutcome::confirmed : WriteOutcome::unconfirmed;
}

DockEngine::BuildResult DockEngine::buildTiles(const QList<DockItem>& items, const TileList& current) const {
    QHash<QString, const Tile*> known;
    for (const Tile& tile : current)
        if (const auto id = bundleID(tile); id && !known.contains(*id)) known.insert(*id, &tile);

    BuildResult result;
    for (const DockItem& item : items) {
        if (item.kind != DockItem::Kind::app) {
            result.tiles.append(makeSpacerTile(item.kind));
            continue;
        }
        if (!item.bundleID) continue;
        const std::optional<QUrl> location = locate(item);
        if (!location) {
            result.missing.append(item.name.value_or(*item.bundleID));
            continue;
        }
        const Tile* reusable = known.value(*item.bundleID);
        const std::optional<QString> knownPath = reusable ? path(*reusable) : std::nullopt;
        if (knownPath && normalizedPath(*knownPath) == normalizedPath(location->path(QUrl::FullyDecoded)))
            result.tiles.append(*reusable);
        else
            result.tiles.append(makeAppTile(*location, *item.bundleID, item.name));
    }
    return result;
}

QCoro::Task<DockEngine::ApplyResult> DockEngine::apply(QList<DockItem> items, TileList current) {
    co_await waitForQuiet();
    BuildResult built = buildTiles(items, current);
    ApplyResult result;
    result.count = int(built.tiles.size());
    result.missing = std::move(built.missing);
    result.tiles = std::move(built.tiles);
    result.outcome = co_await writeAndConfirm(result.tiles);
    co_return result;
}

QCoro::Task<DockEngine::WriteOutcome> DockEngine::apply(TileList tiles) {
    co_await waitForQuiet();
    co_return co_await writeAndConfirm(std::move(tiles));
}

QCoro::Task<bool> DockEngine::verifyDock(QStringList expected) {
    for (int check = 0; check < Timing::verifyChecks; ++check) {
        // A Dock whose preferences do not read confirms nothing, whatever this process last saw.
        const std::optional<TileList> shown = readPersistentAppsIfReadable();
        if (shown && bundleIDs(*shown) == expected) co_return true;
        co_await m_system.clock.sleep(Timing::verifyPoll);
    }
    co_return false;
}

bool DockEngine::isSettling() const {
    return m_deadline && *m_deadline > m_system.clock.now();
}

QCoro::Task<> DockEngine::waitForQuiet() {
    while (isSettling())
        co_await m_system.clock.sleep(Timing::quietPoll);
}

void DockEngine::startSettleWatch(const TileList& tiles) {
    const QSet<QString> pending = unresolvedBundleIDs(tiles);
    cancelWatch();
    if (pending.isEmpty()) {
        m_deadline.reset();
        notifySettled();
        return;
    }
    m_pending = pending;
    m_deadline = m_system.clock.now() + Timing::settleWindow;
    m_watch = std::make_shared<WatchToken>();
    // Runs on by itself; the token tells it when it no longer may touch the engine.
    watchSettle(m_watch, pending);
}

void DockEngine::waitForSettleBlocking() {
    for (;;) {
        if (!isSettling()) return;
        if (allTilesSettled(m_pending)) {
            m_system.clock.block(Timing::watchFinalPause);
            m_deadline.reset();
            return;
        }
        m_system.clock.block(Timing::blockingPoll);
    }
}

std::optional<QString> DockEngine::unresolvedBundleID(const Tile& tile) {
    const QVariant data = tile.value(QStringLiteral("tile-data"));
    if (data.typeId() != QMetaType::QVariantMap) return std::nullopt;
    const QVariantMap map = data.toMap();
    if (map.contains(QStringLiteral("book"))) return std::nullopt;
    return bundleID(tile);
}

QSet<QString> DockEngine::unresolvedBundleIDs(const TileList& tiles) {
    QSet<QString> ids;
    for (const Tile& tile : tiles)
        if (auto id = unresolvedBundleID(tile)) ids.insert(*id);
    return ids;
}

bool DockEngine::tileIsSettled(const Tile& tile, const QSet<QString>& pending) {
    const auto id = unresolvedBundleID(tile);
    return !id || !pending.contains(*id);
}

bool DockEngine::allTilesSettled(const QSet<QString>& pending) {
    const TileList tiles = readPersistentApps();
    return std::all_of(tiles.cbegin(), tiles.cend(),
                       [&](const Tile& tile) { return tileIsSettled(tile, pending); });
}

void DockEngine::setOnDockSettled(SettleObserver observer) {
    m_observer = std::move(observer);
}
