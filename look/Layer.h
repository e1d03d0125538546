#pragma once

#include <QRectF>
#include <QSize>
#include <functional>

class QBrush;
class QImage;
class QPainter;
class QRegion;

// Paints what `paint` draws as one layer at `opacity`: parts that overlap fade together, as a whole view
// does, instead of each letting the others show through. The layer covers `size` (the widget's) at the
// pixel ratio of the device `painter` draws on; at full opacity `paint` draws straight into `painter`.
void paintAsLayer(QPainter& painter, const QSize& size, qreal opacity,
                  const std::function<void(QPainter&)>& paint);

// As paintAsLayer over `area` (in `painter`'s coordinates), the layer's alpha then scaled by `mask`'s:
// all that `paint` draws melts away together where the mask is clear.
void paintAsMaskedLayer(QPainter& painter, const QRectF& area, qreal opacity, const QBrush& mask,
                        const std::function<void(QPainter&)>& paint);

// The pixel ratio of what `painter` really draws on. When a widget is rendered into an image,
// `painter.device()` still names the widget; the engine's device is the one pixels land on.
qreal targetPixelRatio(QPainter& painter);

// Copies what `region` (in the painter's coordinates) exposes of `picture`, a view's own picture of
// itself at `dpr`, one rect at a time: under a clip of several rects the raster engine would blend it
// span by span, spread over worker threads, where a single rect's clip copies it whole.
void copyExposed(QPainter& painter, const QRegion& region, const QImage& picture, qreal dpr);

// Gives `frame`, a view's own picture of itself, the pixels of `size` at `dpr`, cleared to transparent.
// False, and the frame left as it is, when it already has them and `stale` is false: nothing to draw.
// `stale` is cleared whenever the frame is to be drawn.
bool prepareFrame(QImage& frame, const QSize& size, qreal dpr, bool& stale);
