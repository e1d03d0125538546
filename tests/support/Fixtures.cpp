/*
 * Finds, reads and lists test input files under a folder fixed at compile time.
 */
#include "support/Fixtures.h"

#include <QDir>
#include <QFile>

namespace testing_support {

QString fixturePath(const QString& relative) {
    return QStringLiteral(QUORVANE_TEST_FIXTURES "/") + relative;
}

QByteArray fixture(const QString& relative) {
    QFile file(fixturePath(relative));
    // An empty file and one that cannot be opened give the same result.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList fixtureNames(const QString& folder) {
    return QDir(fixturePath(folder)).entryList(QDir::Files, QDir::Name);
}

} // namespace testing_support
