#pragma once

#include "engine/DockItem.h"
#include "platform/Clock.h"
#include "platform/PreferencesDomain.h"

#include <QList>
#include <QSet>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>

// The only code that writes the Dock's layout, stops the Dock and waits for it. Free functions and the
// engine's settle state, all on the main thread; the platform comes from platform::current().
namespace DockEngine {

// One entry of "persistent-apps", kept raw with every key the Dock put in it.
using Tile = QVariantMap;
using TileList = QList<Tile>;

// The waits of the engine. They are behaviour: callers and tests rely on them.
namespace Timing {
using namespace std::chrono_literals;
inline constexpr platform::Millis restartPoll = 60ms;
inline constexpr int restartChecks = 40;
inline constexpr platform::Millis restartSettle = 250ms;
inline constexpr platform::Millis verifyPoll = 150ms;
inline constexpr int verifyChecks = 8;
inline constexpr platform::Millis quietPoll = 100ms;
inline constexpr platform::Millis watchPoll = 250ms;
inline constexpr platform::Millis watchFinalPause = 400ms;
inline constexpr platform::Millis settleWindow = 7000ms;
inline constexpr platform::Millis blockingPoll = 200ms;
// Another process holding the lock of the Dock's preferences is waited for this long at most, trying again
// every lockPoll.
inline constexpr platform::Millis lockPoll = 50ms;
inline constexpr platform::Millis lockWait = 2000ms;
} // namespace Timing

inline constexpr qint64 minimumGUID = 100000000;
inline constexpr qint64 maximumGUID = 2000000000;

// --- Items and tiles -------------------------------------------------------------------------------

// The tiles as the property-list array the Dock stores them in.
QVariantList toVariantList(const TileList& tiles);
// The tiles of a property-list array whose every element is a dictionary; nothing for any other value.
std::optional<TileList> tileList(const QVariant& value);
// The items the tiles give, in tile order; tiles that give none are left out.
QList<DockItem> dockItems(const TileList& tiles);
// "tile-data" → "bundle-identifier" when it is text; "tile-type" is not looked at.
std::optional<QString> bundleID(const Tile& tile);
// The bundle-identifier signature: the identifiers of the tiles that have one, in order.
QStringList bundleIDs(const TileList& tiles);
// "tile-data" → "file-data" → "_CFURLString" as a URL, its percent-decoded path; not normalised.
std::optional<QString> path(const Tile& tile);
// Drops one final "/" from a text of at least two characters.
QString normalizedPath(const QString& path);
// Uniform over minimumGUID…maximumGUID.
qint64 randomGUID();
// A new file tile for an application bundle. Without a name, the label is the display name of the
// bundle with every ".app" removed.
Tile makeAppTile(const QUrl& url, const QString& bundleID, const std::optional<QString>& name);
Tile makeSpacerTile(DockItem::Kind kind);

// --- Preferences and the Dock process --------------------------------------------------------------

// "com.apple.dock".
const QString& dockDomain();
platform::PreferencesDomain& domain();
// Sets a value of the Dock's domain; an invalid value removes the key. Does not synchronise.
void setValue(const QVariant& value, const QString& key);
// Sets the Dock's tiles, "persistent-apps". Does not synchronise.
void setPersistentApps(const TileList& tiles);
// One try, never waiting; a lock held by another process keeps the pending writes for a later try.
platform::PreferencesDomain::Sync trySynchronize();
// Stores the pending writes, trying again on the clock while another process holds the domain's lock, for
// at most Timing::lockWait; the event loop runs meanwhile. False, with the writes dropped, when they could
// not be stored.
QCoro::Task<bool> synchronizeAwaitingLock();
// The same, blocking the thread between the tries: for the quit path only.
bool synchronizeAwaitingLockBlocking();
// The Dock's tiles exactly as stored; an empty list when the value is missing or is not a list of
// dictionaries. A list of this process's still waiting for the lock is not shown: it may yet be dropped.
// A read takes no lock and never waits.
TileList readPersistentApps();
// Like readPersistentApps, but tells an unreadable Dock (no value, a malformed value, a domain that
// does not read) from one that lists nothing: nothing for the first, a list for the second.
std::optional<TileList> readPersistentAppsIfReadable();
// The list as a binary property list; nothing when it holds what a property list cannot.
std::optional<QByteArray> binaryPlist(const TileList& tiles);
std::optional<qint32> dockPID();
// SIGTERM to every listed Dock; "/usr/bin/killall Dock" only when none is listed.
void killDock();
// Stops the Dock and waits for a new Dock process (at most 40 × 60 ms, then 250 ms in any case). True
// when one came: a Dock that kept its process id, or none at all, took nothing new.
QCoro::Task<bool> restartDockAndWait();

// --- Writing a layout ------------------------------------------------------------------------------

struct BuildResult {
    TileList tiles;
    QStringList missing;
};

// How far a write got. Only what was written changes what the Dock shows: a list that never reached the
// Dock's preferences left them as they were, while an unconfirmed one is stored there and taken by the
// Dock whenever it next starts.
enum class WriteOutcome {
    notWritten,
    unconfirmed, // written; no new Dock came, or it did not list the written applications in order
    confirmed,
};

struct ApplyResult {
    int count = 0;
    QStringList missing;
    WriteOutcome outcome = WriteOutcome::notWritten;
    TileList tiles;

    bool verified() const { return outcome == WriteOutcome::confirmed; }
};

// The tiles for a layout, in item order: a tile of `current` (first one per bundle identifier) is reused
// unchanged when it points at the bundle's present location, otherwise a new tile is made. Applications
// that cannot be found are named in `missing` (by name, else identifier) and give no tile.
BuildResult buildTiles(const QList<DockItem>& items, const TileList& current);
// Waits for quiet, builds, writes, restarts, verifies and starts the settle watch; returns without
// waiting for the settle window to end. There is no undo: what was written stays written. A list that
// could not be stored (another process's lock is waited for, within Timing::lockWait) is not written, and
// the Dock is then neither restarted nor watched; when no new Dock comes, nothing is verified or watched.
QCoro::Task<ApplyResult> apply(QList<DockItem> items, TileList current);
// The same for a ready list (the saved Default), written unchanged.
QCoro::Task<WriteOutcome> apply(TileList tiles);
// True as soon as the Dock lists `expected` in order; false after 8 checks 150 ms apart. Each check
// synchronises the domain first; one that fails, or a value that does not read, fails the check.
QCoro::Task<bool> verifyDock(QStringList expected);

// A settle window is open and its deadline has not passed.
bool isSettling();
QCoro::Task<> waitForQuiet();
// Cancels the earlier watch; with nothing pending reports the Dock at once, otherwise opens a 7 s window
// watched by a task of its own. A cancelled watch changes nothing and reports nothing.
void startSettleWatch(const TileList& tiles);
// Blocks the thread until no window is open; only for the quit path. Never calls the observer and
// leaves the watch alone.
void waitForSettleBlocking();

std::optional<QString> unresolvedBundleID(const Tile& tile);
QSet<QString> unresolvedBundleIDs(const TileList& tiles);
bool tileIsSettled(const Tile& tile, const QSet<QString>& pending);
bool allTilesSettled(const QSet<QString>& pending);

// Told the Dock's tiles once per write when its settle window ends (at once when nothing was pending).
// Setting it replaces the earlier observer.
using SettleObserver = std::function<void(const TileList&)>;
void setOnDockSettled(SettleObserver observer);

// The engine's settle state, for inspection.
std::optional<std::chrono::nanoseconds> settleDeadline();
QSet<QString> pendingBundleIDs();
// Back to the state at start: no window, no watch, no observer. For tests.
void resetState();

} // namespace DockEngine
