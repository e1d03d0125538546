#pragma once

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

// Draws what `paint` draws inside `bounds` (in the painter's coordinates), blurred with `radius` as the
// look states blur radii. `key` names everything the drawing depends on besides its place and size; the
// same key with the same size of `bounds` must draw the same thing relative to `bounds`.
void paintBlurred(QPainter& painter, const QString& key, const QRectF& bounds, qreal radius,
                  const std::function<void(QPainter&)>& paint);

// The shadow of `shape`: the shape filled with `color`, blurred with `radius`, moved by `offset`.
void paintShadow(QPainter& painter, const QPainterPath& shape, const QColor& color, qreal radius,
                 QPointF offset = {});

// A key for a path that ignores where it lies: two paths that differ only by a move share it.
QString shapeKey(const QPainterPath& shape);
