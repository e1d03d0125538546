/*
 * Puts one kind of entry after another at a single path and compares what readRegularFile returns
 * with the bytes or the nullopt wanted. The rows share one temporary directory, so clearing the
 * path after each read is what keeps them apart.
 */
#include "platform/RegularFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

using platform::readRegularFile;

namespace {

// The limit is inclusive: 1024 bytes are read whole, 1025 give nullopt.
constexpr qint64 limit = 1024;

void write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

} // namespace

// A FIFO once blocked the catalogue scan for good, and a link to an endless device read until memory ran
// out; each must read as no file, at once.
TEST(RegularFile, ReadsOnlyRegularFilesWithinTheLimit) {
    QTemporaryDir dir;
    const QString path = dir.filePath("Info.plist");
    const QByteArray text("<plist/>");
    struct Row {
        const char* name;
        std::function<void()> make;
        // An empty QByteArray and nullopt are different answers: the first is a file with nothing
        // in it, the second no file at all.
        std::optional<QByteArray> want;
    } rows[] = {
        {"a regular file", [&] { write(path, text); }, text},
        {"an empty file", [&] { write(path, {}); }, QByteArray()},
        {"exactly at the limit", [&] { write(path, QByteArray(limit, 'x')); }, QByteArray(limit, 'x')},
        {"a link to a regular file",
         [&] {
             write(dir.filePath("real"), text);
             QFile::link(dir.filePath("real"), path);
         },
         text},
        {"one byte past the limit", [&] { write(path, QByteArray(limit + 1, 'x')); }, std::nullopt},
        {"missing", [] {}, std::nullopt},
        {"a FIFO", [&] { ::mkfifo(QFile::encodeName(path).constData(), 0644); }, std::nullopt},
        {"a link to /dev/zero", [&] { QFile::link("/dev/zero", path); }, std::nullopt},
        {"a directory", [&] { QDir().mkpath(path); }, std::nullopt},
        {"a dangling link", [&] { QFile::link(dir.filePath("gone"), path); }, std::nullopt},
    };
    for (const Row& row : rows) {
        row.make();
        EXPECT_EQ(readRegularFile(path, limit), row.want) << row.name;
        // Removing a link takes the link and leaves its target, so "real" has to go separately. A
        // directory survives this call and falls to the next one.
        QFile::remove(path);
        QDir(path).removeRecursively();
        QFile::remove(dir.filePath("real"));
    }
}
