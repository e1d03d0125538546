#pragma once

#include <QPainterPath>
#include <QRectF>

// The squircle of the brand's tiles and of the menu-bar glyph: a superellipse of exponent 0.4 on the sine
// and cosine through the rectangle's edge midpoints, as a closed polygon of 48 segments starting at the
// middle of the right edge.
QPainterPath squirclePath(const QRectF& rect);
