#pragma once

#include "engine/EngineSelfTest.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <qcoro/qcorotask.h>

class AppServices;
class QuorvaneUpdater;

namespace platform {
class PowerOffNotice;
}

// The launch flags and what they decide; each flag is one whole argument, compared exactly.
namespace LaunchFlags {

inline const QString selfTest = QStringLiteral("--probar-motor");
inline const QString walkthrough = QStringLiteral("--bienvenida");
inline const QString showcase = QStringLiteral("--vitrina-menu");
inline const QString editor = QStringLiteral("--abrir-editor");

// The window the start-up opens once the catalogue has loaded; at most one.
enum class Window { none, walkthrough, showcase, editor };

// Whether this run is the engine self-test and nothing else.
bool isSelfTestRun(const QStringList& arguments);
// The first that applies: the walkthrough, the showcase or the editor by flag, else the walkthrough
// while it was never done, else none.
Window windowAtLaunch(const QStringList& arguments, bool onboardingDone);

} // namespace LaunchFlags

// The application's launch, reopen and termination. Main thread only.
//
// A launch with the self-test flag runs only the engine self-test and then ends the process with its
// status. Any other launch writes its start-up line, starts the update checks, returns, and then loads
// the catalogue and opens at most one window; from then on a power-off notice returns the Dock to the
// Default, as termination does.
class AppDelegate : public QObject {
    Q_OBJECT
public:
    struct Environment {
        // The shared services, made on their first use.
        std::function<AppServices&()> services;
        QuorvaneUpdater* updater = nullptr;
        // Announces that the machine powers off; may be null.
        platform::PowerOffNotice* powerOff = nullptr;
        // Ends the process with a status, without the termination's restore; after the self-test.
        std::function<void(int status)> exit;
    };

    explicit AppDelegate(Environment environment, QObject* parent = nullptr);

    // The launch sequence, with the process's whole argument list.
    void applicationDidFinishLaunching(const QStringList& arguments);
    // The program opened again while it runs: the editor once the walkthrough is done, else the
    // walkthrough. Always true; whether windows are visible does not matter.
    bool applicationShouldHandleReopen(bool hasVisibleWindows);
    // Returns the Dock to the Default when the store asks for it, blocking until done. A start-up still
    // waiting for the catalogue then opens no window.
    void applicationWillTerminate();
    // A later launch handed over its flag: the window that flag opens at launch, opened as the start-up
    // would, once the catalogue is in. One that arrives during the start-up waits for it.
    void applicationOpenWindowForLaterLaunch(const QString& flag);

    // Whether the start-up task has made its window decision.
    bool startUpDone() const { return m_startUpDone; }

signals:
    void startUpFinished();

private:
    void startUp(QStringList arguments);
    void powerOff();
    static QCoro::Task<> runSelfTest(EngineSelfTest::System system, std::function<void(int)> exit);
    static QCoro::Task<> runStartUp(QPointer<AppDelegate> self, QStringList arguments);
    void openWindow(LaunchFlags::Window window);

    Environment m_environment;
    bool m_startUpDone = false;
    bool m_terminated = false;
    // What a later launch asked for while the start-up still ran.
    LaunchFlags::Window m_windowForLaterLaunch = LaunchFlags::Window::none;
};
