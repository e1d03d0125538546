/*
 * Keeps no state of its own: whether the ring shows rests on the window's WA_KeyboardFocusChange
 * attribute, shared by the widgets in that window, together with the widget's own focus.
 */
#include "look/FocusRing.h"

#include "look/Metrics.h"
#include "look/Theme.h"

#include <QPainter>
#include <QWidget>

namespace m = Metrics::focusRing;

namespace FocusRing {

bool isShown(const QWidget& widget) {
    return widget.hasFocus() && widget.window()->testAttribute(Qt::WA_KeyboardFocusChange);
}

void markKeyboardMove(QWidget& widget) {
    widget.window()->setAttribute(Qt::WA_KeyboardFocusChange);
}

void focusedBy(QWidget& widget, Qt::FocusReason reason) {
    // Other reasons leave the attribute as it is.
    if (reason == Qt::MouseFocusReason) widget.window()->setAttribute(Qt::WA_KeyboardFocusChange, false);
}

void paint(QPainter& painter, const QRectF& rect, qreal radius) {
    const qreal half = m::width / 2;
    // A pen straddles its path, so half its width comes off each side to keep the stroke inside
    // `rect`; a pen of 2 turns a corner radius of 10 into 9.
    const QRectF ring = rect.adjusted(half, half, -half, -half);
    if (ring.isEmpty()) return;
    const qreal r = qBound(0.0, radius - half, qMin(ring.width(), ring.height()) / 2);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Overrides an opacity the caller may have set, so a dimmed control keeps a full ring.
    painter.setOpacity(1);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Theme::withOpacity(Qt::white, m::opacity), m::width));
    painter.drawRoundedRect(ring, r, r);
    painter.restore();
}

void paintIfShown(QPainter& painter, const QWidget& widget, const QRectF& rect, qreal radius) {
    if (isShown(widget)) paint(painter, rect, radius);
}

} // namespace FocusRing
