/*
 * Checks how absolute Mac paths are mapped to host paths below a root folder, and how a host path
 * is judged to lie inside that root. The root is normalised when the object is made and the other
 * paths are built on it, so its spelling decides theirs.
 */
#include "platform/MacPaths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using platform::MacPaths;

// The root is given with a trailing slash, yet no result has a doubled or trailing one; "/" gives
// the root itself.
TEST(MacPaths, ResolvesEveryMacPathUnderTheRoot) {
    const MacPaths paths("/tmp/mac/", "ana");
    struct Row {
        QString got, want;
    } rows[] = {
        {paths.root(), "/tmp/mac"},
        {paths.resolve("/Applications"), "/tmp/mac/Applications"},
        {paths.resolve("/usr/bin/killall"), "/tmp/mac/usr/bin/killall"},
        {paths.resolve("/"), "/tmp/mac"},
        {paths.home(), "/tmp/mac/Users/ana"},
        {paths.preferencesFile("com.apple.dock"), "/tmp/mac/Users/ana/Library/Preferences/com.apple.dock.plist"},
        {paths.applicationSupport(), "/tmp/mac/Users/ana/Library/Application Support"},
        {paths.dockExecutable(), "/tmp/mac/System/Library/CoreServices/Dock.app/Contents/MacOS/Dock"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(row.got.toStdString(), row.want.toStdString());
}

// The root itself counts as inside. /tmp/mac2 shares only the leading text, and /tmp/mac/../other
// cleans to /tmp/other, so a bare prefix comparison would be wrong for both.
TEST(MacPaths, ContainsOnlyPathsInsideTheRoot) {
    const MacPaths paths("/tmp/mac", "ana");
    EXPECT_TRUE(paths.contains("/tmp/mac/Applications/A.app"));
    EXPECT_TRUE(paths.contains("/tmp/mac"));
    EXPECT_FALSE(paths.contains("/tmp/mac2/Applications"));
    EXPECT_FALSE(paths.contains("/tmp/mac/../other"));
}

// A root reached through a symbolic link is kept in its resolved form, so that the paths made from it
// and the paths the system resolves under it are the same texts.
TEST(MacPaths, TheRootIsKeptWithItsLinksResolved) {
    QTemporaryDir dir;
    // The temporary folder may itself lie behind a link, so the expected texts start from its
    // resolved path.
    const QString real = QDir(dir.path()).canonicalPath() + "/real";
    ASSERT_TRUE(QDir().mkpath(real + "/mac"));
    ASSERT_TRUE(QFile::link(real, dir.path() + "/link"));
    // A root need not exist yet: for link/new/mac the link is resolved and the missing new/mac is
    // kept behind it.
    struct Row {
        const char* name;
        QString root;
        QString want;
    } rows[] = {
        {"through a link", dir.path() + "/link/mac", real + "/mac"},
        {"through a link, with a trailing slash and a dot", dir.path() + "/link/./mac/", real + "/mac"},
        {"not made yet, under a link", dir.path() + "/link/new/mac", real + "/new/mac"},
        {"already resolved", real + "/mac", real + "/mac"},
    };
    for (const Row& row : rows) {
        const MacPaths paths(row.root, "ana");
        EXPECT_EQ(paths.root(), row.want) << row.name;
        EXPECT_EQ(paths.resolve("/Applications"), row.want + "/Applications") << row.name;
        EXPECT_TRUE(paths.contains(row.want + "/Applications/A.app")) << row.name;
    }
}
