/*
 * Turns pointer events and the button's pressed and released signals into targets for two springs,
 * whose value changes schedule repaints. Enter, move and leave events all go through setHovered,
 * so the hover flag and its spring change together. Key presses are offered to KeyboardNavigation
 * first, and focus changes are reported to FocusRing with their reason.
 */
#include "look/AnimatedButton.h"

#include "look/FocusRing.h"
#include "look/KeyboardNavigation.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

AnimatedButton::AnimatedButton(const Spring& spring, QWidget* parent)
    : QAbstractButton(parent), m_hover(spring, this), m_press(spring, this) {
    setAttribute(Qt::WA_TranslucentBackground);
    connect(&m_hover, &SpringAnimation::valueChanged, this, qOverload<>(&QWidget::update));
    connect(&m_press, &SpringAnimation::valueChanged, this, qOverload<>(&QWidget::update));
    connect(this, &QAbstractButton::pressed, this, [this] { m_press.animateTo(1); });
    connect(this, &QAbstractButton::released, this, [this] { m_press.animateTo(0); });
}

void AnimatedButton::enterEvent(QEnterEvent* event) {
    QAbstractButton::enterEvent(event);
    setHovered(hoverArea(event->position().toPoint()));
}

void AnimatedButton::leaveEvent(QEvent* event) {
    QAbstractButton::leaveEvent(event);
    setHovered(false);
}

void AnimatedButton::mouseMoveEvent(QMouseEvent* event) {
    QAbstractButton::mouseMoveEvent(event);
    // A pressed button can still receive moves from outside itself, and the default hoverArea
    // accepts any position, so without underMouse() such a move could turn hover back on.
    if (underMouse()) setHovered(hoverArea(event->position().toPoint()));
}

void AnimatedButton::keyPressEvent(QKeyEvent* event) {
    if (!KeyboardNavigation::buttonKey(*this, *event)) QAbstractButton::keyPressEvent(event);
}

void AnimatedButton::focusInEvent(QFocusEvent* event) {
    FocusRing::focusedBy(*this, event->reason());
    QAbstractButton::focusInEvent(event);
}

QRectF AnimatedButton::focusRingRect() const {
    return QRectF(rect());
}

qreal AnimatedButton::focusRingRadius() const {
    const QRectF r = focusRingRect();
    return qMin(r.width(), r.height()) / 2;
}

void AnimatedButton::paintFocusRing(QPainter& painter) const {
    FocusRing::paintIfShown(painter, *this, focusRingRect(), focusRingRadius());
}

bool AnimatedButton::hoverArea(const QPoint&) const {
    return true;
}

void AnimatedButton::setHovered(bool hovered) {
    // Repeated moves stop here, so the spring is not retargeted and hoverChanged runs only on a
    // real change.
    if (m_hovered == hovered) return;
    m_hovered = hovered;
    m_hover.animateTo(hovered ? 1 : 0);
    hoverChanged(hovered);
}

void AnimatedButton::hoverChanged(bool) {}

void AnimatedButton::scaleAbout(QPainter& painter, const QRectF& rect, qreal factor) {
    const QPointF c = rect.center();
    // The call made last acts on points first. With the centre at x = 50 and a factor of 0.9, x =
    // 100 becomes 50, then 45, then 95. The transform stays on the painter, so the caller saves
    // and restores it.
    painter.translate(c);
    painter.scale(factor, factor);
    painter.translate(-c);
}
