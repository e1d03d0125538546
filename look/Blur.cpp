#include "look/Blur.h"

#include "look/Glass.h"
#include "look/Layer.h"
#include "look/Metrics.h"

#include <QCache>
#include <QPaintDevice>
#include <QPainter>
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace m {
// A blurred image gives one span a row, which a clip may split in three.
inline constexpr int shadowStripRows = 30;
} // namespace m

namespace {

// Widths of three box filters whose succession approximates a Gaussian of `sigma`.
std::array<int, 3> boxWidths(qreal sigma) {
    constexpr int passes = 3;
    const double ideal = std::sqrt(12 * sigma * sigma / passes + 1);
    int lower = int(std::floor(ideal));
    if (lower % 2 == 0) --lower;
    const int upper = lower + 2;
    const double m =
        (12 * sigma * sigma - passes * lower * lower - 4 * passes * lower - 3 * passes) / (-4.0 * lower - 4);
    const int lowerCount = int(std::lround(m));
    std::array<int, 3> widths{};
    for (int i = 0; i < passes; ++i)
        widths[size_t(i)] = i < lowerCount ? lower : upper;
    return widths;
}

// One box pass over `count` pixels of four channels, `stride` pixels apart, from `in` to `out`.
void boxPass(const quint32* in, quint32* out, int count, int stride, int radius) {
    if (radius <= 0) {
        for (int i = 0; i < count; ++i)
            out[i * stride] = in[i * stride];
        return;
    }
    const quint32 width = 2 * quint32(radius) + 1;
    // The rounded mean, (sum + width / 2) / width, by a multiply: a sum never exceeds 255 × width, and
    // for such sums this reciprocal gives exactly the quotient while a division per channel would cost
    // most of the blur.
    const quint64 reciprocal = (quint64(1) << 32) / width + 1;
    const quint32 half = width / 2;
    auto mean = [&](quint32 sum) { return quint32((quint64(sum + half) * reciprocal) >> 32); };
    quint32 a = 0, r = 0, g = 0, b = 0;
    auto add = [&](quint32 p) {
        a += p >> 24;
        r += (p >> 16) & 0xff;
        g += (p >> 8) & 0xff;
        b += p & 0xff;
    };
    auto remove = [&](quint32 p) {
        a -= p >> 24;
        r -= (p >> 16) & 0xff;
        g -= (p >> 8) & 0xff;
        b -= p & 0xff;
    };
    for (int i = 0; i < std::min(radius, count); ++i)
        add(in[i * stride]);
    for (int i = 0; i < count; ++i) {
        if (i + radius < count) add(in[(i + radius) * stride]);
        out[i * stride] = mean(a) << 24 | mean(r) << 16 | mean(g) << 8 | mean(b);
        if (i >= radius) remove(in[(i - radius) * stride]);
    }
}

} // namespace

BlurCache& sharedBlurCache() {
    // Enough for every soft layer of the open windows at twice their size.
    static BlurCache cache(48 * 1024);
    return cache;
}

const QImage* BlurCache::insert(const QString& key, QImage image) {
    ++m_made;
    const int cost = qMax(1, int(image.sizeInBytes() / 1024));
    if (!m_images.insert(key, new QImage(std::move(image)), cost)) return nullptr;
    return m_images.object(key);
}

void gaussianBlur(QImage& image, qreal sigma) {
    if (sigma <= 0 || image.isNull()) return;
    if (image.format() != QImage::Format_ARGB32_Premultiplied)
        image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int w = image.width(), h = image.height();
    std::vector<quint32> scratch(size_t(w) * size_t(h));
    auto* pixels = reinterpret_cast<quint32*>(image.bits());
    Q_ASSERT(image.bytesPerLine() == w * 4);
    for (int width : boxWidths(sigma)) {
        const int radius = (width - 1) / 2;
        for (int y = 0; y < h; ++y)
            boxPass(pixels + size_t(y) * size_t(w), scratch.data() + size_t(y) * size_t(w), w, 1, radius);
        for (int x = 0; x < w; ++x)
            boxPass(scratch.data() + x, pixels + x, h, w, radius);
    }
}

qreal blurMargin(qreal radius) {
    return std::ceil(3 * radius * Metrics::blurSigmaPerRadius) + 1;
}

const QImage* blurredImage(const QString& key, const QRectF& bounds, qreal radius, qreal dpr,
                           const std::function<void(QPainter&)>& paint, BlurCache& cache, QPointF* at) {
    const qreal margin = blurMargin(radius);
    *at = QPointF(bounds.left() - margin, bounds.top() - margin);
    const QString fullKey = QStringLiteral("%1|%2x%3|r%4|d%5")
                                .arg(key)
                                .arg(bounds.width(), 0, 'f', 2)
                                .arg(bounds.height(), 0, 'f', 2)
                                .arg(radius)
                                .arg(dpr);
    if (const QImage* image = cache.find(fullKey)) return image;
    const QSize pixels((QSizeF(bounds.width() + 2 * margin, bounds.height() + 2 * margin) * dpr).toSize() +
                       QSize(1, 1));
    QImage made(pixels, QImage::Format_ARGB32_Premultiplied);
    made.fill(Qt::transparent);
    {
        QPainter p(&made);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(dpr, dpr);
        p.translate(margin - bounds.left(), margin - bounds.top());
        paint(p);
    }
    gaussianBlur(made, radius * Metrics::blurSigmaPerRadius * dpr);
    made.setDevicePixelRatio(dpr);
    return cache.insert(fullKey, std::move(made));
}

void paintBlurred(QPainter& painter, const QString& key, const QRectF& bounds, qreal radius,
                  const std::function<void(QPainter&)>& paint, BlurCache& cache) {
    if (bounds.isEmpty()) return;
    QPointF at;
    const QImage* image = blurredImage(key, bounds, radius, targetPixelRatio(painter), paint, cache, &at);
    if (!image) return; // larger than the whole cache: nothing sensible to draw
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF area(at, QSizeF(image->size()) / image->devicePixelRatio());
    paintInStrips(painter, area, m::shadowStripRows, [&] { painter.drawImage(at, *image); });
    painter.restore();
}

void paintInStrips(QPainter& painter, const QRectF& area, int rows, const std::function<void()>& paint) {
    const QTransform toDevice = painter.transform();
    const QRect device = toDevice.mapRect(area).toAlignedRect();
    for (int top = device.top(); top <= device.bottom(); top += rows) {
        painter.save();
        painter.resetTransform();
        painter.setClipRect(QRect(device.left(), top, device.width(), rows), Qt::IntersectClip);
        painter.setTransform(toDevice);
        paint();
        painter.restore();
    }
}

QString shapeKey(const QPainterPath& shape) {
    const QPointF origin = shape.boundingRect().topLeft();
    QString key;
    key.reserve(shape.elementCount() * 16);
    for (int i = 0; i < shape.elementCount(); ++i) {
        const QPainterPath::Element e = shape.elementAt(i);
        key += QStringLiteral("%1%2,%3;")
                   .arg(int(e.type))
                   .arg(e.x - origin.x(), 0, 'f', 2)
                   .arg(e.y - origin.y(), 0, 'f', 2);
    }
    return key;
}

void paintShadow(QPainter& painter, const QPainterPath& shape, const QColor& color, qreal radius,
                 QPointF offset, BlurCache& cache) {
    const QRectF bounds = shape.boundingRect().translated(offset);
    const QString key = QStringLiteral("shadow|%1|%2").arg(color.name(QColor::HexArgb), shapeKey(shape));
    paintBlurred(
        painter, key, bounds, radius,
        [&](QPainter& p) {
            p.setPen(Qt::NoPen);
            p.setBrush(color);
            p.drawPath(shape.translated(offset));
        },
        cache);
}

void paintCapsuleShadow(QPainter& painter, const QRectF& capsule, const QColor& color, qreal radius,
                        QPointF offset, BlurCache& cache) {
    if (capsule.isEmpty()) return;
    const qreal h = capsule.height();
    const qreal margin = blurMargin(radius);
    // Beyond the two ends' reach the blurred capsule is the same in every column: one capsule long
    // enough to show that stretch stands for all widths, its middle column drawn as wide as needed.
    const qreal reach = h / 2 + margin;
    const qreal w = capsule.width();
    if (w <= 2 * reach + 2) {
        paintShadow(painter, roundedRect(capsule, h / 2), color, radius, offset, cache);
        return;
    }
    const qreal modelWidth = 2 * reach + 2;
    const QRectF model(0, 0, modelWidth, h);
    const qreal dpr = targetPixelRatio(painter);
    QPointF at;
    const QImage* image = blurredImage(
        QStringLiteral("capsule-shadow|%1").arg(color.name(QColor::HexArgb)), model, radius, dpr,
        [&](QPainter& p) {
            p.setPen(Qt::NoPen);
            p.setBrush(color);
            p.drawPath(roundedRect(model, h / 2));
        },
        cache, &at);
    if (!image) return;
    const qreal fullHeight = h + 2 * margin;
    const qreal endWidth = reach + margin;
    const QPointF origin = capsule.topLeft() + offset - QPointF(margin, margin);
    const qreal px = dpr;
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    paintInStrips(painter, QRectF(origin, QSizeF(w + 2 * margin, fullHeight)), m::shadowStripRows, [&] {
        // The leading end, the stretched middle column, the trailing end.
        painter.drawImage(QRectF(origin.x(), origin.y(), endWidth, fullHeight), *image,
                          QRectF(0, 0, endWidth * px, fullHeight * px));
        painter.drawImage(QRectF(origin.x() + endWidth, origin.y(), w - 2 * reach, fullHeight), *image,
                          QRectF(endWidth * px, 0, 2 * px, fullHeight * px));
        painter.drawImage(QRectF(origin.x() + endWidth + w - 2 * reach, origin.y(), endWidth, fullHeight),
                          *image, QRectF((endWidth + 2) * px, 0, endWidth * px, fullHeight * px));
    });
    painter.restore();
}
