#pragma once

#include <QColor>
#include <QRectF>

// The value `t` of the way from `from` to `to`: `from` at 0, `to` at 1, and past either end outside
// [0, 1], so a spring's overshoot carries through. Every motion of the look blends its values this way.
constexpr qreal mix(qreal from, qreal to, qreal t) {
    return from + (to - from) * t;
}

// Each of the position and the size mixed on its own.
inline QRectF mix(const QRectF& from, const QRectF& to, qreal t) {
    return {mix(from.x(), to.x(), t), mix(from.y(), to.y(), t), mix(from.width(), to.width(), t),
            mix(from.height(), to.height(), t)};
}

// Each channel, alpha too, mixed on its own in the colours' sRGB values.
inline QColor mix(const QColor& from, const QColor& to, qreal t) {
    return QColor::fromRgbF(float(mix(from.redF(), to.redF(), t)), float(mix(from.greenF(), to.greenF(), t)),
                            float(mix(from.blueF(), to.blueF(), t)),
                            float(mix(from.alphaF(), to.alphaF(), t)));
}
