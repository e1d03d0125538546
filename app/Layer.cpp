#include "app/Layer.h"

#include <QImage>
#include <QPaintEngine>
#include <QPainter>

void paintAsLayer(QPainter& painter, const QSize& size, qreal opacity,
                  const std::function<void(QPainter&)>& paint) {
    if (opacity >= 1) {
        paint(painter);
        return;
    }
    // The engine's device is the one pixels land on, also when a widget is rendered into an image;
    // `painter.device()` then still names the widget.
    const QPaintDevice* target = painter.paintEngine() ? painter.paintEngine()->paintDevice() : nullptr;
    const qreal devicePixelRatio = target ? target->devicePixelRatioF() : 1.0;
    QImage layer((QSizeF(size) * devicePixelRatio).toSize(), QImage::Format_ARGB32_Premultiplied);
    layer.setDevicePixelRatio(devicePixelRatio);
    layer.fill(Qt::transparent);
    {
        QPainter layerPainter(&layer);
        paint(layerPainter);
    }
    painter.save();
    painter.setOpacity(painter.opacity() * opacity);
    painter.drawImage(QPointF(0, 0), layer);
    painter.restore();
}
