#pragma once

#include "engine/DockItem.h"
#include "platform/Clock.h"
#include "platform/PreferencesDomain.h"
#include "platform/ProcessControl.h"
#include "platform/RunningApplications.h"
#include "platform/Workspace.h"

#include <QList>
#include <QSet>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

// The only code that writes the Dock's layout, stops the Dock and waits for it, and the owner of the
// settle state that follows a write. The program has one, made by the shell from the platform; each
// test makes its own. Main thread only. Every write it starts must end before it goes (the shell's lives
// for the whole run); a settle watch still running when it goes is cancelled and reports nothing.
class DockEngine {
public:
    // One entry of "persistent-apps", kept raw with every key the Dock put in it.
    using Tile = QVariantMap;
    using TileList = QList<Tile>;

    // The waits of the engine. They are behaviour: callers and tests rely on them.
    struct Timing {
        static constexpr platform::Millis restartPoll{60};
        static constexpr int restartChecks = 40;
        static constexpr platform::Millis restartSettle{250};
        static constexpr platform::Millis verifyPoll{150};
        static constexpr int verifyChecks = 8;
        static constexpr platform::Millis quietPoll{100};
        static constexpr platform::Millis watchPoll{250};
        static constexpr platform::Millis watchFinalPause{400};
        static constexpr platform::Millis settleWindow{7000};
        static constexpr platform::Millis blockingPoll{200};
        // Another process holding the lock of the Dock's preferences is waited for this long at most,
        // trying again every lockPoll.
        static constexpr platform::Millis lockPoll{50};
        static constexpr platform::Millis lockWait{2000};
    };

    static constexpr qint64 minimumGUID = 100000000;
    static constexpr qint64 maximumGUID = 2000000000;

    // What the engine takes from the system; each outlives the engine.
    struct System {
        platform::PreferencesDomain& preferences; // the Dock's domain, dockDomain()
        platform::Clock& clock;
        platform::Workspace& workspace;
        platform::RunningApplications& running;
        platform::ProcessControl& processes;
    };

    explicit DockEngine(const System& system);
    ~DockEngine();
    DockEngine(const DockEngine&) = delete;
    DockEngine& operator=(const DockEngine&) = delete;

    // --- Items and tiles -------------------------------------------------------------------------------

    // The tiles as the property-list array the Dock stores them in.
    static QVariantList toVariantList(const TileList& tiles);
    // The tiles of a property-list array whose every element is a dictionary; nothing for any other value.
    static std::optional<TileList> tileList(const QVariant& value);
    // The items the tiles give, in tile order; tiles that give none are left out.
    static QList<DockItem> dockItems(const TileList& tiles);
    // "tile-data" → "bundle-identifier" when it is text; "tile-type" is not looked at.
    static std::optional<QString> bundleID(const Tile& tile);
    // The bundle-identifier signature: the identifiers of the tiles that have one, in order.
    static QStringList bundleIDs(const TileList& tiles);
    // "tile-data" → "file-data" → "_CFURLString" as a URL, its percent-decoded path; not normalised.
    static std::optional<QString> path(const Tile& tile);
    // Drops one final "/" from a text of at least two characters.
    static QString normalizedPath(const QString& path);
    // Uniform over minimumGUID…maximumGUID.
    static qint64 randomGUID();
    // A new file tile for an application bundle. Without a name, the label is the display name of the
    // bundle with every ".app" removed.
    Tile makeAppTile(const QUrl& url, const QString& bundleID, const std::optional<QString>& name) const;
    static Tile makeSpacerTile(DockItem::Kind kind);

    // --- Preferences and the Dock process --------------------------------------------------------------

    // "com.apple.dock".
    static const QString& dockDomain();
    platform::PreferencesDomain& domain() const { return m_system.preferences; }
    // Sets a value of the Dock's domain; an invalid value removes the key. Does not synchronise.
    void setValue(const QVariant& value, const QString& key);
    // Sets the Dock's tiles, "persistent-apps". Does not synchronise.
    void setPersistentApps(const TileList& tiles);
    // One try, never waiting; a lock held by another process keeps the pending writes for a later try.
    platform::PreferencesDomain::Sync trySynchronize();
    // Stores the pending writes, trying again on the clock while another process holds the domain's lock, for
    // at most Timing::lockWait; the event loop runs meanwhile. False, with the writes dropped, when they
    // could not be stored.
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
    static std::optional<QByteArray> binaryPlist(const TileList& tiles);
    std::optional<qint32> dockPID() const;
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
    BuildResult buildTiles(const QList<DockItem>& items, const TileList& current) const;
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
    bool isSettling() const;
    QCoro::Task<> waitForQuiet();
    // Cancels the earlier watch; with nothing pending reports the Dock at once, otherwise opens a 7 s window
    // watched by a task of its own. A cancelled watch changes nothing and reports nothing.
    void startSettleWatch(const TileList& tiles);
    // Blocks the thread until no window is open; only for the quit path. Never calls the observer and
    // leaves the watch alone.
    void waitForSettleBlocking();

    static std::optional<QString> unresolvedBundleID(const Tile& tile);
    static QSet<QString> unresolvedBundleIDs(const TileList& tiles);
    static bool tileIsSettled(const Tile& tile, const QSet<QString>& pending);
    bool allTilesSettled(const QSet<QString>& pending);

    // Told the Dock's tiles once per write when its settle window ends (at once when nothing was pending).
    // Setting it replaces this engine's earlier observer.
    using SettleObserver = std::function<void(const TileList&)>;
    void setOnDockSettled(SettleObserver observer);

    // The engine's settle state, for inspection.
    const std::optional<std::chrono::nanoseconds>& settleDeadline() const { return m_deadline; }
    const QSet<QString>& pendingBundleIDs() const { return m_pending; }

private:
    // Handed by value to one watch; cancelling sets the flag, so a watch that wakes up after a newer
    // write, or after the engine went, finds out without touching anything that may be gone.
    struct WatchToken {
        bool cancelled = false;
    };

    std::optional<QUrl> locate(const DockItem& item) const;
    void notifySettled();
    QCoro::Task<> watchSettle(std::shared_ptr<WatchToken> token, QSet<QString> pending);
    void cancelWatch();
    void stopWatching();
    QCoro::Task<WriteOutcome> writeAndConfirm(TileList tiles);
    // killDock() for the Docks already listed.
    void killDock(const QList<qint32>& pids);
    std::optional<bool> attemptSynchronize(std::chrono::nanoseconds deadline);

    System m_system;
    std::optional<std::chrono::nanoseconds> m_deadline;
    QSet<QString> m_pending;
    std::shared_ptr<WatchToken> m_watch;
    SettleObserver m_observer;
};
