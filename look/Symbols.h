#pragma once

#include <QBrush>
#include <QFont>
#include <QPainterPath>
#include <QRectF>
#include <QString>
#include <span>

class QPainter;

// System symbol names (such as "briefcase.fill") drawn with glyphs of the Material Icons font. One table
// maps every name the program uses to a glyph; a name it lacks draws a neutral fallback glyph, and when
// the font itself is missing a painted outline stands in, so a symbol never draws as nothing.
namespace Symbols {

struct Entry {
    const char* name;         // the system symbol name
    const char* materialName; // the glyph's name in the font's codepoints list
    char16_t codepoint;
};

// The whole table, sorted by name.
std::span<const Entry> table();
// The row of `name`, or null when the table lacks it.
const Entry* find(QStringView name);
// The glyph drawn for names the table lacks.
const Entry& fallback();

// The symbol font's family, empty when the system has no such font.
QString fontFamily();
// Looks the font up once; later calls only report whether it is there.
bool load();
// What the program's log says, once, when the font is missing.
QString missingFontNotice();

// The outline of `name` drawn beside text of `size` at `weight`, centred on (0, 0). Its layout box is a
// square of side `size`; the ink may reach a little beyond it, as a symbol's does.
QPainterPath path(QStringView name, qreal size, QFont::Weight weight = QFont::Normal);

// Fills the symbol with `brush`, centred on `centre`. A gradient brush in object-bounding mode spans the
// symbol's layout box.
void paint(QPainter& painter, QPointF centre, QStringView name, qreal size, QFont::Weight weight,
           const QBrush& brush);

} // namespace Symbols
