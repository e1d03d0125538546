/*
 * Holds the modes, the active mode's id, the captured Default and a few settings, and tells
 * observers about changes through signals. Edits to the modes share one path: copy the list,
 * change the copy, hand it to setModes, then save. The setters themselves store and signal but do
 * not save. The active mode is never stored as such; it is looked up from the id and the list
 * whenever it is asked for. Methods that change state must run on the main thread.
 */
#include "engine/ModeStore.h"

#include "engine/AppCatalog.h"
#include "engine/DockEngine.h"
#include "platform/MainThread.h"

#include <QDir>
#include <algorithm>

namespace {

// Stores `value` in every case and tells whether observers must hear of it.
template <typename T> bool assign(T& field, const T& value) {
    // The comparison has to come before the assignment, or nothing would ever count as changed.
    // Equal does not mean identical: two QDateTime values for the same instant in different time
    // zones compare equal, so the new one is stored without a signal.
    const bool changed = !(field == value);
    field = value;
    return changed;
}

// Reduces a layout to its bundle identifiers, keeping order and repeats. Safari, a spacer and Mail
// give the same signature as Safari and Mail.
QStringList signature(const QList<DockItem>& items) {
    QStringList ids;
    for (const DockItem& item : items)
        if (item.bundleID) ids.append(*item.bundleID);
    return ids;
}

const QStringList workSample{
    "com.apple.Safari",      "com.google.Chrome", "com.microsoft.Word", "com.microsoft.Excel",
    "com.microsoft.Outlook", "com.apple.mail",    "com.apple.iCal",     "com.anthropic.claudefordesktop",
    "com.openai.codex",      "com.openai.chat",
};
const QStringList developerSample{
    "com.apple.Safari",       "com.google.Chrome", "com.apple.dt.Xcode", "com.anthropic.claudefordesktop",
    "com.openai.codex",       "com.openai.chat",   "com.apple.Terminal", "developer.apple.wwdc-Release",
    "com.google.antigravity",
};

// Keeps the order of the given identifiers and leaves out those the catalogue lacks, so the result
// can be empty.
QList<DockItem> sampleItems(const AppCatalog& catalog, const QStringList& bundleIDs) {
    QList<DockItem> items;
    for (const QString& bundleID : bundleIDs) {
        const auto app = catalog.byID().constFind(bundleID);
        if (app == catalog.byID().cend()) continue;
        items.append(DockItem::fromApp(*app));
    }
    return items;
}

} // namespace

ModeStore::ModeStore(const System& system, QObject* parent)
    : QObject(parent), m_dock(system.dock), m_clock(system.clock), m_log(system.log),
      m_folder(QDir(system.applicationSupport).filePath(folderName)) {
    // activeMode() depends on both the list and the id, so a change in either one announces it.
    // Changing both, one after the other, announces it twice.
    connect(this, &ModeStore::modesChanged, this, &ModeStore::activeModeChanged);
    connect(this, &ModeStore::activeModeIDChanged, this, &ModeStore::activeModeChanged);
    // An existing folder, or one that cannot be made, is fine: the writes then fail silently.
    QDir().mkpath(m_folder);
    load();
}

void ModeStore::setModes(const QList<DockMode>& modes) {
    QUORVANE_ASSERT_MAIN_THREAD();
    if (assign(m_modes, modes)) emit modesChanged();
}

void ModeStore::setActiveModeID(const std::optional<QUuid>& id) {
    QUORVANE_ASSERT_MAIN_THREAD();
    if (assign(m_activeModeID, id)) emit activeModeIDChanged();
}

void ModeStore::setRestoreOnQuit(bool on) {
    QUORVANE_ASSERT_MAIN_THREAD();
    if (assign(m_restoreOnQuit, on)) emit restoreOnQuitChanged();
}

void ModeStore::setOnboardingDone(bool done) {
    QUORVANE_ASSERT_MAIN_THREAD();
    if (assign(m_onboardingDone, done)) emit onboardingDoneChanged();
}

void ModeStore::setLastSwerlAt(const std::optional<QDateTime>& at) {
    QUORVANE_ASSERT_MAIN_THREAD();
    if (assign(m_lastSwerlAt, at)) emit lastSwerlAtChanged();
}

// Signals on every call, even for equal tiles. The flag is separate from the list so that a
// captured Dock without tiles still differs from no capture at all.
void ModeStore::setDefaultTiles(const DockEngine::TileList& tiles) {
    QUORVANE_ASSERT_MAIN_THREAD();
    m_defaultTiles = tiles;
    m_hasDefault = true;
    emit defaultTilesChanged();
}

void ModeStore::forgetDefault() {
    QUORVANE_ASSERT_MAIN_THREAD();
    m_defaultTiles.clear();
    // Cleared before the signal, so an observer that looks at the store while handling it already
    // finds no Default. The items follow, with a signal of their own only if there were some.
    m_hasDefault = false;
    emit defaultTilesChanged();
    setDefaultItems({});
}

void ModeStore::setDefaultItems(const QList<DockItem>& items) {
    QUORVANE_ASSERT_MAIN_THREAD();
    if (assign(m_defaultItems, items)) emit defaultItemsChanged();
}

void ModeStore::setDefaultCapturedAt(const std::optional<QDateTime>& at) {
    QUORVANE_ASSERT_MAIN_THREAD();
    if (assign(m_defaultCapturedAt, at)) emit defaultCapturedAtChanged();
}

void ModeStore::setKnownTiles(const DockEngine::TileList& tiles) {
    QUORVANE_ASSERT_MAIN_THREAD();
    m_knownTiles = tiles;
    emit knownTilesChanged();
}

std::optional<DockMode> ModeStore::activeMode() const {
    if (!m_activeModeID) return std::nullopt;
    // An id that names no mode gives nothing, just as having no active id does.
    return mode(*m_activeModeID);
}

std::optional<DockMode> ModeStore::mode(const QUuid& id) const {
    const auto it =
        std::find_if(m_modes.cbegin(), m_modes.cend(), [&](const DockMode& m) { return m.id == id; });
    if (it == m_modes.cend()) return std::nullopt;
    return *it;
}

DockMode ModeStore::createMode(const std::optional<QString>& name, const QList<DockItem>& items) {
    QUORVANE_ASSERT_MAIN_THREAD();
    // The count before the new mode is added drives both its number and its look: with 7 modes the
    // next is "Modo 8" and takes symbol and tint 7 % 6 = 1. The number follows the count, not the
    // highest one in use, so names can repeat after a deletion.
    const auto n = static_cast<std::size_t>(m_modes.size());
    DockMode created;
    created.id = QUuid::createUuid();
    created.name = name ? *name : QStringLiteral("Modo %1").arg(n + 1);
    created.symbol = DockMode::newModeSymbols().at(static_cast<qsizetype>(n % 6));
    created.tint = ModeTints::allCases.at(n % 6);
    created.items = items;
    // The edit is made on a copy because setModes compares it with m_modes; changing m_modes in
    // place would leave no difference to find, and no signal would go out.
    QList<DockMode> modes = m_modes;
    modes.append(created);
    setModes(modes);
    save();
    return created;
}

std::optional<DockMode> ModeStore::duplicateMode(const QUuid& id) {
    QUORVANE_ASSERT_MAIN_THREAD();
    const auto original = mode(id);
    if (!original) return std::nullopt;
    DockMode copy = *original;
    copy.id = QUuid::createUuid();
    copy.name = original->name + QStringLiteral(" (copia)");
    // The items get fresh ids as well, so that the copy and its original share none.
    for (DockItem& item : copy.items)
        item.id = QUuid::createUuid();
    QList<DockMode> modes = m_modes;
    modes.append(copy);
    setModes(modes);
    save();
    return copy;
}

// `destination` is a position in the list as it was before the move. With A, B, C, D, offsets {0}
// and destination 3, the modes that stay are B, C, D; B and C lie before 3, so insertAt is 2 and
// the result is B, C, A, D. Moved modes keep their relative order, and offsets outside the list
// are ignored.
void ModeStore::moveModes(const QSet<int>& offsets, int destination) {
    QUORVANE_ASSERT_MAIN_THREAD();
    QList<DockMode> moved;
    QList<DockMode> rest;
    int insertAt = 0;
    for (int i = 0; i < m_modes.size(); ++i) {
        if (offsets.contains(i)) {
            moved.append(m_modes.at(i));
        } else {
            rest.append(m_modes.at(i));
            // Modes before the destination that stay put shift the insertion point.
            if (i < destination) ++insertAt;
        }
    }
    QList<DockMode> modes = rest.mid(0, insertAt) + moved + rest.mid(insertAt);
    setModes(modes);
    save();
}

// Leaves the active id alone: after deleting the active mode it names none, and activeMode() gives
// nothing. Observers still hear of it, because modesChanged also triggers activeModeChanged.
void ModeStore::deleteMode(const QUuid& id) {
    QUORVANE_ASSERT_MAIN_THREAD();
    QList<DockMode> modes = m_modes;
    modes.removeIf([&](const DockMode& m) { return m.id == id; });
    setModes(modes);
    save();
}

void ModeStore::updateMode(const DockMode& updated) {
    QUORVANE_ASSERT_MAIN_THREAD();
    const auto it =
        std::find_if(m_modes.cbegin(), m_modes.cend(), [&](const DockMode& m) { return m.id == updated.id; });
    if (it == m_modes.cend()) return;
    QList<DockMode> modes = m_modes;
    // The iterator belongs to m_modes, so it serves only to work out the index; the write goes to
    // the copy.
    modes[it - m_modes.cbegin()] = updated;
    setModes(modes);
    save();
}

std::optional<DockMode> ModeStore::modeMatchingCurrentDock() const {
    QUORVANE_ASSERT_MAIN_THREAD();
    const QStringList dock = signature(DockEngine::dockItems(m_dock.readPersistentApps()));
    // Without this check, a Dock with no identifiable applications would match the first mode made
    // only of spacers.
    if (dock.isEmpty()) return std::nullopt;
    // When several modes share a signature, the first in the store's order wins.
    for (const DockMode& m : m_modes)
        if (signature(m.items) == dock) return m;
    return std::nullopt;
}

void ModeStore::seedSampleModes(const AppCatalog& catalog) {
    QUORVANE_ASSERT_MAIN_THREAD();
    // Samples go only into an empty store, so calling this again while modes exist changes
    // nothing.
    if (!m_modes.isEmpty()) return;
    // Both lists before any mode exists, so the second does not see the first.
    const QList<DockItem> work = sampleItems(catalog, workSample);
    const QList<DockItem> developer = sampleItems(catalog, developerSample);
    if (!work.isEmpty()) createMode(QStringLiteral("Trabajo"), work);
    if (!developer.isEmpty()) {
        // createMode returns a copy, so the symbol and tint set on it reach the store only through
        // updateMode, which finds the mode by its id. They replace the pair createMode picked by
        // count.
        DockMode mode = createMode(QStringLiteral("Developer"), developer);
        mode.symbol = QStringLiteral("chevron.left.forwardslash.chevron.right");
        mode.tint = ModeTint::lagoon;
        updateMode(mode);
    }
}
