#pragma once

#include "engine/DockItem.h"
#include "engine/DockMode.h"
#include "look/ModeTile.h"
#include "services/EditorSection.h"

#include <QList>
#include <QString>
#include <QUuid>
#include <optional>

class ScreenServices;

// What the home screen shows and where its clicks lead, worked out from the model alone.
namespace HomeScreen {

// The model values the screen follows.
struct Inputs {
    QList<DockMode> modes;
    std::optional<QUuid> activeModeID;
    QList<DockItem> defaultItems;
    bool isSwerling = false;
    int appCount = 0;

    static Inputs read(const ScreenServices& services);
};

// One tile of the grid before the new-mode tile: the Default first, then one per mode in order. A card of
// the list of layouts, with the colours and glyph it is drawn in.
struct Tile : ModeTile::Content {
    // The switch a click starts: a mode, or none for the Default.
    std::optional<QUuid> target;
};
QList<Tile> tiles(const Inputs& inputs);

// One card of the summary row, left to right; `section` is where a click leads, none for a card that
// does nothing.
struct Glance {
    QString value;
    QString label;
    QString detail;
    QString symbol;
    std::optional<EditorSection> section;
};
QList<Glance> glances(const Inputs& inputs);

inline const QString slogan = QStringLiteral("Un Dock para cada momento.");
inline const QString modesTitle = QStringLiteral("Tus modos");
inline const QString modesHint = QStringLiteral("Un clic y tu Dock cambia");
inline const QString glanceTitle = QStringLiteral("De un vistazo");
inline const QString onboardingButton = QStringLiteral("Ver la bienvenida");
inline const QString settingsButton = QStringLiteral("Ajustes");

} // namespace HomeScreen
