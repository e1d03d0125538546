#pragma once

#include <QColor>
#include <QGradient>
#include <QImage>
#include <QPainterPath>
#include <QRectF>
#include <optional>

class QPainter;

// How far the pointer engages interactive glass, each from 0 to 1 (usually spring progresses).
struct GlassInteraction {
    qreal hover = 0;
    qreal press = 0;
};

// Glass painted where the platform has no backdrop blur: a translucent light fill, the tint at
// `tintOpacity`, a soft highlight falling from the top and a hairline border, all inside `shape`.
// Interaction brightens the fill.
void paintGlass(QPainter& painter, const QPainterPath& shape, const std::optional<QColor>& tint,
                qreal tintOpacity, GlassInteraction interaction = {});

// The glass paintGlass draws in a capsule, laid over `underlay` filled in the same capsule, written straight
// into the premultiplied `image`; `capsule` is in the image's pixels. Every layer of a capsule wider than
// high varies only down its rows: only its two ends are worked out pixel by pixel, each pixel covered by
// the area the capsule takes of it, as a painter's antialiasing does.
void paintCapsuleGlass(QImage& image, const QRectF& capsule, const QColor& underlay, const QColor& tint,
                       qreal tintOpacity);

// A disc in the box `disc` (in the image's pixels) filled with `stops` from its box's top-leading corner to
// its bottom-trailing one, as a painter fills it with Theme::topLeadingToBottomTrailing, written straight
// into the premultiplied `image`.
void paintDiagonalDisc(QImage& image, const QRectF& disc, const QGradientStops& stops);

// The look's glass card in a rounded rectangle of `cornerRadius`: tinted at 0.18 when a tint is given;
// interactive glass follows `interaction`, other glass ignores it.
void glassCard(QPainter& painter, const QRectF& rect, const std::optional<QColor>& tint, bool interactive,
               qreal cornerRadius, GlassInteraction interaction = {});

// The rounded rectangle the look draws cards in; a radius of half the height or more gives a capsule.
QPainterPath roundedRect(const QRectF& rect, qreal radius);
QPainterPath capsule(const QRectF& rect);
