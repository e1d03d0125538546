// Glass laid by hand into a capsule looks as the painter draws it, layer by layer.
#include "look/Glass.h"
#include "look/Theme.h"

#include <QPainter>
#include <gtest/gtest.h>

namespace {

// How far the centre of pixel (x, y) lies from the outline of `capsule` (a horizontal one), in pixels.
qreal fromOutline(const QRectF& capsule, int x, int y) {
    const qreal r = capsule.height() / 2;
    const QPointF centre(x + 0.5, y + 0.5);
    const qreal along = qBound(capsule.left() + r, centre.x(), capsule.right() - r);
    return std::abs(std::hypot(centre.x() - along, centre.y() - capsule.center().y()) - r);
}

} // namespace

TEST(CapsuleGlass, LooksAsTheGlassPaintedOverItsUnderlay) {
    const QColor underlay = Theme::withOpacity(Theme::backdropBase, 0.72);
    const QColor tint = QColor::fromRgbF(0.45, 0.3, 0.95);
    const struct {
        const char* name;
        QRectF capsule; // in points
        qreal dpr;
    } rows[] = {
        {"on whole pixels", {20, 10, 180, 47}, 1},
        {"on fractions", {20.3, 10.6, 151.4, 47.2}, 1},
        {"a disc", {7.81, 3.27, 48.5, 48.5}, 1},
        {"at twice the density", {20.3, 10.6, 151.4, 47.2}, 2},
        {"at one and a half", {12.5, 8.25, 300.1, 64}, 1.5},
        {"taller than wide", {40.4, 6.2, 30, 70}, 1},
    };
    for (const auto& row : rows) {
        const QSize size = (QSizeF(340, 90) * row.dpr).toSize();
        // Over something, so that the layers' alphas show in its colours.
        QImage base(size, QImage::Format_ARGB32_Premultiplied);
        for (int y = 0; y < base.height(); ++y)
            for (int x = 0; x < base.width(); ++x)
                base.setPixel(x, y, qRgba(x % 90, 0, y % 60, 90));
        base.setDevicePixelRatio(row.dpr);
        QImage painted = base;
        {
            QPainter p(&painted);
            p.setRenderHint(QPainter::Antialiasing);
            const QPainterPath shape = capsule(row.capsule);
            p.fillPath(shape, underlay);
            paintGlass(p, shape, tint, 0.12);
        }
        QImage laid = base;
        const QRectF pixels(row.capsule.topLeft() * row.dpr, row.capsule.size() * row.dpr);
        paintCapsuleGlass(laid, pixels, underlay, tint, 0.12);
        // The painter rounds each of its five layers to a level, laid as one they are rounded once: a few
        // levels apart. Its curves run a shade inside the true circle: only on the rim do the two differ
        // more, by a few hundredths of a pixel's coverage.
        int largest = 0, offRim = 0;
        for (int y = 0; y < laid.height(); ++y)
            for (int x = 0; x < laid.width(); ++x) {
                const QRgb p = laid.pixel(x, y), q = painted.pixel(x, y);
                const int most = std::max({std::abs(qAlpha(p) - qAlpha(q)), std::abs(qRed(p) - qRed(q)),
                                           std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))});
                largest = std::max(largest, most);
                const bool rim = pixels.width() >= pixels.height() && fromOutline(pixels, x, y) < row.dpr + 1;
                if (most > 3 && !rim) ++offRim;
            }
        EXPECT_EQ(offRim, 0) << row.name;
        EXPECT_LE(largest, 20) << row.name;
    }
}
