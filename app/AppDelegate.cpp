#include "app/AppDelegate.h"

#include "app/AppServices.h"
#include "app/QuorvaneUpdater.h"
#include "app/WindowCoordinator.h"
#include "engine/AppCatalog.h"
#include "engine/DockEngine.h"
#include "engine/EngineSelfTest.h"
#include "engine/ModeStore.h"
#include "engine/SwerlController.h"
#include "look/Symbols.h"
#include "platform/MainThread.h"
#include "platform/Platform.h"
#include "platform/PowerOffNotice.h"

#include <QPointer>
#include <QTimer>
#include <utility>

namespace LaunchFlags {

bool isSelfTestRun(const QStringList& arguments) {
    return arguments.contains(selfTest);
}

Window windowAtLaunch(const QStringList& arguments, bool onboardingDone) {
    if (arguments.contains(walkthrough)) return Window::walkthrough;
    if (arguments.contains(showcase)) return Window::showcase;
    if (arguments.contains(editor)) return Window::editor;
    return onboardingDone ? Window::none : Window::walkthrough;
}

} // namespace LaunchFlags

namespace {

void writeLog(const QString& line) {
    platform::current().log->write(line);
}

QString trueOrFalse(bool value) {
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

} // namespace

AppDelegate::AppDelegate(Environment environment, QObject* parent)
    : QObject(parent), m_environment(std::move(environment)) {
    Q_ASSERT_X(m_environment.services, "AppDelegate", "needs a way to the shared services");
}

void AppDelegate::applicationDidFinishLaunching(const QStringList& arguments) {
    QUORVANE_ASSERT_MAIN_THREAD();
    if (LaunchFlags::isSelfTestRun(arguments)) {
        // The self-test runs with the services in place, so that the controller's settle observer
        // passes what the Dock completes on to the store's known tiles.
        DockEngine& dock = m_environment.services().dock();
        platform::Platform& system = platform::current();
        runSelfTest({dock, *system.clock, *system.workspace, system.paths.applicationSupport()},
                    m_environment.exit);
        return;
    }
    AppServices& services = m_environment.services();
    writeLog(QStringLiteral("Quorvane: arranque; bienvenida hecha=") +
             trueOrFalse(services.store().onboardingDone()));
    // Every symbol would draw as a plain square: said once, before the first window draws one.
    if (!Symbols::load()) writeLog(Symbols::missingFontNotice());
    if (m_environment.updater) m_environment.updater->start();
    // Starts once this routine has returned and the event loop runs again.
    QTimer::singleShot(0, this, [this, arguments] { startUp(arguments); });
    if (m_environment.powerOff) {
        connect(m_environment.powerOff, &platform::PowerOffNotice::willPowerOff, this,
                &AppDelegate::powerOff);
        // Said once, so that a Dock left in a mode after the machine went down has its reason in the log.
        if (!m_environment.powerOff->canAnnounce())
            writeLog(
                QStringLiteral("Quorvane: sin bus del sistema; al apagar, el Dock no vuelve al Default"));
    }
}

bool AppDelegate::applicationShouldHandleReopen(bool) {
    QUORVANE_ASSERT_MAIN_THREAD();
    AppServices& services = m_environment.services();
    if (services.store().onboardingDone())
        services.windows().openEditor();
    else
        services.windows().openOnboarding();
    return true;
}

void AppDelegate::applicationWillTerminate() {
    QUORVANE_ASSERT_MAIN_THREAD();
    m_terminated = true;
    AppServices& services = m_environment.services();
    services.swerler().restoreDefault();
    // A start-up still waiting for the catalogue then ends too: it sees the quit and opens nothing.
    services.catalog().finishLoadingBeforeQuit(std::chrono::seconds(2));
}

void AppDelegate::powerOff() {
    QUORVANE_ASSERT_MAIN_ACTOR("MainActor");
    m_environment.services().swerler().restoreDefault();
}

void AppDelegate::startUp(QStringList arguments) {
    // A quit that came first: the program is on its way out.
    if (m_terminated) return;
    runStartUp(this, std::move(arguments));
}

QCoro::Task<> AppDelegate::runSelfTest(EngineSelfTest::System system, std::function<void(int)> exit) {
    const bool passed = co_await EngineSelfTest::run(std::move(system));
    if (exit) exit(passed ? 0 : 1);
}

QCoro::Task<> AppDelegate::runStartUp(QPointer<AppDelegate> self, QStringList arguments) {
    QPointer<AppServices> services = &self->m_environment.services();
    QCoro::Task<> loading = services->catalog().load();
    co_await loading;
    // A quit during the scan: the program is on its way out and opens nothing more.
    if (!self || !services || self->m_terminated) co_return;
    QUORVANE_ASSERT_MAIN_THREAD();
    writeLog(QStringLiteral("Quorvane: catálogo con %1 apps").arg(services->catalog().apps().size()));
    self->openWindow(LaunchFlags::windowAtLaunch(arguments, services->store().onboardingDone()));
    self->m_startUpDone = true;
    // A later launch's window comes after the start-up's own, as it would had it come a moment later.
    self->openWindow(std::exchange(self->m_windowForLaterLaunch, LaunchFlags::Window::none));
    emit self->startUpFinished();
}

void AppDelegate::applicationOpenWindowForLaterLaunch(const QString& flag) {
    QUORVANE_ASSERT_MAIN_THREAD();
    if (m_terminated) return;
    const LaunchFlags::Window window = LaunchFlags::windowAtLaunch({flag}, true);
    if (m_startUpDone)
        openWindow(window);
    else if (window != LaunchFlags::Window::none)
        m_windowForLaterLaunch = window;
}

void AppDelegate::openWindow(LaunchFlags::Window window) {
    WindowCoordinator& windows = m_environment.services().windows();
    switch (window) {
    case LaunchFlags::Window::walkthrough:
        windows.openOnboarding();
        break;
    case LaunchFlags::Window::showcase:
        windows.openShowcase();
        break;
    case LaunchFlags::Window::editor:
        windows.openEditor();
        break;
    case LaunchFlags::Window::none:
        break;
    }
}
