/*
 * Renders an item's icon view into a transparent image on first request and keeps it in a hash.
 * Centred painting asks for it at the painter's own pixel ratio and lays it around the origin, so
 * callers place it by moving the transform.
 */
#include "onboarding/DockItemImage.h"

#include "look/AppIconView.h"
#include "look/Layer.h"
#include "look/Theme.h"

#include <QPainter>

const QImage& DockItemImages::image(const DockItem& item, qreal size, qreal dpr) {
    // By what the image shows, not by identity: pages that make their items afresh for every drawing
    // draw the same images again.
    const QString key =
        QStringLiteral("%1|%2|%3|%4|%5")
            .arg(rawValue(item.kind), item.path.value_or(QString()), item.bundleID.value_or(QString()))
            .arg(size)
            .arg(dpr);
    auto found = m_images.find(key);
    if (found != m_images.end()) return *found;
    AppIconView view(m_workspace, item, size);
    view.setPalette(Theme::darkPalette());
    view.resize(view.sizeHint());
    // Pixels are logical size times ratio: a 40 by 50 view at ratio 2 gives 80 by 100, and the
    // ratio set next lets the view paint in its own units.
    QImage image((QSizeF(view.size()) * dpr).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    image.fill(Qt::transparent);
    view.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    // The reference points into the hash, so use it before the next call, whose insertion may move
    // entries.
    return *m_images.insert(key, image);
}

void DockItemImages::paintCentred(QPainter& painter, const DockItem& item, qreal size) {
    const QImage& img = image(item, size, targetPixelRatio(painter));
    const QSizeF logical = QSizeF(img.size()) / img.devicePixelRatio();
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(QPointF(-logical.width() / 2, -logical.height() / 2), logical), img);
    painter.restore();
}
