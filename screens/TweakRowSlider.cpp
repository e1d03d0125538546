#include "screens/TweakRowSlider.h"

#include "app/Glass.h"
#include "app/Theme.h"

#include <QPainter>
#include <QWheelEvent>

namespace m = Metrics::tweakSlider;

TweakRowSlider::TweakRowSlider(QWidget* parent) : QSlider(Qt::Horizontal, parent) {
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
}

QSize TweakRowSlider::sizeHint() const {
    return QSize(QSlider::sizeHint().width(), int(m::knobSide) + 4);
}

void TweakRowSlider::wheelEvent(QWheelEvent* event) {
    event->ignore();
}

void TweakRowSlider::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled()) p.setOpacity(m::disabledOpacity);
    const qreal cy = height() / 2.0;
    const qreal left = m::knobSide / 2;
    const qreal right = width() - m::knobSide / 2;
    const QRectF track(left, cy - m::trackHeight / 2, right - left, m::trackHeight);
    p.fillPath(capsule(track), Theme::withOpacity(Theme::primary(palette()), m::trackOpacity));
    const qreal span = maximum() - minimum();
    const qreal fraction = span > 0 ? (value() - minimum()) / span : 0;
    const qreal knobX = left + fraction * (right - left);
    const QRectF filled(left, track.top(), knobX - left, m::trackHeight);
    if (filled.width() > 0) p.fillPath(capsule(filled), Theme::accentGradient);
    const QRectF knob(knobX - m::knobSide / 2, cy - m::knobSide / 2, m::knobSide, m::knobSide);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, int(255 * m::knobShadowOpacity)));
    p.drawEllipse(knob.translated(0, 1));
    p.setBrush(Qt::white);
    p.drawEllipse(knob);
}
