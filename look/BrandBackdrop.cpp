/*
 * Fills a rectangle with a base colour and two radial glows, and keeps the result as an image in
 * device pixels, so that later paint events copy the exposed part instead of working out the
 * gradients again.
 */
#include "look/BrandBackdrop.h"

#include "look/Layer.h"
#include "look/Metrics.h"
#include "look/Theme.h"

#include <QPaintEvent>
#include <QPainter>
#include <QRadialGradient>

void paintBrandBackdrop(QPainter& painter, const QRectF& rect) {
    painter.save();
    painter.fillRect(rect, Theme::backdropBase);

    QRadialGradient glow(rect.bottomRight(), Metrics::backdrop::glowRadius);
    glow.setStops(Theme::evenStops(
        {Theme::backdropGlowInner, Theme::backdropGlowOuter, Theme::clear(Theme::backdropGlowOuter)}));
    painter.fillRect(rect, glow);

    QRadialGradient corner(rect.topLeft(), Metrics::backdrop::cornerGlowRadius);
    corner.setStops(Theme::evenStops({Theme::backdropCornerGlow, Theme::clear(Theme::backdropCornerGlow)}));
    painter.fillRect(rect, corner);
    painter.restore();
}

BrandBackdrop::BrandBackdrop(QWidget* parent) : QWidget(parent) {
    // With this attribute Qt does not clear the widget before painting, so paintEvent has to cover
    // all that it exposes.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void BrandBackdrop::paintEvent(QPaintEvent* event) {
    const qreal dpr = devicePixelRatioF();
    const QSize pixels = (QSizeF(size()) * dpr).toSize();
    // Both are compared because the pixel count alone can hide a new ratio: 200 units at ratio 1
    // and 100 at ratio 2 both give 200 pixels.
    if (m_cache.size() != pixels || m_cache.devicePixelRatio() != dpr) {
        m_cache = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        m_cache.setDevicePixelRatio(dpr);
        QPainter cache(&m_cache);
        paintBrandBackdrop(cache, QRectF(QPointF(0, 0), QSizeF(size())));
    }
    QPainter p(this);
    copyExposed(p, event->region(), m_cache, dpr);
}
