/*
 * Composes the version line from the application's declared version and wraps it in a label.
 */
#include "screens/VersionLine.h"

#include "look/Theme.h"

#include <QCoreApplication>
#include <QLabel>

namespace VersionLine {

QString text(const QVariant& version) {
    const QString shown = version.typeId() == QMetaType::QString ? version.toString() : QString();
    return QStringLiteral("Quorvane ") + shown + QStringLiteral(" · Hecho por ") + credit;
}

QVariant shortVersion() {
    const QString version = QCoreApplication::applicationVersion();
    // An empty version becomes an invalid QVariant, which text() shows as nothing.
    return version.isEmpty() ? QVariant() : QVariant(version);
}

QLabel* makeLabel(QWidget* parent) {
    auto* label = new QLabel(text(shortVersion()), parent);
    // Keeps QLabel from reading markup into the version text, which it would otherwise detect by
    // itself.
    label->setTextFormat(Qt::PlainText);
    label->setFont(Theme::systemFont(Metrics::versionLine::textSize));
    return label;
}

} // namespace VersionLine
