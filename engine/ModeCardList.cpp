/*
 * Takes a snapshot of the store and the switch controller and turns it into card rows, the
 * Default's first. rows works on the copied values alone, so a later change in the store needs a
 * new read.
 */
#include "engine/ModeCardList.h"

#include "engine/ModeStore.h"
#include "engine/SwerlController.h"

namespace {

// Digits 1 to 9 belong to the first nine modes; the tenth mode on has no key.
constexpr qsizetype keyedModes = 9;

} // namespace

ModeCardList ModeCardList::read(const ModeStore& store, const SwerlController& swerler) {
    // Fills the aggregate by position, so this order must follow the fields' declaration.
    return {store.modes(), store.activeModeID(), store.defaultItems(), swerler.isSwerling()};
}

QList<ModeCardRow> ModeCardList::rows() const {
    QList<ModeCardRow> list;
    list.reserve(modes.size() + 1);

    ModeCardRow defaultRow;
    defaultRow.title = defaultTitle;
    defaultRow.subtitle = defaultSubtitle;
    defaultRow.items = defaultItems;
    defaultRow.active = !activeModeID.has_value();
    defaultRow.busy = isSwerling;
    defaultRow.shortcut = QStringLiteral("0");
    list.append(defaultRow);

    for (qsizetype i = 0; i < modes.size(); ++i) {
        const DockMode& mode = modes.at(i);
        ModeCardRow row;
        row.target = mode.id;
        row.title = mode.name;
        row.subtitle = appCountText(mode.appCount());
        row.symbol = mode.symbol;
        row.tint = mode.tint;
        row.items = mode.items;
        // With no active id this comparison is false for every mode, which leaves the Default's
        // card as the active one.
        row.active = activeModeID == mode.id;
        row.busy = isSwerling;
        // Index 0 gets "1" and index 8 gets "9"; from index 9 on the shortcut stays empty.
        if (i < keyedModes) row.shortcut = QString::number(i + 1);
        list.append(row);
    }
    return list;
}

QString ModeCardList::appCountText(int appCount) {
    return QString::number(appCount) + QStringLiteral(" apps");
}
