#include "platform/AtomicFile.h"

#include "support/FileSizeLimit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

using platform::writeFileAtomically;

namespace {

constexpr qint64 limit = 1024;

QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

void write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size());
}

QStringList entries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
}

// The write under a file-size bound of `sizeLimit` bytes; whether it answered true.
std::optional<bool> writeUnderSizeLimit(const QString& path, const QByteArray& bytes, rlim_t sizeLimit) {
    const auto status = testing_support::inChildWithFileSizeLimit(sizeLimit, [&] {
        QString error;
        const bool written = writeFileAtomically(path, bytes, limit, &error);
        return written ? 1 : error.isEmpty() ? 2 : 0;
    });
    if (!status || *status > 1) return std::nullopt;
    return *status == 1;
}

} // namespace

// Buffered writes once committed an empty file over a full one on a full disk and answered true.
TEST(AtomicFile, AShortWriteLeavesTheOldFileAndFails) {
    QTemporaryDir dir;
    const QByteArray old = QByteArray("the user's Dock, ").repeated(20);
    const QByteArray larger = QByteArray(limit - 1, 'n');
    struct Row {
        const char* name;
        rlim_t sizeLimit;
        bool linked; // written through a link to the file
    } rows[] = {
        {"the first write cut short", 100, false},
        {"no byte can be written", 0, false},
        {"through a link", 100, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QString real = dir.filePath("real.plist");
        const QString path = row.linked ? dir.filePath("link.plist") : real;
        write(real, old);
        if (row.linked) {
            ASSERT_TRUE(QFile::link(real, path));
        }
        const QStringList before = entries(dir.path());

        EXPECT_EQ(writeUnderSizeLimit(path, larger, row.sizeLimit), false);
        EXPECT_EQ(readFile(real), old);
        EXPECT_EQ(entries(dir.path()), before) << "no temporary file is left";
        EXPECT_EQ(QFileInfo(path).isSymLink(), row.linked);

        EXPECT_EQ(writeUnderSizeLimit(path, larger, rlim_t(larger.size())), true) << "a write that fits";
        EXPECT_EQ(readFile(real), larger);
        QFile::remove(path);
        QFile::remove(real);
    }
}

// A link may lead the write only to a regular file its reader would take; anything else in the file's place
// is kept aside untouched and a regular file takes its place.
TEST(AtomicFile, WritesThroughLinksOnlyToRegularFilesWithinTheReadersLimit) {
    QTemporaryDir dir;
    const QString path = dir.filePath("tiles.plist");
    const QString target = dir.filePath("elsewhere");
    const QByteArray bytes("new tiles");
    const auto link = [&] { ASSERT_TRUE(QFile::link(target, path)); };
    struct Row {
        const char* name;
        std::function<void()> make;
        bool throughLink;
    } rows[] = {
        {"a link to a regular file",
         [&] {
             write(target, "old");
             link();
         },
         true},
        {"a link to a file at the limit",
         [&] {
             write(target, QByteArray(limit, 'x'));
             link();
         },
         true},
        {"a link to a link to a regular file",
         [&] {
             write(target, "old");
             ASSERT_TRUE(QFile::link(target, dir.filePath("middle")));
             ASSERT_TRUE(QFile::link(dir.filePath("middle"), path));
         },
         true},
        {"a link to a file past the limit",
         [&] {
             write(target, QByteArray(limit + 1, 'x'));
             link();
         },
         false},
        {"a link to a FIFO",
         [&] {
             ASSERT_EQ(::mkfifo(QFile::encodeName(target).constData(), 0644), 0);
             link();
         },
         false},
        {"a link to a folder",
         [&] {
             ASSERT_TRUE(QDir().mkpath(target));
             link();
         },
         false},
        {"a dangling link", link, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        row.make();
        struct stat targetBefore {};
        const bool hadTarget = ::lstat(QFile::encodeName(target).constData(), &targetBefore) == 0;

        QString error;
        ASSERT_TRUE(writeFileAtomically(path, bytes, limit, &error)) << error.toStdString();
        EXPECT_EQ(readFile(path), bytes);
        EXPECT_EQ(QFileInfo(path).isSymLink(), row.throughLink);
        const QStringList aside =
            QDir(dir.path()).entryList({"tiles.plist.ilegible-*"}, QDir::AllEntries | QDir::System);
        if (row.throughLink) {
            EXPECT_EQ(readFile(target), bytes);
            EXPECT_TRUE(aside.isEmpty());
        } else {
            ASSERT_EQ(aside.size(), 1);
            EXPECT_TRUE(QFileInfo(path).isFile());
            EXPECT_TRUE(QFileInfo(dir.filePath(aside.first())).isSymLink()) << "the link itself was moved";
            struct stat targetAfter {};
            if (hadTarget) {
                ASSERT_EQ(::lstat(QFile::encodeName(target).constData(), &targetAfter), 0);
                EXPECT_EQ(targetAfter.st_ino, targetBefore.st_ino) << "what the link led to is untouched";
                EXPECT_EQ(targetAfter.st_size, targetBefore.st_size);
            }
        }
        for (const QString& name : entries(dir.path())) {
            QFile::remove(dir.filePath(name));
            QDir(dir.filePath(name)).removeRecursively();
        }
    }
}

TEST(AtomicFile, KeepsTheFilesPermissionsAndFailsWhereNoFileCanBe) {
    QTemporaryDir dir;
    const QString path = dir.filePath("estado.json");
    write(path, "old");
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0640), 0);
    ASSERT_TRUE(writeFileAtomically(path, "new", limit));
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);

    QString error;
    EXPECT_FALSE(writeFileAtomically(path + "/below", "x", limit, &error)) << "a file is no folder";
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(readFile(path), "new");
}
