#pragma once

#include "look/MenuBarGlyph.h"

#include <QColor>
#include <QIcon>
#include <QObject>
#include <QPointer>
#include <QString>

class ModeStore;
class QSystemTrayIcon;
class SwerlController;

namespace platform {
class Desktop;
}

// The program's item in the menu bar: its glyph, idle or in the wave of a running switch, with the active
// mode's name as its text.
// It observes the store, the controller and the desktop (none owned; each must outlive it; no desktop
// where the program runs on none) and keeps the tray items it is attached to up to date.
class MenuBarLabel : public QObject {
    Q_OBJECT
public:
    MenuBarLabel(ModeStore& store, SwerlController& swerler, const platform::Desktop* desktop,
                 QObject* parent = nullptr);

    bool isSwitching() const { return m_switching; }
    QIcon icon() const { return MenuBarGlyph::icon(m_switching, m_color); }
    // "Quorvane, " and the active mode's name or "Default"; the tray's tooltip and accessible text.
    const QString& text() const { return m_text; }

    // The colour the glyph is drawn in, since a tray host does not tint the icon as a menu bar tints a
    // template image: the text colour the tray publishes for its panel, else the desktop's (the
    // application palette's window text). It follows a change of either theme.
    const QColor& color() const { return m_color; }

    // Keeps `tray`'s icon and tooltip in step with the label; the tray is not owned.
    void attach(QSystemTrayIcon* tray);

signals:
    // The icon or the text changed.
    void changed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refresh();
    QColor desktopTextColor() const;
    void followDesktop();
    void apply();

    ModeStore& m_store;
    SwerlController& m_swerler;
    const platform::Desktop* m_desktop;
    bool m_switching = false;
    QString m_text;
    QColor m_color;
    QPointer<QSystemTrayIcon> m_tray;
};
