/*
 * Measures and draws an optional symbol followed by text as one centred group; paint() centres by
 * the width from size(), so both must count the symbol's room alike or the label drifts sideways.
 */
#include "look/ButtonLabel.h"

#include "look/Metrics.h"
#include "look/Symbols.h"

#include <QFontMetricsF>
#include <QPainter>

namespace {
qreal fontSize(const QFont& font) {
    // pixelSize() is -1 for a font set in points, and the point size is used then.
    return font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF();
}
qreal symbolRoom(const QFont& font) {
    return fontSize(font) * (1 + Metrics::symbol::labelSpacing);
}
} // namespace

QSizeF ButtonLabel::size(const QFont& font) const {
    const QFontMetricsF metrics(font);
    qreal width = metrics.horizontalAdvance(text);
    // A symbol with no text after it takes its own width without the gap.
    if (symbol) width += text.isEmpty() ? fontSize(font) : symbolRoom(font);
    return {width, qMax(metrics.height(), symbol ? fontSize(font) : 0.0)};
}

void ButtonLabel::paint(QPainter& painter, const QRectF& rect, const QFont& font, const QColor& color) const {
    const QSizeF need = size(font);
    qreal x = rect.center().x() - need.width() / 2;
    if (symbol) {
        const qreal s = fontSize(font);
        Symbols::paint(painter, QPointF(x + s / 2, rect.center().y()), *symbol, s,
                       QFont::Weight(font.weight()), color);
        x += text.isEmpty() ? s : symbolRoom(font);
    }
    if (text.isEmpty()) return;
    const QFontMetricsF metrics(font);
    painter.save();
    painter.setFont(font);
    painter.setPen(color);
    // drawText() wants the baseline, not the top: a centre at 20, a height of 16 and an ascent of
    // 12 give 20 - 8 + 12 = 24.
    const qreal baseline = rect.center().y() - metrics.height() / 2 + metrics.ascent();
    painter.drawText(QPointF(x, baseline), text);
    painter.restore();
}
