#pragma once

#include <QRectF>
#include <Qt>

class QPainter;
class QWidget;

// Keyboard focus drawn the same way on every control: a white ring along the control's own outline,
// inside its widget so no parent has to leave room for it. White, as the look marks a chosen swatch,
// so it stands out over the lilac borders that mark an active card.
namespace FocusRing {

// Whether `widget` shows its ring now: it holds the focus and the focus got there by the keyboard. A
// control focused by a click draws none, as the desktop's own controls do.
bool isShown(const QWidget& widget);

// Records that the focus of `widget`'s window moves by the keyboard; for moves a widget makes itself,
// such as the arrow keys between tiles, which Qt does not count as keyboard moves.
void markKeyboardMove(QWidget& widget);

// To be called from a control's focusInEvent: a click that focuses it ends the keyboard's turn in its
// window, so the ring goes until the next keyboard move. Qt keeps the window's keyboard mark otherwise.
void focusedBy(QWidget& widget, Qt::FocusReason reason);

// The ring along a rounded rectangle of corner radius `radius` filling `rect`.
void paint(QPainter& painter, const QRectF& rect, qreal radius);

// paint() when isShown(): the call every control makes at the end of its painting.
void paintIfShown(QPainter& painter, const QWidget& widget, const QRectF& rect, qreal radius);

} // namespace FocusRing
