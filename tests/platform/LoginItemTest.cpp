/*
 * Tests the login item that is kept as a desktop entry in an XDG autostart folder, together with
 * the helpers that encode and decode its Exec value. The fixture's tests share no state: each has
 * its own temporary folder, and either registers through the item and reads the file back, or
 * writes an entry by hand and asks the item what it makes of it. Answers come as a status, or as
 * an optional error text in which nullopt means success. The last test takes the folder and the
 * root from the environment and compares only the entry's path and its command line.
 */
#include "platform/LoginItem.h"

#include "support/ScopedEnv.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <chrono>
#include <fcntl.h>
#include <functional>
#include <future>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using platform::LoginItemStatus;
using platform::XdgAutostartLoginItem;
namespace desktop_entry = platform::desktop_entry;

namespace {

// Comparisons go through std::string because gtest prints that as readable text when they fail.
std::string str(const QString& s) {
    return s.toStdString();
}

// A file that cannot be opened reads as an empty string, just like an empty file. The test of
// entries under the plain name relies on this: a removed entry compares equal to "".
QString readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Makes the parent folders first, so an entry can be written before anything has created the
// autostart folder. A failed ASSERT leaves only this helper: the failure is recorded, but the
// calling test goes on.
void writeFile(const QString& path, const QByteArray& content) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << str(path);
    file.write(content);
}

// An executable file at `path`, so the entry's program can be found.
QString makeProgram(const QString& path) {
    // The content hardly matters, since the tests never run the program; they only need a file
    // that exists and may be executed.
    writeFile(path, "#!/bin/sh\n");
    // A newly created file has no execute permission, so it has to be added after the write.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

// Gives the raw value of the first Exec line, still quoted and escaped, whatever group it stands
// in; callers decode it with execArguments. Five is the length of "Exec=". Without such a line the
// result is a null string.
QString execOf(const QString& entry) {
    for (const QString& line : entry.split('\n'))
        if (line.startsWith("Exec=")) return line.mid(5);
    return {};
}

} // namespace

// Each row is checked in both directions. For /tmp/a$b"c\d the quoting step gives \$ \" and \\,
// and the value step doubles those backslashes to \\$ \\" and \\\\; the C++ literal then doubles
// them once more. A newline takes only the value step and ends as a single \n. A percent sign is
// doubled because a single one starts a field code in an Exec value, and an empty argument needs
// its own pair of quotes or it would vanish.
TEST(DesktopEntryExec, QuotesEscapesAndReadsBackEachArgument) {
    struct Row {
        const char* name;
        QStringList arguments;
        QString exec;
    } rows[] = {
        {"plain path", {"/usr/bin/quorvane"}, "/usr/bin/quorvane"},
        {"space", {"/opt/Mis Apps/quorvane"}, "\"/opt/Mis Apps/quorvane\""},
        {"environment assignment",
         {"env", "QUORVANE_MAC_ROOT=/tmp/mi mac", "/opt/q"},
         "env \"QUORVANE_MAC_ROOT=/tmp/mi mac\" /opt/q"},
        // Inside quotes $ " \ are backslashed, then the value's own escapes double every backslash.
        {"shell characters", {"/tmp/a$b\"c\\d"}, "\"/tmp/a\\\\$b\\\\\"c\\\\\\\\d\""},
        {"backtick", {"/tmp/a`b"}, "\"/tmp/a\\\\`b\""},
        {"percent", {"/tmp/100%"}, "/tmp/100%%"},
        {"percent in quotes", {"/tmp/100 %"}, "\"/tmp/100 %%\""},
        {"apostrophe", {"/tmp/it's"}, "\"/tmp/it's\""},
        {"newline", {"/tmp/a\nb"}, "\"/tmp/a\\nb\""},
        {"tab", {"/tmp/a\tb"}, "\"/tmp/a\\tb\""},
        {"empty argument", {"/bin/q", ""}, "/bin/q \"\""},
        {"accented", {"/home/josé/quorvane"}, "/home/josé/quorvane"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(str(desktop_entry::execValue(row.arguments)), str(row.exec)) << row.name;
        const auto back = desktop_entry::execArguments(row.exec);
        // Must be fatal: the next check dereferences the optional.
        ASSERT_TRUE(back.has_value()) << row.name;
        // Joining turns a list into one line of text. No argument in the table contains the
        // separator, so different lists give different texts; even the trailing empty argument
        // shows, as "/bin/q|".
        EXPECT_EQ(str(back->join('|')), str(row.arguments.join('|'))) << row.name;
    }
}

// A quote that is opened and never closed gives no list at all, not the arguments read so far.
TEST(DesktopEntryExec, UnterminatedQuoteIsMalformed) {
    EXPECT_FALSE(desktop_entry::execArguments("\"/opt/Mis Apps/quorvane").has_value());
}

// gtest builds a new fixture for each test, so each starts with an empty folder that is deleted
// with the fixture. The autostart folder does not exist at first: either registering or writeFile
// has to create it.
class XdgLoginItemTest : public ::testing::Test {
protected:
    QString autostart() const { return m_dir.path() + "/config/autostart"; }
    // The plain name, which an item without a Mac root uses. An item with a root has another name,
    // so tests of such items ask entryPath() instead.
    QString entry() const { return autostart() + "/quorvane.desktop"; }
    QTemporaryDir m_dir;
};

// The program's path has a space and the root has spaces and a dollar sign, so both need quoting.
// The check decodes the Exec line instead of comparing its raw text, which ties the written entry
// to the reader that status uses for the same job.
TEST_F(XdgLoginItemTest, RegisterWritesAnEntryThatStartsTheProgramWithTheMacRoot) {
    const QString program = makeProgram(m_dir.path() + "/Mis Programas/quorvane");
    const QString macRoot = m_dir.path() + "/mac de $prueba";
    XdgAutostartLoginItem item(autostart(), program, macRoot);
    // Even the folder is missing here: that counts as not registered, not as an error.
    ASSERT_EQ(item.status(), LoginItemStatus::notRegistered);

    EXPECT_EQ(item.registerItem(), std::nullopt);

    const QString content = readFile(item.entryPath());
    EXPECT_TRUE(content.startsWith("[Desktop Entry]\n")) << str(content);
    EXPECT_TRUE(content.contains("\nType=Application\n")) << str(content);
    const auto arguments = desktop_entry::execArguments(execOf(content));
    ASSERT_TRUE(arguments.has_value()) << str(content);
    // The root travels as an environment variable, so the command is env, which sets the variable
    // and then starts the program.
    EXPECT_EQ(str(arguments->join('|')),
              str(QStringList{"env", "QUORVANE_MAC_ROOT=" + macRoot, program}.join('|')));
    EXPECT_EQ(item.status(), LoginItemStatus::enabled);
    // Hidden files are listed too, so a temporary with a leading dot would also be counted; the
    // one file allowed is the entry itself.
    EXPECT_EQ(QDir(autostart()).entryList(QDir::Files | QDir::Hidden).size(), 1)
        << "no temporary left behind";
}

// With no root there is nothing to pass on, so the command has no env prefix. The raw line equals
// the path only while the temporary folder's path needs no quoting.
TEST_F(XdgLoginItemTest, WithoutAMacRootTheProgramRunsDirectly) {
    const QString program = makeProgram(m_dir.path() + "/bin/quorvane");
    XdgAutostartLoginItem item(autostart(), program, std::nullopt);
    EXPECT_EQ(item.registerItem(), std::nullopt);
    EXPECT_EQ(str(execOf(readFile(entry()))), str(program));
}

// Removing is repeatable: the second call finds no file and still reports success, so a caller
// need not check the status first.
TEST_F(XdgLoginItemTest, UnregisterRemovesTheEntryAndSucceedsWhenThereIsNone) {
    XdgAutostartLoginItem item(autostart(), makeProgram(m_dir.path() + "/quorvane"), std::nullopt);
    ASSERT_EQ(item.registerItem(), std::nullopt);
    EXPECT_EQ(item.unregisterItem(), std::nullopt);
    EXPECT_FALSE(QFile::exists(entry()));
    EXPECT_EQ(item.status(), LoginItemStatus::notRegistered);
    EXPECT_EQ(item.unregisterItem(), std::nullopt);
}

// The item reports what the file says, not what it last did. An entry switched off by the user
// gives requiresApproval, and one that could not start its program gives notFound, whether the
// program, the Exec line, the closing quote or the group is missing. A key counts only in the main
// group, so Hidden=true under another group changes nothing.
TEST_F(XdgLoginItemTest, StatusReadsWhatTheEntrySays) {
    const QString program = makeProgram(m_dir.path() + "/mi programa");
    // The program's name has a space, so the value is quoted by hand. The line brings its own
    // newline, which lets a row append further keys directly after it.
    const QByteArray exec = "Exec=\"" + program.toUtf8() + "\"\n";
    struct Row {
        const char* name;
        QByteArray content;
        LoginItemStatus status;
    } rows[] = {
        {"ours", "[Desktop Entry]\nType=Application\n" + exec, LoginItemStatus::enabled},
        {"program on the search path", "[Desktop Entry]\nExec=sh -c true\n", LoginItemStatus::enabled},
        {"other groups ignored", "# note\n[Desktop Entry]\n" + exec + "\n[Desktop Action x]\nHidden=true\n",
         LoginItemStatus::enabled},
        {"hidden by the user", "[Desktop Entry]\n" + exec + "Hidden=true\n",
         LoginItemStatus::requiresApproval},
        {"switched off in the session settings",
         "[Desktop Entry]\n" + exec + "X-GNOME-Autostart-enabled=false\n", LoginItemStatus::requiresApproval},
        {"program gone", "[Desktop Entry]\nExec=/nonexistent/quorvane\n", LoginItemStatus::notFound},
        {"program gone behind env", "[Desktop Entry]\nExec=env A=b /nonexistent/quorvane\n",
         LoginItemStatus::notFound},
        {"no Exec", "[Desktop Entry]\nType=Application\n", LoginItemStatus::notFound},
        {"broken quoting", "[Desktop Entry]\nExec=\"" + program.toUtf8() + "\n", LoginItemStatus::notFound},
        {"not a desktop entry", "garbage\n", LoginItemStatus::notFound},
    };
    for (const Row& row : rows) {
        // Each row overwrites the same file, and a new item is made for it, so nothing an item
        // might remember can reach the next row.
        writeFile(entry(), row.content);
        XdgAutostartLoginItem item(autostart(), program, std::nullopt);
        EXPECT_EQ(item.status(), row.status) << row.name;
    }
}

// The settings screen asks on the main thread: whatever lies at the entry's name, it gets an answer at
// once, and something no session would read as an entry counts as one that cannot start the program.
TEST_F(XdgLoginItemTest, AnEntryThatIsNoPlainFileIsNeverWaitedOn) {
    using namespace std::chrono_literals;
    const QString program = makeProgram(m_dir.path() + "/quorvane");
    struct Row {
        const char* name;
        std::function<void()> make;
    } rows[] = {
        {"FIFO", [&] { ASSERT_EQ(::mkfifo(QFile::encodeName(entry()).constData(), 0600), 0); }},
        {"far larger than any entry",
         [&] {
             // The first two lines alone would make a valid entry; about 2 MiB of comment follow
             // them. The expected notFound therefore comes from the size, not from the content.
             writeFile(entry(),
                       "[Desktop Entry]\nExec=" + program.toUtf8() + "\n#" + QByteArray(2 << 20, 'x'));
         }},
    };
    for (const Row& row : rows) {
        // Clears what the row before may have left, since mkfifo fails when the name is already
        // taken.
        QDir(autostart()).removeRecursively();
        QDir().mkpath(autostart());
        row.make();
        XdgAutostartLoginItem item(autostart(), program, std::nullopt);
        // The calls run on another thread so that this one can watch the clock. The item is
        // captured by reference, which holds because the future is declared after it and so is
        // destroyed first. The status has to be read before unregistering, which takes the file
        // away.
        auto answers = std::async(std::launch::async, [&item] {
            const LoginItemStatus status = item.status();
            return std::pair(status, item.unregisterItem());
        });
        // A reader stuck on the FIFO is let go, so that the fault fails the test instead of hanging it.
        bool waited = false;
        // Ten waits of two seconds bound the test at about 20 seconds. One release may not be
        // enough, because status and unregister could each block on the FIFO, so the loop tries
        // again after every timeout.
        for (int i = 0; i < 10 && answers.wait_for(2s) == std::future_status::timeout; ++i) {
            waited = true;
            // Opening the write end lets a blocked reader's open return, and closing it gives that
            // reader end of file. With O_NONBLOCK this open fails at once when no reader is there,
            // instead of blocking the test in its turn.
            const int writer = ::open(QFile::encodeName(entry()).constData(), O_WRONLY | O_NONBLOCK);
            if (writer >= 0) ::close(writer);
        }
        EXPECT_FALSE(waited) << row.name;
        const auto [status, unregistered] = answers.get();
        EXPECT_EQ(status, LoginItemStatus::notFound) << row.name;
        EXPECT_EQ(unregistered, std::nullopt) << row.name;
        // An entry that cannot start anything is still removed under this item's name. The check
        // asks only whether the name exists and opens nothing, so it cannot block either.
        EXPECT_FALSE(QFileInfo(entry()).exists()) << row.name;
    }
}

TEST_F(XdgLoginItemTest, RegisterEnablesAnEntryTheUserHadSwitchedOff) {
    const QString program = makeProgram(m_dir.path() + "/quorvane");
    writeFile(entry(), "[Desktop Entry]\nExec=" + program.toUtf8() + "\nHidden=true\n");
    XdgAutostartLoginItem item(autostart(), program, std::nullopt);
    // Without this check the enabled status at the end would not prove that registering had
    // switched the entry on.
    ASSERT_EQ(item.status(), LoginItemStatus::requiresApproval);
    EXPECT_EQ(item.registerItem(), std::nullopt);
    EXPECT_EQ(item.status(), LoginItemStatus::enabled);
}

// Errors come back as text for the user. Only the start of each is compared, so whatever follows
// it may vary.
TEST_F(XdgLoginItemTest, FailuresAreDescribedAndLeaveTheFileSystemAlone) {
    const QString program = makeProgram(m_dir.path() + "/quorvane");
    {
        // The autostart folder cannot be made: a file stands in its way.
        writeFile(m_dir.path() + "/blocked", "x");
        XdgAutostartLoginItem item(m_dir.path() + "/blocked/autostart", program, std::nullopt);
        const auto error = item.registerItem();
        ASSERT_TRUE(error.has_value());
        EXPECT_TRUE(error->startsWith("no se pudo crear la carpeta ")) << str(*error);
    }
    {
        // The entry cannot be written or removed: a non-empty folder has its name.
        writeFile(entry() + "/keep", "x");
        // The autostart folder itself exists here, made on the way to the file inside the entry's
        // name, so the failure comes from the entry and not from its folder.
        XdgAutostartLoginItem item(autostart(), program, std::nullopt);
        const auto writeError = item.registerItem();
        ASSERT_TRUE(writeError.has_value());
        EXPECT_TRUE(writeError->startsWith("no se pudo escribir " + entry())) << str(*writeError);
        const auto removeError = item.unregisterItem();
        ASSERT_TRUE(removeError.has_value());
        EXPECT_TRUE(removeError->startsWith("no se pudo borrar " + entry())) << str(*removeError);
        // The failed calls must not have emptied the folder on their way.
        EXPECT_TRUE(QFile::exists(entry() + "/keep"));
    }
}

// Two Macs on one account: each one's setting must be its own, and turning one off must leave the other.
TEST_F(XdgLoginItemTest, EachMacRootHasItsOwnEntry) {
    const QString program = makeProgram(m_dir.path() + "/quorvane");
    // Both roots end in "mac", which is the readable part of the entry's name, so only the hash
    // that follows can tell the two apart.
    XdgAutostartLoginItem first(autostart(), program, m_dir.path() + "/uno/mac");
    XdgAutostartLoginItem second(autostart(), program, m_dir.path() + "/dos/mac");
    XdgAutostartLoginItem byDefault(autostart(), program, std::nullopt);
    EXPECT_NE(first.entryPath(), second.entryPath()) << "roots of the same folder name keep apart";
    EXPECT_NE(first.entryPath(), byDefault.entryPath());
    EXPECT_TRUE(QFileInfo(first.entryPath()).fileName().startsWith("quorvane-mac-"))
        << str(first.entryPath());

    // Only the first is registered at this point, so an item that looked at any entry but its own
    // would show up as enabled in the next lines.
    ASSERT_EQ(first.registerItem(), std::nullopt);
    EXPECT_EQ(first.status(), LoginItemStatus::enabled);
    EXPECT_EQ(second.status(), LoginItemStatus::notRegistered);
    EXPECT_EQ(byDefault.status(), LoginItemStatus::notRegistered);

    // The second is registered and then removed while the first one's file lies beside it, so a
    // removal that reached too far would be seen.
    ASSERT_EQ(second.registerItem(), std::nullopt);
    ASSERT_EQ(second.unregisterItem(), std::nullopt);
    EXPECT_EQ(second.status(), LoginItemStatus::notRegistered);
    EXPECT_EQ(first.status(), LoginItemStatus::enabled) << "the other Mac's entry stays";
}

// An entry from before the name followed the root: the Mac it starts is named only in its Exec line.
TEST_F(XdgLoginItemTest, AnotherMacsEntryUnderThisNameIsNeitherReadNorRemovedNorLost) {
    const QString program = makeProgram(m_dir.path() + "/quorvane");
    const QString otherRoot = m_dir.path() + "/otro";
    XdgAutostartLoginItem other(autostart(), program, otherRoot);
    // Without a root this item's own name is the plain one, where the other Mac's entry is about
    // to lie. The item can tell the entry is foreign only by the root in its command.
    XdgAutostartLoginItem byDefault(autostart(), program, std::nullopt);
    writeFile(entry(), "[Desktop Entry]\nExec=env QUORVANE_MAC_ROOT=" + otherRoot.toUtf8() + " " +
                           program.toUtf8() + "\n");

    EXPECT_EQ(byDefault.status(), LoginItemStatus::notRegistered);
    // Leaving the file in place still counts as success: for this Mac nothing was registered.
    EXPECT_EQ(byDefault.unregisterItem(), std::nullopt);
    EXPECT_TRUE(QFile::exists(entry())) << "not ours to remove";

    // Registering needs the name that the other entry occupies. That entry is moved to the name
    // derived from its own root, so afterwards there are two files and both items read enabled.
    ASSERT_EQ(byDefault.registerItem(), std::nullopt);
    EXPECT_EQ(byDefault.status(), LoginItemStatus::enabled);
    EXPECT_EQ(other.status(), LoginItemStatus::enabled) << "moved to its own name, not overwritten";
}

// A Mac with a root wrote its entry under the plain name before names followed roots: that entry still
// starts it at login, so it must be seen, switched off and taken over, and an entry naming any other Mac
// left alone.
TEST_F(XdgLoginItemTest, AnEntryUnderThePlainNameThatNamesThisRootIsThisMacs) {
    const QString program = makeProgram(m_dir.path() + "/quorvane");
    const QString root = m_dir.path() + "/mac";
    const QByteArray exec = "Exec=env QUORVANE_MAC_ROOT=";
    // The second row's path goes through a folder x that is never created, so it names the root
    // only once cleaned as text: /x/../mac/ becomes /mac.
    struct Row {
        const char* name;
        QByteArray content;
        LoginItemStatus status; // notRegistered: not this Mac's
    } rows[] = {
        {"this root", "[Desktop Entry]\n" + exec + root.toUtf8() + " " + program.toUtf8() + "\n",
         LoginItemStatus::enabled},
        {"this root, spelled another way",
         "[Desktop Entry]\n" + exec + m_dir.path().toUtf8() + "/x/../mac/ " + program.toUtf8() + "\n",
         LoginItemStatus::enabled},
        {"this root, switched off by the user",
         "[Desktop Entry]\n" + exec + root.toUtf8() + " " + program.toUtf8() + "\nHidden=true\n",
         LoginItemStatus::requiresApproval},
        {"another root",
         "[Desktop Entry]\n" + exec + m_dir.path().toUtf8() + "/otro " + program.toUtf8() + "\n",
         LoginItemStatus::notRegistered},
        {"the default Mac", "[Desktop Entry]\nExec=" + program.toUtf8() + "\n",
         LoginItemStatus::notRegistered},
        {"no Exec", "[Desktop Entry]\nType=Application\n", LoginItemStatus::notRegistered},
    };
    for (const Row& row : rows) {
        // The expected status also decides ownership, and from it follow the file counts and
        // contents checked below.
        const bool ours = row.status != LoginItemStatus::notRegistered;
        XdgAutostartLoginItem item(autostart(), program, root);
        QDir(autostart()).removeRecursively();

        // First the plain-named entry lies alone: it is read and then removed if it is this Mac's,
        // otherwise neither.
        writeFile(entry(), row.content);
        EXPECT_EQ(item.status(), row.status) << row.name;
        EXPECT_EQ(item.unregisterItem(), std::nullopt) << row.name;
        EXPECT_EQ(QFile::exists(entry()), !ours) << row.name << ": only this Mac's entry is removed";
        EXPECT_EQ(item.status(), LoginItemStatus::notRegistered) << row.name;

        // Written again because the pass above removed it when it was this Mac's; now the item
        // registers over it.
        writeFile(entry(), row.content);
        ASSERT_EQ(item.registerItem(), std::nullopt) << row.name;
        EXPECT_EQ(item.status(), LoginItemStatus::enabled) << row.name;
        EXPECT_EQ(QFile::exists(entry()), !ours)
            << row.name << ": this Mac's entry is taken over, not doubled";
        // An entry taken over is gone and reads as empty, while a foreign one must keep its
        // content unchanged.
        EXPECT_EQ(str(readFile(entry())), ours ? std::string() : str(QString::fromUtf8(row.content)))
            << row.name;
        // A takeover leaves just the entry under the new name; beside a foreign entry there are
        // two files.
        EXPECT_EQ(QDir(autostart()).entryList(QDir::Files | QDir::Hidden).size(), ours ? 1 : 2) << row.name;

        // Both, as a version that wrote the new name beside the old one left them.
        writeFile(entry(), row.content);
        // One call has to remove both names when both are this Mac's. Otherwise the remaining one
        // would still start it at login.
        EXPECT_EQ(item.unregisterItem(), std::nullopt) << row.name;
        EXPECT_EQ(item.status(), LoginItemStatus::notRegistered) << row.name;
        EXPECT_EQ(QDir(autostart()).entryList(QDir::Files | QDir::Hidden).size(), ours ? 0 : 1) << row.name;
    }
}

// The item names the running executable as its program, which is here the test binary itself. The
// rows tell an unset variable (nullopt) from an empty one, though an empty root ends up the same
// as none.
TEST(XdgLoginItemEnvironment, FindsTheAutostartFolderAndMacRootFromTheEnvironment) {
    const QString program = QCoreApplication::applicationFilePath();
    // A relative root is made absolute against the current folder, so mac/../mac2 becomes this
    // folder followed by /mac2.
    const QString cwd = QDir::currentPath();
    struct Row {
        const char* name;
        std::optional<QByteArray> configHome;
        std::optional<QByteArray> macRoot;
        QString entry; // a pattern: the hash is the name's to choose
        QStringList exec;
    } rows[] = {
        {"configured",
         QByteArray("/tmp/cfg"),
         QByteArray("/tmp/mac"),
         "^/tmp/cfg/autostart/quorvane-mac-[0-9a-f]{12}\\.desktop$",
         {"env", "QUORVANE_MAC_ROOT=/tmp/mac", program}},
        {"defaults",
         std::nullopt,
         std::nullopt,
         "^" + QRegularExpression::escape(QDir::homePath()) + "/\\.config/autostart/quorvane\\.desktop$",
         {program}},
        {"relative config home ignored, relative root made absolute",
         QByteArray("cfg"),
         QByteArray("mac/../mac2"),
         "^" + QRegularExpression::escape(QDir::homePath()) +
             "/\\.config/autostart/quorvane-mac2-[0-9a-f]{12}\\.desktop$",
         {"env", "QUORVANE_MAC_ROOT=" + cwd + "/mac2", program}},
        {"empty root is no root",
         QByteArray("/tmp/cfg"),
         QByteArray(""),
         "^/tmp/cfg/autostart/quorvane\\.desktop$",
         {program}},
    };
    for (const Row& row : rows) {
        // Declared inside the loop, so each row's settings end with that row. A row without a
        // value uses the constructor that takes only the name.
        std::optional<testing_support::ScopedEnv> config, root;
        row.configHome ? config.emplace("XDG_CONFIG_HOME", *row.configHome)
                       : config.emplace("XDG_CONFIG_HOME");
        row.macRoot ? root.emplace("QUORVANE_MAC_ROOT", *row.macRoot) : root.emplace("QUORVANE_MAC_ROOT");
        // Must come after both variables are set, because the folder and the root are taken from
        // them.
        const auto item = XdgAutostartLoginItem::fromEnvironment();
        EXPECT_TRUE(QRegularExpression(row.entry).match(item->entryPath()).hasMatch())
            << row.name << ": " << str(item->entryPath());
        const auto exec = desktop_entry::execArguments(item->execLine());
        ASSERT_TRUE(exec.has_value()) << row.name;
        EXPECT_EQ(str(exec->join('|')), str(row.exec.join('|'))) << row.name;
    }
}
