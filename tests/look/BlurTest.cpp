// Soft layers drawn from cached blurs: a capsule's shadow at any width comes from one blur and looks as
// the blur of that very capsule does.
#include "look/Blur.h"
#include "look/Glass.h"

#include <QPainter>
#include <array>
#include <cmath>
#include <gtest/gtest.h>

namespace {

QImage drawn(qreal dpr, const std::function<void(QPainter&)>& paint) {
    QImage image((QSizeF(520, 160) * dpr).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    image.fill(Qt::transparent);
    QPainter p(&image);
    paint(p);
    return image;
}

// The largest difference of any channel between two images of one size.
int largestDifference(const QImage& a, const QImage& b) {
    int largest = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            largest = std::max({largest, std::abs(qAlpha(p) - qAlpha(q)), std::abs(qRed(p) - qRed(q)),
                                std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))});
        }
    return largest;
}

} // namespace

TEST(CapsuleShadow, LooksAsTheBlurOfThatCapsuleAndIsBlurredOnceForEveryWidth) {
    const QColor color = QColor::fromRgbF(0.5, 0.3, 0.9, 0.35);
    // Also moved by a fraction and scaled, as the card is while it enters: laid in strips of the device's
    // rows, it must still cover all of them.
    QTransform entering;
    entering.translate(0.3, 0.7);
    entering.scale(0.93, 0.93);
    for (const qreal dpr : {1.0, 2.0}) {
        BlurCache own(4 * 1024);
        BlurCache reference(16 * 1024);
        // Narrower than its ends' reach (128 here), down to a disc, and wider.
        for (const qreal width : {64.0, 77.4, 127.6, 140.0, 181.5, 260.0, 400.0}) {
            const QRectF capsule(60, 40, width, 64);
            for (const QTransform& transform : {QTransform(), entering}) {
                const QImage fast = drawn(dpr, [&](QPainter& p) {
                    p.setTransform(transform, true);
                    paintCapsuleShadow(p, capsule, color, 20, QPointF(0, 6), own);
                });
                const QImage exact = drawn(dpr, [&](QPainter& p) {
                    p.setTransform(transform, true);
                    paintShadow(p, roundedRect(capsule, 32), color, 20, QPointF(0, 6), reference);
                });
                EXPECT_LE(largestDifference(fast, exact), 3)
                    << width << " at " << dpr << " " << transform.m11();
            }
        }
        EXPECT_EQ(own.made(), 1) << dpr;
        EXPECT_EQ(reference.made(), 7) << dpr;
    }
}

// Moved by up to half a pixel, a blur this soft changes by a few levels.
TEST(CapsuleShadow, OnPixelsItIsWithinAFewLevelsOfThatCapsulesBlur) {
    const QColor color = QColor::fromRgbF(0.5, 0.3, 0.9, 0.35);
    for (const qreal dpr : {1.0, 2.0}) {
        BlurCache own(4 * 1024);
        BlurCache reference(16 * 1024);
        for (const qreal width : {64.0, 77.4, 127.6, 140.0, 181.5, 400.0}) {
            for (const QPointF at : {QPointF(60, 40), QPointF(60.3, 40.7), QPointF(59.5, 40.5)}) {
                const QRectF capsule(at, QSizeF(width, 64));
                const QImage fast = drawn(dpr, [&](QPainter& p) {
                    paintCapsuleShadowOnPixels(p, capsule, color, 20, QPointF(0, 6), own);
                });
                const QImage exact = drawn(dpr, [&](QPainter& p) {
                    paintShadow(p, roundedRect(capsule, 32), color, 20, QPointF(0, 6), reference);
                });
                EXPECT_LE(largestDifference(fast, exact), 4) << width << " at " << at.x() << " " << dpr;
            }
        }
        EXPECT_EQ(own.made(), 1) << dpr;
    }
}

TEST(GaussianBlur, AFlatColourStaysExactlyItselfAwayFromTheEdges) {
    // Every mean of equal values is that value: a blur that rounds its means wrongly drifts by a level.
    for (const qreal sigma : {1.5, 4.0, 9.0, 12.0}) {
        for (int v = 0; v < 256; v += 5) {
            QImage image(96, 96, QImage::Format_ARGB32_Premultiplied);
            const QRgb flat = qRgba(v * 2 / 3, v, v / 3, v);
            image.fill(flat);
            gaussianBlur(image, sigma);
            ASSERT_EQ(image.pixel(48, 48), flat) << "value " << v << " at sigma " << sigma;
        }
    }
}

TEST(PaintInStrips, GivesThePixelsOfOneWholeDrawing) {
    // An antialiased shape with a gradient and a scaled image, as the card and its shadow draw them.
    QImage image(40, 120, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(QColor(90, 40, 200, 160));
        p.drawEllipse(QRectF(2, 3, 35, 110));
    }
    auto scene = [&](QPainter& p) {
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(QRectF(10.5, 5.25, 300, 130), image, QRectF(0, 0, 40, 120));
        QLinearGradient shading(0, 20, 0, 140);
        shading.setColorAt(0, QColor(255, 255, 255, 200));
        shading.setColorAt(1, QColor(30, 200, 120, 90));
        p.setBrush(shading);
        p.setPen(QPen(Qt::white, 1.5));
        p.drawPath(roundedRect(QRectF(40.3, 20.6, 260, 101.2), 50.6));
    };
    QTransform entering;
    entering.translate(12.3, 0.7);
    entering.scale(0.93, 0.93);
    const struct {
        const char* name;
        qreal dpr;
        QTransform transform;
        bool clipped;
    } rows[] = {
        {"as it is", 1, QTransform(), false},
        {"moved by a fraction and scaled", 1, entering, false},
        {"at twice the density", 2, entering, false},
        {"inside a window's outline", 1, entering, true},
    };
    for (const auto& row : rows) {
        auto draw = [&](bool inStrips) {
            return drawn(row.dpr, [&](QPainter& p) {
                if (row.clipped) p.setClipRegion(QRegion(0, 0, 200, 70) + QRegion(90, 50, 300, 110));
                p.setTransform(row.transform, true);
                if (inStrips)
                    paintInStrips(p, QRectF(10.5, 5.25, 300, 130), 16, [&] { scene(p); });
                else
                    scene(p);
            });
        };
        // Past one device pixel per point, a rare pixel rounds one level apart.
        if (row.dpr == 1)
            EXPECT_EQ(draw(true), draw(false)) << row.name;
        else
            EXPECT_LE(largestDifference(draw(true), draw(false)), 1) << row.name;
    }
}

TEST(GaussianBlur, GivesTheRoundedMeansOfThreeBoxesEachWayAtAnySize) {
    // The blur as it is defined: each box pass the rounded mean of the pixels in its window, those
    // beyond the edges transparent, three passes along the lines and three down the columns in turn.
    auto reference = [](QImage image, qreal sigma) {
        auto pass = [](const QImage& in, int radius, bool down) {
            QImage out(in.size(), in.format());
            const int width = 2 * radius + 1;
            for (int y = 0; y < in.height(); ++y)
                for (int x = 0; x < in.width(); ++x) {
                    std::array<int, 4> sum{};
                    for (int d = -radius; d <= radius; ++d) {
                        const QPoint at = down ? QPoint(x, y + d) : QPoint(x + d, y);
                        if (!in.rect().contains(at)) continue;
                        const QRgb p = reinterpret_cast<const QRgb*>(in.constScanLine(at.y()))[at.x()];
                        sum[0] += qAlpha(p), sum[1] += qRed(p), sum[2] += qGreen(p), sum[3] += qBlue(p);
                    }
                    for (int& s : sum)
                        s = (s + width / 2) / width;
                    reinterpret_cast<QRgb*>(out.scanLine(y))[x] = qRgba(sum[1], sum[2], sum[3], sum[0]);
                }
            return out;
        };
        const int passes = 3;
        const double ideal = std::sqrt(12 * sigma * sigma / passes + 1);
        int lower = int(std::floor(ideal));
        if (lower % 2 == 0) --lower;
        const int lowerCount =
            int(std::lround((12 * sigma * sigma - passes * lower * lower - 4 * passes * lower - 3 * passes) /
                            (-4.0 * lower - 4)));
        for (int i = 0; i < passes; ++i) {
            const int radius = (i < lowerCount ? lower : lower + 2) / 2;
            image = pass(pass(image, radius, false), radius, true);
        }
        return image;
    };
    const struct {
        int width, height;
        qreal sigma;
        QRect drawn; // where the image holds anything; null: everywhere
    } rows[] = {
        {1, 1, 3, {}},
        {7, 3, 9, {}},
        {2, 41, 1.5, {}},
        {33, 17, 1.5, {}},
        {130, 9, 4, {}},
        {61, 47, 0.6, {}},
        {45, 38, 40, {}},
        {23, 19, 110, {}},
        {150, 63, 9, {}},
        // A layer drawn with room to spread into, as soft layers are: clear lines above and below.
        {90, 61, 4, QRect(5, 20, 70, 9)},
        {30, 50, 9, QRect(3, 45, 20, 5)},
        {23, 19, 110, QRect(0, 8, 23, 2)},
        {12, 12, 2, QRect(0, 0, 0, 1)}, // nothing at all
    };
    quint32 seed = 7;
    auto next = [&] { return seed = seed * 1664525 + 1013904223; };
    for (const auto& row : rows) {
        QImage image(row.width, row.height, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        const QRect drawn = row.drawn.isNull() ? image.rect() : row.drawn;
        for (int y = drawn.top(); y <= drawn.bottom(); ++y)
            for (int x = drawn.left(); x <= drawn.right(); ++x) {
                // A third fully opaque, the rest of any opacity, premultiplied.
                const int a = int(next() >> 24) % 3 == 0 ? 255 : int(next() >> 24);
                reinterpret_cast<QRgb*>(image.scanLine(y))[x] = qRgba(
                    int(next() >> 24) * a / 255, int(next() >> 24) * a / 255, int(next() >> 24) * a / 255, a);
            }
        const QImage expected = reference(image, row.sigma);
        gaussianBlur(image, row.sigma);
        EXPECT_EQ(image, expected) << row.width << "x" << row.height << " at sigma " << row.sigma;
    }
}
