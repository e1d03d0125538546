#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QPalette>
#include <QRectF>
#include <QString>

class QPainter;

// Sizes of the sidebar's small views.
namespace Metrics::sidebarRow {
inline constexpr qreal radius = 10;
inline constexpr qreal spacing = 10;
inline constexpr qreal insetHorizontal = 9;
inline constexpr qreal insetVertical = 7;
inline constexpr qreal pressedScale = 0.97;
inline constexpr qreal glyphSize = 26;
inline constexpr qreal titleSize = 13;
inline constexpr qreal subtitleSize = 11;
inline constexpr qreal textSpacing = 1;
inline constexpr qreal labelOpacity = 0.88; // of a row that is not selected
inline constexpr qreal hoverFillOpacity = 0.06;

inline constexpr qreal pillFillLeadingOpacity = 0.30;
inline constexpr qreal pillFillTrailingOpacity = 0.18;
inline constexpr qreal pillStrokeWidth = 1;
inline constexpr qreal pillStrokeStartOpacity = 0.75;
inline constexpr qreal pillStrokeEndOpacity = 0.12;
inline constexpr qreal pillShadowOpacity = 0.40;
inline constexpr qreal pillShadowRadius = 12;
inline constexpr qreal pillShadowOffsetY = 3;

inline constexpr qreal plateFillOpacity = 0.08;
inline constexpr qreal plateStrokeWidth = 0.5;
inline constexpr qreal plateStrokeOpacity = 0.08;
inline constexpr qreal plateSymbolSize = 12;
inline constexpr qreal plateOlaWidth = 15;
inline constexpr qreal plateOlaHeight = 11;

inline constexpr qreal keycapSize = 18;
inline constexpr qreal keycapRadius = 5;
inline constexpr qreal keycapTextSize = 10;
inline constexpr qreal keycapFillOpacity = 0.07;
inline constexpr qreal keycapStrokeWidth = 0.5;
inline constexpr qreal keycapStrokeOpacity = 0.10;

inline constexpr qreal headerTextSize = 11;
inline constexpr qreal headerInsetLeading = 12;
inline constexpr qreal headerInsetTop = 14;
inline constexpr qreal headerInsetBottom = 4;

inline constexpr qreal newModePlateOpacity = 0.20;
inline constexpr qreal newModePlateHoverOpacity = 0.34;
inline constexpr qreal newModeSymbolSize = 11;
inline constexpr qreal newModeTextSize = 13;
inline constexpr qreal newModeDashWidth = 1;
inline constexpr qreal newModeDash = 4;
inline constexpr qreal newModeGap = 4;
inline constexpr qreal newModeBorderOpacity = 0.22;
inline constexpr qreal newModeBorderHoverOpacity = 0.50;
} // namespace Metrics::sidebarRow

// Painter helpers for the parts of the sidebar's rows. Each draws into the rectangle it is given.
namespace SidebarPaint {

// The rounded shape of a row and of its pill.
QPainterPath rowShape(const QRectF& rect);

// The mark under the selected row: the tint's first two colours as a leading-to-trailing fill, an inner
// diagonal edge and a coloured shadow below. `tint` holds at least two colours.
void selectionPill(QPainter& painter, const QRectF& rect, const QList<QColor>& tint);
// Room the pill's shadow takes beyond it.
qreal pillShadowRoom();

// The title and the second line of the Default's and the modes' rows, centred vertically in `rect`. The
// second line cross-fades from `subtitle` to "Activo" in `activeColor` as `active` runs from 0 to 1.
void rowText(QPainter& painter, const QRectF& rect, const QPalette& palette, const QString& title,
             const QString& subtitle, qreal active, const QColor& activeColor);
// The height the two lines need.
qreal rowTextHeight();
// A single-line title of a plain row (home, tricks, settings).
void rowTitle(QPainter& painter, const QRectF& rect, const QPalette& palette, const QString& title);

// The circular plate of the glyphs that are not mode glyphs, 26 across, centred in `rect`.
void plainGlyphPlate(QPainter& painter, const QRectF& rect);
// Plate contents: the brand mark at rest with its third tile raised, or a symbol in lilac to violet.
void plateOla(QPainter& painter, const QRectF& plate);
void plateSymbol(QPainter& painter, const QRectF& plate, const QString& symbol);

// The digit of a row in its 18-point cap, centred in `rect`.
void keycap(QPainter& painter, const QRectF& rect, const QPalette& palette, const QString& label);

} // namespace SidebarPaint
