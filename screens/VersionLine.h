#pragma once

#include <QString>
#include <QVariant>

class QLabel;
class QWidget;

namespace Metrics::versionLine {
inline constexpr qreal textSize = 11;
} // namespace Metrics::versionLine

// The line at the foot of the home and settings screens: the program's name, its version and who made it.
namespace VersionLine {

inline const QString credit = QStringLiteral("el equipo de Quorvane");
// "Quorvane <version> · Hecho por <credit>"; a version that is not text shows as nothing.
QString text(const QVariant& version);
// The application's short version as the program declares it; nothing when it declares none.
QVariant shortVersion();
// A plain-text label of the program's own line in the line's type; the screen gives it its colour.
QLabel* makeLabel(QWidget* parent);

} // namespace VersionLine
