#pragma once

#include "engine/DockItem.h"
#include "engine/ModeTint.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <optional>

// One complete layout of the Dock that the user can switch to. A plain value: the store gives each mode
// it makes a fresh id; the type itself checks nothing.
struct DockMode {
    QUuid id;
    QString name;
    QString symbol;
    ModeTint tint = ModeTint::aurora;
    QList<DockItem> items;

    // The items of kind app, with or without a bundle identifier; spacers do not count.
    int appCount() const;

    // The five keys "id", "name", "symbol", "tint" and "items", always all of them.
    QJsonObject toJson() const;
    // Every key is required: a missing key, a null, a value of the wrong type, an id that is not a UUID,
    // a tint that is not exactly a raw value or an item that does not decode fails the mode.
    // Other keys are ignored.
    static std::optional<DockMode> fromJson(const QJsonValue& json, QString* error = nullptr);

    // The symbols new modes receive in turn: a store holding n modes gives the next one
    // newModeSymbols()[n % 6], paired with ModeTints::allCases[n % 6].
    static const QStringList& newModeSymbols();

    friend bool operator==(const DockMode&, const DockMode&) = default;
};

// Covers id, name, symbol, the tint's raw value, the number of items and each item, in that order.
size_t qHash(const DockMode& mode, size_t seed = 0);
