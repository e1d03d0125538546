/*
 * Keeps a tray icon's glyph and tooltip in step with the active mode, a running switch and the
 * desktop's text colour. Changes arrive by two paths, refresh() for mode and switch and
 * followDesktop() for colour. Each compares with the cached members, stores what differs, then
 * calls apply() and emits changed().
 */
#include "menubar/MenuBarLabel.h"

#include "engine/ModeStore.h"
#include "engine/SwerlController.h"
#include "menubar/MenuPanelModel.h"
#include "platform/Desktop.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPalette>
#include <QSystemTrayIcon>

MenuBarLabel::MenuBarLabel(ModeStore& store, SwerlController& swerler, const platform::Desktop* desktop,
                           QObject* parent)
    : QObject(parent), m_store(store), m_swerler(swerler), m_desktop(desktop) {
    connect(&store, &ModeStore::activeModeChanged, this, &MenuBarLabel::refresh);
    connect(&swerler, &SwerlController::isSwerlingChanged, this, &MenuBarLabel::refresh);
    // The starting state is read directly, with no apply(): no tray is attached yet, and attach()
    // pushes it.
    m_switching = swerler.isSwerling();
    m_text = MenuPanelModel::menuBarLabelText(MenuPanelModel::Inputs::read(store, swerler));
    m_color = desktopTextColor();
    // The desktop's theme reaches the program as a new application palette, the tray's as a new colour.
    qApp->installEventFilter(this);
    if (m_desktop)
        connect(m_desktop, &platform::Desktop::trayTextColourChanged, this, &MenuBarLabel::followDesktop);
}

QColor MenuBarLabel::desktopTextColor() const {
    if (m_desktop)
        if (const std::optional<QColor> panel = m_desktop->trayTextColour()) return *panel;
    return QGuiApplication::palette().color(QPalette::Active, QPalette::WindowText);
}

void MenuBarLabel::followDesktop() {
    const QColor color = desktopTextColor();
    if (m_color == color) return;
    m_color = color;
    apply();
    emit changed();
}

bool MenuBarLabel::eventFilter(QObject* watched, QEvent* event) {
    // A filter on the application object sees other objects' events too, hence the check of
    // `watched`; returning false lets each event go on.
    if (watched == qApp && event->type() == QEvent::ApplicationPaletteChange) followDesktop();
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
    // Stored before apply(), which reads the members through icon() and the tooltip.
    m_switching = switching;
    m_text = text;
    apply();
    emit changed();
}

void MenuBarLabel::apply() {
    // Null before attach() and again once the tray is destroyed, as QPointer clears itself.
    if (!m_tray) return;
    m_tray->setIcon(icon());
    m_tray->setToolTip(m_text);
}
