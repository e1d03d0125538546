#pragma once

#include <QtGlobal>

class QPainter;
class QPalette;
class QRectF;
class QString;
class QWidget;

namespace Metrics::symbolRowCard {
inline constexpr int inset = 14;
inline constexpr int spacing = 14;
inline constexpr qreal cornerRadius = 16;
inline constexpr qreal symbolTile = 36;
inline constexpr qreal symbolTileRadius = 10;
inline constexpr qreal symbolTileOpacity = 0.06;
inline constexpr qreal symbolSize = 16;
inline constexpr qreal titleSize = 14;
inline constexpr qreal detailSize = 12;
inline constexpr int textSpacing = 2;
} // namespace Metrics::symbolRowCard

// The card the settings rows and the tricks rows are drawn on: glass with a tinted tile at the leading end
// holding the row's symbol, then a title over a detail line in the card's sizes.
namespace SymbolRowCard {

// What keeps the tile's place at the start of the row: an empty widget of the tile's size that lets the
// pointer through, over which the row paints the tile.
QWidget* makeSymbolSpace(QWidget* parent);
// The card over `card` and the tile at `tile` with `symbol` in the accent gradient, `symbolScale` times
// its size.
void paint(QPainter& p, const QRectF& card, const QRectF& tile, const QString& symbol, const QPalette& palette,
           qreal symbolScale = 1);

} // namespace SymbolRowCard
