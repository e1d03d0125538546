// One program per Mac: a second launch of the real program hands its request to the one that runs, which
// answers it as a reopen, and ends; an instance that was killed leaves nothing that keeps a new one out.

#include "ProgramUnderX.h"
#include "SimulatedMac.h"

#include "engine/ModeStore.h"
#include "platform/Platform.h"
#include "support/EngineSystems.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <csignal>
#include <gtest/gtest.h>

using namespace integration;

namespace {

// Title and size are matched together by showsWindow. The size is what tells the editor from the
// strip of the menu-bar item, which bears the same title.
struct Window {
    QString title;
    QSize size;
};

const Window editor{"Quorvane", {1040, 700}};
const Window walkthrough{"Bienvenida a Quorvane", {880, 600}};
const Window showcase{"Vitrina del panel", {832, 560}};

// Saves the flag through the program's own ModeStore, so it has to run before the program is
// started on this Mac and reads its state.
void setOnboardingDone(const SimulatedMac& mac, bool done) {
    const auto system = platform::Platform::makeLinux(mac.paths());
    // Only the raw pointer is handed to install. The inner block therefore ends the store and the
    // engine while the platform is still installed, and the platform is taken out before `system`
    // goes at the end of the function.
    platform::install(system.get());
    {
        DockEngine engine(testing_support::dockSystem(*system));
        ModeStore store(testing_support::storeSystem(*system, engine));
        store.setOnboardingDone(done);
        store.save();
    }
    platform::install(nullptr);
}

// A launch on a Mac where the program runs already: it must end by itself, with 0, at once.
void launchAgainAndExpectHandover(const SimulatedMac& mac, const VirtualDisplay& display,
                                  const QStringList& arguments = {}) {
    // A fatal assertion in this helper returns from the helper only; the calling test goes on with
    // its next line. The destructor of `again` still ends a launch that hangs.
    ProgramUnderX again(mac, display);
    ASSERT_TRUE(again.start(arguments));
    QElapsedTimer clock;
    // Two limits apply: 10 s for a launch that hangs, 3 s for one that is too slow. A launch that
    // ends after 4 s passes the wait, fails the time check, and still has its exit code checked.
    clock.start();
    ASSERT_TRUE(again.process().waitForFinished(10000)) << "the second launch did not end";
    // The program's own start under the sanitizers takes part of this.
    EXPECT_LT(clock.elapsed(), 3000) << "the second launch took " << clock.elapsed() << " ms";
    // The exit code means something only after a normal exit, so the status is checked along with
    // it.
    EXPECT_EQ(again.process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(again.process().exitCode(), 0);
}

// An installed SIGTERM handler is the sign, visible from outside the process, that the program is
// far enough into its start. False after 10 s without one.
bool ready(ProgramUnderX& program) {
    return waitUntil([&] { return catches(program.pid(), SIGTERM); }, 10s);
}

} // namespace

TEST(SecondLaunchTest, HandsOverAReopenAndEnds) {
    if (!QFileInfo(ProgramUnderX::path()).isExecutable()) GTEST_SKIP() << "no program built";

    // A reopen has two possible answers, depending on the saved flag. Each row names the window it
    // must bring and the one it must not.
    const struct Row {
        const char* name;
        bool onboardingDone;
        Window opens, staysClosed;
    } rows[] = {
        {"walkthrough done", true, editor, walkthrough},
        {"walkthrough not done", false, walkthrough, editor},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SimulatedMac mac;
        ASSERT_TRUE(mac.buildDemo());
        setOnboardingDone(mac, row.onboardingDone);
        VirtualDisplay display;
        // Declared after the Mac and the display, so it is destroyed before them, also when an
        // assertion leaves the test early.
        ProgramUnderX first(mac, display);
        // The showcase, so that neither window the reopen may open is open before it.
        ASSERT_TRUE(first.start({"--vitrina-menu"}));
        ASSERT_TRUE(ready(first));
        // Without a way to look for windows, the row still checks the handover, the exit codes and
        // that the first instance survives.
        if (canSeeWindows(display)) {
            ASSERT_TRUE(waitUntil([&] { return showsWindow(display, showcase.title, showcase.size); }, 10s))
                << "the showcase never showed";
        }

        launchAgainAndExpectHandover(mac, display);
        EXPECT_EQ(first.process().state(), QProcess::Running) << "the first instance goes on";
        if (canSeeWindows(display)) {
            EXPECT_TRUE(waitUntil([&] { return showsWindow(display, row.opens.title, row.opens.size); }, 10s))
                << "the reopen opened no " << row.opens.title.toStdString();
            // Looked at once, after the wait for the expected window, so that the running instance
            // has had time to answer.
            EXPECT_FALSE(showsWindow(display, row.staysClosed.title, row.staysClosed.size));
        }
        // Ending by SIGTERM with status 0 shows that the handover left the first instance able to
        // quit in the normal way.
        EXPECT_TRUE(first.end());
        EXPECT_EQ(first.process().exitCode(), 0);
    }
}

TEST(SecondLaunchTest, AKilledInstanceDoesNotKeepANewOneOut) {
    if (!QFileInfo(ProgramUnderX::path()).isExecutable()) GTEST_SKIP() << "no program built";
    SimulatedMac mac;
    ASSERT_TRUE(mac.buildDemo());
    setOnboardingDone(mac, true);
    VirtualDisplay display;
    {
        ProgramUnderX killed(mac, display);
        ASSERT_TRUE(killed.start());
        ASSERT_TRUE(ready(killed));
        // SIGKILL cannot be handled, so the program gets no chance to tidy up, and what it held on
        // this Mac's disk stays for the next launch to find.
        killed.process().kill();
        // The killed process must be gone before the next launch; otherwise that launch could meet
        // an instance that is still running.
        ASSERT_TRUE(killed.process().waitForFinished(5000));
    }

    // Same Mac and display as the killed instance: a fresh Mac would have no leftovers to stumble
    // over.
    ProgramUnderX next(mac, display);
    ASSERT_TRUE(next.start());
    ASSERT_TRUE(ready(next)) << "the new instance did not start as the first";
    // A launch that took the dead instance for a live one would hand over and end. Still running
    // here, and answering the launch below, shows that this one took over.
    EXPECT_EQ(next.process().state(), QProcess::Running);
    launchAgainAndExpectHandover(mac, display);
    if (canSeeWindows(display)) {
        // Onboarding was saved as done, so the reopen brings the editor and not the walkthrough.
        EXPECT_TRUE(waitUntil([&] { return showsWindow(display, editor.title, editor.size); }, 10s))
            << "the new instance did not answer the reopen";
    }
    EXPECT_TRUE(next.end());
}

TEST(SecondLaunchTest, HandsOverItsFlagToTheRunningInstance) {
    if (!QFileInfo(ProgramUnderX::path()).isExecutable()) GTEST_SKIP() << "no program built";
    SimulatedMac mac;
    ASSERT_TRUE(mac.buildDemo());
    setOnboardingDone(mac, true);
    VirtualDisplay display;
    // The effect of a flag is seen only as a window, so the whole test is skipped here, not just
    // some of its checks.
    if (!canSeeWindows(display)) GTEST_SKIP() << "no display to look for windows on";
    ProgramUnderX first(mac, display);
    ASSERT_TRUE(first.start());
    ASSERT_TRUE(ready(first));

    const struct Row {
        const char* flag;
        Window opens;
    } rows[] = {
        {"--vitrina-menu", showcase},
        {"--bienvenida", walkthrough},
        {"--abrir-editor", editor},
    };
    // One instance serves all rows and nothing closes its windows in between, so each row needs a
    // window that no earlier row opened.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.flag);
        // If the window were open already, the check after the handover would pass without the
        // flag having done anything.
        ASSERT_FALSE(showsWindow(display, row.opens.title, row.opens.size));
        launchAgainAndExpectHandover(mac, display, {row.flag});
        EXPECT_TRUE(waitUntil([&] { return showsWindow(display, row.opens.title, row.opens.size); }, 10s))
            << "the running instance opened no " << row.opens.title.toStdString();
    }
    EXPECT_EQ(first.process().state(), QProcess::Running);
    EXPECT_TRUE(first.end());
    EXPECT_EQ(first.process().exitCode(), 0);
}

// Without a lock a second instance could run beside the first and write over its files: it says why and
// ends.
TEST(SecondLaunchTest, ALaunchThatCannotHoldTheLockDoesNotRun) {
    // Puts a plain file where the state folder belongs, so that no lock file can be created
    // beneath that path.
    if (!QFileInfo(ProgramUnderX::path()).isExecutable()) GTEST_SKIP() << "no program built";
    SimulatedMac mac;
    ASSERT_TRUE(mac.buildDemo());
    const QString stateFolder = mac.paths().applicationSupport() + "/Quorvane";
    // The demo Mac may have the folder already, and a file cannot be created under the name of an
    // existing folder.
    QDir(stateFolder).removeRecursively();
    QFile blocking(stateFolder);
    ASSERT_TRUE(blocking.open(QIODevice::WriteOnly));
    blocking.close();

    // A plain QProcess is enough, as the program should end by itself, and its standard error can
    // be read from here afterwards.
    QProcess program;
    // Starts from the test's own environment, because setProcessEnvironment replaces the whole set
    // and does not add to it.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QUORVANE_MAC_ROOT", mac.root());
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    program.setProcessEnvironment(environment);
    program.start(ProgramUnderX::path(), {});
    ASSERT_TRUE(program.waitForFinished(20000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    // Status 1 tells this refusal from a handover, which ends with 0.
    EXPECT_EQ(program.exitCode(), 1);
    EXPECT_TRUE(
        QString::fromUtf8(program.readAllStandardError())
            .contains("No puedo asegurar que Quorvane esté abierto una sola vez: la carpeta de estado no es "
                      "una carpeta (" +
                      stateFolder + "/instancia.lock)"));
}
