#pragma once

#include "engine/DockItem.h"
#include "engine/DockMode.h"
#include "engine/ModeTint.h"

#include <QList>
#include <QString>
#include <QUuid>
#include <optional>

class ModeStore;
class SwerlController;

// One card of a list of layouts to pick from: the Default's or a mode's.
struct ModeCardRow {
    // The mode the card stands for, and so the switch a press starts; none for the Default, and for a card
    // that previews a mode the store does not hold.
    std::optional<QUuid> target;
    QString title;
    // The second line while the card is not active; empty where a screen shows none.
    QString subtitle;
    // The mode's symbol and tint. The Default has neither: each screen draws it in the brand's colours.
    QString symbol;
    std::optional<ModeTint> tint;
    QList<DockItem> items;
    bool active = false;
    // A switch is running, so the card takes no press.
    bool busy = false;
    // "0" to "9", or empty: the card has no key.
    QString shortcut;

    bool isDefault() const { return !tint.has_value(); }

    friend bool operator==(const ModeCardRow&, const ModeCardRow&) = default;
};

// The layouts a switch can go to, as the menu-bar panel and the home screen list them: the Default first,
// then one card per mode in the store's order, the first nine modes keyed "1" to "9" after the Default's
// "0". A plain value read from the store, so the list can be checked without a window.
struct ModeCardList {
    QList<DockMode> modes;
    std::optional<QUuid> activeModeID;
    QList<DockItem> defaultItems;
    bool isSwerling = false;

    static ModeCardList read(const ModeStore& store, const SwerlController& swerler);

    // The Default's card, then the modes'. No card is active while the active id names no mode.
    QList<ModeCardRow> rows() const;

    static inline const QString defaultTitle = QStringLiteral("Default");
    static inline const QString defaultSubtitle = QStringLiteral("Tu Dock de siempre");
    // A mode's subtitle: its applications (spacers do not count) in plain decimal and " apps", the same
    // word for one.
    static QString appCountText(int appCount);
};
