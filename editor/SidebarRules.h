#pragma once

#include "engine/DockItem.h"
#include "engine/DockMode.h"
#include "services/EditorSection.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <optional>

struct ModeCardRow;

// What the sidebar shows and what its drops and deletions do, worked out from the model alone so that it
// can be checked without a window.
namespace SidebarRules {

inline const QString homeTitle = QStringLiteral("Inicio");
inline const QString yourDockHeader = QStringLiteral("Tu Dock");
inline const QString modesHeader = QStringLiteral("Modos");
inline const QString newModeTitle = QStringLiteral("Nuevo modo");
inline const QString toolsHeader = QStringLiteral("Herramientas");
inline const QString tweaksTitle = QStringLiteral("Trucos del Dock");
inline const QString settingsTitle = QStringLiteral("Ajustes");
inline const QString duplicateTitle = QStringLiteral("Duplicar");
inline const QString deleteTitle = QStringLiteral("Eliminar");
inline const QString nowText = QStringLiteral("Ahora");

// The applications of the captured Default: its items of kind app.
int defaultAppCount(const QList<DockItem>& defaultItems);

// The Default's or the mode's section: where a click on the card's row leads.
EditorSection cardSection(const ModeCardRow& card);

// An id that names no stored mode marks nothing.
bool isModeActive(const std::optional<QUuid>& activeModeID, const QUuid& modeID);

// The places the sidebar has rows for, top to bottom: home, the Default, each mode, tricks, settings.
QList<EditorSection> rowSections(const QList<DockMode>& modes);
// The row of `rows` drawn selected for `section`: the one equal to it, or none (a mode id that is not
// listed, or the modes section without an id).
std::optional<qsizetype> selectedRow(const QList<EditorSection>& rows, const EditorSection& section);

// What a dragged row carries: its mode's id in the standard form of a UUID.
QString dragText(const QUuid& id);
// The id in a drop: the first text, when it is a UUID in its standard form (either letter case).
std::optional<QUuid> droppedID(const QStringList& texts);

// A list move of one mode: the mode at `from` goes before the mode now at `destination`.
struct ModeMove {
    int from = 0;
    int destination = 0;
    friend bool operator==(const ModeMove&, const ModeMove&) = default;
};
// A drop of `texts` onto the row of `target`, for modes of `ids` in store order. The dragged mode takes
// the place of the row dropped onto. None: the drop is refused (no UUID, an unknown id, itself).
std::optional<ModeMove> reorder(const QStringList& texts, const QUuid& target, const QList<QUuid>& ids);

// The section shown once a mode was deleted: the first mode left, or the modes section with no mode.
EditorSection sectionAfterDelete(const QList<DockMode>& remaining);

// The card at the foot: what the Dock shows now and where a click on it leads.
struct NowCardContent {
    QString name;
    QList<QColor> tint;
    EditorSection destination = EditorSection::defaultDock();
    friend bool operator==(const NowCardContent&, const NowCardContent&) = default;
};
NowCardContent nowCard(const std::optional<QUuid>& activeModeID, const QList<DockMode>& modes);

} // namespace SidebarRules
