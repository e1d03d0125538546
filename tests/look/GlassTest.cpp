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

// Over something, so that alphas show in its colours.
QImage backdrop(QSize size, qreal dpr) {
    QImage base(size, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < base.height(); ++y)
        for (int x = 0; x < base.width(); ++x)
            base.setPixel(x, y, qRgba(x % 90, 0, y % 60, 90));
    base.setDevicePixelRatio(dpr);
    return base;
}

// The largest difference of any channel at a pixel of `a` and `b` off the rim of `capsule` (in pixels),
// and anywhere.
std::pair<int, int> largestDifferences(const QImage& a, const QImage& b, const QRectF& capsule, qreal rim) {
    int offRim = 0, anywhere = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            const int most = std::max({std::abs(qAlpha(p) - qAlpha(q)), std::abs(qRed(p) - qRed(q)),
                                       std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))});
            anywhere = std::max(anywhere, most);
            if (capsule.width() < capsule.height() || fromOutline(capsule, x, y) >= rim)
                offRim = std::max(offRim, most);
        }
    return {offRim, anywhere};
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
        const QImage base = backdrop((QSizeF(340, 90) * row.dpr).toSize(), row.dpr);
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
        const auto [offRim, anywhere] = largestDifferences(laid, painted, pixels, row.dpr + 1);
        EXPECT_LE(offRim, 3) << row.name;
        EXPECT_LE(anywhere, 20) << row.name;
    }
}

TEST(DiagonalDisc, LooksAsThePainterFillsItWithTheGradient) {
    const struct {
        const char* name;
        QRectF disc; // in points
        qreal dpr;
        QList<QColor> colours;
    } rows[] = {
        {"on whole pixels", {20, 10, 28, 28}, 1, {QColor(90, 200, 250), QColor(120, 80, 240)}},
        {"scaled on fractions", {19.32, 8.32, 31.36, 31.36}, 1, {QColor(90, 200, 250), QColor(120, 80, 240)}},
        {"at twice the density", {19.32, 8.32, 31.36, 31.36}, 2, {QColor(250, 90, 40), QColor(40, 90, 250)}},
        {"three colours", {5.5, 4.25, 40, 40}, 1.5, {Qt::red, QColor(0, 255, 0, 128), Qt::blue}},
    };
    for (const auto& row : rows) {
        const QImage base = backdrop((QSizeF(70, 55) * row.dpr).toSize(), row.dpr);
        QImage painted = base;
        {
            QPainter p(&painted);
            p.setRenderHint(QPainter::Antialiasing);
            QPainterPath circle;
            circle.addEllipse(row.disc);
            p.fillPath(circle, Theme::topLeadingToBottomTrailing(row.colours));
        }
        QImage laid = base;
        const QRectF pixels(row.disc.topLeft() * row.dpr, row.disc.size() * row.dpr);
        paintDiagonalDisc(laid, pixels, Theme::evenStops(row.colours));
        const auto [offRim, anywhere] = largestDifferences(laid, painted, pixels, 1);
        EXPECT_LE(offRim, 2) << row.name;
        EXPECT_LE(anywhere, 24) << row.name;
    }
}
