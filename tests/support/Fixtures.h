#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace testing_support {

// Files under tests/fixtures: inputs that once broke a reader (fuzz findings among them), kept as bytes.
QString fixturePath(const QString& relative);
// The bytes of a fixture; empty when there is none.
QByteArray fixture(const QString& relative);
// The names of every file in a fixture folder, in name order.
QStringList fixtureNames(const QString& folder);

} // namespace testing_support
