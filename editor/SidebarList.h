#pragma once

#include "look/SpringAnimation.h"

#include <QColor>
#include <QList>
#include <QPointer>
#include <QRectF>
#include <QWidget>

class SidebarItem;

// The column of the sidebar's rows inside its scroll area. It draws the one selection pill under the
// selected row, and glides it from where it was when the selection moves.
class SidebarList : public QWidget {
public:
    explicit SidebarList(QWidget* parent);

    void select(SidebarItem* row, bool glide);

    QRectF pillRect() const;

    QList<QColor> pillTint() const;

    bool isGliding() const { return m_glide.isRunning(); }

protected:
    void paintEvent(QPaintEvent*) override;

    bool eventFilter(QObject* watched, QEvent* event) override;

    // Before the scroll area, which would scroll with the arrows instead.
    void keyPressEvent(QKeyEvent* event) override;

private:
    QPointer<SidebarItem> m_row;
    QRectF m_from;
    QList<QColor> m_fromTint;
    SpringAnimation m_glide;
};
