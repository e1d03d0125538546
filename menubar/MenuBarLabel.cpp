#include "menubar/MenuBarLabel.h"

#include "engine/ModeStore.h"
#include "engine/SwerlController.h"
#include "menubar/MenuPanelModel.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPalette>
#include <QSystemTrayIcon>

MenuBarLabel::MenuBarLabel(ModeStore& store, SwerlController& swerler, QObject* parent)
    : QObject(parent), m_store(store), m_swerler(swerler) {
    connect(&store, &ModeStore::activeModeChanged, this, &MenuBarLabel::refresh);
    connect(&swerler, &SwerlController::isSwerlingChanged, this, &MenuBarLabel::refresh);
    m_switching = swerler.isSwerling();
    m_text = MenuPanelModel::menuBarLabelText(MenuPanelModel::Inputs::read(store, swerler));
    m_color = QGuiApplication::palette().color(QPalette::Active, QPalette::WindowText);
    // The desktop's theme reaches the program as a new application palette.
    qApp->installEventFilter(this);
}

void MenuBarLabel::followPalette() {
    const QColor color = QGuiApplication::palette().color(QPalette::Active, QPalette::WindowText);
    if (m_color == color) return;
    m_color = color;
    apply();
    emit changed();
}

bool MenuBarLabel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == qApp && event->type() == QEvent::ApplicationPaletteChange) followPalette();
    return false;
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
