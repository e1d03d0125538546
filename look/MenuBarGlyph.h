#pragma once

#include <QColor>
#include <QIcon>
#include <QImage>
#include <QRectF>
#include <array>

class QPainter;

namespace Metrics::menuBarGlyph {
// The glyph's box in points.
inline constexpr qreal width = 22;
inline constexpr qreal height = 16;
inline constexpr qreal barX = 1.5;
inline constexpr qreal barY = 1.5;
inline constexpr qreal barWidth = 19;
inline constexpr qreal barHeight = 2.8;
inline constexpr qreal barRadius = 1.4;
inline constexpr qreal tileSide = 3.4;
inline constexpr qreal raisedTileSide = 4.1;
// The third tile keeps its centre whatever its size.
inline constexpr qreal thirdTileCentre = 13.16;
} // namespace Metrics::menuBarGlyph

// The program's glyph in the menu bar: a Dock of four tiles on a bar, its third tile raised while idle and
// the two inner tiles lifted in a wave while a switch runs.
namespace MenuBarGlyph {

// A square by its lower-left corner and side, in the glyph's points with the y axis pointing up.
struct Square {
    qreal x;
    qreal y;
    qreal side;
};
std::array<Square, 4> tiles(bool switching);
// The bar, by its lower-left corner, in the same coordinates.
QRectF bar();

// Fills the glyph in black into `painter`, whose coordinates must span the 22 × 16 point box with the
// y axis pointing down as Qt paints; the y-up geometry is turned over here. Returns true, as a drawing
// handler does; the caller marks the image as a template.
bool draw(QPainter& painter, bool switching);
// The glyph in `color` at `devicePixelRatio` on a transparent ground.
QImage image(bool switching, qreal devicePixelRatio, const QColor& color = Qt::black);
// The glyph at 1× and 2× in `color`, marked as a mask so a platform that tints template icons does.
QIcon icon(bool switching, const QColor& color = Qt::black);

} // namespace MenuBarGlyph
