/*
 * Turns a width into columns, then an index, a count or a vertical band into rectangles, heights
 * and index ranges. forWidth() sets the fields that the other functions read. tileRect() and
 * entriesBetween() must agree on the row pitch, or the entries picked for a band would not be
 * those lying in it.
 */
#include "editor/AppLibraryLayout.h"

#include <algorithm>
#include <cmath>

namespace am = Metrics::appLibrary;

AppLibraryGridLayout AppLibraryGridLayout::forWidth(qreal width) {
    AppLibraryGridLayout layout;
    const qreal available = std::max<qreal>(0, width - 2 * am::gridInsetHorizontal);
    // The last column has no spacing after it, so one is added to the width: at 400, (360 + 6) /
    // 98 gives 3 columns.
    layout.columns = std::max(1, static_cast<int>(std::floor((available + am::columnSpacing) /
                                                             (am::columnMinimum + am::columnSpacing))));
    const qreal shared = (available - am::columnSpacing * (layout.columns - 1)) / layout.columns;
    layout.columnWidth = std::clamp(shared, am::columnMinimum, am::columnMaximum);
    const qreal used = layout.columnWidth * layout.columns + am::columnSpacing * (layout.columns - 1);
    // At width 400, three columns of 110 use 342 of 360, so the block starts at 29.
    layout.left = am::gridInsetHorizontal + std::max<qreal>(0, (available - used) / 2);
    return layout;
}

QRectF AppLibraryGridLayout::tileRect(int index) const {
    const int row = index / columns;
    const int column = index % columns;
    return {left + column * (columnWidth + am::columnSpacing), row * (am::tileHeight + am::rowSpacing),
            columnWidth, am::tileHeight};
}

qreal AppLibraryGridLayout::height(int count) const {
    const int n = rows(count);
    if (n == 0) return am::gridInsetBottom;
    return n * am::tileHeight + (n - 1) * am::rowSpacing + am::gridInsetBottom;
}

std::pair<int, int> AppLibraryGridLayout::entriesBetween(qreal top, qreal bottom, int count) const {
    if (count <= 0 || bottom < top) return {0, 0};
    const qreal pitch = am::tileHeight + am::rowSpacing;
    const int firstRow = std::max(0, static_cast<int>(std::floor(top / pitch)));
    const int lastRow = static_cast<int>(std::floor(bottom / pitch));
    const int first = std::min(count, firstRow * columns);
    // With 3 columns, 8 entries and a band from 120 to 230, rows 1 and 2 are met: entries 3 up to
    // 8.
    const int end = std::clamp((lastRow + 1) * columns, 0, count);
    return {first, std::max(first, end)};
}
