/*
 * Sizes the disc and its symbol from one side length and repaints whenever the bounce reports a
 * change. Hovering reaches the painting by two routes: the hover progress sets the disc's opacity,
 * and the bounce sets the symbol's scale.
 */
#include "look/IconButton.h"

#include "look/Metrics.h"
#include "look/Symbols.h"
#include "look/Theme.h"
#include "platform/Platform.h"

#include <QPainter>
#include <cmath>

namespace m = Metrics::iconButton;

IconButton::IconButton(QString symbol, const QString& help, qreal size, std::function<void()> action,
                       QWidget* parent)
    : PressScaleButton(PressScaleStyle{m::pressedScale}, parent), m_symbol(std::move(symbol)), m_size(size),
      m_action(std::move(action)), m_bounce(this) {
    setToolTip(help);
    setAccessibleName(help);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(&m_bounce, &SymbolBounce::changed, this, qOverload<>(&QWidget::update));
    connect(this, &QAbstractButton::clicked, this, [this] {
        platform::performHaptic(platform::HapticPattern::alignment);
        if (m_action) m_action();
    });
}

QSize IconButton::sizeHint() const {
    // Rounds up so that a fractional size still fits: 27.5 asks for 28.
    const int side = int(std::ceil(m_size));
    return {side, side};
}

void IconButton::hoverChanged(bool) {
    m_bounce.play();
}

void IconButton::paintLabel(QPainter& painter, const QRectF& rect) {
    const qreal side = qMin(m_size, qMin(rect.width(), rect.height()));
    const QRectF disc(rect.center().x() - side / 2, rect.center().y() - side / 2, side, side);
    const QColor primary = Theme::primary(palette());
    // Blends linearly from 0.07 at rest to 0.14 at full hover, so halfway gives 0.105.
    const qreal fill = m::fillOpacity + (m::fillHoverOpacity - m::fillOpacity) * hoverProgress();
    painter.setPen(Qt::NoPen);
    painter.setBrush(Theme::withOpacity(primary, fill));
    painter.drawEllipse(disc);
    painter.save();
    // With the origin moved to the disc's centre first, the scale works about that point and the
    // symbol bounces in place.
    painter.translate(disc.center());
    painter.scale(m_bounce.scale(), m_bounce.scale());
    Symbols::paint(painter, QPointF(0, 0), m_symbol, side * m::symbolFactor, QFont::DemiBold, primary);
    painter.restore();
}
