// The adaptive columns of the home screen's grid.
#include "screens/HomeModeTileGrid.h"

#include <gtest/gtest.h>

TEST(HomeGridColumns, AsManyAsFitEachBetweenTheirLeastAndGreatestWidth) {
    struct Row {
        qreal width;
        int count;
        qreal columnWidth;
    };
    const QList<Row> rows{
        {100, 1, 100},                               // narrower than one column: one, squeezed
        {240, 1, 240}, {300, 1, 300}, {493, 1, 340}, // room for one only, capped
        {494, 2, 240}, {700, 2, 340}, {1028, 4, 246.5}, {2000, 7, (2000 - 6 * 14) / 7.0},
    };
    for (const Row& row : rows) {
        const HomeGridColumns columns = HomeGridColumns::in(row.width);
        EXPECT_EQ(columns.count, row.count) << row.width;
        EXPECT_NEAR(columns.width, row.columnWidth, 1e-9) << row.width;
        EXPECT_LE(columns.span(14), row.width + 1e-9) << row.width;
    }
}
