#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <array>
#include <optional>

// The closed set of a mode's colour pairs, in the order the store hands them out.
enum class ModeTint { aurora, ember, lagoon, orchid, citrus, graphite };

namespace ModeTints {

inline constexpr std::array<ModeTint, 6> allCases{ModeTint::aurora, ModeTint::ember,  ModeTint::lagoon,
                                                  ModeTint::orchid, ModeTint::citrus, ModeTint::graphite};

QString rawValue(ModeTint tint);
// Exact text only, letter case included.
std::optional<ModeTint> fromRawValue(const QString& rawValue);
// The tint's two sRGB colours, first then second.
QList<QColor> colors(ModeTint tint);

} // namespace ModeTints
