/*
 * Draws a button's label through a supplied callback once the painter is scaled about the contents
 * rectangle, so the callback lays itself out as if unscaled.
 */
#include "app/PressScaleStyle.h"

#include "app/Theme.h"

#include <QPainter>

PressScaleButton::PressScaleButton(PressScaleStyle style, QWidget* parent)
    : AnimatedButton(Theme::quickSpring, parent), m_style(style) {}

void PressScaleButton::setLabelPainter(LabelPainter painter) {
    m_label = std::move(painter);
    update();
}

void PressScaleButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF area = contentsRect();
    scaleAbout(p, area, currentScale());
    paintLabel(p, area);
}

void PressScaleButton::paintLabel(QPainter& painter, const QRectF& rect) {
    // Until a label painter is set, the button draws nothing.
    if (m_label) m_label(painter, rect, *this);
}
