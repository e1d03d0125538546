#pragma once

#include <QJsonObject>
#include <QString>
#include <QUuid>
#include <QVariantMap>
#include <optional>

struct InstalledApp;

// One entry of a mode: an application, a spacer or a small spacer.
struct DockItem {
    enum class Kind { app, spacer, smallSpacer };

    QUuid id = QUuid::createUuid();
    Kind kind = Kind::app;
    std::optional<QString> bundleID;
    std::optional<QString> path;
    std::optional<QString> name;

    // The item a Dock tile stands for, with a fresh id; none for a tile that gives no item.
    static std::optional<DockItem> fromTile(const QVariantMap& tile);
    // The application item for an installed application (its identifier, path and name), with a fresh id.
    static DockItem fromApp(const InstalledApp& app);

    // "id" and "kind" always, the optional fields only when present.
    QJsonObject toJson() const;
    // Fails (with a reason) for a missing or malformed "id", a missing "kind" or one that is not a raw value,
    // and an optional field that is present but neither text nor null (null reads as no value).
    static std::optional<DockItem> fromJson(const QJsonValue& json, QString* error = nullptr);

    friend bool operator==(const DockItem&, const DockItem&) = default;
};

QString rawValue(DockItem::Kind kind);
std::optional<DockItem::Kind> dockItemKind(const QString& rawValue);
// The Dock's "tile-type" for a kind.
QString tileType(DockItem::Kind kind);

size_t qHash(const DockItem& item, size_t seed = 0);
