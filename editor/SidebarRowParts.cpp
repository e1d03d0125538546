/*
 * Draws the pieces of a sidebar row with plain functions that keep no state between calls. The
 * callers pass the painter, a rectangle and the content; sizes and opacities come from
 * Metrics::sidebarRow. Functions that change the painter here wrap that in save() and restore(),
 * so the pieces can be drawn one after another in the order the caller wants them stacked.
 */
#include "editor/SidebarRowParts.h"

#include "look/Blur.h"
#include "look/Glass.h"
#include "look/Metrics.h"
#include "look/ModeTitleLines.h"
#include "look/OlaGlyph.h"
#include "look/Symbols.h"
#include "look/Theme.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QtMath>

namespace m = Metrics::sidebarRow;

namespace SidebarPaint {

QPainterPath rowShape(const QRectF& rect) {
    return roundedRect(rect, m::radius);
}

void selectionPill(QPainter& painter, const QRectF& rect, const QList<QColor>& tint) {
    // Both gradients below read tint[0] and tint[1], so an empty or one-colour list must not get
    // here; the check exists in debug builds only.
    Q_ASSERT_X(tint.size() >= 2, "selectionPill", "the pill needs two tint colours");
    const QPainterPath shape = rowShape(rect);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    ::paintShadow(painter, shape, Theme::withOpacity(tint[0], m::pillShadowOpacity), m::pillShadowRadius,
                  QPointF(0, m::pillShadowOffsetY));

    // Start and end share the same y, so the colour changes only from left to right. The fill is
    // translucent and lies over the shadow already drawn.
    QLinearGradient fill(rect.left(), 0, rect.right(), 0);
    fill.setColorAt(0, Theme::withOpacity(tint[0], m::pillFillLeadingOpacity));
    fill.setColorAt(1, Theme::withOpacity(tint[1], m::pillFillTrailingOpacity));
    painter.fillPath(shape, fill);

    // Inside the edge: the path is inset by half the line.
    const qreal half = m::pillStrokeWidth / 2;
    QLinearGradient edge(rect.topLeft(), rect.bottomRight());
    edge.setColorAt(0, Theme::withOpacity(tint[0], m::pillStrokeStartOpacity));
    edge.setColorAt(1, Theme::withOpacity(tint[1], m::pillStrokeEndOpacity));
    painter.setPen(QPen(QBrush(edge), m::pillStrokeWidth));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(roundedRect(rect.adjusted(half, half, -half, -half), m::radius - half));
    painter.restore();
}

// The shadow is shifted downwards only, so this is what the bottom side needs: the blur's margin
// for radius 12, plus 3. The other sides need less.
qreal pillShadowRoom() {
    return blurMargin(m::pillShadowRadius) + m::pillShadowOffsetY;
}

namespace {

QFont titleFont() {
    return Theme::systemFont(m::titleSize, QFont::DemiBold);
}

// Both the measuring and the painting of the two lines go through here, so the height callers
// reserve comes from the same sizes and spacing that are drawn.
ModeTitleLines rowLines(const QString& title, const QString& subtitle, qreal active,
                        const QColor& activeColor) {
    return {title, subtitle, activeColor, active, m::titleSize, m::subtitleSize, m::textSpacing};
}

} // namespace

// Asked with empty texts, so one height serves the rows whatever their titles say.
qreal rowTextHeight() {
    return rowLines({}, {}, 0, {}).height();
}

void rowText(QPainter& painter, const QRectF& rect, const QPalette& palette, const QString& title,
             const QString& subtitle, qreal active, const QColor& activeColor) {
    // Of the rectangle's vertical extent only the middle counts; a rectangle lower than
    // rowTextHeight() does not shrink the lines.
    rowLines(title, subtitle, active, activeColor)
        .paint(painter, palette, rect.left(), rect.center().y(), rect.width());
}

void rowTitle(QPainter& painter, const QRectF& rect, const QPalette& palette, const QString& title) {
    const QFont font = titleFont();
    painter.save();
    painter.setFont(font);
    painter.setPen(Theme::primary(palette));
    // Measured with the same font that is set on the painter; otherwise the shortened title could
    // still run past the rectangle.
    painter.drawText(rect, Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetricsF(font).elidedText(title, Qt::ElideRight, rect.width()));
    painter.restore();
}

namespace {

// Takes only the centre from `rect`: a side of 18 in a rectangle 200 by 40 at the origin starts at
// (91, 11). A rectangle smaller than the side is overrun evenly on both sides.
QRectF centredSquare(const QRectF& rect, qreal side) {
    return {rect.center().x() - side / 2, rect.center().y() - side / 2, side, side};
}

} // namespace

void plainGlyphPlate(QPainter& painter, const QRectF& rect) {
    const QRectF plate = centredSquare(rect, m::glyphSize);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Theme::withOpacity(Qt::white, m::plateFillOpacity));
    painter.drawEllipse(plate);
    const qreal half = m::plateStrokeWidth / 2;
    // Without clearing the brush the second ellipse would fill the plate again and make it
    // brighter. The inset of half a line keeps the outline within the 26 across.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Theme::withOpacity(Qt::white, m::plateStrokeOpacity), m::plateStrokeWidth));
    painter.drawEllipse(plate.adjusted(half, half, -half, -half));
    painter.restore();
}

void plateOla(QPainter& painter, const QRectF& plate) {
    // Centred on the plate by its own size, 15 by 11, whatever the size of `plate`.
    const QRectF frame(plate.center().x() - m::plateOlaWidth / 2, plate.center().y() - m::plateOlaHeight / 2,
                       m::plateOlaWidth, m::plateOlaHeight);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Theme::brandGradient);
    painter.drawPath(OlaGlyph{{0, 0, 0, 0}, Metrics::ola::brandRaisedTile}.path(frame));
    painter.restore();
}

void plateSymbol(QPainter& painter, const QRectF& plate, const QString& symbol) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    Symbols::paint(painter, plate.center(), symbol, m::plateSymbolSize, QFont::DemiBold,
                   Theme::topToBottom({Theme::lilac, Theme::violet}));
    painter.restore();
}

void keycap(QPainter& painter, const QRectF& rect, const QPalette& palette, const QString& label) {
    const QRectF cap = centredSquare(rect, m::keycapSize);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(roundedRect(cap, m::keycapRadius), Theme::withOpacity(Qt::white, m::keycapFillOpacity));
    painter.setFont(Theme::roundedFont(m::keycapTextSize, QFont::Bold));
    painter.setPen(Theme::secondary(palette));
    painter.drawText(cap, Qt::AlignCenter, label);
    const qreal half = m::keycapStrokeWidth / 2;
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Theme::withOpacity(Qt::white, m::keycapStrokeOpacity), m::keycapStrokeWidth));
    // Drawn after the fill and the label, with the brush cleared so that it covers neither; the
    // radius goes from 5 to 4.75 with the inset of 0.25.
    painter.drawPath(roundedRect(cap.adjusted(half, half, -half, -half), m::keycapRadius - half));
    painter.restore();
}

} // namespace SidebarPaint
