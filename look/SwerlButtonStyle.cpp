/*
 * Measures and draws a tinted capsule button from a snapshot of its state, keeping nothing between
 * calls. paint() takes scale and symbol shift from look() and layers shadow, tint, moving light,
 * label and symbol in that order. It does not apply the opacity from look(); SwerlButton does that
 * to the finished drawing as a whole.
 */
#include "look/SwerlButtonStyle.h"

#include "look/Blur.h"
#include "look/Glass.h"
#include "look/Metrics.h"
#include "look/Mix.h"
#include "look/Symbols.h"
#include "look/Theme.h"

#include <QPainter>
#include <cmath>

namespace m = Metrics::swerlButton;

namespace {

QFont titleFont() {
    return Theme::systemFont(m::textSize, QFont::DemiBold);
}

} // namespace

SwerlButtonStyle::Look SwerlButtonStyle::look(const State& s) {
    return {
        .scale = mix(mix(1.0, m::hoverScale, s.hover), m::pressedScale, s.press),
        .opacity = s.enabled ? 1.0 : m::disabledOpacity,
        .symbolShift = m::symbolHoverShift * s.hover,
    };
}

QSizeF SwerlButtonStyle::capsuleSize(const ButtonLabel& label) const {
    QSizeF content = label.size(titleFont());
    if (symbol)
        content = {content.width() + m::spacing + m::symbolSize, qMax(content.height(), m::symbolSize)};
    return {content.width() + 2 * m::insetHorizontal, content.height() + 2 * m::insetVertical};
}

// A whole number, because SwerlButton turns it into integer margins and a fraction would be lost
// there.
qreal SwerlButtonStyle::shadowRoom() {
    // Two standard deviations of the widest shadow hold all of it that shows.
    return std::ceil(2 * m::shadowHoverRadius * Metrics::blurSigmaPerRadius + m::shadowOffsetY);
}

QRectF SwerlButtonStyle::sheenRect(const QRectF& capsule, qreal sheen) {
    // For a capsule 200 wide, a sheen of -1 puts the light's left edge 200 before the capsule, 0
    // on its leading edge and 1 on its trailing edge.
    return {capsule.left() + capsule.width() * sheen, capsule.top(), capsule.width() * m::sheenWidth,
            capsule.height()};
}

void SwerlButtonStyle::paint(QPainter& painter, const QRectF& capsuleRect, const ButtonLabel& label,
                             const State& state) const {
    Q_ASSERT_X(!tint.isEmpty(), "SwerlButtonStyle::paint", "a tint needs at least one colour");
    // Where asserts are compiled out, this return keeps tint.last() below from reading an empty
    // list.
    if (tint.isEmpty()) return;
    const Look l = look(state);
    const QPainterPath shape = capsule(capsuleRect);

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF c = capsuleRect.center();
    painter.translate(c);
    painter.scale(l.scale, l.scale);
    painter.translate(-c);

    // The shadow blends its resting and hovered drawings, so each is blurred once and cached.
    const QColor shadow = tint.last();
    const QPointF offset(0, m::shadowOffsetY);
    // A spring can overshoot; clamping keeps the two shadow weights between 0 and 1, adding up to
    // 1.
    const qreal hover = qBound(0.0, state.hover, 1.0);
    const qreal base = painter.opacity();
    painter.setOpacity(base * (1 - hover));
    paintShadow(painter, shape, Theme::withOpacity(shadow, m::shadowOpacity), m::shadowRadius, offset);
    painter.setOpacity(base * hover);
    paintShadow(painter, shape, Theme::withOpacity(shadow, m::shadowHoverOpacity), m::shadowHoverRadius,
                offset);
    painter.setOpacity(base);

    // The inner save confines the clip and the additive mode to the tint and the light; the label
    // and symbol keep only the scale.
    painter.save();
    painter.setClipPath(shape, Qt::IntersectClip);
    painter.fillPath(shape, Theme::leadingToTrailing(tint));
    if (const QRectF light = sheenRect(capsuleRect, state.sheen); light.intersects(capsuleRect)) {
        QLinearGradient sweep(light.topLeft(), light.topRight());
        sweep.setStops(
            Theme::evenStops({Theme::clear(Qt::white), Theme::withOpacity(Qt::white, m::sheenPeakOpacity),
                              Theme::clear(Qt::white)}));
        painter.setCompositionMode(QPainter::CompositionMode_Plus);
        painter.fillRect(light, sweep);
    }
    painter.restore();

    const QFont font = titleFont();
    const QSizeF labelSize = label.size(font);
    // Label and symbol are centred as one group. The hover shift is left out of the width, so only
    // the symbol moves.
    const qreal contentWidth = labelSize.width() + (symbol ? m::spacing + m::symbolSize : 0);
    const qreal left = c.x() - contentWidth / 2;
    label.paint(painter, QRectF(left, capsuleRect.top(), labelSize.width(), capsuleRect.height()), font,
                Qt::white);
    if (symbol) {
        const QPointF at(left + labelSize.width() + m::spacing + m::symbolSize / 2 + l.symbolShift, c.y());
        Symbols::paint(painter, at, *symbol, m::symbolSize, QFont::Bold, QBrush(Qt::white));
    }
    painter.restore();
}
