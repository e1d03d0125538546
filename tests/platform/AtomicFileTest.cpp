/*
 * Drives writeFileAtomically against real files in a temporary folder and checks its answer
 * together with what is left on disk: content, links, inodes, permissions and stray names. The
 * table-driven cases set up one situation per row, write, compare, and then empty the folder for
 * the next row. Failing writes are provoked in a child process under a file-size limit, and a
 * small status number brings the outcome back to the parent. A threaded case swaps a link's target
 * while a thousand writes go through it.
 */
#include "platform/AtomicFile.h"

#include "support/FileSizeLimit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <atomic>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>

using platform::writeFileAtomically;

namespace {

// Handed to writeFileAtomically as its size bound. The link cases pin it as inclusive: a target of
// 1024 bytes is written through, one of 1025 bytes is not.
constexpr qint64 limit = 1024;

// A file that cannot be opened gives a marker instead of an empty array, so "unreadable" cannot
// pass for "empty" in a comparison. Opening follows links, and opening a FIFO waits for a writer,
// so callers check the type first where one may be there.
QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// The ASSERT macros return from the function they stand in, so a failure here is recorded but the
// calling test carries on with its next statement.
void write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// System makes FIFOs and dangling links show up and Hidden does the same for dot files; without
// them a leftover could escape the before-and-after comparison.
QStringList entries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
}

// The write under a file-size bound of `sizeLimit` bytes; whether it answered true.
std::optional<bool> writeUnderSizeLimit(const QString& path, const QByteArray& bytes, rlim_t sizeLimit) {
    // The number tells three outcomes apart: 1 for a write that answered true, 0 for false with an
    // error text, 2 for false with no text.
    const auto status = testing_support::inChildWithFileSizeLimit(sizeLimit, [&] {
        QString error;
        const bool written = writeFileAtomically(path, bytes, limit, &error);
        return written ? 1 : error.isEmpty() ? 2 : 0;
    });
    // No status, or a code above 1, becomes nullopt. That equals neither true nor false, so a
    // refusal without an error text fails the caller's expectation whichever answer it asked for.
    if (!status || *status > 1) return std::nullopt;
    return *status == 1;
}

} // namespace

// lstat examines the entry itself, so a link to a FIFO does not count as one, and nothing is
// opened that could block.
bool isFifo(const QString& path) {
    struct stat entry {};
    return ::lstat(QFile::encodeName(path).constData(), &entry) == 0 && S_ISFIFO(entry.st_mode);
}

// Buffered writes once committed an empty file over a full one on a full disk and answered true; a link
// to something unusable went aside before the write that then failed, leaving nothing in its place.
TEST(AtomicFile, AShortWriteLeavesTheOldFileAndFails) {
    QTemporaryDir dir;
    const QByteArray old = QByteArray("the user's Dock, ").repeated(20);
    // 1023 bytes, one under `limit`, so it is the child's file-size bound that makes the write
    // fail. The old content is 340 bytes, so neither a truncated nor a mixed result could equal
    // it.
    const QByteArray larger = QByteArray(limit - 1, 'n');
    enum class At { file, linkToFile, linkToFifo };
    struct Row {
        const char* name;
        rlim_t sizeLimit;
        At at;
    } rows[] = {
        {"the first write cut short", 100, At::file},
        {"no byte can be written", 0, At::file},
        {"through a link", 100, At::linkToFile},
        {"a link to a FIFO", 100, At::linkToFifo},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QString real = dir.filePath("real.plist");
        const bool linked = row.at != At::file;
        const QString path = linked ? dir.filePath("link.plist") : real;
        if (row.at == At::linkToFifo) {
            ASSERT_EQ(::mkfifo(QFile::encodeName(real).constData(), 0644), 0);
        } else {
            write(real, old);
        }
        if (linked) {
            ASSERT_TRUE(QFile::link(real, path));
        }
        // Taken after the set-up and before the write, so the comparison catches a leftover
        // temporary file as well as a link that was moved although the write failed.
        const QStringList before = entries(dir.path());

        EXPECT_EQ(writeUnderSizeLimit(path, larger, row.sizeLimit), false);
        EXPECT_EQ(entries(dir.path()), before) << "no temporary file is left, nothing moved";
        EXPECT_EQ(QFileInfo(path).isSymLink(), linked);
        // A FIFO has no content to compare and reading it would block, so its type is checked
        // instead.
        if (row.at == At::linkToFifo) {
            EXPECT_TRUE(isFifo(real));
        } else {
            EXPECT_EQ(readFile(real), old);
        }

        // The same path is written again with room for exactly 1023 bytes: the earlier failure
        // must not have left anything that stops a later write.
        EXPECT_EQ(writeUnderSizeLimit(path, larger, rlim_t(larger.size())), true) << "a write that fits";
        EXPECT_EQ(readFile(path), larger);
        if (row.at == At::linkToFifo) {
            EXPECT_FALSE(QFileInfo(path).isSymLink()) << "a fresh file took the link's place";
            EXPECT_TRUE(isFifo(real));
        }
        // The rows share one folder. A real.plist or link.plist left from one row would make the
        // next row's mkfifo or link call fail.
        for (const QString& name : entries(dir.path()))
            QFile::remove(dir.filePath(name));
    }
}

// A link may lead the write only to a regular file its reader would take; anything else in the file's place
// is kept aside untouched and a regular file takes its place.
TEST(AtomicFile, WritesThroughLinksOnlyToRegularFilesWithinTheReadersLimit) {
    QTemporaryDir dir;
    const QString path = dir.filePath("tiles.plist");
    const QString target = dir.filePath("elsewhere");
    const QByteArray bytes("new tiles");
    // A symbolic link can be made whether or not its target exists, which is why this lambda alone
    // serves as the dangling-link row.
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
             // Two hops, from path to middle to target. The checks below look for the new bytes in
             // target itself, so replacing either link with a file would show.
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
        // False for the dangling link, which has no target to compare afterwards.
        const bool hadTarget = ::lstat(QFile::encodeName(target).constData(), &targetBefore) == 0;

        QString error;
        ASSERT_TRUE(writeFileAtomically(path, bytes, limit, &error)) << error.toStdString();
        EXPECT_EQ(readFile(path), bytes);
        EXPECT_EQ(QFileInfo(path).isSymLink(), row.throughLink);
        const QStringList aside =
            QDir(dir.path()).entryList({"tiles.plist.ilegible-*"}, QDir::AllEntries | QDir::System);
        if (row.throughLink) {
            // Reading target directly, not through path, proves that the bytes went through the
            // link.
            EXPECT_EQ(readFile(target), bytes);
            EXPECT_TRUE(aside.isEmpty());
        } else {
            ASSERT_EQ(aside.size(), 1);
            EXPECT_TRUE(QFileInfo(path).isFile());
            EXPECT_TRUE(QFileInfo(dir.filePath(aside.first())).isSymLink()) << "the link itself was moved";
            struct stat targetAfter {};
            if (hadTarget) {
                ASSERT_EQ(::lstat(QFile::encodeName(target).constData(), &targetAfter), 0);
                // An equal inode rules out a replacement by rename; an equal size rules out
                // truncating or appending in place.
                EXPECT_EQ(targetAfter.st_ino, targetBefore.st_ino) << "what the link led to is untouched";
                EXPECT_EQ(targetAfter.st_size, targetBefore.st_size);
            }
        }
        for (const QString& name : entries(dir.path())) {
            // The order matters: links are removed as entries first, so removeRecursively cannot
            // follow one into its target. It is there for the folder row, which QFile::remove
            // cannot delete.
            QFile::remove(dir.filePath(name));
            QDir(dir.filePath(name)).removeRecursively();
        }
    }
}

// The link is retargeted all the while between a file the write may go through to and things it must never
// replace: whichever target each write meets, the oversized file and the FIFO stay as they were.
TEST(AtomicFile, ALinkRetargetedDuringTheWriteNeverLeadsItElsewhere) {
    QTemporaryDir dir;
    const QString path = dir.filePath("tiles.plist");
    const QString small = dir.filePath("small");
    const QString large = dir.filePath("large");
    const QString fifo = dir.filePath("fifo");
    write(small, "old");
    write(large, QByteArray(limit + 1, 'x'));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
    // Both snapshots are taken before the thread starts, so they describe the files as no write
    // has yet met them.
    struct stat largeBefore {};
    struct stat fifoBefore {};
    ASSERT_EQ(::lstat(QFile::encodeName(large).constData(), &largeBefore), 0);
    ASSERT_EQ(::lstat(QFile::encodeName(fifo).constData(), &fifoBefore), 0);
    // Path is a link from the start, so even a write that runs before the thread's first turn
    // meets one.
    ASSERT_TRUE(QFile::link(small, path));

    std::atomic<bool> done = false;
    std::thread retarget([&] {
        const QByteArray next = QFile::encodeName(dir.filePath("next"));
        const QByteArray targets[] = {QFile::encodeName(small), QFile::encodeName(large),
                                      QFile::encodeName(fifo)};
        // turn % 3 cycles through small, large and fifo. The new link is made under a second name
        // and renamed over path, because rename swaps it in one step; unlinking and relinking path
        // itself would open a gap with nothing there. The unlink at the top clears a `next` left
        // by a rename that failed.
        for (unsigned turn = 0; !done; ++turn) {
            ::unlink(next.constData());
            if (::symlink(targets[turn % 3].constData(), next.constData()) == 0)
                ::rename(next.constData(), QFile::encodeName(path).constData());
        }
    });
    int failed = 0;
    // Inside this loop `write` is the counter and hides the helper function of that name.
    for (int write = 0; write < 1000; ++write) {
        QString error;
        if (!writeFileAtomically(path, "new tiles", limit, &error)) {
            ++failed;
            ADD_FAILURE() << error.toStdString();
        }
    }
    // The thread's loop ends only when it sees this flag, so it must be set before join. No ASSERT
    // may stand between starting the thread and joining it: its early return would destroy a
    // joinable std::thread, which terminates the process.
    done = true;
    retarget.join();

    EXPECT_EQ(failed, 0);
    struct stat largeAfter {};
    ASSERT_EQ(::lstat(QFile::encodeName(large).constData(), &largeAfter), 0);
    EXPECT_EQ(largeAfter.st_ino, largeBefore.st_ino) << "the oversized file was replaced";
    EXPECT_EQ(largeAfter.st_size, largeBefore.st_size);
    struct stat fifoAfter {};
    ASSERT_EQ(::lstat(QFile::encodeName(fifo).constData(), &fifoAfter), 0);
    EXPECT_EQ(fifoAfter.st_ino, fifoBefore.st_ino) << "the FIFO was replaced";
    EXPECT_TRUE(S_ISFIFO(fifoAfter.st_mode));
    for (const QString& name : entries(dir.path())) {
        // How many links were moved aside depends on timing, so any number of those names is
        // accepted, while another name, such as a temporary file's, fails.
        const bool expected = QStringList{"tiles.plist", "small", "large", "fifo", "next"}.contains(name) ||
                              name.startsWith("tiles.plist.ilegible-");
        EXPECT_TRUE(expected) << "left behind: " << name.toStdString();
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
    // The mask drops the file-type bits of st_mode and keeps the permission, set-id and sticky
    // bits.
    EXPECT_EQ(info.st_mode & 07777, 0640u);

    QString error;
    // estado.json is a regular file, so nothing can be created beneath it. The write must answer
    // false with a text, and the file standing in the way must keep its content.
    EXPECT_FALSE(writeFileAtomically(path + "/below", "x", limit, &error)) << "a file is no folder";
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(readFile(path), "new");
}
