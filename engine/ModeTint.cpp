/*
 * Gives each tint its text form and its two colours, and turns the text back into a tint, all from
 * one fixed table that is built at the first call and only read afterwards.
 */
#include "engine/ModeTint.h"

namespace ModeTints {

namespace {
struct Row {
    ModeTint tint;
    const char* raw;
    QColor first, second;
};

const std::array<Row, 6>& rows() {
    // The rows must stand in the order of the enum, since rawValue and colors use its number as
    // the index: orchid is 3 and so takes the fourth row. Only fromRawValue, which searches, would
    // survive a reordering.
    static const std::array<Row, 6> table{{
        {ModeTint::aurora, "aurora", QColor::fromRgbF(0.36f, 0.89f, 1.0f), QColor::fromRgbF(0.55f, 0.42f, 1.0f)},
        {ModeTint::ember, "ember", QColor::fromRgbF(1.0f, 0.55f, 0.3f), QColor::fromRgbF(1.0f, 0.28f, 0.52f)},
        {ModeTint::lagoon, "lagoon", QColor::fromRgbF(0.3f, 0.95f, 0.72f), QColor::fromRgbF(0.16f, 0.62f, 1.0f)},
        {ModeTint::orchid, "orchid", QColor::fromRgbF(0.98f, 0.45f, 0.95f), QColor::fromRgbF(0.56f, 0.36f, 1.0f)},
        {ModeTint::citrus, "citrus", QColor::fromRgbF(1.0f, 0.86f, 0.32f), QColor::fromRgbF(0.5f, 0.92f, 0.4f)},
        // Grey levels, not three components.
        {ModeTint::graphite, "graphite", QColor::fromRgbF(0.85f, 0.85f, 0.85f), QColor::fromRgbF(0.55f, 0.55f, 0.55f)},
    }};
    return table;
}
} // namespace

QString rawValue(ModeTint tint) { return QString::fromLatin1(rows()[static_cast<size_t>(tint)].raw); }

std::optional<ModeTint> fromRawValue(const QString& rawValue) {
    for (const Row& row : rows())
        if (rawValue == QLatin1String(row.raw))
            return row.tint;
    return std::nullopt;
}

QList<QColor> colors(ModeTint tint) {
    const Row& row = rows()[static_cast<size_t>(tint)];
    return {row.first, row.second};
}

} // namespace ModeTints
