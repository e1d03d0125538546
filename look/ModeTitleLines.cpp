#include "look/ModeTitleLines.h"

#include "look/ModeTile.h"
#include "look/Theme.h"

#include <QFontMetricsF>
#include <QPainter>

void ModeTitleLines::paint(QPainter& painter, const QPalette& palette, qreal left, qreal centreY,
                           qreal width) const {
    const QFont titleFont = Theme::systemFont(titleSize, QFont::DemiBold);
    const QFont subtitleFont = Theme::systemFont(secondLineSize, QFont::Normal);
    const QFont activeFont = Theme::systemFont(secondLineSize, QFont::DemiBold);
    const QFontMetricsF titleMetrics(titleFont);
    const QFontMetricsF subtitleMetrics(subtitleFont);
    const qreal block = titleMetrics.height() + spacing + subtitleMetrics.height();
    const QRectF titleLine(left, centreY - block / 2, width, titleMetrics.height());
    const QRectF secondLine(left, titleLine.bottom() + spacing, width, subtitleMetrics.height());

    painter.save();
    painter.setFont(titleFont);
    painter.setPen(Theme::primary(palette));
    painter.drawText(titleLine, Qt::AlignLeft | Qt::AlignVCenter,
                     titleMetrics.elidedText(title, Qt::ElideRight, width));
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
