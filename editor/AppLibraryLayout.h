#pragma once

#include <QRectF>
#include <QtGlobal>

// Sizes of the library of installed applications (device-independent pixels).
namespace Metrics::appLibrary {
// Header.
inline constexpr qreal headerSpacing = 10;
inline constexpr qreal headerInsetHorizontal = 24;
inline constexpr qreal headerInsetVertical = 12;
inline constexpr qreal titleSize = 15;
inline constexpr qreal countSize = 11;
inline constexpr qreal countInsetHorizontal = 7;
inline constexpr qreal countInsetVertical = 2;
inline constexpr qreal countFillOpacity = 0.08;
// Search field.
inline constexpr qreal searchSpacing = 6;
inline constexpr qreal searchFieldWidth = 150;
inline constexpr qreal searchFieldMinimumWidth = 100;
inline constexpr qreal searchInsetHorizontal = 10;
inline constexpr qreal searchInsetVertical = 6;
inline constexpr qreal searchTextSize = 13;
inline constexpr qreal searchSymbolSize = 13;
// Filter chips.
inline constexpr qreal chipsSpacing = 2;
inline constexpr qreal chipsInset = 3;
inline constexpr qreal chipTextSize = 12;
inline constexpr qreal chipInsetHorizontal = 10;
inline constexpr qreal chipInsetVertical = 5;
// Waiting indicator.
inline constexpr qreal waitingTop = 40;
inline constexpr qreal waitingSpinnerSize = 18;
inline constexpr qreal waitingSpacing = 8;
inline constexpr qreal waitingTextSize = 12;
// Grid.
inline constexpr qreal columnMinimum = 92;
inline constexpr qreal columnMaximum = 110;
inline constexpr qreal columnSpacing = 6;
inline constexpr qreal rowSpacing = 8;
inline constexpr qreal gridInsetHorizontal = 20;
inline constexpr qreal gridInsetBottom = 20;
// The slim scroll indicator at the trailing edge.
inline constexpr qreal scrollIndicatorWidth = 10;
inline constexpr qreal scrollIndicatorThumb = 5;
inline constexpr qreal scrollIndicatorInset = 3;
inline constexpr qreal scrollIndicatorMinimum = 24;
inline constexpr qreal scrollIndicatorOpacity = 0.3;
// Rows of tiles built beyond the visible ones, so a short scroll finds them ready.
inline constexpr int overscanRows = 1;
// Tile.
inline constexpr qreal tileSpacing = 6;
inline constexpr qreal tileInsetVertical = 8;
inline constexpr qreal tileInsetHorizontal = 4;
inline constexpr qreal tileRadius = 14;
inline constexpr qreal tileHoverFillOpacity = 0.07;
inline constexpr qreal iconSize = 52;
inline constexpr qreal iconHoverScale = 1.1;
inline constexpr qreal iconHoverLift = 3;
inline constexpr qreal iconShadowOpacity = 0.25;
inline constexpr qreal iconShadowRadius = 8;
inline constexpr qreal iconShadowOffsetY = 5;
inline constexpr qreal badgeSize = 15;
inline constexpr qreal badgeOffset = 4; // right and up
inline constexpr qreal badgeHiddenScale = 0.00001;
inline constexpr qreal nameSize = 11;
inline constexpr qreal nameHeight = 28;
inline constexpr int nameMaxLines = 2;
inline constexpr qreal nameRestOpacity = 0.8;
inline constexpr qreal dragImageSize = 56;
// A tile's widget reaches this far above the tile, room for the badge of a raised icon; the tile itself
// (its fill and its hit area) starts below it.
inline constexpr qreal tileOverflowTop = 6;
inline constexpr qreal tileHeight =
    tileInsetVertical + iconSize + tileSpacing + nameHeight + tileInsetVertical;
// Remove zone.
inline constexpr qreal removeRadius = 18;
inline constexpr qreal removeInset = 10;
inline constexpr qreal removeBorderOpacity = 0.7;
inline constexpr qreal removeBorderWidth = 2;
inline constexpr qreal removeDashOn = 8;
inline constexpr qreal removeDashOff = 6;
inline constexpr qreal removeFillOpacity = 0.06;
inline constexpr qreal removeTextSize = 14;
} // namespace Metrics::appLibrary

// The grid's adaptive columns: as many as fit at their minimum width with their spacing (at least one),
// each then widened to share the width, but never beyond the maximum; columns held at the maximum are
// centred as a block.
struct AppLibraryGridLayout {
    int columns = 1;
    qreal columnWidth = 0;
    qreal left = 0; // x of the first column, in the width given

    static AppLibraryGridLayout forWidth(qreal width);

    int rows(int count) const { return count <= 0 ? 0 : (count + columns - 1) / columns; }
    // The tile of entry `index`, counted from the grid's top-left corner.
    QRectF tileRect(int index) const;
    // Height of `count` tiles, the bottom inset included.
    qreal height(int count) const;
    // Entries whose rows meet the band from `top` to `bottom`: first index and one past the last,
    // clamped to 0 … `count`.
    std::pair<int, int> entriesBetween(qreal top, qreal bottom, int count) const;
};
