/*
 * Draws a symbol and its text as shapes filled with one brush, without child widgets. The static
 * measuring and painting functions share one layout and need no widget; the widget's own size hint
 * and paint event go through them.
 */
#include "onboarding/GradientLabel.h"

#include "look/Metrics.h"
#include "look/Symbols.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

GradientLabel::GradientLabel(QString symbol, QString text, QFont font, QBrush brush, QWidget* parent)
    : QWidget(parent), m_symbol(std::move(symbol)), m_text(std::move(text)), m_font(std::move(font)),
      m_brush(std::move(brush)) {
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(m_text);
}

QSizeF GradientLabel::size(const QString& text, const QFont& font) {
    const QFontMetricsF metrics(font);
    // A font set in points reports a pixel size of -1, so its point size is used instead. `paint`
    // must choose the same way, or the text would leave its measured place.
    const qreal s = font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF();
    return {s + s * Metrics::symbol::labelSpacing + metrics.horizontalAdvance(text), metrics.height()};
}

QSize GradientLabel::sizeHint() const {
    const QSizeF s = size(m_text, m_font);
    return {int(std::ceil(s.width())) + 1, int(std::ceil(s.height()))};
}

void GradientLabel::paint(QPainter& painter, const QRectF& rect, const QString& symbol, const QString& text,
                          const QFont& font, const QBrush& brush) {
    const QFontMetricsF metrics(font);
    const qreal s = font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    Symbols::paint(painter, {rect.left() + s / 2, rect.center().y()}, symbol, s, QFont::Weight(font.weight()),
                   brush);
    QPainterPath path;
    // Centres ascent plus descent on the rectangle: height 20 and ascent 15 about y 30 put the
    // baseline at 35.
    const qreal baseline = rect.center().y() - metrics.height() / 2 + metrics.ascent();
    path.addText(rect.left() + s + s * Metrics::symbol::labelSpacing, baseline, font, text);
    painter.fillPath(path, brush);
    painter.restore();
}

void GradientLabel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    paint(p, rect(), m_symbol, m_text, m_font, m_brush);
}
