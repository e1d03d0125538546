/*
 * Turns a snapshot of the store and the controller into what the panel shows, and a key press into
 * the card it picks. Inputs::read() takes the snapshot and the free functions work only on the
 * values passed in, so a caller reads again after a change. activeMode() settles which name the
 * texts carry; the strip layout and the wave height serve the icons on a card.
 */
#include "menubar/MenuPanelModel.h"

#include "engine/ModeStore.h"
#include "engine/SwerlController.h"

#include <QtMath>

namespace MenuPanelModel {

Inputs Inputs::read(const ModeStore& store, const SwerlController& swerler) {
    return {store.modes(), store.activeModeID(), store.defaultItems(), store.restoreOnQuit(),
            swerler.isSwerling()};
}

std::optional<DockMode> Inputs::activeMode() const {
    if (!activeModeID) return std::nullopt;
    for (const DockMode& mode : modes)
        if (mode.id == *activeModeID) return mode;
    // An id that matches no mode ends like no id at all, so the texts fall back to the Default
    // title.
    return std::nullopt;
}

QList<Card> cards(const Inputs& inputs) {
    return ModeCardList{inputs.modes, inputs.activeModeID, inputs.defaultItems, inputs.isSwerling}.rows();
}

QString stateLine(const Inputs& inputs) {
    const auto mode = inputs.activeMode();
    return mode ? QStringLiteral("Modo ") + mode->name : ModeCardList::defaultTitle;
}

QString menuBarLabelText(const Inputs& inputs) {
    const auto mode = inputs.activeMode();
    return QStringLiteral("Quorvane, ") + (mode ? mode->name : ModeCardList::defaultTitle);
}

QString quitHelp(const Inputs& inputs) {
    // Follows the id, not the mode: an id left by a deleted mode still means the Dock is not the Default.
    if (inputs.restoreOnQuit && inputs.activeModeID)
        return QStringLiteral("Tu Dock vuelve al Default al salir");
    return {};
}

bool showsFirstModeButton(const Inputs& inputs) {
    return inputs.modes.isEmpty();
}

std::optional<qsizetype> cardForKey(const QList<Card>& cards, int key, Qt::KeyboardModifiers modifiers) {
    // The keypad flag is masked out here, so a keypad 3 still counts while Shift+3 does not.
    const Qt::KeyboardModifiers held =
        modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (held != Qt::NoModifier || key < Qt::Key_0 || key > Qt::Key_9) return std::nullopt;
    const QString text = QString::number(key - Qt::Key_0);
    for (qsizetype i = 0; i < cards.size(); ++i)
        if (cards.at(i).shortcut == text) return i;
    return std::nullopt;
}

bool isQuitKey(int key, Qt::KeyboardModifiers modifiers) {
    const Qt::KeyboardModifiers held =
        modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    return key == Qt::Key_Q && held == Qt::ControlModifier;
}

QString MiniDockLayout::badgeText() const {
    return QStringLiteral("+") + QString::number(hiddenCount);
}

MiniDockLayout miniDockLayout(const QList<DockItem>& items) {
    QList<DockItem> apps;
    for (const DockItem& item : items)
        if (item.kind == DockItem::Kind::app) apps.append(item);

    MiniDockLayout layout;
    if (apps.size() <= miniDockMaxIcons) {
        layout.icons = apps;
    } else {
        // Seven applications give five icons and "+2". Six still fit without a badge, so it never
        // reads "+1".
        layout.icons = apps.first(miniDockIconsBeforeBadge);
        layout.hiddenCount = static_cast<int>(apps.size()) - miniDockIconsBeforeBadge;
    }
    return layout;
}

qreal waveAmount(int index, int slotCount) {
    // An empty strip must not divide by zero; a lone icon gets sin(π/2) = 1.
    const int m = slotCount >= 2 ? slotCount : 1;
    // The half step samples each slot at its middle: with six slots, index 0 gives sin(15°) ≈ 0.26
    // and index 2 gives sin(75°) ≈ 0.97.
    return qSin(M_PI * (index + 0.5) / m);
}

} // namespace MenuPanelModel
