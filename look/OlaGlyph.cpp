/*
 * Builds the mark as one path, scaling its own units to the largest size that fits the rectangle.
 */
#include "look/OlaGlyph.h"

#include "look/Metrics.h"
#include "look/Squircle.h"

#include <algorithm>

qreal OlaGlyph::unit(const QRectF& rect) {
    return std::min(rect.width() / Metrics::ola::unitsWide, rect.height() / Metrics::ola::unitsHigh);
}

QPainterPath OlaGlyph::path(const QRectF& rect) const {
    namespace m = Metrics::ola;
    const qreal s = unit(rect);
    const qreal x0 = rect.center().x() - m::unitsWide / 2 * s;
    const qreal y0 = rect.center().y() - m::unitsHigh / 2 * s;

    QPainterPath mark;
    // Winding fill keeps areas where shapes overlap filled; the odd-even default would cut holes
    // there.
    mark.setFillRule(Qt::WindingFill);
    mark.addRoundedRect(QRectF(x0 + m::barLeft * s, y0 + m::barTop * s, m::barWidth * s, m::barHeight * s),
                        m::barRadius * s, m::barRadius * s);
    for (int i = 0; i < m::tiles; ++i) {
        const bool isRaised = raised == i;
        const qreal side = isRaised ? m::raisedTileSide : m::tileSide;
        const qreal raise = isRaised ? m::raise : 0;
        const qreal l = i < lift.size() ? lift[i] : 0;
        const qreal left = x0 + (m::firstTileCentre + m::tileStride * i - side / 2) * s;
        // Lifts count upwards but y grows downwards, hence the subtraction. In a mark 16 units
        // high, a tile of side 4 whose lift, raise and base add up to 6 has its top at 6 and its
        // bottom at 10.
        const qreal top = y0 + (m::unitsHigh - (l + raise + m::tileBase) - side) * s;
        mark.addPath(squirclePath(QRectF(left, top, side * s, side * s)));
    }
    return mark;
}
