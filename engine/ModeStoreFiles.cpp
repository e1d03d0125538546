// The store's three files: the state file "estado.json" and the two tile lists as property lists.

#include "engine/ModeStore.h"

#include "engine/StateJson.h"
#include "platform/MainThread.h"
#include "platform/PropertyList.h"
#include "platform/RegularFile.h"

#include "platform/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

using StateJson::fail;

std::optional<QByteArray> readWhole(const QString& path) {
    return platform::readRegularFile(path, platform::ReadLimit::storeFile);
}

// An array of dictionaries, in any property-list format.
std::optional<DockEngine::TileList> readTileFile(const QString& path) {
    const auto bytes = readWhole(path);
    if (!bytes) return std::nullopt;
    const auto value = platform::PropertyList::decode(*bytes);
    if (!value) return std::nullopt;
    return DockEngine::tileList(*value);
}

bool readBool(const QJsonObject& object, const QString& key, bool& out, QString* error) {
    const QJsonValue value = object.value(key);
    if (!value.isBool()) return fail(error, QStringLiteral("falta \"%1\" o no es booleano").arg(key));
    out = value.toBool();
    return true;
}

// Missing and null both give none; anything present must be a date text of the exact form.
bool readDate(const QJsonObject& object, const QString& key, std::optional<QDateTime>& out, QString* error) {
    const QJsonValue value = object.value(key);
    if (value.isUndefined() || value.isNull()) {
        out.reset();
        return true;
    }
    const auto date = value.isString() ? StateJson::parseDate(value.toString()) : std::nullopt;
    if (!date)
        return fail(error, QStringLiteral("\"%1\" no es una fecha ISO 8601 con segundos enteros").arg(key));
    out = date;
    return true;
}

bool sameItemsButIDs(const QList<DockItem>& a, const QList<DockItem>& b) {
    return std::equal(a.cbegin(), a.cend(), b.cbegin(), b.cend(), [](DockItem x, const DockItem& y) {
        x.id = y.id;
        return x == y;
    });
}

} // namespace

// --- Snapshot ------------------------------------------------------------------------------------------

QByteArray ModeStore::Snapshot::toJson() const {
    QJsonArray modeArray;
    for (const DockMode& mode : modes)
        modeArray.append(mode.toJson());
    QJsonObject object{
        {"modes", modeArray},
        {"restoreOnQuit", restoreOnQuit},
        {"onboardingDone", onboardingDone},
    };
    if (activeModeID) object.insert("activeModeID", StateJson::uuidText(*activeModeID));
    if (defaultCapturedAt) object.insert("defaultCapturedAt", StateJson::dateText(*defaultCapturedAt));
    if (lastSwerlAt) object.insert("lastSwerlAt", StateJson::dateText(*lastSwerlAt));
    return StateJson::write(object);
}

std::optional<ModeStore::Snapshot> ModeStore::Snapshot::fromJson(const QByteArray& bytes, QString* error) {
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        fail(error, QStringLiteral("no es JSON: ") + parseError.errorString());
        return std::nullopt;
    }
    if (!document.isObject()) {
        fail(error, QStringLiteral("no es un objeto"));
        return std::nullopt;
    }
    const QJsonObject object = document.object();
    Snapshot snapshot;

    const QJsonValue modes = object.value("modes");
    if (!modes.isArray()) {
        fail(error, QStringLiteral("falta \"modes\" o no es una lista"));
        return std::nullopt;
    }
    for (const QJsonValue& element : modes.toArray()) {
        QString why;
        const auto mode = DockMode::fromJson(element, &why);
        if (!mode) {
            fail(error, QStringLiteral("un modo no se pudo leer: ") + why);
            return std::nullopt;
        }
        snapshot.modes.append(*mode);
    }

    const QJsonValue active = object.value("activeModeID");
    if (!active.isUndefined() && !active.isNull()) {
        snapshot.activeModeID = active.isString() ? StateJson::parseUuid(active.toString()) : std::nullopt;
        if (!snapshot.activeModeID) {
            fail(error, QStringLiteral("\"activeModeID\" no es un UUID"));
            return std::nullopt;
        }
    }

    if (!readBool(object, "restoreOnQuit", snapshot.restoreOnQuit, error) ||
        !readBool(object, "onboardingDone", snapshot.onboardingDone, error) ||
        !readDate(object, "defaultCapturedAt", snapshot.defaultCapturedAt, error) ||
        !readDate(object, "lastSwerlAt", snapshot.lastSwerlAt, error))
        return std::nullopt;
    return snapshot;
}

// --- Files ---------------------------------------------------------------------------------------------

QString ModeStore::stateFilePath() const {
    return QDir(m_folder).filePath(stateFileName);
}
QString ModeStore::defaultFilePath() const {
    return QDir(m_folder).filePath(defaultFileName);
}
QString ModeStore::knownTilesFilePath() const {
    return QDir(m_folder).filePath(knownTilesFileName);
}

ModeStore::Snapshot ModeStore::snapshot() const {
    return {m_modes, m_activeModeID, m_restoreOnQuit, m_onboardingDone, m_defaultCapturedAt, m_lastSwerlAt};
}

void ModeStore::load() {
    QUORVANE_ASSERT_MAIN_THREAD();
    if (const auto known = readTileFile(knownTilesFilePath()))
        setKnownTiles(*known);
    else if (QFileInfo::exists(knownTilesFilePath()) || QFileInfo(knownTilesFilePath()).isSymLink())
        m_unreadableKnownSince = m_clock.wallNow();

    if (const auto tiles = readTileFile(defaultFilePath())) {
        setDefaultTiles(*tiles);
        setDefaultItems(DockEngine::dockItems(*tiles));
    } else if (QFileInfo::exists(defaultFilePath()) || QFileInfo(defaultFilePath()).isSymLink()) {
        m_unreadableDefaultSince = m_clock.wallNow();
    }

    const QString statePath = stateFilePath();
    if (!QFileInfo::exists(statePath) && !QFileInfo(statePath).isSymLink()) return;
    const auto bytes = readWhole(statePath);
    const auto snapshot = bytes ? Snapshot::fromJson(*bytes) : std::nullopt;
    if (!snapshot) {
        m_unreadableStateSince = m_clock.wallNow();
        return;
    }
    setModes(snapshot->modes);
    setActiveModeID(snapshot->activeModeID);
    setRestoreOnQuit(snapshot->restoreOnQuit);
    setOnboardingDone(snapshot->onboardingDone);
    setDefaultCapturedAt(snapshot->defaultCapturedAt);
    setLastSwerlAt(snapshot->lastSwerlAt);
}

// The store's failures reach the user's log only: the store runs on from memory.
void ModeStore::logFailure(const QString& what, const QString& path, const QString& why) {
    m_log.write(QStringLiteral("Quorvane: no se pudo %1 %2: %3").arg(what, path, why));
}

bool ModeStore::writeStoreFile(const QString& path, const QByteArray& bytes) {
    QString error;
    if (platform::writeFileAtomically(path, bytes, platform::ReadLimit::storeFile, &error)) return true;
    logFailure(QStringLiteral("guardar"), path, error);
    return false;
}

bool ModeStore::writeTileFile(const QString& path, const DockEngine::TileList& tiles) {
    const auto bytes = DockEngine::binaryPlist(tiles);
    if (!bytes) {
        logFailure(QStringLiteral("guardar"), path, QStringLiteral("la lista no se pudo codificar"));
        return false;
    }
    // Every switch keeps the same Default and the same known tiles again; a file that holds them already
    // is left alone rather than replaced and flushed to disk anew. The state file changes at every save of
    // a switch, so it is not read first.
    if (readWhole(path) == *bytes) return true;
    return writeStoreFile(path, *bytes);
}

bool ModeStore::keepUnreadableFile(const QString& path, std::optional<QDateTime>& since) {
    if (!since) return true;
    if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink()) {
        since.reset();
        return true;
    }
    if (!platform::moveAside(path, *since)) {
        logFailure(QStringLiteral("apartar"), path, QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    since.reset();
    return true;
}

void ModeStore::save() {
    QUORVANE_ASSERT_MAIN_THREAD();
    // Until the unreadable file is safe elsewhere, the new state stays in memory only.
    if (!keepUnreadableFile(stateFilePath(), m_unreadableStateSince)) return;
    writeStoreFile(stateFilePath(), snapshot().toJson());
}

ModeStore::Capture ModeStore::captureDefault() {
    const Capture capture = captureDefaultWithoutSaving();
    if (capture) save();
    return capture;
}

ModeStore::Capture ModeStore::captureDefaultWithoutSaving() {
    QUORVANE_ASSERT_MAIN_THREAD();
    const auto tiles = m_dock.readPersistentAppsIfReadable();
    if (!tiles) return {Capture::Outcome::dockUnreadable};
    // A Default kept only in memory would be gone at the next start, and the Dock would then be taken back
    // to an older one: until its file holds it, the new Default replaces nothing. A Default that failed to
    // load may still be the user's only copy of their Dock, so it goes aside first.
    if (!keepUnreadableFile(defaultFilePath(), m_unreadableDefaultSince) ||
        !writeTileFile(defaultFilePath(), *tiles))
        return {Capture::Outcome::notSaved};
    setDefaultTiles(*tiles);
    // Items read anew get fresh ids. Every switch away from the Default captures it again, mostly as it
    // was: those items stay, with their ids, and nothing that shows them has to follow.
    const QList<DockItem> items = DockEngine::dockItems(*tiles);
    if (!sameItemsButIDs(items, m_defaultItems)) setDefaultItems(items);
    setDefaultCapturedAt(m_clock.wallNow());
    return {Capture::Outcome::captured};
}

void ModeStore::rememberTiles(const DockEngine::TileList& tiles) {
    QUORVANE_ASSERT_MAIN_THREAD();
    // Kept in the order each identifier was first seen; a later tile replaces an earlier one in place.
    DockEngine::TileList merged;
    QHash<QString, qsizetype> position;
    for (const DockEngine::TileList* source :
         std::initializer_list<const DockEngine::TileList*>{&m_knownTiles, &tiles}) {
        for (const DockEngine::Tile& tile : *source) {
            const QVariant dataValue = tile.value(QStringLiteral("tile-data"));
            if (dataValue.typeId() != QMetaType::QVariantMap) continue;
            const QVariantMap data = dataValue.toMap();
            const QVariant bundle = data.value(QStringLiteral("bundle-identifier"));
            if (!data.contains(QStringLiteral("book")) || bundle.typeId() != QMetaType::QString) continue;
            const QString bundleID = bundle.toString();
            const auto it = position.constFind(bundleID);
            if (it != position.cend()) {
                merged[*it] = tile;
            } else {
                position.insert(bundleID, merged.size());
                merged.append(tile);
            }
        }
    }
    setKnownTiles(merged);
    if (keepUnreadableFile(knownTilesFilePath(), m_unreadableKnownSince))
        writeTileFile(knownTilesFilePath(), m_knownTiles);
}
