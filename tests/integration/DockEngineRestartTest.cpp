#include "SimulatedMac.h"

#include "engine/DockEngine.h"
#include "platform/Platform.h"
#include "support/EngineSystems.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

using namespace integration;

namespace {

// The program's real platform on a test Mac, installed while the object lives, and an engine on it.
class InstalledPlatform {
public:
    explicit InstalledPlatform(const platform::MacPaths& paths)
        : m_platform(platform::Platform::makeLinux(paths)), engine(testing_support::dockSystem(*m_platform)) {
        platform::install(m_platform.get());
    }
    ~InstalledPlatform() { platform::install(nullptr); }

private:
    std::unique_ptr<platform::Platform> m_platform;

public:
    DockEngine engine;
};

} // namespace

TEST(DockEngineRestartTest, RestartingTheDockWaitsForTheKeepersNewDock) {
    SimulatedMac mac;
    ASSERT_TRUE(mac.buildDemo());
    mac.startKeeper();
    ASSERT_TRUE(mac.waitForDock());
    InstalledPlatform installed(mac.paths());

    for (int round = 0; round < 2; ++round) {
        const std::optional<qint32> before = installed.engine.dockPID();
        ASSERT_TRUE(before) << "round " << round;
        QElapsedTimer elapsed;
        elapsed.start();
        EXPECT_TRUE(QCoro::waitFor(installed.engine.restartDockAndWait())) << "round " << round;
        const std::optional<qint32> after = installed.engine.dockPID();
        ASSERT_TRUE(after) << "round " << round << ": no Dock after the restart";
        EXPECT_NE(*after, *before) << "round " << round;
        // It saw the new Dock before it ran out of checks (40 × 60 ms, then 250 ms).
        EXPECT_LT(elapsed.elapsed(), 2400) << "round " << round;
    }
}

// With no Dock listed the engine asks this Mac's killall to end one; the keeper's Dock that comes up
// then ends the wait.
TEST(DockEngineRestartTest, WithNoDockRunningTheWaitEndsAtTheFirstDock) {
    SimulatedMac mac;
    ASSERT_TRUE(mac.buildDemo());
    InstalledPlatform installed(mac.paths());
    ASSERT_FALSE(installed.engine.dockPID());
    mac.startKeeper();
    EXPECT_TRUE(QCoro::waitFor(installed.engine.restartDockAndWait()));
    EXPECT_TRUE(installed.engine.dockPID());
}
