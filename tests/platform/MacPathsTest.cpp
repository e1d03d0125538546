#include "platform/MacPaths.h"

#include <gtest/gtest.h>

using platform::MacPaths;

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

TEST(MacPaths, ContainsOnlyPathsInsideTheRoot) {
    const MacPaths paths("/tmp/mac", "ana");
    EXPECT_TRUE(paths.contains("/tmp/mac/Applications/A.app"));
    EXPECT_TRUE(paths.contains("/tmp/mac"));
    EXPECT_FALSE(paths.contains("/tmp/mac2/Applications"));
    EXPECT_FALSE(paths.contains("/tmp/mac/../other"));
}
