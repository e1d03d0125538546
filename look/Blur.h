#pragma once

#include <QCache>
#include <QColor>
#include <QImage>
#include <QPainterPath>
#include <QRectF>
#include <QString>
#include <functional>

// Soft layers (shadows, glows, halos) drawn from cached blurred images: blurring is the expensive part,
// so each distinct drawing is blurred once per device pixel ratio and reused while it stays the same.

// Blurs a premultiplied ARGB image in place with a Gaussian of standard deviation `sigma` pixels (three
// box passes each way). Pixels beyond the edges count as transparent.
void gaussianBlur(QImage& image, qreal sigma);

// Room a blur of `radius` needs beyond the drawing it softens.
qreal blurMargin(qreal radius);

// Blurred images by key, bounded by the bytes they hold, the least recently used going first. The shared
// one keeps the soft layers of the windows that stay open; a view that comes and goes keeps its own and
// empties it when it hides.
class BlurCache {
public:
    explicit BlurCache(qsizetype kilobytes) : m_images(kilobytes) {}

    const QImage* find(const QString& key) const { return m_images.object(key); }
    // Null when the image is larger than the whole cache: it is not kept.
    const QImage* insert(const QString& key, QImage image);
    void clear() { m_images.clear(); }
    // What the kept images hold, in kilobytes.
    qsizetype kilobytes() const { return m_images.totalCost(); }
    // How many images were blurred for it so far.
    int made() const { return m_made; }

private:
    QCache<QString, QImage> m_images;
    int m_made = 0;
};

BlurCache& sharedBlurCache();

// Draws what `paint` draws inside `bounds` (in the painter's coordinates), blurred with `radius` as the
// look states blur radii. `key` names everything the drawing depends on besides its place and size; the
// same key with the same size of `bounds` must draw the same thing relative to `bounds`.
void paintBlurred(QPainter& painter, const QString& key, const QRectF& bounds, qreal radius,
                  const std::function<void(QPainter&)>& paint, BlurCache& cache = sharedBlurCache());
// The image paintBlurred would draw, and where its top-left corner goes in the painter's coordinates;
// null when it is larger than the whole cache.
const QImage* blurredImage(const QString& key, const QRectF& bounds, qreal radius, qreal pixelRatio,
                           const std::function<void(QPainter&)>& paint, BlurCache& cache, QPointF* at);

// The shadow of `shape`: the shape filled with `color`, blurred with `radius`, moved by `offset`.
void paintShadow(QPainter& painter, const QPainterPath& shape, const QColor& color, qreal radius,
                 QPointF offset = {}, BlurCache& cache = sharedBlurCache());
// The shadow of a capsule (a rounded rectangle with half-height corners) as paintShadow draws it, made
// from one blurred capsule of the same height whatever the width, so a capsule that widens or narrows
// under an animation is blurred once.
void paintCapsuleShadow(QPainter& painter, const QRectF& capsule, const QColor& color, qreal radius,
                        QPointF offset, BlurCache& cache);
// paintCapsuleShadow laid on whole device pixels, for a painter that only moves and scales to the device's
// ratio (any other draws as paintCapsuleShadow does): moved by under half a pixel, so soft a shadow changes
// by up to four levels, and it is blended as it is rather than resampled.
void paintCapsuleShadowOnPixels(QPainter& painter, const QRectF& capsule, const QColor& color, qreal radius,
                                QPointF offset, BlurCache& cache);

// Runs `paint` once for each strip of `rows` device rows across `area` (in the painter's coordinates),
// clipped to it. Qt's raster engine hands any blend of more than 95 spans (a row of an image is one, an
// antialiased edge splits a row in several) to its thread pool, and waking those threads costs more than
// blending a soft layer or a small shape; drawn strip by strip with the same mapping, the pixels are the
// same (on a denser screen a rare one rounds a level apart).
void paintInStrips(QPainter& painter, const QRectF& area, int rows, const std::function<void()>& paint);

// A key for a path that ignores where it lies: two paths that differ only by a move share it.
QString shapeKey(const QPainterPath& shape);
