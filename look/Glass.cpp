#include "look/Glass.h"

#include "look/Metrics.h"
#include "look/Theme.h"

#include <QPainter>

QPainterPath roundedRect(const QRectF& rect, qreal radius) {
    const qreal r = qMin(radius, qMin(rect.width(), rect.height()) / 2);
    QPainterPath path;
    path.addRoundedRect(rect, r, r);
    return path;
}

QPainterPath capsule(const QRectF& rect) {
    return roundedRect(rect, qMin(rect.width(), rect.height()) / 2);
}

void paintGlass(QPainter& painter, const QPainterPath& shape, const std::optional<QColor>& tint,
                qreal tintOpacity, GlassInteraction interaction) {
    namespace m = Metrics::glass;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);

    const qreal fill = m::fillOpacity + m::hoverBoost * interaction.hover + m::pressBoost * interaction.press;
    painter.setBrush(Theme::withOpacity(Qt::white, fill));
    painter.drawPath(shape);
    if (tint) {
        painter.setBrush(Theme::withOpacity(*tint, tintOpacity));
        painter.drawPath(shape);
    }
    QLinearGradient highlight(0, 0, 0, 1);
    highlight.setCoordinateMode(QGradient::ObjectBoundingMode);
    highlight.setColorAt(0, Theme::withOpacity(Qt::white, m::highlightOpacity));
    highlight.setColorAt(m::highlightReach, Theme::clear(Qt::white));
    painter.setBrush(highlight);
    painter.drawPath(shape);

    // A hairline just inside the edge, bright at the top where light falls on it.
    const QRectF bounds = shape.boundingRect();
    QLinearGradient edge(bounds.topLeft(), bounds.bottomLeft());
    edge.setColorAt(0, Theme::withOpacity(Qt::white, m::borderTopOpacity));
    edge.setColorAt(1, Theme::withOpacity(Qt::white, m::borderBottomOpacity));
    painter.setClipPath(shape, Qt::IntersectClip);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QBrush(edge), 2 * m::borderWidth));
    painter.drawPath(shape);
    painter.restore();
}

void glassCard(QPainter& painter, const QRectF& rect, const std::optional<QColor>& tint, bool interactive,
               qreal cornerRadius, GlassInteraction interaction) {
    paintGlass(painter, roundedRect(rect, cornerRadius), tint, Metrics::glass::tintOpacity,
               interactive ? interaction : GlassInteraction{});
}
