// The launch, reopen and quit of the application: which window opens for which flags, what is logged
// and started, the self-test run, and the returns to the Default at termination and power-off.

#include "support/AppServicesFixture.h"
#include "support/WidgetTesting.h"

#include "app/AppDelegate.h"
#include "app/QuorvaneApp.h"
#include "app/QuorvaneUpdater.h"
#include "engine/EngineSelfTest.h"
#include "menubar/MenuBarStandIn.h"
#include "menubar/MenuPanel.h"
#include "platform/SingleInstance.h"
#include "services/EditorNavigation.h"
#include "support/EventLoop.h"
#include "support/FakeDesktop.h"
#include "support/FakeShell.h"

#include <QAccessible>
#include <QApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QTest>
#include <QTimer>
#include <csignal>

using namespace std::chrono_literals;
using LaunchFlags::Window;

namespace {

// Stands first in the argument lists, where a real launch has the program's path; the flags follow
// it.
const QString program = QStringLiteral("/Applications/Quorvane.app/Contents/MacOS/Quorvane");

// Only for failure messages, so that a wrong window is printed by name and not as a number.
const char* windowName(Window window) {
    switch (window) {
    case Window::none:
        return "none";
    case Window::walkthrough:
        return "walkthrough";
    case Window::showcase:
        return "showcase";
    case Window::editor:
        return "editor";
    }
    // Reached with Window(-1), which openedWindow() returns when several windows are visible at
    // once.
    return "?";
}

} // namespace

// An argument has to equal the flag as a whole, in case as well; a value, an extra letter, a
// leading space or a single dash makes it another argument. Its place among the other flags does
// not matter.
TEST(LaunchFlagsTest, OnlyTheWholeSelfTestFlagRunsTheSelfTest) {
    const struct {
        QStringList arguments;
        bool selfTest;
    } rows[] = {
        {{program}, false},
        {{program, "--probar-motor"}, true},
        {{program, "--bienvenida", "--probar-motor"}, true},
        {{program, "--probar-motor=1"}, false},
        {{program, "--probar-motorx"}, false},
        {{program, "-probar-motor"}, false},
        {{program, " --probar-motor"}, false},
        {{program, "--PROBAR-MOTOR"}, false},
    };
    for (const auto& row : rows)
        EXPECT_EQ(LaunchFlags::isSelfTestRun(row.arguments), row.selfTest)
            << row.arguments.join(' ').toStdString();
}

// The order that decides is the rules' own, not the command line's: walkthrough, then showcase,
// then editor. With editor, showcase and walkthrough given in that order, the walkthrough still
// opens. Without a known flag only onboardingDone counts, which is why "--vitrina" on a first run
// gives the walkthrough.
TEST(LaunchFlagsTest, AtMostOneWindowTheFirstFlagThatAppliesWins) {
    const struct {
        QStringList flags;
        bool onboardingDone;
        Window window;
    } rows[] = {
        {{}, false, Window::walkthrough},
        {{}, true, Window::none},
        {{"--bienvenida"}, true, Window::walkthrough},
        {{"--vitrina-menu"}, true, Window::showcase},
        {{"--abrir-editor"}, true, Window::editor},
        {{"--abrir-editor"}, false, Window::editor},
        {{"--bienvenida", "--abrir-editor"}, true, Window::walkthrough},
        {{"--abrir-editor", "--bienvenida"}, true, Window::walkthrough},
        {{"--vitrina-menu", "--abrir-editor"}, false, Window::showcase},
        {{"--abrir-editor", "--vitrina-menu", "--bienvenida"}, true, Window::walkthrough},
        // Only the exact element counts.
        {{"--abrir-editor=home"}, true, Window::none},
        {{"--abrir-editor", "inicio"}, true, Window::editor},
        {{"--vitrina"}, false, Window::walkthrough},
        {{"abrir-editor"}, true, Window::none},
    };
    for (const auto& row : rows) {
        const QStringList arguments = QStringList{program} + row.flags;
        EXPECT_EQ(LaunchFlags::windowAtLaunch(arguments, row.onboardingDone), row.window)
            << row.flags.join(' ').toStdString() << (row.onboardingDone ? " (done)" : " (not done)")
            << " opened " << windowName(LaunchFlags::windowAtLaunch(arguments, row.onboardingDone));
    }
}

namespace {

// A delegate on the fixture's services, with an update framework and a power-off notice of its own and
// the self-test's end recorded.
class LaunchTest : public AppServicesFixture {
protected:
    // The pointer is taken before the framework is moved into the platform, which owns it from
    // then on. Both come before relaunch(), so that the first updater already finds the framework
    // there.
    LaunchTest() {
        auto framework = std::make_unique<testing_support::FakeUpdateFramework>();
        updates = framework.get();
        fake.platform().updates = std::move(framework);
        relaunch();
    }
    // The delegate holds a plain pointer to the updater and so goes before it. The self-test's
    // output is set for the whole process and would outlast this test, so it is cleared.
    ~LaunchTest() override {
        delegate.reset();
        updater.reset();
        EngineSelfTest::setOutput({});
    }

    // A new delegate and update checker, as a new run of the program has; the services are made anew
    // on their next use.
    void relaunch() {
        // The old delegate goes before the services and the updater it uses, and queued deletes
        // run before anything new is made. The fake platform, its log and the power-off notice
        // stay, so a test that compares log lines clears them after this.
        delegate.reset();
        services.reset();
        flushDeletes();
        updater = std::make_unique<QuorvaneUpdater>();
        delegate = std::make_unique<AppDelegate>(
            AppDelegate::Environment{[this]() -> AppServices& {
                                         // Counts only what the delegate asks for; a test's own
                                         // make() does not pass through here. The count is not
                                         // reset by relaunch().
                                         ++servicesTaken;
                                         return make();
                                     },
                                     updater.get(), &powerOff, [this](int status) { exitStatus = status; }});
    }

    // Launches and lets the start-up task make its window decision.
    void launch(const QStringList& flags) {
        // An ASSERT in a helper leaves only the helper: after a start-up that never ended, the
        // calling test goes on with its failure recorded. Not for the self-test run, where
        // startUpDone() stays false.
        delegate->applicationDidFinishLaunching(QStringList{program} + flags);
        ASSERT_TRUE(testing_support::runEventsUntil([&] { return delegate->startUpDone(); }))
            << "the start-up never decided on its window";
    }
    // A window counts only while visible, since one that was closed may still exist.
    Window openedWindow() {
        WindowCoordinator& w = windows();
        const bool editor = w.editorWindow() && w.editorWindow()->isVisible();
        const bool walkthrough = w.onboardingWindow() && w.onboardingWindow()->isVisible();
        const bool showcase = w.showcaseWindow() && w.showcaseWindow()->isVisible();
        // The three bools add up as numbers. Two or more visible windows give a value that is in
        // no table, so the comparison fails whichever window was expected.
        if (editor + walkthrough + showcase > 1) return Window(-1);
        return editor        ? Window::editor
               : walkthrough ? Window::walkthrough
               : showcase    ? Window::showcase
                             : Window::none;
    }
    QStringList logLines() { return fake.log().lines; }

    // Not owned: the fake platform holds the framework, and keeps it over relaunch().
    testing_support::FakeUpdateFramework* updates;
    // Declared before the delegate, which holds its address, and so destroyed after it.
    testing_support::FakePowerOffNotice powerOff;
    std::unique_ptr<QuorvaneUpdater> updater;
    std::unique_ptr<AppDelegate> delegate;
    int servicesTaken = 0;
    // Stays empty until the delegate asks to exit, which tells a run that has not ended from one
    // that ended with 0.
    std::optional<int> exitStatus;
};

} // namespace

// Each row's log is in the order of writing: the first two lines come from the launch routine
// itself, the catalogue line from the start-up task, and the last line only when the walkthrough
// opens.
TEST_F(LaunchTest, ANormalLaunchLogsStartsTheUpdatesAndOpensOneWindowOnceTheCatalogueIsIn) {
    const QString checks = QStringLiteral("Quorvane: actualizaciones, revisa solo sí");
    const QString catalogue = QStringLiteral("Quorvane: catálogo con 2 apps");
    const QString opening = QStringLiteral("Quorvane: abriendo la bienvenida");
    const struct {
        const char* name;
        QStringList flags;
        bool onboardingDone;
        Window window;
        QStringList log;
    } rows[] = {
        {"first run",
         {},
         false,
         Window::walkthrough,
         {"Quorvane: arranque; bienvenida hecha=false", checks, catalogue, opening}},
        {"walkthrough done",
         {},
         true,
         Window::none,
         {"Quorvane: arranque; bienvenida hecha=true", checks, catalogue}},
        {"editor before the walkthrough",
         {"--abrir-editor"},
         false,
         Window::editor,
         {"Quorvane: arranque; bienvenida hecha=false", checks, catalogue}},
        {"walkthrough and editor",
         {"--bienvenida", "--abrir-editor"},
         true,
         Window::walkthrough,
         {"Quorvane: arranque; bienvenida hecha=true", checks, catalogue, opening}},
        {"showcase and editor",
         {"--vitrina-menu", "--abrir-editor"},
         true,
         Window::showcase,
         {"Quorvane: arranque; bienvenida hecha=true", checks, catalogue}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // A fresh run each time, on this fake Mac.
        relaunch();
        fake.log().lines.clear();
        {
            // The flag is written by a store of its own, gone at the end of this block. The
            // delegate's services are made only on their first use after relaunch(), so they read
            // it from disk as a new run would.
            DockEngine engine(testing_support::dockSystem(fake));
            ModeStore onDisk(testing_support::storeSystem(fake, engine));
            onDisk.setOnboardingDone(row.onboardingDone);
            onDisk.save();
        }

        // Called directly and not through launch(), which would run events; the checks below need
        // the moment at which the routine has just returned.
        delegate->applicationDidFinishLaunching(QStringList{program} + row.flags);
        // Nothing of the start-up runs before the launch routine has returned.
        EXPECT_EQ(logLines(), row.log.mid(0, 2));
        // An empty catalogue here and 2 apps later show that the scan belongs to the start-up task
        // and not to the launch routine.
        EXPECT_TRUE(make().catalog().apps().isEmpty());
        EXPECT_EQ(openedWindow(), Window::none);
        // The update controller, by contrast, is made within the routine, before any event runs.
        EXPECT_NE(updater->controller(), nullptr);

        ASSERT_TRUE(testing_support::runEventsUntil([&] { return delegate->startUpDone(); }));
        EXPECT_EQ(logLines(), row.log);
        EXPECT_EQ(make().catalog().apps().size(), 2);
        EXPECT_EQ(openedWindow(), row.window) << "opened " << windowName(openedWindow());
        finishAnimations();
    }
    // One controller for each of the five launches. The relaunch() in the constructor adds none,
    // because a delegate that is never launched does not start the updates.
    EXPECT_EQ(updates->controllersMade, int(std::size(rows)));
}

TEST_F(LaunchTest, TheEditorOpensOnTheHomeScreen) {
    launch({"--abrir-editor"});
    ASSERT_NE(windows().editorWindow(), nullptr);
    EXPECT_EQ(windows().navigation().section(), EditorSection::home());
    EXPECT_EQ(windows().activationPolicy().policy(), platform::ActivationPolicy::Policy::regular);
}

TEST_F(LaunchTest, TheSelfTestRunDoesNothingElseAndEndsWithItsStatus) {
    QStringList printed;
    // Collects the self-test's lines here; the destructor takes this function away again.
    EngineSelfTest::setOutput([&](const QString& line) { printed.append(line); });
    activateSafariMode();
    // Kept for comparison: the self-test changes the Dock, and the tiles it settles on have to
    // reach the store.
    const DockEngine::TileList knownBefore = store().knownTiles();

    // The window flags are there to be ignored: with the self-test flag present neither window may
    // open.
    delegate->applicationDidFinishLaunching({program, "--probar-motor", "--bienvenida", "--abrir-editor"});
    // The self-test waits on the fake clock, so each pass runs the events and moves the clock by
    // 100 ms. 600 passes allow it 60 s of fake time, and the loop ends as soon as a status is set.
    for (int i = 0; i < 600 && !exitStatus; ++i) {
        QCoreApplication::processEvents();
        fake.clock().advance(100ms);
    }
    // An empty status does not equal 0 either, so this also stops the test when the self-test
    // never ended.
    ASSERT_EQ(exitStatus, 0) << printed.join('\n').toStdString();
    EXPECT_TRUE(printed.last().endsWith("RESULTADO: OK")) << printed.last().toStdString();

    EXPECT_EQ(servicesTaken, 1) << "the services are there for the self-test";
    EXPECT_NE(store().knownTiles(), knownBefore) << "the settle observer fed the store's known tiles";
    EXPECT_TRUE(logLines().isEmpty()) << logLines().join('\n').toStdString();
    EXPECT_EQ(updates->controllersMade, 0);
    EXPECT_EQ(updater->controller(), nullptr);
    finishAnimations();
    // The start-up task was never begun, so even after running on it has made no window decision.
    EXPECT_FALSE(delegate->startUpDone());
    EXPECT_EQ(windows().editorWindow(), nullptr);
    EXPECT_EQ(windows().onboardingWindow(), nullptr);
    EXPECT_TRUE(make().catalog().apps().isEmpty()) << "no catalogue scan";

    // No power-off observer either: the mode stays.
    powerOff.announce();
    // The Safari mode was made active before the run and would have been left had the delegate
    // listened to the notice.
    EXPECT_TRUE(store().activeModeID());
}

TEST_F(LaunchTest, TerminationAndPowerOffReturnTheDockToTheDefaultWhenTheStoreAsks) {
    const struct {
        const char* name;
        bool powerOff; // else termination
        bool restoreOnQuit;
    } rows[] = {
        {"termination", false, true},
        {"power-off", true, true},
        {"termination, restore off", false, false},
        {"power-off, restore off", true, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        relaunch();
        forgetState();
        // Each round begins from the user's own tiles before the mode is activated; these are what
        // the return to the Default has to bring back.
        dock->setTiles(userDock);
        const DockMode mode = activateSafariMode();
        store().setRestoreOnQuit(row.restoreOnQuit);
        launch({});
        // Read after the launch, so that a later difference comes from the return to the Default
        // alone.
        const auto pid = dock->pid();

        if (row.powerOff)
            powerOff.announce();
        else
            delegate->applicationWillTerminate();

        if (row.restoreOnQuit) {
            EXPECT_EQ(dock->tiles(), userDock);
            EXPECT_FALSE(store().activeModeID());
            // The new process appears only as the fake clock moves on, while the tiles are already
            // back before that.
            fake.clock().advance(1s);
            EXPECT_NE(dock->pid(), pid) << "the Dock was restarted";
        } else {
            // Nothing was restored: the Dock still shows the mode's single tile, which is the
            // second of the user's.
            EXPECT_EQ(dock->tiles(), QVariantList{userDock.at(1)});
            EXPECT_EQ(store().activeModeID(), mode.id);
            EXPECT_EQ(dock->pid(), pid);
        }
        // A power-off followed by termination: the second finds nothing to do.
        const int signalsBefore = fake.processes().signals_.size();
        // In the termination rows this is a second termination. Either way the Dock must not be
        // signalled again, whether the first return was made or was switched off.
        delegate->applicationWillTerminate();
        EXPECT_EQ(fake.processes().signals_.size(), signalsBefore);
        finishAnimations();
    }
}

// The constructor has made a delegate but nothing has launched it. The power-off notice is
// observed only from the launch on, so the mode stays active.
TEST_F(LaunchTest, APowerOffBeforeTheLaunchFindsNoObserver) {
    const DockMode mode = activateSafariMode();
    powerOff.announce();
    EXPECT_EQ(store().activeModeID(), mode.id);
}

TEST_F(LaunchTest, WithoutASystemBusTheLaunchSaysOnceThatPowerOffLeavesTheDockAsItIs) {
    const QString line =
        QStringLiteral("Quorvane: sin bus del sistema; al apagar, el Dock no vuelve al Default");
    // Has to be set before the launch, which is when the bus is asked for.
    powerOff.bus = false;
    launch({});
    EXPECT_EQ(logLines().count(line), 1) << logLines().join('\n').toStdString();
    // Index 2 is the third line: the start and the update checks are at 0 and 1, and the catalogue
    // comes later.
    EXPECT_EQ(logLines().indexOf(line), 2) << "after the start and the update checks";

    powerOff.bus = true;
    relaunch();
    // The log outlives relaunch(), so the first run's line would otherwise still be found.
    fake.log().lines.clear();
    launch({});
    EXPECT_FALSE(logLines().contains(line));
    finishAnimations();
}

TEST_F(LaunchTest, ReopeningOpensTheEditorOnceTheWalkthroughIsDoneAndAlwaysAnswersTrue) {
    const struct {
        bool onboardingDone;
        bool hasVisibleWindows;
        Window window;
    } rows[] = {
        {true, false, Window::editor},
        {true, true, Window::editor},
        {false, false, Window::walkthrough},
        {false, true, Window::walkthrough},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message()
                     << "done " << row.onboardingDone << ", visible " << row.hasVisibleWindows);
        relaunch();
        // Set in the store without a launch, so the window comes from the reopening alone. The
        // pairs of rows show that hasVisibleWindows changes nothing.
        store().setOnboardingDone(row.onboardingDone);
        EXPECT_TRUE(delegate->applicationShouldHandleReopen(row.hasVisibleWindows));
        // No event has run in between: the window opens within the reopen call.
        EXPECT_EQ(openedWindow(), row.window) << "opened " << windowName(openedWindow());
        finishAnimations();
    }
}

TEST_F(LaunchTest, ChangingTheLoginItemLogsOnlyAFailure) {
    const struct {
        const char* name;
        bool enable;
        std::optional<QString> failure;
        platform::LoginItemStatus status;
        QStringList log;
    } rows[] = {
        {"register", true, std::nullopt, platform::LoginItemStatus::enabled, {}},
        {"unregister", false, std::nullopt, platform::LoginItemStatus::notRegistered, {}},
        {"a failed register",
         true,
         QStringLiteral("sin permiso"),
         platform::LoginItemStatus::notRegistered,
         {"Quorvane: no se pudo cambiar el inicio de sesión: sin permiso"}},
    };
    AppServices& shell = make();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        fake.log().lines.clear();
        // Starts from the opposite of what is asked, so a change that worked is visible in the
        // status. For the failed register it stays notRegistered, and only there is a line logged.
        fake.loginItem().currentStatus =
            row.enable ? platform::LoginItemStatus::notRegistered : platform::LoginItemStatus::enabled;
        fake.loginItem().failure = row.failure;
        shell.setOpensAtLogin(row.enable);
        EXPECT_EQ(fake.loginItem().currentStatus, row.status);
        EXPECT_EQ(logLines(), row.log);
    }
}

namespace {

// The whole application object: its menu-bar item and the quit.
class QuorvaneAppTest : public LaunchTest {
protected:
    // Installs the menu-bar item without a launch, so a test gets the strip or icon and the panel
    // with no start-up task running. The app holds plain pointers to the fixture's updater, notice
    // and signals, and so must be gone before these are replaced.
    std::unique_ptr<QuorvaneApp> makeApp() {
        auto app = std::make_unique<QuorvaneApp>(QuorvaneApp::Environment{
            [this]() -> AppServices& { return make(); }, updater.get(), &powerOff, &termination});
        app->installMenuBar(make());
        return app;
    }
    testing_support::FakeTerminationSignals termination;
};

void click(QWidget& widget) {
    widget_testing::press(widget);
    widget_testing::release(widget);
}

} // namespace

TEST_F(QuorvaneAppTest, WithoutATrayTheStripInTheTopRightCornerOpensThePanel) {
    ASSERT_FALSE(QSystemTrayIcon::isSystemTrayAvailable()) << "the offscreen platform has no tray";
    activateSafariMode();
    auto app = makeApp();
    EXPECT_EQ(app->tray(), nullptr);
    MenuBarStandIn* strip = app->standIn();
    ASSERT_NE(strip, nullptr);
    EXPECT_TRUE(strip->isVisible());
    EXPECT_TRUE(strip->windowFlags() & Qt::WindowStaysOnTopHint);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // Both corners are QRect's, which count the last pixel inside, so they can be compared
    // directly.
    EXPECT_EQ(strip->geometry().topRight(), screen.topRight());
    EXPECT_EQ(strip->toolTip(), "Quorvane, Web");

    ASSERT_NE(app->panel(), nullptr);
    EXPECT_FALSE(app->panel()->isVisible());
    click(*strip);
    EXPECT_TRUE(app->panel()->isVisible());
    EXPECT_GE(app->panel()->geometry().top(), strip->geometry().bottom()) << "under the strip";
    // A click on the strip closes an open panel, so the two clicks leave it as it was at the
    // start.
    click(*strip);
    EXPECT_FALSE(app->panel()->isVisible());

    // The strip follows the label.
    store().setActiveModeID(std::nullopt);
    EXPECT_EQ(strip->toolTip(), "Quorvane, Default");
    // The new label may give the strip another width; its right edge has to hold while the left
    // one moves.
    EXPECT_EQ(strip->geometry().topRight(), screen.topRight());
    strip->resize(strip->sizeHint());
    widget_testing::render(*strip, 2).save(widget_testing::shotsFolder() + "/menu-bar-stand-in.png");
}

TEST_F(QuorvaneAppTest, TheItemFollowsTheTrayAsItComesAndGoes) {
    auto desktop = std::make_unique<testing_support::FakeDesktop>();
    testing_support::FakeDesktop& tray = *desktop;
    // Has to be in place before makeApp(), which looks for the tray as it installs the item. The
    // reference stays usable because the platform keeps the object.
    fake.platform().desktop = std::move(desktop);
    auto app = makeApp();
    ASSERT_NE(app->standIn(), nullptr) << "no tray at start: the strip";
    EXPECT_TRUE(app->standIn()->isVisible());
    EXPECT_EQ(app->tray(), nullptr);
    EXPECT_TRUE(tray.keptOut.contains(app->standIn()->windowHandle())) << "no task-list button";
    // The panel's native window is there once it has been opened, and only then can its handle be
    // looked up. The signal carries the strip's geometry, which stands in for a click on it.
    emit app->standIn()->activated(app->standIn()->geometry());
    EXPECT_TRUE(tray.keptOut.contains(app->panel()->windowHandle())) << "no task-list button";
    app->panel()->hide();

    // A tray host that starts after the program, as at login; then it stops, and another one starts.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        tray.setTray(true);
        ASSERT_NE(app->tray(), nullptr);
        EXPECT_TRUE(app->tray()->isVisible());
        EXPECT_FALSE(app->standIn()->isVisible());

        // Either button on the icon opens the panel; the item has no menu of its own.
        for (const auto reason : {QSystemTrayIcon::Trigger, QSystemTrayIcon::Context}) {
            emit app->tray()->activated(reason);
            EXPECT_TRUE(app->panel()->isVisible()) << reason;
            app->panel()->hide();
        }

        tray.setTray(false);
        // The icon is removed and not just hidden, while the strip is kept through both states and
        // only shown or hidden.
        EXPECT_EQ(app->tray(), nullptr) << "no icon is left to come back beside the strip";
        EXPECT_TRUE(app->standIn()->isVisible());
    }
}

TEST_F(QuorvaneAppTest, TheStripIsAButtonNamedByTheLabelThatOpensThePanelHoweverItIsActivated) {
    activateSafariMode();
    auto app = makeApp();
    MenuBarStandIn* strip = app->standIn();
    ASSERT_NE(strip, nullptr);
    // Qt keeps and frees this interface along with the widget, so the test does not delete it. The
    // same one is asked again after the mode changes, which shows that the name is read from the
    // label each time.
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(strip);
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->role(), QAccessible::Button);
    EXPECT_EQ(accessible->text(QAccessible::Name), "Quorvane, Web");
    store().setActiveModeID(std::nullopt);
    EXPECT_EQ(accessible->text(QAccessible::Name), "Quorvane, Default");
    EXPECT_TRUE(strip->windowFlags() & Qt::WindowDoesNotAcceptFocus) << "never takes the user's focus";

    const struct {
        const char* name;
        std::function<void()> activate;
    } ways[] = {
        {"a click", [&] { click(*strip); }},
        {"Return", [&] { QTest::keyClick(strip, Qt::Key_Return); }},
        {"Space", [&] { QTest::keyClick(strip, Qt::Key_Space); }},
        {"a screen reader's press",
         [&] {
             // This ASSERT leaves only the lambda; the panel check in the loop below then fails as
             // well.
             ASSERT_NE(accessible->actionInterface(), nullptr);
             accessible->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
             // The press is shown for a moment before it acts.
             QSignalSpy activated(strip, &MenuBarStandIn::activated);
             // Returns at the signal or after one second. Its result is not looked at, because the
             // loop checks whether the panel opened.
             activated.wait(1000);
         }},
    };
    for (const auto& way : ways) {
        // Each way has to start with the panel closed: activation toggles it, so one left open
        // would be closed instead.
        ASSERT_FALSE(app->panel()->isVisible()) << way.name;
        way.activate();
        EXPECT_TRUE(app->panel()->isVisible()) << way.name;
        app->panel()->hide();
    }
}

// The left edge is the screen's left plus its width less the strip's, and the top is the screen's
// top. On the second screen 1440 + 1920 − 200 gives 3160; on the one left of the origin −1280 +
// 1280 − 120 gives −120.
TEST(MenuBarStandInTest, SitsFlushInTheScreensTopRightCorner) {
    const struct {
        QRect screen;
        QSize size;
        QRect expected;
    } rows[] = {
        {{0, 0, 1440, 900}, {160, 24}, {1280, 0, 160, 24}},
        // A panel keeps the top 28 pixels: the strip sits under it.
        {{0, 28, 1440, 872}, {160, 24}, {1280, 28, 160, 24}},
        {{1440, 0, 1920, 1080}, {200, 24}, {3160, 0, 200, 24}},
        {{-1280, -200, 1280, 1024}, {120, 24}, {-120, -200, 120, 24}},
    };
    for (const auto& row : rows)
        EXPECT_EQ(menuBarStandInGeometry(row.screen, row.size), row.expected);
}

// A later launch's flag opens what it opens at launch, and no sooner: a window asked for during the
// start-up waits for the catalogue, then comes after the start-up's own.
TEST_F(QuorvaneAppTest, AFlagHandedOverDuringTheStartUpWaitsForTheCatalogue) {
    relaunch();
    {
        // With the walkthrough stored as done and no flag given, the start-up opens no window of
        // its own, so the first one to appear is the one handed over.
        DockEngine engine(testing_support::dockSystem(fake));
        ModeStore onDisk(testing_support::storeSystem(fake, engine));
        onDisk.setOnboardingDone(true);
        onDisk.save();
    }
    platform::SingleInstance instance(fake.paths());
    QuorvaneApp app(
        {[this]() -> AppServices& { return make(); }, updater.get(), &powerOff, &termination, &instance});
    app.launch({program});
    // No event has run since launch() returned, so the start-up task is still waiting and the
    // request has to be held back.
    emit instance.flagRequested(LaunchFlags::showcase);
    EXPECT_EQ(openedWindow(), Window::none);
    // Waits for the window and not for startUpDone(), since the held request is served only after
    // the start-up's own decision.
    ASSERT_TRUE(testing_support::runEventsUntil([&] { return openedWindow() != Window::none; }));
    EXPECT_TRUE(app.delegate().startUpDone()) << "opened before the catalogue was in";
    EXPECT_EQ(make().catalog().apps().size(), 2);
    EXPECT_EQ(openedWindow(), Window::showcase);

    emit instance.flagRequested(LaunchFlags::editor);
    // The editor is asked for by itself because the showcase is still open: with both visible,
    // openedWindow() would give Window(-1).
    ASSERT_NE(windows().editorWindow(), nullptr) << "after the start-up, at once";
    EXPECT_TRUE(windows().editorWindow()->isVisible());
    finishAnimations();
}

TEST_F(QuorvaneAppTest, ATerminationRequestQuitsInOrderAndRestoresOnce) {
    for (const int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal == SIGTERM ? "SIGTERM" : "SIGINT");
        relaunch();
        forgetState();
        dock->setTiles(userDock);
        activateSafariMode();
        auto app = makeApp();
        app->launch({program, "--abrir-editor"});
        // Taken after the mode was activated, so whatever that sent to the Dock is not counted as
        // part of the quit.
        const int signalsBefore = fake.processes().signals_.size();

        // A quit asked for before exec() would be lost, so the request is put in the queue and is
        // delivered once the loop runs.
        QTimer::singleShot(0, &termination, [this, signal] {
            termination.deliver(signal);
            // A second request while quitting changes nothing.
            termination.deliver(signal);
        });
        // Ends on the quit the request asked for; one that never comes ends it with another status.
        QTimer giveUp;
        giveUp.setSingleShot(true);
        // Without this a request that led to no quit would hang the test; after 5 s the status 99
        // fails the comparison with 0 instead.
        QObject::connect(&giveUp, &QTimer::timeout, [] { QCoreApplication::exit(99); });
        giveUp.start(5000);
        EXPECT_EQ(QApplication::exec(), 0);

        EXPECT_EQ(dock->tiles(), userDock);
        EXPECT_FALSE(store().activeModeID());
        // Two requests and the termination that follows the quit add up to a single return to the
        // Default, hence one signal more than before.
        EXPECT_EQ(fake.processes().signals_.size(), signalsBefore + 1) << "the Dock was signalled once";
        // The app goes before the next round's relaunch() replaces the services and the updater it
        // points to.
        app.reset();
        finishAnimations();
    }
}

TEST_F(QuorvaneAppTest, TheUpdaterBringsTheApplicationForward) {
    auto app = makeApp();
    windows().openEditor();
    windows().openShowcase();
    // Activation is reported through events; without this the showcase, opened last, might not be
    // the active window yet.
    QCoreApplication::processEvents();
    ASSERT_EQ(QApplication::activeWindow(), windows().showcaseWindow());

    updater->checkForUpdates();
    QCoreApplication::processEvents();
    // The editor comes forward although the showcase was opened after it and was active.
    EXPECT_EQ(QApplication::activeWindow(), windows().editorWindow());
}
