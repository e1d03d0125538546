#pragma once

#include "engine/DockItem.h"
#include "look/ModeGlyph.h"

#include <QColor>
#include <QList>
#include <QString>
#include <functional>

struct ModeCardRow;

namespace platform {
class Haptics;
}

// What a mode's tile is wherever it stands, the menu-bar panel's cards and the home screen's tiles
// alike: what it shows of a card of the list, in which colours and with which glyph, the words it is read
// out with, and what a press on it does.
namespace ModeTile {

// What a tile shows: the panel's card and the home screen's tile are drawn from the same values.
struct Content {
    GlyphDisc glyph;
    QString title;
    // The second line while the tile's layout is not active.
    QString subtitle;
    QList<DockItem> items;
    // The tile's layout is the one in the Dock.
    bool active = false;
    // A switch runs: the tile is disabled.
    bool busy = false;
    // "0" to "9", or empty for a tile without a key: no key cap.
    QString shortcut;
    // Never empty: the first colour tints the glass and "Activo", the last colours the shadow, all of
    // them in order the border.
    QList<QColor> tint;
};
// The content of a card of the list, in its colours and with its glyph.
Content content(const ModeCardRow& row);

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
