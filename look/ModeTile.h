#pragma once

#include "look/ModeGlyph.h"

#include <QColor>
#include <QList>
#include <QString>
#include <functional>

struct ModeCardRow;

namespace platform {
class Haptics;
}

// What a mode's tile does wherever it stands, the menu-bar panel's cards and the home screen's tiles
// alike: the colours and glyph it draws a card of the list in, the words it is read out with and what a
// press on it does.
namespace ModeTile {

// A card's colours, never empty: its mode's tint, or lavender then deep violet for the Default.
QList<QColor> colors(const ModeCardRow& row);
// A card's glyph: its mode's symbol on its tint, or the Default's glyph.
GlyphDisc glyph(const ModeCardRow& row);

// The second line of the active tile.
inline const QString activeText = QStringLiteral("Activo");

// A tile's accessible text: its title, ", ", then "activo" or its subtitle.
QString accessibleText(const QString& title, const QString& subtitle, bool active);

// A press on a tile, by click or by its key. The active tile and a tile disabled while a switch runs do
// nothing; any other plays the alignment haptic, then calls `action`. True when the action ran.
bool press(bool active, bool enabled, platform::Haptics* haptics, const std::function<void()>& action);
// The same with the installed platform's haptics, or none while no platform is installed.
bool press(bool active, bool enabled, const std::function<void()>& action);

} // namespace ModeTile
