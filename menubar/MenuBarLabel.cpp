#include "menubar/MenuBarLabel.h"

#include "engine/ModeStore.h"
#include "engine/SwerlController.h"
#include "menubar/MenuPanelModel.h"

#include <QSystemTrayIcon>

MenuBarLabel::MenuBarLabel(ModeStore& store, SwerlController& swerler, QObject* parent)
    : QObject(parent), m_store(store), m_swerler(swerler) {
    connect(&store, &ModeStore::activeModeChanged, this, &MenuBarLabel::refresh);
    connect(&swerler, &SwerlController::isSwerlingChanged, this, &MenuBarLabel::refresh);
    m_switching = swerler.isSwerling();
    m_text = MenuPanelModel::menuBarLabelText(MenuPanelModel::Inputs::read(store, swerler));
}

void MenuBarLabel::setColor(const QColor& color) {
    if (m_color == color) return;
    m_color = color;
    apply();
    emit changed();
}

void MenuBarLabel::attach(QSystemTrayIcon* tray) {
    m_tray = tray;
    apply();
}

void MenuBarLabel::refresh() {
    const bool switching = m_swerler.isSwerling();
    const QString text = MenuPanelModel::menuBarLabelText(MenuPanelModel::Inputs::read(m_store, m_swerler));
    if (switching == m_switching && text == m_text) return;
    m_switching = switching;
    m_text = text;
    apply();
    emit changed();
}

void MenuBarLabel::apply() {
    if (!m_tray) return;
    m_tray->setIcon(icon());
    m_tray->setToolTip(m_text);
}
