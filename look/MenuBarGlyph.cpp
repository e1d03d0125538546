/*
 * Builds the glyph as a single path from the bar and the tiles and fills it in black. Positions
 * stay y-up until draw() turns them over; image() runs draw() on a transparent canvas and
 * recolours the result, and icon() calls image() once for each pixel ratio.
 */
#include "look/MenuBarGlyph.h"

#include "look/Squircle.h"

#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace MenuBarGlyph {

namespace m = Metrics::menuBarGlyph;

std::array<Square, 4> tiles(bool switching) {
    if (switching)
        return {{{2.8, 5.9, m::tileSide},
                 {7.13, 6.6, m::tileSide},
                 {m::thirdTileCentre - m::tileSide / 2, 6.6, m::tileSide},
                 {15.79, 5.9, m::tileSide}}};
    // The third tile's left edge follows from its centre: 13.16 - 2.05 = 11.11 here, against 13.16
    // - 1.7 = 11.46 at the plain size, so it grows evenly to both sides.
    return {{{2.8, 5.4, m::tileSide},
             {7.13, 5.4, m::tileSide},
             {m::thirdTileCentre - m::raisedTileSide / 2, 6.7, m::raisedTileSide},
             {15.79, 5.4, m::tileSide}}};
}

QRectF bar() {
    return {m::barX, m::barY, m::barWidth, m::barHeight};
}

bool draw(QPainter& painter, bool switching) {
    // A y-up rectangle of the glyph as Qt's y-down rectangle of the same box.
    auto flipped = [](qreal x, qreal y, qreal w, qreal h) { return QRectF(x, m::height - y - h, w, h); };

    QPainterPath glyph;
    glyph.setFillRule(Qt::WindingFill);
    // Turned over, the bar's top edge lies at 16 - 1.5 - 2.8 = 11.7.
    const QRectF b = bar();
    glyph.addRoundedRect(flipped(b.x(), b.y(), b.width(), b.height()), m::barRadius, m::barRadius);
    for (const Square& tile : tiles(switching))
        glyph.addPath(squirclePath(flipped(tile.x, tile.y, tile.side, tile.side)));

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(glyph, Qt::black);
    painter.restore();
    return true;
}

QImage image(bool switching, qreal devicePixelRatio, const QColor& color) {
    // Rounds up so that a fractional ratio cuts nothing off: at 1.25 the width of 27.5 becomes 28.
    const QSize pixels(qCeil(m::width * devicePixelRatio), qCeil(m::height * devicePixelRatio));
    QImage result(pixels, QImage::Format_ARGB32_Premultiplied);
    result.setDevicePixelRatio(devicePixelRatio);
    result.fill(Qt::transparent);
    QPainter painter(&result);
    draw(painter, switching);
    // The glyph is drawn black like a template; its coverage then takes the colour.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    // The rectangle is in points, as the image's ratio scales the painter. Clear pixels stay clear
    // in this mode, so filling the whole box colours the glyph alone and keeps its soft edges.
    painter.fillRect(QRectF(0, 0, m::width, m::height), color);
    return result;
}

QIcon icon(bool switching, const QColor& color) {
    QIcon result;
    for (const qreal ratio : {1.0, 2.0})
        result.addPixmap(QPixmap::fromImage(image(switching, ratio, color)));
    result.setIsMask(true);
    return result;
}

} // namespace MenuBarGlyph
