#include "platform/FilePreferencesDomain.h"
#include "platform/Platform.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

// The real platform reaches the Mac root it was made for: its preference domains live in that Mac's
// preferences folder, one object per domain for the run.
TEST(LinuxPlatform, WiresEveryServiceToItsMacRoot) {
    QTemporaryDir mac;
    const platform::MacPaths paths(mac.path(), "tester");
    const std::unique_ptr<platform::Platform> real = platform::Platform::makeLinux(paths);
    ASSERT_TRUE(real->clock && real->running && real->processes && real->workspace && real->haptics &&
                real->log && real->makeDomain);
    EXPECT_EQ(real->paths.root(), paths.root());

    platform::PreferencesDomain& dock = real->preferences("com.apple.dock");
    EXPECT_EQ(&dock, &real->preferences("com.apple.dock"));
    const auto* file = dynamic_cast<platform::FilePreferencesDomain*>(&dock);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->filePath(), paths.preferencesFile("com.apple.dock"));
    dock.setValue("autohide", true);
    ASSERT_TRUE(dock.synchronize());
    EXPECT_TRUE(QFile::exists(paths.preferencesFile("com.apple.dock")));
    EXPECT_TRUE(real->running->processIDs("com.apple.dock").isEmpty());
    EXPECT_FALSE(real->workspace->applicationPath("com.apple.dock"));
}
