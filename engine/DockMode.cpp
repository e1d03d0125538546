/*
 * Writes a DockMode to JSON and reads it back, counts its applications, hashes it and supplies the
 * symbols for new modes. Reading is all or nothing: the first missing or invalid part ends it with
 * a reason. Each entry of the mode is handed to DockItem, which writes and checks its own fields.
 */
#include "engine/DockMode.h"

#include "engine/StateJson.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonValue>
#include <algorithm>

namespace {

using StateJson::fail;

// Stricter than the optional reader for items: absent and null both fail. An empty text passes.
bool readText(const QJsonObject& object, const char* key, QString& out, QString* error) {
    const QJsonValue value = object.value(QLatin1String(key));
    if (!value.isString())
        return fail(error, QStringLiteral("\"%1\" falta o no es texto").arg(QLatin1String(key)));
    out = value.toString();
    return true;
}

} // namespace

// Spacers do not count: three applications and two spacers give 3.
int DockMode::appCount() const {
    return static_cast<int>(std::count_if(
        items.cbegin(), items.cend(), [](const DockItem& item) { return item.kind == DockItem::Kind::app; }));
}

// All five keys are written, "items" even when empty, because fromJson refuses a mode that lacks
// one of them.
QJsonObject DockMode::toJson() const {
    QJsonArray itemArray;
    for (const DockItem& item : items)
        itemArray.append(item.toJson());
    return QJsonObject{
        {"id", StateJson::uuidText(id)},
        {"name", name},
        {"symbol", symbol},
        {"tint", ModeTints::rawValue(tint)},
        {"items", itemArray},
    };
}

std::optional<DockMode> DockMode::fromJson(const QJsonValue& json, QString* error) {
    if (!json.isObject()) {
        fail(error, QStringLiteral("el modo no es un objeto"));
        return std::nullopt;
    }
    const QJsonObject object = json.toObject();
    DockMode mode;

    // Holds the text of "id" first and of "tint" later, so the id must be parsed before the second
    // read overwrites it.
    QString text;
    if (!readText(object, "id", text, error)) return std::nullopt;
    const auto id = StateJson::parseUuid(text);
    if (!id) {
        fail(error, QStringLiteral("\"id\" no es un UUID"));
        return std::nullopt;
    }
    mode.id = *id;

    if (!readText(object, "name", mode.name, error) || !readText(object, "symbol", mode.symbol, error) ||
        !readText(object, "tint", text, error))
        return std::nullopt;
    const auto tint = ModeTints::fromRawValue(text);
    if (!tint) {
        fail(error, QStringLiteral("\"tint\" no es un tono: %1").arg(text));
        return std::nullopt;
    }
    mode.tint = *tint;

    const QJsonValue items = object.value(QLatin1String("items"));
    if (!items.isArray()) {
        fail(error, QStringLiteral("\"items\" falta o no es una lista"));
        return std::nullopt;
    }
    // An empty array is valid and gives a mode without items.
    const QJsonArray itemArray = items.toArray();
    mode.items.reserve(itemArray.size());
    for (const QJsonValue& element : itemArray) {
        auto item = DockItem::fromJson(element, error);
        // One bad item refuses the whole mode instead of being skipped; the error text is the one
        // DockItem::fromJson set.
        if (!item) return std::nullopt;
        mode.items.append(std::move(*item));
    }
    return mode;
}

const QStringList& DockMode::newModeSymbols() {
    // Built once, on the first call, and kept until the program ends, so the returned reference
    // stays valid.
    static const QStringList symbols{
        QStringLiteral("briefcase.fill"),          QStringLiteral("chevron.left.forwardslash.chevron.right"),
        QStringLiteral("paintbrush.pointed.fill"), QStringLiteral("graduationcap.fill"),
        QStringLiteral("gamecontroller.fill"),     QStringLiteral("music.note"),
    };
    return symbols;
}

size_t qHash(const DockMode& mode, size_t seed) {
    // This helper belongs to Qt's private namespace and carries no compatibility promise, so a Qt
    // upgrade may affect it.
    QtPrivate::QHashCombine combine;
    seed = combine(seed, mode.id);
    seed = combine(seed, mode.name);
    seed = combine(seed, mode.symbol);
    seed = combine(seed, ModeTints::rawValue(mode.tint));
    seed = combine(seed, mode.items.size());
    // Each step feeds the seed into the next, so the order of items counts: the same two items
    // swapped normally hash differently.
    for (const DockItem& item : mode.items)
        seed = combine(seed, item);
    return seed;
}
