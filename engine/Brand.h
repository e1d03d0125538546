#pragma once

#include <QColor>
#include <QList>
#include <QString>

// What stands where no mode gives its own look: the Default (the user's own Dock) and a hidden preference.
// The engine shows them in the switch display; the look draws them everywhere else.
namespace Brand {

// Lilac to deep violet: the tint of the Default and of a hidden preference, and the brand's pair.
inline const QList<QColor> pair{QColor::fromRgbF(0.757f, 0.647f, 1.0f),
                                QColor::fromRgbF(0.42f, 0.22f, 0.827f)};
// The symbol of the Default.
inline const QString defaultSymbol = QStringLiteral("dock.rectangle");

} // namespace Brand
