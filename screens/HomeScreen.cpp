/*
 * Turns a snapshot of the model into the tiles and summary cards of the home screen. Inputs::read
 * takes the snapshot from the services, and tiles() and glances() compute from it without keeping
 * state. HomeView calls them again on each model change, and glances() once more when a card is
 * clicked.
 */
#include "screens/HomeScreen.h"

#include "engine/AppCatalog.h"
#include "engine/DockTweaks.h"
#include "engine/ModeCardList.h"
#include "engine/ModeStore.h"
#include "engine/SwerlController.h"
#include "look/ModeTile.h"
#include "services/ScreenServices.h"

#include <algorithm>

namespace HomeScreen {

Inputs Inputs::read(const ScreenServices& services) {
    const ModeStore& store = services.store();
    // The values fill Inputs by position, so their order must match its field declarations.
    return {store.modes(), store.activeModeID(), store.defaultItems(), services.swerler().isSwerling(),
            int(services.catalog().apps().size())};
}

// Keeps the order of the rows. HomeView takes the first tile as the Default and dereferences the
// target of each later one, so only the first may lack a target.
QList<Tile> tiles(const Inputs& inputs) {
    QList<Tile> result;
    for (const ModeCardRow& row :
         ModeCardList{inputs.modes, inputs.activeModeID, inputs.defaultItems, inputs.isSwerling}.rows())
        result.append({ModeTile::content(row), row.target});
    return result;
}

namespace {
bool lists(const QList<DockMode>& modes, const std::optional<QUuid>& id) {
    return id &&
           std::any_of(modes.begin(), modes.end(), [&](const DockMode& mode) { return mode.id == *id; });
}
} // namespace

QList<Glance> glances(const Inputs& inputs) {
    // Without modes this stays empty, and both mode cards then lead to a mode section with no id.
    // With modes A and B and an active id C that is not listed, the first card opens A.
    const std::optional<QUuid> firstMode =
        inputs.modes.isEmpty() ? std::nullopt : std::optional<QUuid>(inputs.modes.first().id);
    // An active id that names no mode (set to force a restore, or read from an older state) would open
    // the empty state beside listed modes.
    const std::optional<QUuid> editedMode =
        lists(inputs.modes, inputs.activeModeID) ? inputs.activeModeID : firstMode;
    const int modeCount = int(inputs.modes.size());
    // HomeView matches cards to these entries by index, both on refresh and on click, so their
    // order and number must not depend on the inputs. A refresh passes on only value and label;
    // detail and symbol therefore have to stay constant.
    return {
        {QString::number(inputs.appCount), QStringLiteral("apps en tu Mac"),
         QStringLiteral("Apple, App Store y de terceros, detectadas solas"),
         QStringLiteral("square.grid.3x3.fill"), EditorSection::mode(editedMode)},
        {QString::number(modeCount), modeCount == 1 ? QStringLiteral("modo") : QStringLiteral("modos"),
         QStringLiteral("Más el Default, que siempre te espera"), QStringLiteral("square.stack.3d.up.fill"),
         EditorSection::mode(firstMode)},
        {QStringLiteral("0–9"), QStringLiteral("para cambiar"),
         QStringLiteral("Con el panel de la barra de menús abierto"), QStringLiteral("keyboard"),
         std::nullopt},
        {QString::number(DockTweak::all().size()), QStringLiteral("trucos del Dock"),
         QStringLiteral("Lo que se hacía en Terminal, con un botón"), QStringLiteral("wand.and.stars"),
         EditorSection::tweaks()},
    };
}

} // namespace HomeScreen
