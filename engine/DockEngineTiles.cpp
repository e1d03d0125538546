/*
 * Translates between the property lists the Dock stores and the engine's tiles, reads single
 * fields out of a tile and builds new tiles. The readers check the type at each level and answer
 * nothing for another shape instead of converting. DockEngine::buildTiles relies on them to decide
 * whether a current tile can be reused, and calls the two make functions when it cannot.
 */
#include "engine/DockEngine.h"

#include <QRandomGenerator>

namespace {
// The integer types the Dock stores in a file tile.
constexpr qint64 urlStringTypeAbsolute = 15;
constexpr qint64 fileTypeApplication = 41;

// A missing key yields an invalid QVariant, whose type is no map either, so absent and wrongly
// typed give the same answer.
std::optional<QVariantMap> mapAt(const QVariantMap& map, const QString& key) {
    const QVariant value = map.value(key);
    if (value.typeId() != QMetaType::QVariantMap) return std::nullopt;
    return value.toMap();
}

// The exact type is asked for because toString() would turn a number such as 5 into "5". An empty
// text still counts as present.
std::optional<QString> textAt(const QVariantMap& map, const QString& key) {
    const QVariant value = map.value(key);
    if (value.typeId() != QMetaType::QString) return std::nullopt;
    return value.toString();
}
} // namespace

QVariantList DockEngine::toVariantList(const TileList& tiles) {
    QVariantList list;
    list.reserve(tiles.size());
    for (const Tile& tile : tiles)
        list.append(tile);
    return list;
}

// All or nothing: one element that is no map refuses the whole list. An empty list is a valid
// result, distinct from a refusal, though readPersistentApps turns both into an empty list.
std::optional<DockEngine::TileList> DockEngine::tileList(const QVariant& value) {
    if (value.typeId() != QMetaType::QVariantList) return std::nullopt;
    TileList tiles;
    const QVariantList list = value.toList();
    tiles.reserve(list.size());
    for (const QVariant& element : list) {
        if (element.typeId() != QMetaType::QVariantMap) return std::nullopt;
        tiles.append(element.toMap());
    }
    return tiles;
}

// Tiles that give no item are left out, so positions here need not match positions in the tile
// list.
QList<DockItem> DockEngine::dockItems(const TileList& tiles) {
    QList<DockItem> items;
    for (const Tile& tile : tiles)
        if (auto item = DockItem::fromTile(tile)) items.append(*item);
    return items;
}

std::optional<QString> DockEngine::bundleID(const Tile& tile) {
    const auto data = mapAt(tile, QStringLiteral("tile-data"));
    if (!data) return std::nullopt;
    return textAt(*data, QStringLiteral("bundle-identifier"));
}

// Order and duplicates are kept, since verifyDock compares the whole list with what the Dock
// shows. Tiles without an identifier, such as spacers, add nothing.
QStringList DockEngine::bundleIDs(const TileList& tiles) {
    QStringList ids;
    for (const Tile& tile : tiles)
        if (auto id = bundleID(tile)) ids.append(*id);
    return ids;
}

std::optional<QString> DockEngine::path(const Tile& tile) {
    const auto data = mapAt(tile, QStringLiteral("tile-data"));
    if (!data) return std::nullopt;
    const auto fileData = mapAt(*data, QStringLiteral("file-data"));
    if (!fileData) return std::nullopt;
    const auto text = textAt(*fileData, QStringLiteral("_CFURLString"));
    if (!text || text->isEmpty()) return std::nullopt;
    // Strict, so that a text with characters a URL cannot hold is refused rather than guessed at.
    const QUrl url(*text, QUrl::StrictMode);
    if (!url.isValid()) return std::nullopt;
    return url.path(QUrl::FullyDecoded);
}

// The length check keeps the root "/" from becoming an empty path.
QString DockEngine::normalizedPath(const QString& path) {
    if (path.size() >= 2 && path.endsWith(QLatin1Char('/'))) return path.chopped(1);
    return path;
}

qint64 DockEngine::randomGUID() {
    // The upper bound of bounded() is exclusive; the + 1 lets maximumGUID itself be drawn.
    return QRandomGenerator::global()->bounded(minimumGUID, maximumGUID + 1);
}

DockEngine::Tile DockEngine::makeAppTile(const QUrl& url, const QString& bundleID,
                                         const std::optional<QString>& name) const {
    QString label;
    if (name) {
        label = *name;
    } else {
        // Only used without a given name, which is otherwise taken untouched, even when empty.
        label = m_system.workspace.displayName(normalizedPath(url.path(QUrl::FullyDecoded)));
        label.remove(QStringLiteral(".app"));
    }
    // Fully encoded, so a space is stored as %20 and path() can parse the text strictly and decode
    // it again.
    const QVariantMap fileData{
        {QStringLiteral("_CFURLString"), url.toString(QUrl::FullyEncoded)},
        {QStringLiteral("_CFURLStringType"), QVariant::fromValue(urlStringTypeAbsolute)},
    };
    // There is no "book" entry here, so unresolvedBundleID counts the tile as pending until the
    // stored tile has one.
    const QVariantMap tileData{
        {QStringLiteral("file-data"), fileData},
        {QStringLiteral("file-label"), label},
        {QStringLiteral("file-type"), QVariant::fromValue(fileTypeApplication)},
        {QStringLiteral("bundle-identifier"), bundleID},
    };
    return Tile{
        {QStringLiteral("tile-type"), tileType(DockItem::Kind::app)},
        {QStringLiteral("GUID"), QVariant::fromValue(randomGUID())},
        {QStringLiteral("tile-data"), tileData},
    };
}

// The empty "tile-data" holds no identifier, so a spacer is never waited for while the Dock
// settles.
DockEngine::Tile DockEngine::makeSpacerTile(DockItem::Kind kind) {
    Q_ASSERT_X(kind != DockItem::Kind::app, "DockEngine::makeSpacerTile", "an application needs makeAppTile");
    return Tile{
        {QStringLiteral("tile-type"), tileType(kind)},
        {QStringLiteral("tile-data"), QVariantMap{}},
        {QStringLiteral("GUID"), QVariant::fromValue(randomGUID())},
    };
}
