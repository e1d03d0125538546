#include "app/QuorvaneApp.h"

#include "app/AppServices.h"
#include "app/QuorvaneUpdater.h"
#include "app/WindowCoordinator.h"
#include "engine/ModeStore.h"
#include "look/PopupLook.h"
#include "menubar/MenuBarLabel.h"
#include "menubar/MenuBarStandIn.h"
#include "menubar/MenuPanel.h"
#include "platform/AnimationDriver.h"
#include "platform/LinuxShell.h"
#include "platform/MainThread.h"
#include "platform/Platform.h"
#include "platform/PowerOffNotice.h"
#include "platform/SingleInstance.h"
#include "platform/TerminationSignals.h"

#include <QApplication>
#include <QCursor>
#include <QSignalBlocker>
#include <QSystemTrayIcon>
#include <QThreadPool>
#include <QTimer>
#include <cstdio>
#include <utility>

namespace {

// The application while its event loop runs.
QuorvaneApp* g_running = nullptr;
QtMessageHandler g_previousMessageHandler = nullptr;

// When the display connection breaks, the xcb platform says so and then ends the process with exit(1)
// from inside the event loop, on the main thread. The restore needs no display, so it runs right after
// that warning, while everything it touches is still alive; the exit handlers would be too late.
bool announcesLostDisplay(QtMsgType type, const QString& message) {
    return type == QtWarningMsg && message.startsWith(QLatin1String("The X11 connection broke"));
}

void handleMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    g_previousMessageHandler(type, context, message);
    // The thread first: only the main thread touches g_running, and any thread may log.
    if (!platform::onMainThread() || !g_running || !announcesLostDisplay(type, message)) return;
    std::exchange(g_running, nullptr)->processEnding();
}

// The flags a later launch passes on to the running program, and the one it passes: the window it would
// have opened at its own start.
const QStringList handedOverFlags{LaunchFlags::walkthrough, LaunchFlags::showcase, LaunchFlags::editor};

QString flagToHandOver(const QStringList& arguments) {
    switch (LaunchFlags::windowAtLaunch(arguments, true)) {
    case LaunchFlags::Window::walkthrough:
        return LaunchFlags::walkthrough;
    case LaunchFlags::Window::showcase:
        return LaunchFlags::showcase;
    case LaunchFlags::Window::editor:
        return LaunchFlags::editor;
    case LaunchFlags::Window::none:
        break;
    }
    return {};
}

} // namespace

int QuorvaneApp::main(int argc, char** argv) {
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Quorvane"));
    // What the bundle's short version string would say; the settings screen shows it.
    QCoreApplication::setApplicationVersion(QStringLiteral(QUORVANE_VERSION));
    // The program lives in the menu bar: closing its last window does not end it.
    QApplication::setQuitOnLastWindowClosed(false);
    applyToolTipLook();

    const platform::MacPaths paths = platform::MacPaths::fromEnvironment();
    const QStringList arguments = QCoreApplication::arguments();
    // The self-test is a process of its own: it takes no part in the one program per Mac.
    std::unique_ptr<platform::SingleInstance> instance;
    if (!LaunchFlags::isSelfTestRun(arguments)) {
        instance = std::make_unique<platform::SingleInstance>(paths, handedOverFlags);
        switch (instance->claim(std::chrono::milliseconds(3000), flagToHandOver(arguments))) {
        case platform::SingleInstance::Claim::first:
            break;
        case platform::SingleInstance::Claim::handedOver:
            return 0;
        case platform::SingleInstance::Claim::unanswered:
            std::fputs("Quorvane ya está abierto en este Mac, pero no responde.\n", stderr);
            return 1;
        case platform::SingleInstance::Claim::unguarded:
            std::fputs(
                qPrintable(QStringLiteral("No puedo asegurar que Quorvane esté abierto una sola vez: ") +
                           instance->failure() + QLatin1Char('\n')),
                stderr);
            return 1;
        }
    }

    const std::unique_ptr<platform::Platform> system = platform::Platform::makeLinux(paths);
    platform::installLinuxShellPieces(*system);
    platform::install(system.get());
    platform::AnimationDriver::instance().use(*system->clock, [workspace = system->workspace.get()] {
        return workspace && workspace->reduceMotion();
    });

    int status = 0;
    {
        platform::PosixTerminationSignals termination;
        platform::LogindPowerOffNotice powerOff;
        QuorvaneApp quorvane(
            {&AppServices::shared, &QuorvaneUpdater::shared(), &powerOff, &termination, instance.get()});
        quorvane.installMenuBar(AppServices::shared());
        QTimer::singleShot(0, &quorvane, [&quorvane, arguments] { quorvane.launch(arguments); });
        g_running = &quorvane;
        g_previousMessageHandler = qInstallMessageHandler(handleMessage);
        status = QApplication::exec();
        qInstallMessageHandler(g_previousMessageHandler);
        g_running = nullptr;
        // A catalogue scan may still run when a quit comes early: it ends here, while the application
        // it hands its result to still exists, and the result is taken in so nothing is left waiting.
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::sendPostedEvents();
    }
    platform::AnimationDriver::instance().reset();
    platform::install(nullptr);
    return status;
}

QuorvaneApp::QuorvaneApp(Environment environment, QObject* parent)
    : QObject(parent), m_services(environment.services),
      m_delegate({environment.services, environment.updater, environment.powerOff,
                  [this](int status) { exitAfterSelfTest(status); }}) {
    QUORVANE_ASSERT_MAIN_THREAD();
    if (environment.termination)
        connect(environment.termination, &platform::TerminationSignals::terminationRequested, this,
                [] { QCoreApplication::quit(); });
    if (environment.instance) {
        connect(environment.instance, &platform::SingleInstance::reopenRequested, this,
                [this] { m_delegate.applicationShouldHandleReopen(false); });
        connect(environment.instance, &platform::SingleInstance::flagRequested, &m_delegate,
                &AppDelegate::applicationOpenWindowForLaterLaunch);
    }
    connect(qApp, &QCoreApplication::aboutToQuit, this, &QuorvaneApp::aboutToQuit);
    // An update window about to show, or a check the user asked for, brings the application forward.
    if (environment.updater)
        connect(environment.updater, &QuorvaneUpdater::activateApplicationRequested, this,
                [services = environment.services] { services().windows().activateApplication(); });
}

QuorvaneApp::~QuorvaneApp() = default;

void QuorvaneApp::installMenuBar(AppServices& services) {
    QUORVANE_ASSERT_MAIN_THREAD();
    m_label =
        std::make_unique<MenuBarLabel>(services.store(), services.swerler(),
                                       platform::installed() ? platform::current().desktop.get() : nullptr);
    m_panel = std::make_unique<MenuPanel>(services.menuPanelServices(), false);
    // A tray host often starts after the program at login, and may stop or restart at any time.
    if (platform::installed())
        if (platform::Desktop* desktop = platform::current().desktop.get())
            connect(desktop, &platform::Desktop::trayChanged, this, &QuorvaneApp::followTray);
    followTray();
}

bool QuorvaneApp::trayAvailable() {
    const platform::Desktop* desktop = platform::installed() ? platform::current().desktop.get() : nullptr;
    return desktop ? desktop->hasTray() : QSystemTrayIcon::isSystemTrayAvailable();
}

void QuorvaneApp::followTray() {
    if (trayAvailable()) {
        if (m_standIn) m_standIn->hide();
        if (!m_tray) {
            m_tray = std::make_unique<QSystemTrayIcon>();
            m_label->attach(m_tray.get());
            connect(m_tray.get(), &QSystemTrayIcon::activated, this,
                    [this](QSystemTrayIcon::ActivationReason reason) {
                        // The item has no menu of its own: either button opens the panel.
                        if (reason != QSystemTrayIcon::Trigger && reason != QSystemTrayIcon::Context) return;
                        // Some trays tell nothing of where the item lies; the pointer is then as good a
                        // place.
                        const QRect geometry = m_tray->geometry();
                        showPanel(geometry.isValid() ? geometry : QRect(QCursor::pos(), QSize(1, 1)));
                    });
        }
        m_tray->show();
        return;
    }
    // An icon left behind would come back by itself in the next tray, beside the strip.
    m_tray.reset();
    if (!m_standIn) {
        m_standIn = std::make_unique<MenuBarStandIn>(
            *m_label, platform::installed() ? platform::current().desktop.get() : nullptr);
        connect(m_standIn.get(), &MenuBarStandIn::activated, this, &QuorvaneApp::showPanel);
    }
    m_standIn->place();
    m_standIn->show();
}

void QuorvaneApp::launch(const QStringList& arguments) {
    m_delegate.applicationDidFinishLaunching(arguments);
}

void QuorvaneApp::showPanel(const QRect& anchor) {
    if (!m_panel) return;
    if (m_panel->isVisible()) {
        m_panel->hide();
        return;
    }
    m_panel->popUp(anchor);
}

void QuorvaneApp::aboutToQuit() {
    QUORVANE_ASSERT_MAIN_THREAD();
    if (m_quitHandled || !m_restoreOnQuit) return;
    m_quitHandled = true;
    m_delegate.applicationWillTerminate();
}

void QuorvaneApp::processEnding() {
    // Nothing is drawn any more; the views that follow the store would only reach for the lost display.
    const QSignalBlocker quiet(m_services().store());
    aboutToQuit();
}

void QuorvaneApp::exitAfterSelfTest(int status) {
    m_restoreOnQuit = false;
    QCoreApplication::exit(status);
}
