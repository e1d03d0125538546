#pragma once

#include <QList>
#include <QPainterPath>
#include <QRectF>
#include <optional>

// The brand mark: four squircle tiles standing on a Dock bar, 22 by 16 of its own units. A value; its
// path is drawn at once for any `lift` and `raised`, never interpolated.
struct OlaGlyph {
    // Per tile, in mark units; a positive lift moves the tile up, a missing element is 0.
    QList<qreal> lift;
    // The tile drawn larger and higher, if any.
    std::optional<int> raised;

    // The bar followed by the four tiles, fitted into `rect` keeping the mark's proportions and centred.
    QPainterPath path(const QRectF& rect) const;
    // One unit of the mark inside `rect`.
    static qreal unit(const QRectF& rect);
};
