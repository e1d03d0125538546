/*
 * Draws through premultiplied off-screen images sized in device pixels. The two layer functions
 * paint into a transparent image and blend it once onto the target, while prepareFrame() and
 * copyExposed() serve a picture kept between paints: the first readies it, the second copies out
 * the parts exposed.
 */
#include "look/Layer.h"

#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QRegion>

qreal targetPixelRatio(QPainter& painter) {
    const QPaintDevice* target = painter.paintEngine() ? painter.paintEngine()->paintDevice() : nullptr;
    return target ? target->devicePixelRatioF() : 1.0;
}

void paintAsLayer(QPainter& painter, const QSize& size, qreal opacity,
                  const std::function<void(QPainter&)>& paint) {
    if (opacity >= 1) {
        paint(painter);
        return;
    }
    const qreal devicePixelRatio = targetPixelRatio(painter);
    QImage layer((QSizeF(size) * devicePixelRatio).toSize(), QImage::Format_ARGB32_Premultiplied);
    layer.setDevicePixelRatio(devicePixelRatio);
    layer.fill(Qt::transparent);
    {
        // The scope ends this painter before the layer is drawn onto the target.
        QPainter layerPainter(&layer);
        paint(layerPainter);
    }
    painter.save();
    // Multiplied in, so nested fades combine: 0.5 within 0.5 gives 0.25.
    painter.setOpacity(painter.opacity() * opacity);
    painter.drawImage(QPointF(0, 0), layer);
    painter.restore();
}

void paintAsMaskedLayer(QPainter& painter, const QRectF& area, qreal opacity, const QBrush& mask,
                        const std::function<void(QPainter&)>& paint) {
    // Grows outward to whole coordinates: 0.4 to 10.2 becomes 0 to 11.
    const QRect bounds = area.toAlignedRect();
    if (bounds.isEmpty() || opacity <= 0) return;
    const qreal devicePixelRatio = targetPixelRatio(painter);
    QImage layer((QSizeF(bounds.size()) * devicePixelRatio).toSize(), QImage::Format_ARGB32_Premultiplied);
    layer.setDevicePixelRatio(devicePixelRatio);
    layer.fill(Qt::transparent);
    {
        QPainter layerPainter(&layer);
        layerPainter.setRenderHints(painter.renderHints());
        // Lets `paint` and the mask keep the outer painter's coordinates, with the top-left of
        // `bounds` landing on the layer's origin.
        layerPainter.translate(-bounds.topLeft());
        paint(layerPainter);
        // Must follow `paint`: this mode scales the alpha already in the layer by the mask's.
        layerPainter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        layerPainter.fillRect(bounds, mask);
    }
    painter.save();
    painter.setOpacity(painter.opacity() * opacity);
    painter.drawImage(bounds.topLeft(), layer);
    painter.restore();
}

void copyExposed(QPainter& painter, const QRegion& region, const QImage& picture, qreal dpr) {
    painter.save();
    for (const QRect& area : region) {
        painter.setClipRect(area);
        // The source rectangle is in image pixels: at a ratio of 2, a 10 by 10 area at (5, 5)
        // reads 20 by 20 pixels from (10, 10).
        painter.drawImage(area, picture, QRectF(QPointF(area.topLeft()) * dpr, QSizeF(area.size()) * dpr));
    }
    painter.restore();
}

bool prepareFrame(QImage& frame, const QSize& size, qreal dpr, bool& stale) {
    const QSize pixels = (QSizeF(size) * dpr).toSize();
    // The ratio is compared too, since 100 at 2 and 200 at 1 have equal pixel sizes.
    if (frame.size() != pixels || frame.devicePixelRatio() != dpr) {
        frame = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        frame.setDevicePixelRatio(dpr);
    } else if (!stale) {
        return false;
    }
    stale = false;
    frame.fill(Qt::transparent);
    return true;
}
