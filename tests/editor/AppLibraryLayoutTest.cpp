/*
 * Checks the arithmetic of the application library's grid on bare layout values, with no widget
 * built. One test goes from a width to a column count, a column width and a left edge; the other
 * goes on from a layout of two columns to tile rectangles, heights and the entries a vertical band
 * needs.
 */
#include "editor/AppLibraryLayout.h"

#include <gtest/gtest.h>

namespace am = Metrics::appLibrary;

TEST(AppLibraryLayoutTest, AdaptiveColumnsFitTheirMinimumAndShareTheWidthUpToTheMaximum) {
    // The width given includes the grid's 20-point insets on both sides.
    const struct {
        qreal width;
        int columns;
        qreal columnWidth;
        qreal left;
    } rows[] = {
        {0, 1, 92, 20}, // too narrow: one column at its minimum
        {40 + 91, 1, 92, 20},
        {40 + 92, 1, 92, 20},
        {40 + 100, 1, 100, 20},
        {40 + 120, 1, 110, 20 + 5},    // held at the maximum, centred
        {40 + 189, 1, 110, 20 + 39.5}, // one point short of two columns
        {40 + 190, 2, 92, 20},         // 92 + 6 + 92
        {40 + 226, 2, 110, 20},        // 110 + 6 + 110
        {40 + 300, 3, (300 - 12) / 3.0, 20},
        {800, 7, (760 - 36) / 7.0, 20},
        {1000, 9, (960 - 48) / 9.0, 20},
    };
    // Width 340 shows the sharing: 300 is left inside the insets, three columns need 3 × 92 + 2 ×
    // 6 = 288 and a fourth would need 386, so three columns get (300 - 12) / 3 = 96.
    for (const auto& row : rows) {
        const auto layout = AppLibraryGridLayout::forWidth(row.width);
        EXPECT_EQ(layout.columns, row.columns) << "width " << row.width;
        EXPECT_DOUBLE_EQ(layout.columnWidth, row.columnWidth) << "width " << row.width;
        EXPECT_DOUBLE_EQ(layout.left, row.left) << "width " << row.width;
    }
}

TEST(AppLibraryLayoutTest, TilesFillRowsAndOnlyVisibleRowsAreAskedFor) {
    const auto layout = AppLibraryGridLayout::forWidth(40 + 2 * 92 + 6); // two columns of 92
    ASSERT_EQ(layout.columns, 2);
    const qreal pitch = am::tileHeight + am::rowSpacing;
    EXPECT_EQ(layout.tileRect(0), QRectF(20, 0, 92, am::tileHeight));
    EXPECT_EQ(layout.tileRect(1), QRectF(20 + 98, 0, 92, am::tileHeight));
    EXPECT_EQ(layout.tileRect(2), QRectF(20, pitch, 92, am::tileHeight));
    EXPECT_EQ(layout.rows(0), 0);
    EXPECT_EQ(layout.rows(3), 2);
    EXPECT_DOUBLE_EQ(layout.height(0), am::gridInsetBottom);
    EXPECT_DOUBLE_EQ(layout.height(3), 2 * am::tileHeight + am::rowSpacing + am::gridInsetBottom);

    // The pair is half-open, first entry to one past the last. A row that the band's bottom edge
    // only touches still counts: from pitch to pitch * 2 gives rows 1 and 2, entries 2 to 5.
    const struct {
        qreal top, bottom;
        int count;
        std::pair<int, int> entries;
    } rows[] = {
        {0, 10, 7, {0, 2}},
        {0, pitch * 2 - 1, 7, {0, 4}},
        {pitch, pitch * 2, 7, {2, 6}},
        {pitch * 3, pitch * 9, 7, {6, 7}}, // the last row is short
        {pitch * 5, pitch * 9, 7, {7, 7}}, // below the grid
        {-50, 10, 7, {0, 2}},
        {0, 10, 0, {0, 0}},
        {20, 10, 7, {0, 0}},
    };
    for (const auto& row : rows)
        EXPECT_EQ(layout.entriesBetween(row.top, row.bottom, row.count), row.entries)
            << "band " << row.top << "…" << row.bottom << " of " << row.count;
}
