/*
 * Paints glass in two ways: paintGlass lays its fills and hairline through QPainter for any path,
 * while paintCapsuleGlass and paintDiagonalDisc work out each pixel's coverage and write into a
 * premultiplied image. On the direct way CapsuleArea turns a pixel column into coverage per row,
 * Stack folds the layers at that coverage into one sum and one transmittance, and onto() blends
 * the pixel once. FixedStack is its integer form, for pixels that share a stack. The direct
 * routines take rectangles in device pixels, paintGlass in the painter's coordinates. paintGlass
 * and paintCapsuleGlass repeat the same layers in the same order, so a change to one belongs in
 * the other too.
 */
#include "look/Glass.h"

#include "look/Metrics.h"
#include "look/Theme.h"

#include <QPainter>
#include <array>
#include <cmath>
#include <vector>

QPainterPath roundedRect(const QRectF& rect, qreal radius) {
    // Capped at half the shorter side so that corners cannot overlap: a radius of 30 on a
    // rectangle of 100 by 40 becomes 20.
    const qreal r = qMin(radius, qMin(rect.width(), rect.height()) / 2);
    QPainterPath path;
    path.addRoundedRect(rect, r, r);
    return path;
}

QPainterPath capsule(const QRectF& rect) {
    return roundedRect(rect, qMin(rect.width(), rect.height()) / 2);
}

void paintGlass(QPainter& painter, const QPainterPath& shape, const std::optional<QColor>& tint,
                qreal tintOpacity, GlassInteraction interaction) {
    namespace m = Metrics::glass;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);

    const qreal fill = m::fillOpacity + m::hoverBoost * interaction.hover + m::pressBoost * interaction.press;
    painter.setBrush(Theme::withOpacity(Qt::white, fill));
    painter.drawPath(shape);
    if (tint) {
        painter.setBrush(Theme::withOpacity(*tint, tintOpacity));
        painter.drawPath(shape);
    }
    QLinearGradient highlight(0, 0, 0, 1);
    // In this mode 0 to 1 spans the bounding box of whatever is filled, so the highlight fades
    // over the same share of the height for any shape.
    highlight.setCoordinateMode(QGradient::ObjectBoundingMode);
    highlight.setColorAt(0, Theme::withOpacity(Qt::white, m::highlightOpacity));
    highlight.setColorAt(m::highlightReach, Theme::clear(Qt::white));
    painter.setBrush(highlight);
    painter.drawPath(shape);

    // A hairline just inside the edge, bright at the top where light falls on it.
    const QRectF bounds = shape.boundingRect();
    QLinearGradient edge(bounds.topLeft(), bounds.bottomLeft());
    edge.setColorAt(0, Theme::withOpacity(Qt::white, m::borderTopOpacity));
    edge.setColorAt(1, Theme::withOpacity(Qt::white, m::borderBottomOpacity));
    // The clip cuts off the outer half of the stroke, which is why the pen below is twice the
    // border's width: a border of 1 is a stroke of 2 with 1 left inside. IntersectClip keeps a
    // clip the caller has set.
    painter.setClipPath(shape, Qt::IntersectClip);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QBrush(edge), 2 * m::borderWidth));
    painter.drawPath(shape);
    painter.restore();
}

namespace {

// A premultiplied colour, or the sum of layers, in 0 … 1.
struct Premultiplied {
    float r = 0, g = 0, b = 0, a = 0;
    // Half-opaque red becomes {0.5, 0, 0, 0.5}.
    static Premultiplied of(const QColor& color) {
        const float alpha = color.alphaF();
        return {color.redF() * alpha, color.greenF() * alpha, color.blueF() * alpha, alpha};
    }
    static Premultiplied white(float alpha) { return {alpha, alpha, alpha, alpha}; }
};

// Layers laid one over another, each at its own coverage, as one: what they give over a pixel is `sum` plus
// the pixel times `through`.
struct Stack {
    Premultiplied sum;
    float through = 1;
    // Adds a layer on top, so layers have to come bottom first. Two white layers of alpha 0.5 at
    // full coverage give a sum of 0.5 with `through` 0.5, then 0.75 with 0.25; sum.a and `through`
    // add up to 1, apart from float rounding.
    void over(const Premultiplied& layer, float coverage) {
        const float keep = 1 - layer.a * coverage;
        sum = {layer.r * coverage + sum.r * keep, layer.g * coverage + sum.g * keep,
               layer.b * coverage + sum.b * keep, layer.a * coverage + sum.a * keep};
        through *= keep;
    }
    QRgb onto(QRgb dst) const {
        auto channel = [&](float layer, int d) {
            return qBound(0, int(layer * 255 + d * through + 0.5f), 255);
        };
        const int a = channel(sum.a, qAlpha(dst));
        // The channels round separately, so a colour could land one level above alpha; the cap
        // keeps the pixel valid as premultiplied.
        return qRgba(qMin(channel(sum.r, qRed(dst)), a), qMin(channel(sum.g, qGreen(dst)), a),
                     qMin(channel(sum.b, qBlue(dst)), a), a);
    }
};

// A stack as the painter blends a colour, two channels at a time, for the many pixels that share one.
struct FixedStack {
    QRgb sum;
    quint32 through; // in 256ths
    explicit FixedStack(const Stack& s) {
        auto level = [](float v) { return quint32(qBound(0, int(std::lround(v * 255)), 255)); };
        const quint32 alpha = level(s.sum.a);
        sum = alpha << 24 | level(s.sum.r) << 16 | level(s.sum.g) << 8 | level(s.sum.b);
        // The stack's own transmittance, lowered where needed so that no pixel's alpha, once rounded, passes
        // what the stack leaves: a channel, never above its alpha, then never runs into the next.
        const qreal room = 255 - alpha + 0.5;
        // With a stack alpha of 0.5, `alpha` rounds to 128 and the plain transmittance would be
        // 128. White under it would give 128 + 128 = 256, one too many; the limit makes it 127,
        // and the sum is 255. An empty stack gets 256, which returns the pixel unchanged.
        through = quint32(qBound<qreal>(
            0, std::min<qreal>(std::round(s.through * 256), std::ceil(room * 256 / 255) - 1), 256));
    }
    QRgb onto(QRgb dst) const {
        // The mask leaves eight free bits above blue and red for their products to grow into, and
        // 0x800080 adds a half to each for rounding.
        const quint32 rb = (((dst & 0xff00ff) * through + 0x800080) >> 8) & 0xff00ff;
        // Alpha and green are moved down to multiply in the same way; their products already end
        // eight bits up, where these channels belong, so they are masked without shifting back.
        const quint32 ag = (((dst >> 8) & 0xff00ff) * through + 0x800080) & 0xff00ff00;
        return sum + rb + ag;
    }
};

// A horizontal capsule in pixels: how much of each pixel of a column it covers, row by row.
struct CapsuleArea {
    qreal left, right, top, bottom, radius;

    // The capsule's extent down the line `x`, empty where it misses it.
    bool span(qreal x, qreal* from, qreal* to) const {
        // An inner capsule whose border is as thick as its radius ends up with a radius of 0 or
        // less, and counts as covering nothing.
        if (radius <= 0 || x <= left || x >= right) return false;
        qreal half = (bottom - top) / 2;
        // The distance from the centre of the round end, 0 along the straight part. With left 0,
        // radius 10 and x 4 it is 6, so the half extent is sqrt(100 - 36) = 8.
        const qreal inCap = x < left + radius    ? left + radius - x
                            : x > right - radius ? x - (right - radius)
                                                 : 0;
        if (inCap > 0) half = std::sqrt(std::max<qreal>(0, radius * radius - inCap * inCap));
        const qreal middle = (top + bottom) / 2;
        *from = middle - half;
        *to = middle + half;
        return true;
    }

    // The rows of a column it reaches at all, [from, to).
    struct Rows {
        int from = 0, to = 0;
        bool has(int row) const { return row >= from && row < to; }
    };

    // Into `cover` (rows from `firstRow`, `rows` of them), the area of each pixel of column `column`
    // inside the capsule, from lines down it close enough together that a curve's edge comes within a
    // level of its true area. Only the rows it reaches are written.
    Rows coverColumn(int column, int firstRow, int rows, float* cover) const {
        constexpr int lines = 16;
        std::array<qreal, lines> from{}, to{};
        int n = 0;
        qreal highestTop = -1e9, lowestTop = 1e9, highestBottom = -1e9, lowestBottom = 1e9;
        for (int k = 0; k < lines; ++k) {
            qreal a, b;
            // A line that misses is dropped here but still counts as empty, because the sums below
            // are divided by `lines`, not by `n`: 8 hits out of 16 can reach 0.5 at most.
            if (!span(column + (k + 0.5) / lines, &a, &b)) continue;
            from[size_t(n)] = a - firstRow;
            to[size_t(n)] = b - firstRow;
            lowestTop = std::min(lowestTop, from[size_t(n)]);
            highestTop = std::max(highestTop, from[size_t(n)]);
            lowestBottom = std::min(lowestBottom, to[size_t(n)]);
            highestBottom = std::max(highestBottom, to[size_t(n)]);
            ++n;
        }
        if (n == 0) return {};
        // Clamped to the buffer, as the capsule may reach beyond the rows asked for. Tops from 2.3
        // to 2.9 and bottoms from 9.2 to 9.6 reach rows 2 to 9; rows 3 to 8 are crossed whole, and
        // 2 and 9 are summed line by line.
        const Rows reached{qBound(0, int(std::floor(lowestTop)), rows),
                           qBound(0, int(std::ceil(highestBottom)), rows)};
        // Between every line's top and every line's bottom, each line crosses a row whole.
        const int wholeFrom = qBound(reached.from, int(std::ceil(highestTop)), reached.to);
        // The lower bound is wholeFrom, so when no row is crossed whole the range is empty and the
        // two loops still visit each reached row once.
        const int wholeTo = qBound(wholeFrom, int(std::floor(lowestBottom)), reached.to);
        auto partly = [&](int row) {
            qreal sum = 0;
            for (int k = 0; k < n; ++k)
                sum += std::max<qreal>(0, std::min<qreal>(to[size_t(k)], row + 1) -
                                              std::max<qreal>(from[size_t(k)], row));
            cover[row] = float(std::min<qreal>(1, sum / lines));
        };
        for (int row = reached.from; row < wholeFrom; ++row)
            partly(row);
        std::fill(cover + wholeFrom, cover + wholeTo, float(n) / lines);
        for (int row = wholeTo; row < reached.to; ++row)
            partly(row);
        return reached;
    }
};

} // namespace

void paintCapsuleGlass(QImage& image, const QRectF& capsule, const QColor& underlay, const QColor& tint,
                       qreal tintOpacity) {
    namespace m = Metrics::glass;
    if (capsule.isEmpty()) return;
    const qreal pixelRatio = image.devicePixelRatio();
    // The direct way needs straight sides or at least a full circle, since its ends have half the
    // height as radius, and it reads pixels as premultiplied QRgb. Other input goes through
    // QPainter.
    if (capsule.width() < capsule.height() || image.format() != QImage::Format_ARGB32_Premultiplied) {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        // The painter applies the image's ratio itself, so device pixels are divided by it first:
        // 80 at ratio 2 becomes 40.
        const QPainterPath shape =
            ::capsule(QRectF(capsule.topLeft() / pixelRatio, capsule.size() / pixelRatio));
        p.fillPath(shape, underlay);
        paintGlass(p, shape, tint, tintOpacity);
        return;
    }
    const qreal border = m::borderWidth * pixelRatio;
    const CapsuleArea outer{capsule.left(), capsule.right(), capsule.top(), capsule.bottom(),
                            capsule.height() / 2};
    // Within the border's reach of the edge, the hairline.
    const CapsuleArea inner{outer.left + border, outer.right - border, outer.top + border,
                            outer.bottom - border, outer.radius - border};

    // Only the part of the capsule that lies on the image is visited; the row buffers below start
    // at firstRow, not at the image's top.
    const int firstRow = qMax(0, int(std::floor(capsule.top())));
    const int endRow = qMin(image.height(), int(std::ceil(capsule.bottom())));
    const int firstColumn = qMax(0, int(std::floor(capsule.left())));
    const int endColumn = qMin(image.width(), int(std::ceil(capsule.right())));
    if (firstRow >= endRow || firstColumn >= endColumn) return;
    const int rows = endRow - firstRow;

    // The layers of each row, sampled at the pixels' centres as the painter samples its gradients.
    const std::array<Premultiplied, 3> solid{Premultiplied::of(underlay),
                                             Premultiplied::white(float(m::fillOpacity)),
                                             Premultiplied::of(Theme::withOpacity(tint, tintOpacity))};
    std::vector<Premultiplied> highlight(static_cast<size_t>(rows)), hairline(static_cast<size_t>(rows));
    for (int row = 0; row < rows; ++row) {
        const qreal t = (firstRow + row + 0.5 - capsule.top()) / capsule.height();
        // 1 at the top edge, 0 from highlightReach downwards: with a reach of 0.5, a row a quarter
        // of the way down gets half the highlight.
        const qreal fading = qBound<qreal>(0, 1 - t / m::highlightReach, 1);
        highlight[size_t(row)] = Premultiplied::white(float(m::highlightOpacity * fading));
        const qreal down = qBound<qreal>(0, t, 1);
        hairline[size_t(row)] = Premultiplied::white(
            float(m::borderTopOpacity + (m::borderBottomOpacity - m::borderTopOpacity) * down));
    }
    // `solid` is listed bottom first, then come the highlight and the hairline. The hairline takes
    // its own coverage, as it lies on the rim alone.
    auto stack = [&](int row, float cover, float ring) {
        Stack s;
        for (const Premultiplied& layer : solid)
            s.over(layer, cover);
        s.over(highlight[size_t(row)], cover);
        s.over(hairline[size_t(row)], ring);
        return s;
    };

    std::vector<float> outerCover(static_cast<size_t>(rows)), innerCover(static_cast<size_t>(rows));
    CapsuleArea::Rows outerRows, innerRows;
    auto coverColumn = [&](int column) {
        outerRows = outer.coverColumn(column, firstRow, rows, outerCover.data());
        innerRows = inner.coverColumn(column, firstRow, rows, innerCover.data());
    };
    auto ring = [&](int row) {
        // The rim is what the outer capsule covers and the inner does not: 1 - 0.25 = 0.75 on an
        // edge pixel, 0 well inside. Outside innerRows the buffer still holds values from an
        // earlier column, so has() must be asked first.
        return qMax(0.0f, outerCover[size_t(row)] - (innerRows.has(row) ? innerCover[size_t(row)] : 0.0f));
    };
    // Wholly covered and away from the hairline, a pixel takes every fill whole.
    std::vector<FixedStack> whole;
    whole.reserve(size_t(rows));
    for (int row = 0; row < rows; ++row)
        whole.emplace_back(stack(row, 1, 0));
    // bits() detaches image data shared with another QImage, so it is called before any pixel is
    // written and the pointer is kept for the rest of the work.
    uchar* const bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    auto line = [&](int row) { return reinterpret_cast<QRgb*>(bits + (firstRow + row) * stride); };

    // Columns wholly between the two ends are all alike.
    const int middleFrom = qMax(firstColumn, int(std::ceil(capsule.left() + outer.radius)));
    const int middleTo = qMin(endColumn, int(std::floor(capsule.right() - outer.radius)));
    if (middleFrom < middleTo) {
        coverColumn(middleFrom);
        for (int row = outerRows.from; row < outerRows.to; ++row) {
            const FixedStack laid(stack(row, outerCover[size_t(row)], ring(row)));
            QRgb* pixel = line(row);
            for (int column = middleFrom; column < middleTo; ++column)
                pixel[column] = laid.onto(pixel[column]);
        }
    }
    for (int column = firstColumn; column < endColumn; ++column) {
        // These were blended above; a second pass would lay the glass on them twice.
        if (column >= middleFrom && column < middleTo) continue;
        coverColumn(column);
        for (int row = outerRows.from; row < outerRows.to; ++row) {
            const float cover = outerCover[size_t(row)], hairline = ring(row);
            if (cover <= 0) continue;
            QRgb& pixel = line(row)[column];
            // Inner pixels share the stack prepared for their row, while edge pixels differ in
            // coverage and each build their own.
            pixel = cover >= 1 && hairline <= 0 ? whole[size_t(row)].onto(pixel)
                                                : stack(row, cover, hairline).onto(pixel);
        }
    }
}

void paintDiagonalDisc(QImage& image, const QRectF& disc, const QGradientStops& stops) {
    if (disc.isEmpty() || stops.isEmpty() || image.format() != QImage::Format_ARGB32_Premultiplied) return;
    const qreal side = qMin(disc.width(), disc.height());
    // A rectangle that is not square holds the largest centred circle: 30 by 20 gives one 20
    // across, 5 in from each side.
    const QRectF box(disc.center() - QPointF(side, side) / 2, QSizeF(side, side));
    // A capsule as wide as it is high, with half of that as radius, is a circle, so the same
    // coverage code serves the disc.
    const CapsuleArea area{box.left(), box.right(), box.top(), box.bottom(), side / 2};
    const int firstRow = qMax(0, int(std::floor(box.top())));
    const int endRow = qMin(image.height(), int(std::ceil(box.bottom())));
    const int firstColumn = qMax(0, int(std::floor(box.left())));
    const int endColumn = qMin(image.width(), int(std::ceil(box.right())));
    if (firstRow >= endRow || firstColumn >= endColumn) return;
    const int rows = endRow - firstRow;
    std::vector<Premultiplied> colours;
    colours.reserve(stops.size());
    // Premultiplied before mixing, so a stop that is fully clear adds none of its hidden colour on
    // the way.
    for (const QGradientStop& stop : stops)
        colours.push_back(Premultiplied::of(stop.second));
    // The colour at `t` along the diagonal, padded beyond the ends.
    auto colour = [&](qreal t) {
        if (t <= stops.front().first) return colours.front();
        // The first stop at or past `t` closes the segment, which relies on the stops being in
        // ascending order. Between stops at 0 and 0.5, a `t` of 0.25 mixes the two colours half
        // and half.
        for (qsizetype i = 1; i < stops.size(); ++i) {
            if (t > stops[i].first) continue;
            const qreal span = stops[i].first - stops[i - 1].first;
            const float k = float(span > 0 ? (t - stops[i - 1].first) / span : 1);
            const Premultiplied& a = colours[size_t(i - 1)];
            const Premultiplied& b = colours[size_t(i)];
            return Premultiplied{a.r + (b.r - a.r) * k, a.g + (b.g - a.g) * k, a.b + (b.b - a.b) * k,
                                 a.a + (b.a - a.a) * k};
        }
        return colours.back();
    };
    std::vector<float> cover(static_cast<size_t>(rows));
    uchar* const bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    for (int column = firstColumn; column < endColumn; ++column) {
        const CapsuleArea::Rows reached = area.coverColumn(column, firstRow, rows, cover.data());
        const qreal across = (column + 0.5 - box.left()) / side;
        for (int row = reached.from; row < reached.to; ++row) {
            Stack s;
            // The mean of the shares across and down runs from 0 at the box's top-left corner
            // through 0.5 at the centre to 1 at the bottom-right. The circle itself spans about
            // 0.15 to 0.85, so the colours at the very ends fall outside it.
            s.over(colour((across + (firstRow + row + 0.5 - box.top()) / side) / 2), cover[size_t(row)]);
            QRgb& pixel = reinterpret_cast<QRgb*>(bits + (firstRow + row) * stride)[column];
            pixel = s.onto(pixel);
        }
    }
}

void glassCard(QPainter& painter, const QRectF& rect, const std::optional<QColor>& tint, bool interactive,
               qreal cornerRadius, GlassInteraction interaction) {
    // A card that is not interactive gets a default GlassInteraction, whatever the caller passed.
    paintGlass(painter, roundedRect(rect, cornerRadius), tint, Metrics::glass::tintOpacity,
               interactive ? interaction : GlassInteraction{});
}
