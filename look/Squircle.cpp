/*
 * Walks the angle once round the centre and joins the bent cosine and sine points with straight
 * lines.
 */
#include "look/Squircle.h"

#include "look/Metrics.h"

#include <cmath>
#include <numbers>

QPainterPath squirclePath(const QRectF& rect) {
    const QPointF c = rect.center();
    const qreal a = rect.width() / 2, b = rect.height() / 2;
    // A fractional power of a negative number is NaN, so the power takes the magnitude and the
    // sign is put back.
    auto curve = [](qreal v) { return std::copysign(std::pow(std::abs(v), Metrics::squircle::exponent), v); };
    QPainterPath path;
    path.moveTo(c.x() + a, c.y());
    for (int i = 1; i <= Metrics::squircle::segments; ++i) {
        const qreal t = 2 * std::numbers::pi * i / Metrics::squircle::segments;
        path.lineTo(c.x() + a * curve(std::cos(t)), c.y() + b * curve(std::sin(t)));
    }
    path.closeSubpath();
    return path;
}
