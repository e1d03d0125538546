/*
 * Measures and paints a title with a second line that cross-fades between two texts. Both methods
 * build their fonts with the same helpers, so the measured height matches what is painted.
 */
#include "look/ModeTitleLines.h"

#include "look/ModeTile.h"
#include "look/Theme.h"

#include <QFontMetricsF>
#include <QPainter>

namespace {

QFont titleFontAt(qreal size) {
    return Theme::systemFont(size, QFont::DemiBold);
}
QFont subtitleFontAt(qreal size) {
    return Theme::systemFont(size, QFont::Normal);
}
QFont activeFontAt(qreal size) {
    return Theme::systemFont(size, QFont::DemiBold);
}

// The second line holds the subtitle or "Activo", in two weights: it is as high as either needs.
qreal secondLineHeight(qreal size) {
    return qMax(QFontMetricsF(subtitleFontAt(size)).height(), QFontMetricsF(activeFontAt(size)).height());
}

} // namespace

// Independent of the texts: an empty subtitle keeps its line, and the height stays the same
// throughout the fade.
qreal ModeTitleLines::height() const {
    return QFontMetricsF(titleFontAt(titleSize)).height() + spacing + secondLineHeight(secondLineSize);
}

void ModeTitleLines::paint(QPainter& painter, const QPalette& palette, qreal left, qreal centreY,
                           qreal width) const {
    const QFont titleFont = titleFontAt(titleSize);
    const QFont subtitleFont = subtitleFontAt(secondLineSize);
    const QFont activeFont = activeFontAt(secondLineSize);
    const QFontMetricsF titleMetrics(titleFont);
    const QFontMetricsF subtitleMetrics(subtitleFont);
    const QRectF titleLine(left, centreY - height() / 2, width, titleMetrics.height());
    const QRectF secondLine(left, titleLine.bottom() + spacing, width, secondLineHeight(secondLineSize));

    painter.save();
    painter.setFont(titleFont);
    painter.setPen(Theme::primary(palette));
    painter.drawText(titleLine, Qt::AlignLeft | Qt::AlignVCenter,
                     titleMetrics.elidedText(title, Qt::ElideRight, width));
    // At 0.25 the subtitle is drawn at 75 % and "Activo" at 25 % of the painter's own opacity; at
    // either end only one of them is drawn.
    const qreal a = qBound(0.0, activeProgress, 1.0);
    const qreal base = painter.opacity();
    if (a < 1) {
        painter.setOpacity(base * (1 - a));
        painter.setFont(subtitleFont);
        painter.setPen(Theme::secondary(palette));
        painter.drawText(secondLine, Qt::AlignLeft | Qt::AlignVCenter,
                         subtitleMetrics.elidedText(subtitle, Qt::ElideRight, width));
    }
    if (a > 0) {
        painter.setOpacity(base * a);
        painter.setFont(activeFont);
        painter.setPen(activeColour);
        painter.drawText(secondLine, Qt::AlignLeft | Qt::AlignVCenter, ModeTile::activeText);
    }
    painter.restore();
}
