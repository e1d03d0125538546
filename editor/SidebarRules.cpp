/*
 * Answers the sidebar's questions from values passed in, without widgets or stored state. Rows are
 * described as EditorSection values, so selection is a search for an equal one. A drag travels as
 * the text of a mode's id: dragText() writes it, droppedID() reads it back and reorder() turns it
 * into a list move.
 */
#include "editor/SidebarRules.h"

#include "engine/ModeCardList.h"
#include "engine/StateJson.h"
#include "look/ModeTile.h"

#include <algorithm>

namespace SidebarRules {

int defaultAppCount(const QList<DockItem>& defaultItems) {
    return int(std::count_if(defaultItems.begin(), defaultItems.end(),
                             [](const DockItem& item) { return item.kind == DockItem::Kind::app; }));
}

EditorSection cardSection(const ModeCardRow& card) {
    // A card without a target is the Default's.
    return card.target ? EditorSection::mode(*card.target) : EditorSection::defaultDock();
}

bool isModeActive(const std::optional<QUuid>& activeModeID, const QUuid& modeID) {
    return activeModeID.has_value() && *activeModeID == modeID;
}

QList<EditorSection> rowSections(const QList<DockMode>& modes) {
    QList<EditorSection> rows{EditorSection::home(), EditorSection::defaultDock()};
    for (const DockMode& mode : modes)
        rows.append(EditorSection::mode(mode.id));
    rows.append(EditorSection::tweaks());
    rows.append(EditorSection::settings());
    return rows;
}

std::optional<qsizetype> selectedRow(const QList<EditorSection>& rows, const EditorSection& section) {
    const qsizetype index = rows.indexOf(section);
    if (index < 0) return std::nullopt;
    return index;
}

QString dragText(const QUuid& id) {
    return StateJson::uuidText(id);
}

std::optional<QUuid> droppedID(const QStringList& texts) {
    if (texts.isEmpty()) return std::nullopt;
    const QString& text = texts.first();
    // Only the bare 8-4-4-4-12 form: QUuid would also take braces, which a UUID's string never has.
    if (text.size() != 36) return std::nullopt;
    const QUuid id = QUuid::fromString(text);
    // fromString() answers malformed text with the null id, so a null result counts only if the
    // text really spells that id.
    if (id.isNull() && text != QUuid().toString(QUuid::WithoutBraces)) return std::nullopt;
    return id;
}

std::optional<ModeMove> reorder(const QStringList& texts, const QUuid& target, const QList<QUuid>& ids) {
    const std::optional<QUuid> dragged = droppedID(texts);
    if (!dragged) return std::nullopt;
    const int from = int(ids.indexOf(*dragged));
    const int to = int(ids.indexOf(target));
    if (from < 0 || to < 0 || from == to) return std::nullopt;
    // The destination counts positions before the dragged mode is taken out. In A, B, C, dropping
    // A on C gives {0, 3} and the order B, C, A; dropping C on A gives {2, 0} and C, A, B.
    // Downwards it may thus equal the size of the list, meaning the end.
    return ModeMove{from, from < to ? to + 1 : to};
}

EditorSection sectionAfterDelete(const QList<DockMode>& remaining) {
    if (remaining.isEmpty()) return EditorSection::mode();
    return EditorSection::mode(remaining.first().id);
}

NowCardContent nowCard(const std::optional<QUuid>& activeModeID, const QList<DockMode>& modes) {
    const QList<ModeCardRow> cards = ModeCardList{modes, activeModeID, {}, false}.rows();
    // An id left by a deleted mode marks no card; the card then reads as the Default.
    const auto active =
        std::find_if(cards.begin(), cards.end(), [](const ModeCardRow& c) { return c.active; });
    // A reference into `cards`, which must outlive it.
    const ModeCardRow& shown = active != cards.end() ? *active : cards.first();
    const QList<QColor> colors = ModeTile::colors(shown);
    // value() gives an invalid colour where the list is too short, so the tint has two entries in
    // any case.
    return {shown.title, {colors.value(0), colors.value(1)}, cardSection(shown)};
}

} // namespace SidebarRules
