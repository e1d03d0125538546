#include "menubar/MenuPanelModel.h"

#include "engine/ModeStore.h"
#include "engine/SwerlController.h"

#include <QtMath>

namespace MenuPanelModel {

namespace {

// Digits 1 to 9 belong to the first nine modes; the tenth mode on has no key.
constexpr qsizetype keyedModes = 9;

} // namespace

Inputs Inputs::read(const ModeStore& store, const SwerlController& swerler) {
    return {store.modes(), store.activeModeID(), store.defaultItems(), store.restoreOnQuit(),
            swerler.isSwerling()};
}

std::optional<DockMode> Inputs::activeMode() const {
    if (!activeModeID) return std::nullopt;
    for (const DockMode& mode : modes)
        if (mode.id == *activeModeID) return mode;
    return std::nullopt;
}

QList<Card> cards(const Inputs& inputs) {
    QList<Card> list;
    list.reserve(inputs.modes.size() + 1);

    Card defaultCard;
    defaultCard.title = defaultTitle;
    defaultCard.subtitle = defaultSubtitle;
    defaultCard.items = inputs.defaultItems;
    defaultCard.active = !inputs.activeModeID.has_value();
    defaultCard.busy = inputs.isSwerling;
    defaultCard.shortcut = QStringLiteral("0");
    list.append(defaultCard);

    for (qsizetype i = 0; i < inputs.modes.size(); ++i) {
        const DockMode& mode = inputs.modes.at(i);
        Card card;
        card.target = mode.id;
        card.title = mode.name;
        card.subtitle = QString::number(mode.appCount()) + QStringLiteral(" apps");
        card.symbol = mode.symbol;
        card.tint = mode.tint;
        card.items = mode.items;
        card.active = inputs.activeModeID == mode.id;
        card.busy = inputs.isSwerling;
        if (i < keyedModes) card.shortcut = QString::number(i + 1);
        list.append(card);
    }
    return list;
}

QString stateLine(const Inputs& inputs) {
    const auto mode = inputs.activeMode();
    return mode ? QStringLiteral("Modo ") + mode->name : defaultTitle;
}

QString menuBarLabelText(const Inputs& inputs) {
    const auto mode = inputs.activeMode();
    return QStringLiteral("Quorvane, ") + (mode ? mode->name : defaultTitle);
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
        layout.icons = apps.first(miniDockIconsBeforeBadge);
        layout.hiddenCount = static_cast<int>(apps.size()) - miniDockIconsBeforeBadge;
    }
    return layout;
}

qreal waveAmount(int index, int slotCount) {
    const int m = slotCount >= 2 ? slotCount : 1;
    return qSin(M_PI * (index + 0.5) / m);
}

} // namespace MenuPanelModel
