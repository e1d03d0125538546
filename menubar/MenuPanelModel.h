#pragma once

#include "engine/DockItem.h"
#include "engine/DockMode.h"
#include "engine/ModeCardList.h"

#include <QList>
#include <QString>
#include <QUuid>
#include <Qt>
#include <optional>

class ModeStore;
class SwerlController;

// What the menu-bar panel shows and what its keys do, worked out from the model alone so it
// can be checked without a window. The widgets draw these values and call these rules.
namespace MenuPanelModel {

// The values of the store and the controller the panel follows.
struct Inputs {
    QList<DockMode> modes;
    std::optional<QUuid> activeModeID;
    QList<DockItem> defaultItems;
    bool restoreOnQuit = true;
    bool isSwerling = false;

    static Inputs read(const ModeStore& store, const SwerlController& swerler);

    // The first mode whose id is activeModeID; none in the Default and for an id that names no mode.
    std::optional<DockMode> activeMode() const;
};

// One card of the panel: the Default first, then one per mode in the store's order.
using Card = ModeCardRow;

inline const QString firstModeTitle = QStringLiteral("Crear mi primer modo");
inline const QString keyHint = QStringLiteral("0–9 cambia de modo");
inline const QString quitTitle = QStringLiteral("Salir");
inline const QString tweaksHelp = QStringLiteral("Trucos del Dock");
inline const QString editorHelp = QStringLiteral("Abrir Quorvane: modos, trucos y ajustes");

QList<Card> cards(const Inputs& inputs);
// "Default", or "Modo " and the active mode's name.
QString stateLine(const Inputs& inputs);
// The menu-bar item's accessible text: "Quorvane, " and the active mode's name, or "Default".
QString menuBarLabelText(const Inputs& inputs);
// Shown on "Salir" while quitting would put the Dock back; empty otherwise.
QString quitHelp(const Inputs& inputs);
// The button that makes the first mode stands only in an empty store.
bool showsFirstModeButton(const Inputs& inputs);

// The card a key press stands for: a digit without modifier keys (keypad digits count) whose text is a
// card's shortcut. Index into `cards`, or none.
std::optional<qsizetype> cardForKey(const QList<Card>& cards, int key, Qt::KeyboardModifiers modifiers);
// The panel's quit key, Ctrl+Q (the platform's Command-Q).
bool isQuitKey(int key, Qt::KeyboardModifiers modifiers);

// The strip of icons on a card: applications only, six at most, or five and a badge for the rest.
struct MiniDockLayout {
    QList<DockItem> icons;
    // Applications behind the badge; 0 means no badge.
    int hiddenCount = 0;

    bool hasBadge() const { return hiddenCount > 0; }
    // Icons plus the badge's place; the wave is spread over these.
    int slotCount() const { return static_cast<int>(icons.size()) + (hasBadge() ? 1 : 0); }
    // "+" and the number of applications not shown.
    QString badgeText() const;
};

inline constexpr int miniDockMaxIcons = 6;
inline constexpr int miniDockIconsBeforeBadge = 5;

MiniDockLayout miniDockLayout(const QList<DockItem>& items);

// How high icon `index` of a strip of `slotCount` rises in the hover wave, from 0 to 1: a sine arch over the
// strip, so the middle rises most and a lone icon rises fully.
qreal waveAmount(int index, int slotCount);

} // namespace MenuPanelModel
