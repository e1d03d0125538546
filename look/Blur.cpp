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
#include <memory>
#include <tuple>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

void rowPasses(const quint32* in, quint32* out, int w, int h, int radius) {
    for (int y = 0; y < h; ++y)
        boxPass(in + size_t(y) * size_t(w), out + size_t(y) * size_t(w), w, 1, radius);
}

void columnPasses(const quint32* in, quint32* out, int w, int h, int radius) {
    for (int x = 0; x < w; ++x)
        boxPass(in + x, out + x, h, w, radius);
}

#if defined(__SSE2__)
// The same rounded means with the four channels of a pixel side by side in 16-bit lanes: a sum with its
// rounding half fits one while the box is at most 255 wide, and the quotient is
// ((sum + half) × multiplier) >> (16 + shift), exact for every sum a pass can meet when the multiplier's
// excess over 2^(16 + shift) / width, times the largest sum, stays under 2^(16 + shift). A box too wide,
// or one for which no 16-bit multiplier is exact (a few between 203 and 249 wide), takes the scalar passes.
struct LaneMeans {
    quint16 half = 0;
    quint16 multiplier = 0;
    int shift = 0;
    bool exact = false;

    explicit LaneMeans(int radius) {
        const quint64 width = 2 * quint64(radius) + 1;
        half = quint16(width / 2);
        const quint64 largest = 255 * width + width / 2;
        if (radius <= 0 || largest > 0xffff) return;
        for (int j = 0; j < 16; ++j) {
            const quint64 unit = quint64(1) << (16 + j);
            const quint64 m = unit / width + 1;
            if (m > 0xffff) return;
            if (largest * (m * width - unit) < unit) {
                multiplier = quint16(m);
                shift = j;
                exact = true;
                return;
            }
        }
    }

    __m128i operator()(__m128i sums) const {
        const __m128i rounded = _mm_add_epi16(sums, _mm_set1_epi16(short(half)));
        return _mm_srl_epi16(_mm_mulhi_epu16(rounded, _mm_set1_epi16(short(multiplier))),
                             _mm_cvtsi32_si128(shift));
    }
};

// Two lines at once, one in each half of the lanes: a line's running sum is a chain of dependent adds,
// and two chains side by side cost the time of one. Only the lines `first` to `last` are blurred: the
// others are clear, and so would their blur be.
void rowPasses(const quint32* in, quint32* out, int w, int first, int last, int radius,
               const LaneMeans& mean) {
    const __m128i zero = _mm_setzero_si128();
    for (int y = first; y <= last; y += 2) {
        const bool second = y + 1 <= last;
        const quint32* upper = in + size_t(y) * size_t(w);
        const quint32* lower = second ? upper + w : upper;
        auto pair = [&](int i) {
            return _mm_unpacklo_epi8(
                _mm_unpacklo_epi32(_mm_cvtsi32_si128(int(upper[i])), _mm_cvtsi32_si128(int(lower[i]))), zero);
        };
        quint32* above = out + size_t(y) * size_t(w);
        quint32* below = above + w;
        __m128i sum = zero;
        for (int i = 0; i < std::min(radius, w); ++i)
            sum = _mm_add_epi16(sum, pair(i));
        for (int i = 0; i < w; ++i) {
            if (i + radius < w) sum = _mm_add_epi16(sum, pair(i + radius));
            const __m128i packed = _mm_packus_epi16(mean(sum), zero);
            above[i] = quint32(_mm_cvtsi128_si32(packed));
            if (second) below[i] = quint32(_mm_cvtsi128_si32(_mm_srli_si128(packed, 4)));
            if (i >= radius) sum = _mm_sub_epi16(sum, pair(i - radius));
        }
    }
}

// Down the columns by sweeping whole lines, a running sum for each column: four pixels a step side by
// side in the lanes, where walking one column at a time could take only one. Only the lines `first` to
// `last` of `in` may hold anything; the lines of `out` beyond their reach are cleared, and the lines
// that may now hold something are returned.
std::pair<int, int> columnPasses(const quint32* in, quint32* out, int w, int h, int first, int last,
                                 int radius, const LaneMeans& mean, std::vector<quint16>& sums) {
    sums.assign(size_t(w) * 4, 0);
    const __m128i zero = _mm_setzero_si128();
    auto take = [&](int y, bool add) {
        const quint32* line = in + size_t(y) * size_t(w);
        int x = 0;
        for (; x + 4 <= w; x += 4) {
            const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(line + x));
            auto* s = reinterpret_cast<__m128i*>(sums.data() + 4 * size_t(x));
            const __m128i left = _mm_unpacklo_epi8(p, zero), right = _mm_unpackhi_epi8(p, zero);
            const __m128i was = _mm_loadu_si128(s), wasRight = _mm_loadu_si128(s + 1);
            _mm_storeu_si128(s, add ? _mm_add_epi16(was, left) : _mm_sub_epi16(was, left));
            _mm_storeu_si128(s + 1, add ? _mm_add_epi16(wasRight, right) : _mm_sub_epi16(wasRight, right));
        }
        for (; x < w; ++x) {
            const __m128i p = _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(line[x])), zero);
            auto* s = reinterpret_cast<__m128i*>(sums.data() + 4 * size_t(x));
            const __m128i was = _mm_loadl_epi64(s);
            _mm_storel_epi64(s, add ? _mm_add_epi16(was, p) : _mm_sub_epi16(was, p));
        }
    };
    const int from = std::max(0, first - radius), to = std::min(h - 1, last + radius);
    auto held = [&](int y) { return y >= first && y <= last; };
    for (int y = std::max(first, from - radius); y < std::min(last + 1, from + radius); ++y)
        take(y, true);
    for (int y = from; y <= to; ++y) {
        if (held(y + radius)) take(y + radius, true);
        quint32* line = out + size_t(y) * size_t(w);
        int x = 0;
        for (; x + 4 <= w; x += 4) {
            const auto* s = reinterpret_cast<const __m128i*>(sums.data() + 4 * size_t(x));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(line + x),
                             _mm_packus_epi16(mean(_mm_loadu_si128(s)), mean(_mm_loadu_si128(s + 1))));
        }
        for (; x < w; ++x) {
            const auto* s = reinterpret_cast<const __m128i*>(sums.data() + 4 * size_t(x));
            line[x] = quint32(_mm_cvtsi128_si32(_mm_packus_epi16(mean(_mm_loadl_epi64(s)), zero)));
        }
        if (held(y - radius)) take(y - radius, false);
    }
    if (to < from) {
        std::fill(out, out + size_t(w) * size_t(h), 0);
        return {0, -1};
    }
    std::fill(out, out + size_t(from) * size_t(w), 0);
    std::fill(out + size_t(to + 1) * size_t(w), out + size_t(w) * size_t(h), 0);
    return {from, to};
}
#endif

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
    // Every pixel of it is written before it is read.
    const std::unique_ptr<quint32[]> scratch(new quint32[size_t(w) * size_t(h)]);
    auto* pixels = reinterpret_cast<quint32*>(image.bits());
    Q_ASSERT(image.bytesPerLine() == w * 4);
#if defined(__SSE2__)
    std::vector<quint16> sums;
    // A soft layer is drawn with room around it for the blur to spread into: the clear lines above and
    // below stay clear along the lines, and down the columns only those within reach can change.
    int first = 0, last = h - 1;
    auto clear = [&](int y) {
        const quint32* line = pixels + size_t(y) * size_t(w);
        return std::all_of(line, line + w, [](quint32 p) { return p == 0; });
    };
    while (first <= last && clear(first))
        ++first;
    while (last >= first && clear(last))
        --last;
#endif
    for (int width : boxWidths(sigma)) {
        const int radius = (width - 1) / 2;
#if defined(__SSE2__)
        if (const LaneMeans mean(radius); mean.exact) {
            rowPasses(pixels, scratch.get(), w, first, last, radius, mean);
            std::tie(first, last) =
                columnPasses(scratch.get(), pixels, w, h, first, last, radius, mean, sums);
            continue;
        }
        first = 0, last = h - 1;
#endif
        rowPasses(pixels, scratch.get(), w, h, radius);
        columnPasses(scratch.get(), pixels, w, h, radius);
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

namespace {

// The one blurred capsule of height `h` every width's shadow is made from: long enough past its two ends'
// reach that its middle column stands for any stretch.
const QImage* capsuleShadowModel(const QColor& color, qreal h, qreal radius, qreal dpr, BlurCache& cache) {
    const QRectF model(0, 0, h + 2 * blurMargin(radius) + 2, h);
    QPointF at;
    return blurredImage(
        QStringLiteral("capsule-shadow|%1").arg(color.name(QColor::HexArgb)), model, radius, dpr,
        [&](QPainter& p) {
            p.setPen(Qt::NoPen);
            p.setBrush(color);
            p.drawPath(roundedRect(model, h / 2));
        },
        cache, &at);
}

int channelOf(QRgb p, int c) {
    return int((p >> (8 * c)) & 0xff);
}

// Four channels (blue, green, red, alpha) summed from premultiplied pixels, as a premultiplied pixel again:
// no colour above its alpha.
QRgb premultipliedOf(const int (&channels)[4]) {
    return qRgba(qMin(channels[2], channels[3]), qMin(channels[1], channels[3]),
                 qMin(channels[0], channels[3]), channels[3]);
}

// The shadow of a capsule too narrow for the model's straight middle to show, in the model's pixels. Blurring
// is linear: the capsule is its left end continued by an endless band, plus its right end continued the other
// way, less the band, so its blur is the model's left end plus its right end (moved to the capsule's width)
// less the band's blurred column. No blur is made for it.
QImage narrowCapsuleShadow(const QImage& model, qreal shift, int width, int middle) {
    const int k = int(std::floor(shift));
    const int f = int(std::lround((shift - k) * 256)); // of the next column, in 256ths
    QImage made(width, model.height(), QImage::Format_ARGB32_Premultiplied);
    made.setDevicePixelRatio(model.devicePixelRatio());
    const int last = model.width() - 1;
    for (int y = 0; y < model.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(model.constScanLine(y));
        auto* out = reinterpret_cast<QRgb*>(made.scanLine(y));
        const QRgb band = in[middle];
        auto at = [&](int x) { return x <= last ? in[x] : QRgb(0); };
        // Short of the right end's reach, the left end alone.
        const int alone = qBound(0, middle - k - 1, width);
        std::copy(in, in + alone, out);
        const int overlap = qBound(alone, middle, width);
        for (int x = alone; x < overlap; ++x) {
            const QRgb a = at(x + k), b = at(x + k + 1);
            int channels[4];
            for (int c = 0; c < 4; ++c) {
                const int right = channelOf(a, c) * (256 - f) + channelOf(b, c) * f;
                const int sum = (channelOf(in[x], c) - channelOf(band, c)) * 256 + right;
                channels[c] = qBound(0, (sum + 128) >> 8, 255);
            }
            out[x] = premultipliedOf(channels);
        }
        // Past the left end's reach, the right end alone, moved by a fraction of a pixel.
        const quint32 next = quint32(f), here = 256 - next;
        for (int x = overlap; x < width; ++x) {
            const QRgb a = at(x + k), b = at(x + k + 1);
            const quint32 rb = (((a & 0xff00ff) * here + (b & 0xff00ff) * next + 0x800080) >> 8) & 0xff00ff;
            const quint32 ag =
                ((((a >> 8) & 0xff00ff) * here + ((b >> 8) & 0xff00ff) * next + 0x800080) >> 8) & 0xff00ff;
            out[x] = rb | ag << 8;
        }
    }
    return made;
}

// The blurred capsule `widen` pixels wider than the blurred model (narrower where negative), from the model
// alone: as in narrowCapsuleShadow, its left end plus its right end less the band, here moved by whole
// pixels.
QImage capsuleShadowOnPixels(const QImage& model, int widen, int middle) {
    QImage made(model.width() + widen, model.height(), QImage::Format_ARGB32_Premultiplied);
    made.setDevicePixelRatio(model.devicePixelRatio());
    const int width = made.width();
    const int leftAlone = qBound(0, qMin(middle, middle + widen), width);
    const int rightAlone = qBound(leftAlone, qMax(middle, middle + widen), width);
    for (int y = 0; y < model.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(model.constScanLine(y));
        auto* out = reinterpret_cast<QRgb*>(made.scanLine(y));
        const QRgb band = in[middle];
        std::copy(in, in + leftAlone, out);
        std::copy(in + rightAlone - widen, in + width - widen, out + rightAlone);
        if (widen >= 0) {
            std::fill(out + leftAlone, out + rightAlone, band);
            continue;
        }
        for (int x = leftAlone; x < rightAlone; ++x) {
            int channels[4];
            for (int c = 0; c < 4; ++c)
                channels[c] =
                    qBound(0, channelOf(in[x], c) + channelOf(in[x - widen], c) - channelOf(band, c), 255);
            out[x] = premultipliedOf(channels);
        }
    }
    return made;
}

} // namespace

void paintCapsuleShadowOnPixels(QPainter& painter, const QRectF& capsule, const QColor& color, qreal radius,
                                QPointF offset, BlurCache& cache) {
    const qreal dpr = targetPixelRatio(painter);
    const QTransform toDevice = painter.deviceTransform();
    if (capsule.isEmpty() || capsule.width() < capsule.height() || toDevice.type() > QTransform::TxScale ||
        !qFuzzyCompare(toDevice.m11(), dpr) || !qFuzzyCompare(toDevice.m22(), dpr)) {
        paintCapsuleShadow(painter, capsule, color, radius, offset, cache);
        return;
    }
    const qreal h = capsule.height();
    const qreal margin = blurMargin(radius);
    const qreal reach = h / 2 + margin;
    const qreal modelWidth = 2 * reach + 2;
    const QImage* image = capsuleShadowModel(color, h, radius, dpr, cache);
    if (!image) return;
    // Each end on its nearest pixel.
    const QPointF exact = toDevice.map(capsule.topLeft() + offset - QPointF(margin, margin));
    const QPoint device(int(std::lround(exact.x())), int(std::lround(exact.y())));
    const int widen = int(std::lround(exact.x() + (capsule.width() - modelWidth) * dpr)) - device.x();
    const QImage shadow = capsuleShadowOnPixels(*image, widen, int(std::lround((reach + margin + 1) * dpr)));
    const QPointF origin = toDevice.inverted().map(QPointF(device));
    painter.save();
    paintInStrips(painter, QRectF(origin, QSizeF(shadow.size()) / dpr), m::shadowStripRows,
                  [&] { painter.drawImage(origin, shadow); });
    painter.restore();
}

void paintCapsuleShadow(QPainter& painter, const QRectF& capsule, const QColor& color, qreal radius,
                        QPointF offset, BlurCache& cache) {
    if (capsule.isEmpty()) return;
    const qreal h = capsule.height();
    const qreal w = capsule.width();
    // Narrower than high, its ends are not half discs of its height.
    if (w < h) {
        paintShadow(painter, roundedRect(capsule, h / 2), color, radius, offset, cache);
        return;
    }
    const qreal margin = blurMargin(radius);
    // Beyond the two ends' reach the blurred capsule is the same in every column: one capsule long
    // enough to show that stretch stands for all widths, its middle column drawn as wide as needed.
    const qreal reach = h / 2 + margin;
    const qreal modelWidth = 2 * reach + 2;
    const qreal dpr = targetPixelRatio(painter);
    const QImage* image = capsuleShadowModel(color, h, radius, dpr, cache);
    if (!image) return;
    const qreal fullHeight = h + 2 * margin;
    const qreal endWidth = reach + margin;
    const QPointF origin = capsule.topLeft() + offset - QPointF(margin, margin);
    const qreal px = dpr;
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (w <= modelWidth) {
        const QImage narrow =
            narrowCapsuleShadow(*image, (modelWidth - w) * dpr, int(std::ceil((w + 2 * margin) * dpr)) + 1,
                                int(std::lround((endWidth + 1) * dpr)));
        const QRectF area(origin, QSizeF(narrow.size()) / dpr);
        paintInStrips(painter, area, m::shadowStripRows, [&] { painter.drawImage(origin, narrow); });
        painter.restore();
        return;
    }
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
