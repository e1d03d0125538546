/*
 * Turns hover, press and enabled state into a scale and opacities, and draws a capsule button from
 * them. Measuring and painting use the same label font, so the size hint matches what is drawn.
 * The widget hands its text, symbol, palette colour and animation progress to the stateless style
 * functions at each paint and draws the focus ring last.
 */
#include "look/QuietButtonStyle.h"

#include "look/Glass.h"
#include "look/Metrics.h"
#include "look/Mix.h"
#include "look/Theme.h"

#include <QEvent>
#include <QPainter>
#include <cmath>

namespace m = Metrics::quietButton;

namespace {
QFont labelFont() {
    return Theme::systemFont(m::textSize, QFont::Medium);
}
} // namespace

QuietButtonStyle::Look QuietButtonStyle::look(const State& s) {
    return {
        .scale = mix(1.0, m::pressedScale, s.press),
        .textOpacity = mix(m::textOpacity, m::textHoverOpacity, s.hover),
        .fillOpacity = m::fillHoverOpacity * s.hover,
        // Nothing in the style marks a disabled button, so it fades like the prominent one.
        .opacity = s.enabled ? 1.0 : m::disabledOpacity,
    };
}

QSizeF QuietButtonStyle::capsuleSize(const ButtonLabel& label) {
    const QSizeF content = label.size(labelFont());
    return {content.width() + 2 * m::insetHorizontal, content.height() + 2 * m::insetVertical};
}

void QuietButtonStyle::paint(QPainter& painter, const QRectF& rect, const ButtonLabel& label,
                             const QColor& primary, const State& state) {
    const Look l = look(state);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Multiplied into the painter's opacity, so a fade set by the caller still counts.
    painter.setOpacity(painter.opacity() * l.opacity);
    const QPointF c = rect.center();
    // Moving the centre to the origin and back makes the button shrink about its middle instead of
    // sliding towards the painter's origin.
    painter.translate(c);
    painter.scale(l.scale, l.scale);
    painter.translate(-c);
    if (l.fillOpacity > 0) painter.fillPath(capsule(rect), Theme::withOpacity(primary, l.fillOpacity));
    label.paint(painter, rect, labelFont(), Theme::withOpacity(primary, l.textOpacity));
    painter.restore();
}

QuietButton::QuietButton(const QString& text, QWidget* parent) : AnimatedButton(Theme::quickSpring, parent) {
    setText(text);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void QuietButton::setLabelSymbol(const std::optional<QString>& symbol) {
    if (m_labelSymbol == symbol) return;
    m_labelSymbol = symbol;
    updateGeometry();
    update();
}

QSize QuietButton::sizeHint() const {
    const QSizeF s = QuietButtonStyle::capsuleSize({text(), m_labelSymbol});
    // Rounded up, since cutting 80.2 down to 80 would leave the label short of room.
    return {int(std::ceil(s.width())), int(std::ceil(s.height()))};
}

void QuietButton::changeEvent(QEvent* event) {
    // Both are read only while painting, so a change shows only after a repaint.
    if (event->type() == QEvent::EnabledChange || event->type() == QEvent::PaletteChange) update();
    AnimatedButton::changeEvent(event);
}

void QuietButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QuietButtonStyle::paint(p, contentsRect(), {text(), m_labelSymbol}, Theme::primary(palette()), state());
    paintFocusRing(p);
}
