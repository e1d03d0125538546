/*
 * Exercises a preferences domain stored as a property-list file under a temporary root. Values set
 * on a domain object stay pending in it until synchronize or trySynchronize merges them into the
 * file, so several objects over one path play separate programs, and forked processes are used
 * where the lock matters. The checks compare what the object answers, what a fresh decode of the
 * file holds, and the file's inode, which tells whether it was replaced. Unreadable content or a
 * blocked lock must fail and leave the file as it was, while a link to something that can never be
 * a domain is moved aside.
 */
#include "platform/FilePreferencesDomain.h"
#include "platform/MacPaths.h"
#include "platform/PropertyList.h"
#include "platform/RegularFile.h"
#include "support/Fixtures.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUuid>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using platform::FilePreferencesDomain;
namespace PropertyList = platform::PropertyList;

namespace {

// gtest builds a new fixture object for each test, so no file, lock or cached value carries over
// from one to the next.
class FilePreferencesDomainTest : public testing::Test {
protected:
    // Gives a new object on each call, with its own view of the same file. Two of them in one test
    // behave like two programs.
    FilePreferencesDomain domain() { return FilePreferencesDomain("com.apple.dock", path); }

    // A missing file and an empty one both give empty bytes; where the difference matters, the
    // tests ask QFile::exists. Must not be called while path leads to a FIFO, since opening it
    // would block.
    QByteArray fileBytes() const {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Rewrites an existing file in place, so its inode stays the same and a reader cannot rely on
    // a new inode to notice the change. The folder is made first because nothing else may have
    // created it yet.
    void writeFile(const QByteArray& bytes) const {
        QDir().mkpath(paths.preferencesFolder());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }
    // Decodes the file afresh instead of asking a domain object, so it shows what was really
    // stored. Bytes that do not decode, or whose top level is no dictionary, give an empty map.
    QVariantMap stored() const { return PropertyList::decode(fileBytes()).value_or(QVariant()).toMap(); }
    // 0 means that path leads to nothing. stat follows links, so for a link this is the inode of
    // its target.
    ino_t inode() const {
        struct stat st {};
        return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
    }

    // These three members are initialised in declaration order, each from the one before it, so
    // the order must stay.
    QTemporaryDir root;
    platform::MacPaths paths{root.path(), "tester"};
    QString path = paths.preferencesFile("com.apple.dock");
};

// tiles(3) gives app.0 to app.2 with GUIDs counting up from 100000000. The book value holds a zero
// byte, so its length is passed explicitly; read as a plain C string it would end there.
QVariantList tiles(int count) {
    QVariantList list;
    for (int i = 0; i < count; ++i)
        list.append(QVariantMap{{"tile-type", "file-tile"},
                                {"GUID", 100000000 + i},
                                {"tile-data", QVariantMap{{"bundle-identifier", QString("app.%1").arg(i)},
                                                          {"book", QByteArray("\x00\x01", 2)}}}});
    return list;
}

} // namespace

TEST_F(FilePreferencesDomainTest, SetsCopiesAndRemovesValuesAndStoresThemAtSynchronize) {
    FilePreferencesDomain dock = domain();
    EXPECT_EQ(dock.name(), "com.apple.dock");
    // A key that was never set answers with an invalid QVariant, not with a default value.
    EXPECT_FALSE(dock.copyValue("autohide").isValid());

    dock.setValue("autohide", true);
    dock.setValue("tilesize", 48);
    dock.setValue("persistent-apps", tiles(3));
    EXPECT_EQ(dock.copyValue("tilesize"), 48); // this process sees its own write at once
    EXPECT_FALSE(QFile::exists(path));

    // The preferences folder does not exist yet: synchronize makes it.
    ASSERT_TRUE(dock.synchronize());
    QVariantMap file = stored();
    // QVariantMap keeps its keys sorted, so the expected list is alphabetical and does not depend
    // on the order of the setValue calls.
    EXPECT_EQ(file.keys(), (QStringList{"autohide", "persistent-apps", "tilesize"}));
    // 48 was set as an int and is read back as a 64-bit integer, because the file does not record
    // the C++ integer type. Comparisons between set and stored values have to allow for that.
    EXPECT_EQ(file.value("tilesize").typeId(), QMetaType::LongLong);
    EXPECT_EQ(file.value("persistent-apps").toList().size(), 3);
    // The marker that opens a binary property list, so the file was not written as XML.
    EXPECT_TRUE(fileBytes().startsWith("bplist00"));

    // An invalid QVariant is the request to remove a key. Like any other write it shows in this
    // object at once and reaches the file at synchronize.
    dock.setValue("autohide", QVariant());
    EXPECT_FALSE(dock.copyValue("autohide").isValid());
    ASSERT_TRUE(dock.synchronize());
    EXPECT_EQ(stored().keys(), (QStringList{"persistent-apps", "tilesize"}));
    EXPECT_EQ(domain().copyValue("tilesize"), 48); // a new reader starts from the file
}

TEST_F(FilePreferencesDomainTest, ChangesOfAnotherProcessAppearOnlyAfterSynchronize) {
    FilePreferencesDomain app = domain();
    FilePreferencesDomain dock = domain();
    dock.setValue("persistent-apps", tiles(2));
    ASSERT_TRUE(dock.synchronize());
    EXPECT_FALSE(app.copyValue("persistent-apps").isValid());
    ASSERT_TRUE(app.synchronize());
    EXPECT_EQ(app.copyValue("persistent-apps").toList().size(), 2);

    dock.setValue("persistent-apps", QVariant());
    ASSERT_TRUE(dock.synchronize());
    // Removals are delayed just like additions: app goes on answering with the old value until it
    // synchronises itself.
    EXPECT_TRUE(app.copyValue("persistent-apps").isValid());
    ASSERT_TRUE(app.synchronize());
    EXPECT_FALSE(app.copyValue("persistent-apps").isValid());
}

// Another process may change the file to one of the same size within the same second, and back.
TEST_F(FilePreferencesDomainTest, AReloadSeesEveryChangeOfTheFile) {
    const auto bytes = [](qint64 size) {
        return *PropertyList::encodeBinary(QVariantMap{{"tilesize", size}});
    };
    // Precondition of the test: were the sizes different, a change could be noticed by size alone
    // and the loop would prove less.
    ASSERT_EQ(bytes(15).size(), bytes(16).size());
    writeFile(bytes(15));
    FilePreferencesDomain dock = domain();
    // The file starts at 15, goes to 16 and back to 15, and is then rewritten with the same bytes.
    // The last turn checks that a reload without a change still succeeds and keeps the value.
    for (const qint64 size : {16, 15, 15}) {
        writeFile(bytes(size));
        ASSERT_TRUE(dock.reload());
        EXPECT_EQ(dock.copyValue("tilesize"), size);
    }
}

TEST_F(FilePreferencesDomainTest, TwoWritersOfOneFileKeepEachOthersKeys) {
    FilePreferencesDomain app = domain();
    FilePreferencesDomain dock = domain();
    dock.setValue("persistent-apps", tiles(4));
    ASSERT_TRUE(dock.synchronize());
    // The app's cache predates the Dock's write; writing its own key must not put that stale view back.
    app.setValue("autohide", true);
    ASSERT_TRUE(app.synchronize());
    // Both objects now hold a pending key. Dock stores first, so app has to merge tilesize into a
    // file that has changed since app last read it.
    dock.setValue("mod-count", 7);
    app.setValue("tilesize", 36);
    ASSERT_TRUE(dock.synchronize());
    ASSERT_TRUE(app.synchronize());
    // Dock's previous synchronize ran before app stored tilesize; this one, with nothing pending,
    // lets dock read it.
    ASSERT_TRUE(dock.synchronize());
    const QStringList all{"autohide", "mod-count", "persistent-apps", "tilesize"};
    EXPECT_EQ(stored().keys(), all);
    EXPECT_EQ(app.copyValue("persistent-apps").toList().size(), 4);
    EXPECT_EQ(dock.copyValue("tilesize"), 36);
}

TEST_F(FilePreferencesDomainTest, ReplacesTheFileOnlyWhenItsContentChanges) {
    {
        FilePreferencesDomain first = domain();
        first.setValue("tilesize", 15);
        first.setValue("orientation", "left");
        ASSERT_TRUE(first.synchronize());
    }
    // The rows build on one another: each starts from the file the previous one left. 15 as int
    // and as qint64 count as the same value, while 15.0 does not, although the numbers are equal,
    // because a property list keeps integers and reals apart.
    struct Row {
        const char* name;
        const char* key;
        QVariant value;
        bool rewritten;
    } rows[] = {
        {"same integer, other integer type", "tilesize", qint64(15), false},
        {"same text", "orientation", "left", false},
        {"removing a key that is not there", "magnification", QVariant(), false},
        {"an integer becoming a real", "tilesize", 15.0, true},
        {"a new key", "autohide", false, true},
        {"removing a key", "orientation", QVariant(), true},
    };
    for (const Row& row : rows) {
        FilePreferencesDomain dock = domain();
        // A replaced file has a new inode, so comparing it before and after tells a rewrite from
        // no write even when the content would look alike.
        const ino_t before = inode();
        dock.setValue(row.key, row.value);
        ASSERT_TRUE(dock.synchronize()) << row.name;
        EXPECT_EQ(inode() != before, row.rewritten) << row.name;
        // For a removed or absent key both sides are invalid and their types still match, so one
        // check covers every row.
        EXPECT_EQ(stored().value(row.key).typeId(), dock.copyValue(row.key).typeId()) << row.name;
    }
    EXPECT_EQ(stored().value("tilesize").typeId(), QMetaType::Double);
}

// A write that could not be stored is gone: this process does not see it as stored, and the next write
// that goes through, made for something else, does not carry it into the file.
TEST_F(FilePreferencesDomainTest, AFailedSynchronizationLeavesTheFileAloneAndDropsTheWrite) {
    // The good content, used three ways: cut short for the truncated row, whole for the row with
    // the blocked lock, and as the file on which each row must recover.
    const QByteArray binaryDict = *PropertyList::encodeBinary(QVariantMap{{"persistent-apps", tiles(3)}});
    const QString lock = path + ".lock";
    // The rows cover bytes that do not parse, well-formed lists whose top level is not a
    // dictionary, input that is too deep or has a hostile key, and finally a good file whose lock
    // cannot be taken. Cutting 10 bytes off the binary form removes part of the trailer at its
    // end, without which the rest cannot be located.
    struct Row {
        const char* name;
        QByteArray bytes;
        bool lockBlocked; // a directory where the lock file must go
    } rows[] = {
        {"garbage", "not a property list at all", false},
        {"truncated binary", binaryDict.left(binaryDict.size() - 10), false},
        {"an array", *PropertyList::encodeBinary(tiles(1)), false},
        {"a text", *PropertyList::encodeXml(QString("persistent-apps")), false},
        {"nested past any real depth",
         "<plist><dict><key>persistent-apps</key>" + QByteArray("<array>").repeated(600) +
             QByteArray("</array>").repeated(600) + "</dict></plist>",
         false},
        {"a key libplist asserts on", testing_support::fixture("plist/dict-utf16-key-with-nul.bplist"),
         false},
        {"a lock that cannot be taken", binaryDict, true},
    };
    for (const Row& row : rows) {
        writeFile(row.bytes);
        if (row.lockBlocked) {
            QFile::remove(lock); // the lock file an earlier row left
            ASSERT_TRUE(QDir().mkpath(lock));
        }
        FilePreferencesDomain dock = domain();
        // Noted before the write so that the failure can be shown to change nothing visible. In
        // the row with the blocked lock this is the list of three tiles.
        const QVariant shown = dock.copyValue("persistent-apps");
        dock.setValue("autohide", true);
        EXPECT_FALSE(dock.synchronize()) << row.name;
        EXPECT_EQ(fileBytes(), row.bytes) << row.name;
        EXPECT_FALSE(dock.copyValue("autohide").isValid()) << row.name << ": not shown as stored";
        EXPECT_EQ(dock.copyValue("persistent-apps"), shown) << row.name;

        // Clears the obstacle and puts a good file in place, but keeps the same domain object: a
        // new one could not show whether the dropped autohide would come back with the next write.
        QDir(lock).removeRecursively();
        writeFile(binaryDict);
        dock.setValue("tilesize", 36);
        EXPECT_TRUE(dock.synchronize()) << row.name;
        EXPECT_EQ(stored().keys(), (QStringList{"persistent-apps", "tilesize"})) << row.name;
        QFile::remove(path);
    }
}

TEST_F(FilePreferencesDomainTest, AFailedSynchronizationShowsTheFileAsItReadsNow) {
    FilePreferencesDomain app = domain();
    FilePreferencesDomain dock = domain();
    dock.setValue("persistent-apps", tiles(2));
    ASSERT_TRUE(dock.synchronize());
    ASSERT_TRUE(QFile::remove(path + ".lock"));
    // A directory under the lock's name makes the lock impossible to take, while the preferences
    // file stays readable. The failed synchronize can therefore still load it.
    ASSERT_TRUE(QDir().mkpath(path + ".lock"));
    app.setValue("persistent-apps", tiles(5));
    EXPECT_FALSE(app.synchronize());
    // App was created before the Dock's write, so 2 tiles show that the failing call read the file
    // again: neither app's earlier view, which had none, nor its own dropped 5 may remain.
    EXPECT_EQ(app.copyValue("persistent-apps").toList().size(), 2) << "what the Dock wrote, not the app's";
}

TEST_F(FilePreferencesDomainTest, AnEmptyFileReadsAsAnEmptyDomain) {
    // Zero bytes are no property list either, yet they count as a domain without keys and not as
    // garbage, so the write must succeed.
    writeFile(QByteArray());
    FilePreferencesDomain dock = domain();
    dock.setValue("autohide", true);
    ASSERT_TRUE(dock.synchronize());
    EXPECT_EQ(stored(), (QVariantMap{{"autohide", true}}));
}

TEST_F(FilePreferencesDomainTest, RefusesAValueNoPropertyListCanHold) {
    FilePreferencesDomain dock = domain();
    dock.setValue("good", 1);
    // A QUuid has no property-list type. The value is turned away when it is set, so it neither
    // shows up in copyValue nor makes the later synchronize fail and take the good key with it.
    dock.setValue("bad", QUuid::createUuid());
    EXPECT_FALSE(dock.copyValue("bad").isValid());
    ASSERT_TRUE(dock.synchronize());
    EXPECT_EQ(stored().keys(), QStringList{"good"});
}

// Two real processes, each writing its own keys and synchronising after every one of them, trying again
// whenever the other holds the lock.
TEST_F(FilePreferencesDomainTest, TwoProcessesWritingAtOnceLoseNothing) {
    constexpr int keysPerProcess = 100;
    // Runs in both processes. Each key is stored before the next is set, so the two programs
    // compete for the lock about 200 times in all. A result other than locked or stored ends the
    // run with false.
    const auto writeKeys = [this](const char* prefix) {
        // Built inside the lambda and so after the fork, which gives each process its own object
        // and its own lock handling.
        FilePreferencesDomain dock = domain();
        for (int i = 0; i < keysPerProcess; ++i) {
            dock.setValue(QString("%1-%2").arg(prefix).arg(i), i);
            FilePreferencesDomain::Sync result;
            // A locked result keeps the value pending, so the retry needs no second setValue. The
            // pause of 200 microseconds gives the other process time to let go.
            while ((result = dock.trySynchronize()) == FilePreferencesDomain::Sync::locked)
                ::usleep(200);
            if (result != FilePreferencesDomain::Sync::stored) return false;
        }
        return true;
    };

    // Kills and reaps the child if an ASSERT returns early, so that no process outlives the test.
    // After the regular waitpid the pid is set back to -1, because the system may by then have
    // given the number to another process.
    struct Child {
        pid_t pid = -1;
        ~Child() {
            if (pid > 0) {
                ::kill(pid, SIGKILL);
                ::waitpid(pid, nullptr, 0);
            }
        }
    } child;
    child.pid = ::fork();
    ASSERT_GE(child.pid, 0);
    // The child leaves through _exit, which runs no destructors. An ordinary return would destroy
    // its copy of the fixture and delete the temporary folder the parent is still using.
    if (child.pid == 0) {
        ::alarm(20); // a child that hangs ends on its own
        ::_exit(writeKeys("child") ? 0 : 1);
    }
    const bool parentOk = writeKeys("parent");
    int status = 0;
    ASSERT_EQ(::waitpid(child.pid, &status, 0), child.pid);
    child.pid = -1;
    ASSERT_TRUE(WIFEXITED(status)) << "child ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(parentOk);

    const QVariantMap all = stored();
    // Checking the size as well as the entries shows that the file holds exactly the 200 keys and
    // nothing else.
    EXPECT_EQ(all.size(), 2 * keysPerProcess);
    for (const char* prefix : {"child", "parent"})
        for (int i = 0; i < keysPerProcess; ++i)
            EXPECT_EQ(all.value(QString("%1-%2").arg(prefix).arg(i)), i) << prefix << " " << i;
}

// What is no regular file (or one past any real size) reads as unreadable: left alone, no write stored, and
// read at once, never blocking.
// What no reader takes is never replaced. A file in the domain's place may be the Dock's own, and stays; a
// link to such a thing is kept aside and a fresh domain takes its place, or every later write would fail.
TEST_F(FilePreferencesDomainTest, AFileThatIsNoRegularFileIsLeftAloneAndALinkToOneKeptAside) {
    QDir().mkpath(paths.preferencesFolder());
    const QString target = root.filePath("elsewhere");
    // resize sets the length to one byte past the read limit without writing content, so an
    // oversized file costs next to nothing to make.
    const auto oversized = [](const QString& at) {
        QFile file(at);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.resize(platform::ReadLimit::preferences + 1));
    };
    const auto link = [&] { ASSERT_TRUE(QFile::link(target, path)); };
    struct Row {
        const char* name;
        std::function<void()> make;
        // Also the answer expected from synchronize: true where a link is moved aside and a fresh
        // file is stored, false where the entry stays and the write is refused. The link to a
        // non-plist is a false row, since it leads to a regular file of ordinary size.
        bool linkAside;
    } rows[] = {
        {"a FIFO", [&] { ::mkfifo(QFile::encodeName(path).constData(), 0644); }, false},
        {"a directory", [&] { QDir().mkpath(path); }, false},
        {"past the size bound", [&] { oversized(path); }, false},
        {"a link to a file that is no property list",
         [&] {
             QFile file(target);
             ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write("not a plist") > 0);
             link();
         },
         false},
        {"a link to a FIFO",
         [&] {
             ::mkfifo(QFile::encodeName(target).constData(), 0644);
             link();
         },
         true},
        {"a link to a file past the size bound",
         [&] {
             oversized(target);
             link();
         },
         true},
        {"a link to a directory",
         [&] {
             QDir().mkpath(target);
             link();
         },
         true},
    };
    const auto aside = [&] {
        return QDir(paths.preferencesFolder())
            .entryList({"com.apple.dock.plist.ilegible-*"}, QDir::AllEntries | QDir::System);
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        row.make();
        const bool wasLink = QFileInfo(path).isSymLink();
        const ino_t was = inode();
        // Zeroed so that rows without a target compare 0 with 0 when lstat finds nothing there.
        struct stat targetBefore {};
        ::lstat(QFile::encodeName(target).constData(), &targetBefore);
        FilePreferencesDomain dock = domain();
        dock.setValue("autohide", true);
        EXPECT_EQ(dock.synchronize(), row.linkAside);
        if (row.linkAside) {
            // Read only once it is no link: through one to a FIFO the read would wait for good.
            ASSERT_FALSE(QFileInfo(path).isSymLink());
            EXPECT_EQ(stored(), (QVariantMap{{"autohide", true}}));
            ASSERT_EQ(aside().size(), 1);
            EXPECT_TRUE(QFileInfo(paths.preferencesFolder() + "/" + aside().first()).isSymLink());
            EXPECT_TRUE(dock.synchronize()) << "and the next write goes on";
        } else {
            EXPECT_EQ(QFileInfo(path).isSymLink(), wasLink);
            // inode() follows links, so in the row with a link to a non-plist this compares the
            // target, while the check before it covers the link itself.
            EXPECT_EQ(inode(), was) << "not replaced";
            EXPECT_TRUE(aside().isEmpty());
        }
        struct stat targetAfter {};
        ::lstat(QFile::encodeName(target).constData(), &targetAfter);
        EXPECT_EQ(targetAfter.st_ino, targetBefore.st_ino) << "what a link leads to is untouched";
        EXPECT_EQ(targetAfter.st_size, targetBefore.st_size);
        for (const QString& name : aside())
            QFile::remove(paths.preferencesFolder() + "/" + name);
        // Files, FIFOs and links go first and directories after them. With the link at path
        // already gone, removeRecursively cannot reach the target through it.
        QFile::remove(path);
        QDir(path).removeRecursively();
        QFile::remove(target);
        QDir(target).removeRecursively();
    }
}

// Another process holding the lock never makes this one wait: a write hears so at once and keeps its values
// for a later try, a read goes ahead, and once the lock is let go the write is stored.
TEST_F(FilePreferencesDomainTest, ALockHeldByAnotherProcessIsNeverWaitedFor) {
    FilePreferencesDomain dock = domain();
    dock.setValue("persistent-apps", tiles(2));
    ASSERT_TRUE(dock.synchronize());
    const QByteArray before = fileBytes();

    // Two pipes put the processes in step: the child reports on ready once it holds the lock, then
    // waits on release until the parent lets it go.
    int ready[2];
    int release[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(release), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::alarm(20); // a child that hangs ends on its own
        // Opened without O_CREAT, so it relies on the lock file left by the synchronize above; if
        // that is missing the child reports 'n'. An flock belongs to the open file description,
        // and since this one is opened after the fork the parent has no share in it.
        const int fd = ::open(QFile::encodeName(path + ".lock").constData(), O_RDWR);
        const bool held = fd >= 0 && ::flock(fd, LOCK_EX) == 0;
        char byte = held ? 'y' : 'n';
        (void)!::write(ready[1], &byte, 1);
        (void)!::read(release[0], &byte, 1);
        ::_exit(0);
    }
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    ASSERT_EQ(byte, 'y') << "the other process took the lock";

    // Started after the child has reported, so the time the child needs to get going does not
    // count against the limit of 500 ms.
    QElapsedTimer elapsed;
    elapsed.start();
    dock.setValue("autohide", true);
    EXPECT_EQ(dock.trySynchronize(), FilePreferencesDomain::Sync::locked);
    EXPECT_TRUE(dock.copyValue("autohide").toBool()) << "still pending";
    EXPECT_TRUE(dock.reload()) << "a read takes no lock";
    EXPECT_TRUE(dock.copyValue("autohide").toBool());
    // copyValue lays pending writes over the file's values, while copyStoredValue leaves them out.
    // That is why the same key is true in one and invalid in the other.
    EXPECT_FALSE(dock.copyStoredValue("autohide").isValid()) << "the stored side is the file's";
    EXPECT_EQ(dock.copyStoredValue("persistent-apps").toList().size(), 2);
    EXPECT_EQ(dock.copyValue("persistent-apps").toList().size(), 2);
    // The same held lock has a different outcome here: trySynchronize answers locked and keeps the
    // pending value, while synchronize reports failure and discards it.
    EXPECT_FALSE(dock.synchronize()) << "a single try that must not wait fails";
    EXPECT_FALSE(dock.copyValue("autohide").isValid()) << "and drops the write";
    EXPECT_LT(elapsed.elapsed(), 500) << "none of it waited for the lock";
    EXPECT_EQ(fileBytes(), before);

    // Set again because the failed synchronize dropped it; the next try leaves it pending for the
    // one after the release.
    dock.setValue("autohide", true);
    ASSERT_EQ(dock.trySynchronize(), FilePreferencesDomain::Sync::locked);
    (void)!::write(release[1], "x", 1);
    int status = 0;
    // Waiting for the child to end guarantees that its descriptor is closed and the lock gone, so
    // the next try cannot find it still held.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_EQ(dock.trySynchronize(), FilePreferencesDomain::Sync::stored);
    EXPECT_EQ(stored().value("autohide"), true);
    EXPECT_EQ(dock.copyStoredValue("autohide"), true) << "written, it is the stored side too";
    for (int fd : {ready[0], ready[1], release[0], release[1]})
        ::close(fd);
}
