// The menu-bar glyph for idle and busy.

#include "look/MenuBarGlyph.h"

#include "support/WidgetTesting.h"

#include <QPainter>
#include <gtest/gtest.h>

namespace {

// Alpha of the glyph image at a point of the glyph's y-up coordinates.
int alphaAt(const QImage& image, qreal x, qreal yUp) {
    // Flips the glyph's upward y into an image row, counted from the top of a 16 point height. At
    // ratio 4 the point (11, 2.9) becomes column 44 and row int(13.1 * 4) = 52. yUp must stay
    // above 0, as 0 itself would give row 64, one past the last.
    const qreal ratio = image.devicePixelRatio();
    return qAlpha(image.pixel(int(x * ratio), int((16 - yUp) * ratio)));
}

} // namespace

TEST(MenuBarGlyphTest, TilesStandRaisedAtRestAndInAWaveWhileBusy) {
    struct Row {
        const char* name;
        bool switching;
        std::array<qreal, 4> bottoms;
        std::array<qreal, 4> sides;
    };
    const Row rows[] = {
        {"idle", false, {5.4, 5.4, 6.7, 5.4}, {3.4, 3.4, 4.1, 3.4}},
        {"busy", true, {5.9, 6.6, 6.6, 5.9}, {3.4, 3.4, 3.4, 3.4}},
    };
    const std::array<qreal, 4> lefts{2.8, 7.13, 0, 15.79};
    for (const Row& row : rows) {
        const auto tiles = MenuBarGlyph::tiles(row.switching);
        for (std::size_t i = 0; i < 4; ++i) {
            EXPECT_DOUBLE_EQ(tiles[i].y, row.bottoms[i]) << row.name << " tile " << i;
            EXPECT_DOUBLE_EQ(tiles[i].side, row.sides[i]) << row.name << " tile " << i;
            // The third tile changes size between the states, so its left edge moves and its entry
            // in lefts is an unused 0. With its centre held at 13.16 the edge is 11.11 at side 4.1
            // and 11.46 at side 3.4.
            if (i != 2) {
                EXPECT_DOUBLE_EQ(tiles[i].x, lefts[i]) << row.name << " tile " << i;
            }
        }
        EXPECT_NEAR(tiles[2].x + tiles[2].side / 2, 13.16, 1e-12)
            << row.name << ": the third tile keeps its centre";
    }
    EXPECT_EQ(MenuBarGlyph::bar(), QRectF(1.5, 1.5, 19, 2.8));
}

TEST(MenuBarGlyphTest, TheImageIsTheGlyphTurnedRightWayUp) {
    const QImage idle = MenuBarGlyph::image(false, 4);
    const QImage busy = MenuBarGlyph::image(true, 4);
    // 22 by 16 points at ratio 4.
    EXPECT_EQ(idle.size(), QSize(88, 64));
    for (const QImage* image : {&idle, &busy}) {
        // The bar spans 1.5 to 1.5 + 2.8 = 4.3 upwards, so 2.9 is its middle.
        EXPECT_EQ(alphaAt(*image, 11, 2.9), 255) << "the bar lies near the bottom";
        EXPECT_EQ(alphaAt(*image, 11, 14), 0) << "nothing at the top";
        EXPECT_EQ(alphaAt(*image, 0.5, 8), 0) << "nothing left of the tiles";
    }
    // Only the raised tile of the idle glyph reaches above 10.3; in the wave the tiles top out at 10.0.
    EXPECT_GT(alphaAt(idle, 13.16, 10.5), 200);
    // The raised tile tops out at 6.7 + 4.1 = 10.8 and covers this point, which the busy tile,
    // ending at 6.6 + 3.4 = 10.0, leaves clear.
    EXPECT_EQ(alphaAt(busy, 13.16, 10.5), 0);
    // The outer tiles rise half a point in the wave.
    EXPECT_EQ(alphaAt(idle, 4.5, 5.6), 255);
    // 5.6 lies between the outer tiles' two bottoms, 5.4 at rest and 5.9 while busy.
    EXPECT_EQ(alphaAt(busy, 4.5, 5.6), 0);

    const QImage white = MenuBarGlyph::image(false, 2, Qt::white);
    // At ratio 2 this pixel is 11 points across and 13 down, which is 3 up and so inside the bar.
    EXPECT_EQ(QColor(white.pixel(22, 26)).rgb(), QColor(Qt::white).rgb());
}

TEST(MenuBarGlyphTest, Shots) {
    const QString folder = widget_testing::shotsFolder();
    for (const bool switching : {false, true}) {
        QImage glyph = MenuBarGlyph::image(switching, 8);
        // With its ratio of 8 left on, the image would be drawn shrunk to 22 by 16 in the shot; at
        // 1 each pixel is copied to one pixel.
        glyph.setDevicePixelRatio(1);
        QImage shot(glyph.size(), QImage::Format_ARGB32_Premultiplied);
        shot.fill(QColor(236, 236, 240));
        QPainter(&shot).drawImage(0, 0, glyph);
        const QString name = switching ? "menu-bar-label-busy.png" : "menu-bar-label-idle.png";
        EXPECT_TRUE(shot.save(folder + "/" + name)) << name.toStdString();
    }
}
