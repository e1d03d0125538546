/*
 * Converts a DockItem from a Dock tile and to and from JSON, and hashes it. One table holds the
 * texts of each kind for both forms. Reading a tile simply gives nothing when no item fits, while
 * reading JSON stops at the first bad field and reports a reason. The way back from item to tile
 * is in DockEngine::buildTiles.
 */
#include "engine/DockItem.h"

#include "engine/DockEngine.h"
#include "engine/InstalledApp.h"
#include "engine/StateJson.h"

#include <QHash>
#include <QJsonValue>

namespace {

using StateJson::fail;

struct KindRow {
    DockItem::Kind kind;
    const char* raw;
    const char* tileType;
};
// Rows must stand in the order of the enum, because rawValue and tileType use the kind as an
// index: smallSpacer is 2 and so reads the third row. A new kind needs its row at the matching
// position, or those lookups give the wrong text or run past the end.
constexpr KindRow kinds[] = {
    {DockItem::Kind::app, "app", "file-tile"},
    {DockItem::Kind::spacer, "spacer", "spacer-tile"},
    {DockItem::Kind::smallSpacer, "smallSpacer", "small-spacer-tile"},
};

// An optional text field: absent (or null) is no value, present must be text.
bool readOptional(const QJsonObject& object, const char* key, std::optional<QString>& out, QString* error) {
    const QJsonValue value = object.value(QLatin1String(key));
    // The output is left alone here, so a field of a fresh item stays without a value.
    if (value.isUndefined() || value.isNull()) return true;
    if (!value.isString()) return fail(error, QStringLiteral("\"%1\" no es texto").arg(QLatin1String(key)));
    out = value.toString();
    return true;
}
} // namespace

QString rawValue(DockItem::Kind kind) {
    return QString::fromLatin1(kinds[static_cast<int>(kind)].raw);
}

QString tileType(DockItem::Kind kind) {
    return QString::fromLatin1(kinds[static_cast<int>(kind)].tileType);
}

// The match is exact, including case; fromJson treats an unknown text as an error.
std::optional<DockItem::Kind> dockItemKind(const QString& raw) {
    for (const KindRow& row : kinds)
        if (raw == QLatin1String(row.raw)) return row.kind;
    return std::nullopt;
}

// Each call draws a new id, and equality compares ids, so two items read from the same tile are
// not equal.
std::optional<DockItem> DockItem::fromTile(const QVariantMap& tile) {
    const QVariant type = tile.value(QStringLiteral("tile-type"));
    if (type.typeId() != QMetaType::QString) return std::nullopt;
    const QString text = type.toString();
    if (text == QLatin1String("spacer-tile") || text == QLatin1String("small-spacer-tile")) {
        const Kind kind = text == QLatin1String("spacer-tile") ? Kind::spacer : Kind::smallSpacer;
        return DockItem{QUuid::createUuid(), kind, std::nullopt, std::nullopt, std::nullopt};
    }
    if (text != QLatin1String("file-tile")) return std::nullopt;
    const QVariant dataValue = tile.value(QStringLiteral("tile-data"));
    // Data of another type becomes an empty map, which then fails the identifier check below.
    const QVariantMap data = dataValue.typeId() == QMetaType::QVariantMap ? dataValue.toMap() : QVariantMap{};
    const QVariant bundle = data.value(QStringLiteral("bundle-identifier"));
    // An application is found again by its identifier, and buildTiles skips an item without one,
    // so such a tile gives no item.
    if (bundle.typeId() != QMetaType::QString) return std::nullopt;
    const QString bundleID = bundle.toString();
    // The path may be missing; DockEngine::locate then asks the workspace by identifier. A present
    // one is stored without its trailing slash.
    std::optional<QString> path = DockEngine::path(tile);
    if (path) path = DockEngine::normalizedPath(*path);
    const QVariant label = data.value(QStringLiteral("file-label"));
    // Without a text label the identifier serves as the name.
    const QString name = label.typeId() == QMetaType::QString ? label.toString() : bundleID;
    return DockItem{QUuid::createUuid(), Kind::app, bundleID, std::move(path), name};
}

// Unlike in fromTile, the path is taken as it is, without normalizing.
DockItem DockItem::fromApp(const InstalledApp& app) {
    return DockItem{QUuid::createUuid(), Kind::app, app.id, app.path, app.name};
}

// An absent field is left out, while an empty text is written, so the two stay distinct when read
// back.
QJsonObject DockItem::toJson() const {
    QJsonObject json{{"id", StateJson::uuidText(id)}, {"kind", rawValue(kind)}};
    if (bundleID) json.insert("bundleID", *bundleID);
    if (path) json.insert("path", *path);
    if (name) json.insert("name", *name);
    return json;
}

std::optional<DockItem> DockItem::fromJson(const QJsonValue& json, QString* error) {
    if (!json.isObject()) {
        fail(error, QStringLiteral("el elemento no es un objeto"));
        return std::nullopt;
    }
    const QJsonObject object = json.toObject();
    DockItem item;
    const QJsonValue idValue = object.value("id");
    // A missing "id" is no string either, so it ends in the same error as a malformed one.
    const std::optional<QUuid> id =
        idValue.isString() ? StateJson::parseUuid(idValue.toString()) : std::nullopt;
    if (!id) {
        fail(error, QStringLiteral("\"id\" no es un UUID"));
        return std::nullopt;
    }
    item.id = *id;
    const QJsonValue kind = object.value("kind");
    const auto parsedKind = kind.isString() ? dockItemKind(kind.toString()) : std::nullopt;
    if (!parsedKind) {
        fail(error, QStringLiteral("\"kind\" no es un tipo de elemento"));
        return std::nullopt;
    }
    item.kind = *parsedKind;
    // The chain stops at the first field that fails, so the reason reported belongs to that field.
    // An application without "bundleID" is accepted here.
    if (!readOptional(object, "bundleID", item.bundleID, error) ||
        !readOptional(object, "path", item.path, error) || !readOptional(object, "name", item.name, error))
        return std::nullopt;
    return item;
}

// Covers the same fields as operator==, so equal items get equal hashes; a field added to the
// struct must not be hashed unless equality compares it too.
size_t qHash(const DockItem& item, size_t seed) {
    // The presence flags keep an absent field apart from a present empty text.
    return qHashMulti(seed, item.id, rawValue(item.kind), item.bundleID.has_value(),
                      item.bundleID.value_or(QString()), item.path.has_value(), item.path.value_or(QString()),
                      item.name.has_value(), item.name.value_or(QString()));
}
