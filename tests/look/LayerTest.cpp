// A view's own picture copied to what a repaint exposes.
#include "look/Layer.h"

#include <QImage>
#include <QPainter>
#include <QRegion>
#include <gtest/gtest.h>

// Every pixel is compared, so a stray copy outside the region fails as surely as a missing one
// inside it. It runs at pixel ratios 1 and 2 because the region is in logical units while the
// picture's rows and columns are device pixels.
TEST(CopyExposed, CopiesEachRectOfTheRegionFromItsPlaceInThePictureAndNothingElse) {
    const QSize size(120, 80);
    // The first two rectangles overlap at x 40 to 59 and y 30 to 44; the third touches the left
    // and bottom edges.
    const QRegion exposed = QRegion(10, 5, 50, 40) + QRegion(40, 30, 70, 45) + QRegion(0, 70, 8, 10);
    for (qreal dpr : {1.0, 2.0}) {
        const QSize pixels = (QSizeF(size) * dpr).toSize();
        QImage picture(pixels, QImage::Format_ARGB32_Premultiplied);
        for (int y = 0; y < pixels.height(); ++y)
            for (int x = 0; x < pixels.width(); ++x)
                picture.setPixel(x, y, qRgba(x, y, (x + y) % 256, 255));
        picture.setDevicePixelRatio(dpr);
        QImage target(pixels, QImage::Format_ARGB32_Premultiplied);
        target.setDevicePixelRatio(dpr);
        target.fill(Qt::gray);
        {
            QPainter painter(&target);
            copyExposed(painter, exposed, picture, dpr);
        }
        int wrong = 0;
        for (int y = 0; y < pixels.height(); ++y)
            for (int x = 0; x < pixels.width(); ++x) {
                // At ratio 2, column 19 maps to int(9.5) = 9, outside the first rectangle, and
                // column 20 to 10, inside.
                const bool inside = exposed.contains(QPoint(int(x / dpr), int(y / dpr)));
                const QRgb expected = inside ? picture.pixel(x, y) : QColor(Qt::gray).rgba();
                if (target.pixel(x, y) != expected) ++wrong;
            }
        EXPECT_EQ(wrong, 0) << dpr;
    }
}
