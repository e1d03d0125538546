#pragma once

#include "look/PressScaleStyle.h"

// What every row of the sidebar's list shares: the same slight press, and the rounded row shape both for
// the pointer's hits and for the focus ring, so that rows side by side answer alike.
class SidebarRowButton : public PressScaleButton {
    Q_OBJECT
public:
    explicit SidebarRowButton(QWidget* parent = nullptr);

protected:
    bool hitButton(const QPoint& pos) const override;
    QRectF focusRingRect() const override;
    qreal focusRingRadius() const override;
};
