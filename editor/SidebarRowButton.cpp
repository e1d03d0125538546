/*
 * Takes clicks only inside the rounded row shape, so its cut corners do not react, while the focus
 * ring gets the full rectangle and the same radius.
 */
#include "editor/SidebarRowButton.h"

#include "editor/SidebarRowParts.h"

#include <QPainterPath>

namespace m = Metrics::sidebarRow;

SidebarRowButton::SidebarRowButton(QWidget* parent)
    : PressScaleButton(PressScaleStyle{m::pressedScale}, parent) {}

bool SidebarRowButton::hitButton(const QPoint& pos) const {
    return SidebarPaint::rowShape(rect()).contains(pos);
}

QRectF SidebarRowButton::focusRingRect() const {
    return QRectF(rect());
}

qreal SidebarRowButton::focusRingRadius() const {
    return m::radius;
}
