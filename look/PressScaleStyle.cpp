/*
 * Paints a button in layers, with the press scaling only the label; the hooks for background and
 * overlay draw nothing unless overridden.
 */
#include "look/PressScaleStyle.h"

#include "look/Theme.h"

#include <QPainter>

PressScaleButton::PressScaleButton(PressScaleStyle style, QWidget* parent)
    : AnimatedButton(Theme::quickSpring, parent), m_style(style) {}

void PressScaleButton::setLabelPainter(LabelPainter painter) {
    m_label = std::move(painter);
    update();
}

void PressScaleButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    paintButton(p);
}

void PressScaleButton::paintButton(QPainter& painter) {
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area = contentsRect();
    paintBackground(painter, area);
    // Saving and restoring confines the scale to the label. Half pressed at a style scale of 0.94,
    // the label is drawn at 0.97 while the overlay and focus ring keep full size.
    painter.save();
    scaleAbout(painter, area, currentScale());
    paintLabel(painter, area);
    painter.restore();
    paintOverlay(painter, area);
    paintFocusRing(painter);
}

void PressScaleButton::paintBackground(QPainter&, const QRectF&) {}

void PressScaleButton::paintLabel(QPainter& painter, const QRectF& rect) {
    if (m_label) m_label(painter, rect, *this);
}

void PressScaleButton::paintOverlay(QPainter&, const QRectF&) {}
