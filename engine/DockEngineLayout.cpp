#include "engine/DockEngine.h"

#include "platform/Platform.h"

#include <QFileInfo>
#include <QHash>
#include <memory>

namespace DockEngine {

namespace {

// Handed by value to one watch; cancelling sets the flag, so a watch that wakes up after a newer write
// finds out without touching anything that may be gone.
struct WatchToken {
    bool cancelled = false;
};

struct SettleState {
    std::optional<std::chrono::nanoseconds> deadline;
    QSet<QString> pending;
    std::shared_ptr<WatchToken> watch;
    SettleObserver observer;
};

SettleState& state() {
    static SettleState s;
    return s;
}

platform::Clock& clock() {
    return *platform::current().clock;
}

void notifySettled() {
    // Copied first: the observer may replace itself.
    const SettleObserver observer = state().observer;
    if (observer) observer(readPersistentApps());
}

// Where an item's bundle is now: its own path when something is still there (links resolved, as the
// Dock keeps it), else wherever the workspace finds the identifier.
std::optional<QUrl> locate(const DockItem& item) {
    if (item.path && !item.path->isEmpty()) {
        const QFileInfo info(*item.path);
        if (info.exists()) {
            const QString resolved = info.canonicalFilePath();
            return QUrl::fromLocalFile(
                normalizedPath(resolved.isEmpty() ? info.absoluteFilePath() : resolved) + QLatin1Char('/'));
        }
    }
    if (const auto found = platform::current().workspace->applicationPath(*item.bundleID))
        return QUrl::fromLocalFile(normalizedPath(*found) + QLatin1Char('/'));
    return std::nullopt;
}

QCoro::Task<> watchSettle(std::shared_ptr<WatchToken> token, QSet<QString> pending) {
    while (!token->cancelled && isSettling()) {
        co_await clock().sleep(Timing::watchPoll);
        if (allTilesSettled(pending)) break;
    }
    if (token->cancelled) co_return;
    co_await clock().sleep(Timing::watchFinalPause);
    // A newer write may have come in during the pause (its window opens once the old deadline has
    // passed); closing its window or reporting for it would be wrong.
    if (token->cancelled) co_return;
    state().deadline.reset();
    notifySettled();
}

void stopWatching() {
    SettleState& s = state();
    if (s.watch) {
        s.watch->cancelled = true;
        s.watch.reset();
    }
    s.deadline.reset();
}

QCoro::Task<WriteOutcome> writeAndConfirm(TileList tiles) {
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

} // namespace

BuildResult buildTiles(const QList<DockItem>& items, const TileList& current) {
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

QCoro::Task<ApplyResult> apply(QList<DockItem> items, TileList current) {
    co_await waitForQuiet();
    BuildResult built = buildTiles(items, current);
    ApplyResult result;
    result.count = int(built.tiles.size());
    result.missing = std::move(built.missing);
    result.tiles = std::move(built.tiles);
    result.outcome = co_await writeAndConfirm(result.tiles);
    co_return result;
}

QCoro::Task<WriteOutcome> apply(TileList tiles) {
    co_await waitForQuiet();
    co_return co_await writeAndConfirm(std::move(tiles));
}

QCoro::Task<bool> verifyDock(QStringList expected) {
    for (int check = 0; check < Timing::verifyChecks; ++check) {
        // A Dock whose preferences do not read confirms nothing, whatever this process last saw.
        const std::optional<TileList> shown = readPersistentAppsIfReadable();
        if (shown && bundleIDs(*shown) == expected) co_return true;
        co_await clock().sleep(Timing::verifyPoll);
    }
    co_return false;
}

bool isSettling() {
    const auto& deadline = state().deadline;
    return deadline && *deadline > clock().now();
}

QCoro::Task<> waitForQuiet() {
    while (isSettling())
        co_await clock().sleep(Timing::quietPoll);
}

void startSettleWatch(const TileList& tiles) {
    SettleState& s = state();
    const QSet<QString> pending = unresolvedBundleIDs(tiles);
    if (s.watch) {
        s.watch->cancelled = true;
        s.watch.reset();
    }
    if (pending.isEmpty()) {
        s.deadline.reset();
        notifySettled();
        return;
    }
    s.pending = pending;
    s.deadline = clock().now() + Timing::settleWindow;
    s.watch = std::make_shared<WatchToken>();
    // Runs on by itself; the token is its only tie to the engine's state.
    watchSettle(s.watch, pending);
}

void waitForSettleBlocking() {
    for (;;) {
        if (!isSettling()) return;
        if (allTilesSettled(state().pending)) {
            clock().block(Timing::watchFinalPause);
            state().deadline.reset();
            return;
        }
        clock().block(Timing::blockingPoll);
    }
}

std::optional<QString> unresolvedBundleID(const Tile& tile) {
    const QVariant data = tile.value(QStringLiteral("tile-data"));
    if (data.typeId() != QMetaType::QVariantMap) return std::nullopt;
    const QVariantMap map = data.toMap();
    if (map.contains(QStringLiteral("book"))) return std::nullopt;
    return bundleID(tile);
}

QSet<QString> unresolvedBundleIDs(const TileList& tiles) {
    QSet<QString> ids;
    for (const Tile& tile : tiles)
        if (auto id = unresolvedBundleID(tile)) ids.insert(*id);
    return ids;
}

bool tileIsSettled(const Tile& tile, const QSet<QString>& pending) {
    const auto id = unresolvedBundleID(tile);
    return !id || !pending.contains(*id);
}

bool allTilesSettled(const QSet<QString>& pending) {
    const TileList tiles = readPersistentApps();
    return std::all_of(tiles.cbegin(), tiles.cend(),
                       [&](const Tile& tile) { return tileIsSettled(tile, pending); });
}

void setOnDockSettled(SettleObserver observer) {
    state().observer = std::move(observer);
}

std::optional<std::chrono::nanoseconds> settleDeadline() {
    return state().deadline;
}

QSet<QString> pendingBundleIDs() {
    return state().pending;
}

void resetState() {
    SettleState& s = state();
    if (s.watch) s.watch->cancelled = true;
    s = SettleState{};
}

} // namespace DockEngine
