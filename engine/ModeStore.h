#pragma once

#include "engine/DockEngine.h"
#include "engine/DockItem.h"
#include "engine/DockMode.h"
#include "platform/Clock.h"
#include "platform/SystemLog.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QUuid>
#include <optional>

class AppCatalog;

// The user's modes and the state that outlives a run, kept in three files of its own folder. One store for
// the whole run, on the main thread.
//
// Every field notifies its observers when it is written with a different value; a write of an equal value
// is stored silently. The two tile lists hold untyped property-list values and notify on every write.
// Writing a field never saves: the operations below save where they say so, and code that writes a field
// directly calls save() when the change must survive the run.
class ModeStore : public QObject {
    Q_OBJECT
    Q_PROPERTY(QList<DockMode> modes READ modes WRITE setModes NOTIFY modesChanged)
    Q_PROPERTY(
        std::optional<QUuid> activeModeID READ activeModeID WRITE setActiveModeID NOTIFY activeModeIDChanged)
    Q_PROPERTY(bool restoreOnQuit READ restoreOnQuit WRITE setRestoreOnQuit NOTIFY restoreOnQuitChanged)
    Q_PROPERTY(bool onboardingDone READ onboardingDone WRITE setOnboardingDone NOTIFY onboardingDoneChanged)
    Q_PROPERTY(
        std::optional<QDateTime> lastSwerlAt READ lastSwerlAt WRITE setLastSwerlAt NOTIFY lastSwerlAtChanged)
    Q_PROPERTY(
        DockEngine::TileList defaultTiles READ defaultTiles WRITE setDefaultTiles NOTIFY defaultTilesChanged)
    Q_PROPERTY(
        QList<DockItem> defaultItems READ defaultItems WRITE setDefaultItems NOTIFY defaultItemsChanged)
    Q_PROPERTY(std::optional<QDateTime> defaultCapturedAt READ defaultCapturedAt WRITE setDefaultCapturedAt
                   NOTIFY defaultCapturedAtChanged)
    Q_PROPERTY(DockEngine::TileList knownTiles READ knownTiles WRITE setKnownTiles NOTIFY knownTilesChanged)
    Q_PROPERTY(QString folder READ folder CONSTANT)
    Q_PROPERTY(std::optional<DockMode> activeMode READ activeMode NOTIFY activeModeChanged)

public:
    // The record of the state file.
    struct Snapshot {
        QList<DockMode> modes;
        std::optional<QUuid> activeModeID;
        bool restoreOnQuit = true;
        bool onboardingDone = false;
        std::optional<QDateTime> defaultCapturedAt;
        std::optional<QDateTime> lastSwerlAt;

        // The exact text of the state file (see StateJson.h); optional values that are absent are left out.
        QByteArray toJson() const;
        // Nothing for text that is not a whole snapshot: not JSON, a required key missing or null, a value of
        // the wrong type, a mode or item that does not decode, a bad date or UUID. `error` says which.
        static std::optional<Snapshot> fromJson(const QByteArray& bytes, QString* error = nullptr);

        friend bool operator==(const Snapshot&, const Snapshot&) = default;
    };

    static inline const QString folderName = QStringLiteral("Quorvane");
    static inline const QString stateFileName = QStringLiteral("estado.json");
    static inline const QString defaultFileName = QStringLiteral("dock-default.plist");
    static inline const QString knownTilesFileName = QStringLiteral("tiles-conocidos.plist");
    // A store file that could not be read is moved aside (platform::moveAside, under the UTC time of the
    // failure) before the next write of it makes a new one, so what it held can still be recovered by hand.

    // What the store takes from the rest of the program; each outlives the store.
    struct System {
        DockEngine& dock; // read when the Default is captured and a mode is matched against the Dock
        platform::Clock& clock;
        platform::SystemLog& log; // where a file that cannot be written or moved aside is told
        QString applicationSupport;
    };

    // Creates the folder under the application-support folder and loads the three files.
    explicit ModeStore(const System& system, QObject* parent = nullptr);

    const QList<DockMode>& modes() const { return m_modes; }
    void setModes(const QList<DockMode>& modes);
    // None: the Dock is in the Default.
    const std::optional<QUuid>& activeModeID() const { return m_activeModeID; }
    void setActiveModeID(const std::optional<QUuid>& id);
    bool restoreOnQuit() const { return m_restoreOnQuit; }
    void setRestoreOnQuit(bool on);
    bool onboardingDone() const { return m_onboardingDone; }
    void setOnboardingDone(bool done);
    const std::optional<QDateTime>& lastSwerlAt() const { return m_lastSwerlAt; }
    void setLastSwerlAt(const std::optional<QDateTime>& at);
    const DockEngine::TileList& defaultTiles() const { return m_defaultTiles; }
    // Sets the Default, which then exists even when it lists nothing.
    void setDefaultTiles(const DockEngine::TileList& tiles);
    // A Default is kept: captured, set, or read from "dock-default.plist", also when it lists nothing (a
    // Dock without tiles is a Default like any other). None before the first capture, or when that file
    // does not read. Changes only together with defaultTiles (defaultTilesChanged).
    bool hasDefault() const { return m_hasDefault; }
    // Back to no Default, as before the first capture; the file and the capture date are left alone.
    void forgetDefault();
    const QList<DockItem>& defaultItems() const { return m_defaultItems; }
    void setDefaultItems(const QList<DockItem>& items);
    const std::optional<QDateTime>& defaultCapturedAt() const { return m_defaultCapturedAt; }
    void setDefaultCapturedAt(const std::optional<QDateTime>& at);
    const DockEngine::TileList& knownTiles() const { return m_knownTiles; }
    void setKnownTiles(const DockEngine::TileList& tiles);
    const QString& folder() const { return m_folder; }

    // The first mode whose id is activeModeID; none in the Default or when no mode has that id.
    // activeModeChanged follows both modesChanged and activeModeIDChanged.
    std::optional<DockMode> activeMode() const;
    std::optional<DockMode> mode(const QUuid& id) const;

    // Saving operations on modes. A new mode takes the symbol and tint at position n mod 6 for a store of
    // n modes, and without a name "Modo n+1".
    DockMode createMode(const std::optional<QString>& name = std::nullopt, const QList<DockItem>& items = {});
    // A copy at the end, named "<name> (copia)", every item with a fresh id; nothing for an unknown id.
    std::optional<DockMode> duplicateMode(const QUuid& id);
    // The modes at `offsets` go, in their order, before the mode that stood at `destination`, or to the end
    // when `destination` is the number of modes. Saves also when nothing moved.
    void moveModes(const QSet<int>& offsets, int destination);
    // Leaves activeModeID alone, also when it named the deleted mode. Saves also for an unknown id.
    void deleteMode(const QUuid& id);
    // Replaces the mode with the same id; an unknown id changes and saves nothing.
    void updateMode(const DockMode& mode);
    // The first mode whose bundle identifiers equal the running Dock's, in order; none for a Dock without
    // applications.
    std::optional<DockMode> modeMatchingCurrentDock() const;
    // Up to two example modes from the installed applications, only into an empty store.
    void seedSampleModes(const AppCatalog& catalog);

    // --- Files -----------------------------------------------------------------------------------------

    // Reads the three files; a file that fails leaves its fields as they are. Called by the constructor.
    void load();
    // Rewrites the state file atomically. A failure leaves the old file, is written to the system log and
    // is not reported further: the store runs on from memory.
    void save();
    // What came of a capture; true only when the Default was taken. A Dock that could not be read and a
    // Default that could not be kept differ for a switch: the first leaves nothing to lose, the second would
    // lose the Dock the user sees.
    struct Capture {
        enum class Outcome { captured, dockUnreadable, notSaved };
        Outcome outcome;
        explicit operator bool() const { return outcome == Outcome::captured; }
    };
    // Takes the running Dock as the Default, writes "dock-default.plist" and saves. A Dock whose preference
    // cannot be read, or a Default whose file cannot be written, replaces nothing: the stored Default, its
    // file and its date stay. A Dock that lists nothing is a Default like any other. Once its file holds it
    // the Default is kept, and counts: a state file that cannot be written then leaves only the capture's
    // date in memory, as it leaves every change save() cannot store, for the next save that succeeds.
    Capture captureDefault();
    // The same without the save, for a caller that saves the state file right after, before anything else
    // can happen (a switch, which names its target there): each save is a flush to disk.
    Capture captureDefaultWithoutSaving();
    // Merges the Dock's settled tiles (those whose data holds "book" and a bundle identifier) into
    // knownTiles, one per bundle identifier, the later tile winning, and rewrites "tiles-conocidos.plist"
    // (a failure only logged).
    void rememberTiles(const DockEngine::TileList& tiles);

    QString stateFilePath() const;
    QString defaultFilePath() const;
    QString knownTilesFilePath() const;

signals:
    void modesChanged();
    void activeModeIDChanged();
    void restoreOnQuitChanged();
    void onboardingDoneChanged();
    void lastSwerlAtChanged();
    void defaultTilesChanged();
    void defaultItemsChanged();
    void defaultCapturedAtChanged();
    void knownTilesChanged();
    void activeModeChanged();

private:
    Snapshot snapshot() const;
    // Moves a file that failed to load (`since` says when) aside; false when it could not, so it must not be
    // overwritten.
    bool keepUnreadableFile(const QString& path, std::optional<QDateTime>& since);
    void logFailure(const QString& what, const QString& path, const QString& why);
    bool writeStoreFile(const QString& path, const QByteArray& bytes);
    bool writeTileFile(const QString& path, const DockEngine::TileList& tiles);

    DockEngine& m_dock;
    platform::Clock& m_clock;
    platform::SystemLog& m_log;

    QList<DockMode> m_modes;
    std::optional<QUuid> m_activeModeID;
    bool m_restoreOnQuit = true;
    bool m_onboardingDone = false;
    std::optional<QDateTime> m_lastSwerlAt;
    DockEngine::TileList m_defaultTiles;
    bool m_hasDefault = false;
    QList<DockItem> m_defaultItems;
    std::optional<QDateTime> m_defaultCapturedAt;
    DockEngine::TileList m_knownTiles;
    QString m_folder;
    // When one of the three files failed to load: the time of the failure, for the name it is kept under.
    std::optional<QDateTime> m_unreadableStateSince;
    std::optional<QDateTime> m_unreadableDefaultSince;
    std::optional<QDateTime> m_unreadableKnownSince;
};
