#pragma once

#include "app/AppDelegate.h"

#include <QObject>
#include <QStringList>
#include <functional>
#include <memory>

class AppServices;
class MenuBarLabel;
class MenuBarStandIn;
class MenuPanel;
class QSystemTrayIcon;
class QuorvaneUpdater;

namespace platform {
class PowerOffNotice;
class SingleInstance;
class TerminationSignals;
} // namespace platform

// The application as a whole: its one menu-bar item with the label and the panel, and its delegate.
// It ties the process's life to the delegate: a termination request (SIGTERM, SIGINT, SIGHUP) quits the
// way the user's own quit does, the quit returns the Dock to the Default once on its way out, and a later
// launch on the same Mac reaches the delegate as a reopen, or opens the window its flag names. Main
// thread only; the services, the updater and the platform's notices outlive it.
class QuorvaneApp : public QObject {
    Q_OBJECT
public:
    struct Environment {
        std::function<AppServices&()> services;
        QuorvaneUpdater* updater = nullptr;
        platform::PowerOffNotice* powerOff = nullptr;
        platform::TerminationSignals* termination = nullptr;
        // Later launches on the same Mac: a reopen, or the window their flag names; may be null.
        platform::SingleInstance* instance = nullptr;
    };

    // The program: the application, the platform of this machine, the menu-bar item and the delegate;
    // runs until it quits and gives the process's exit status.
    static int main(int argc, char** argv);

    explicit QuorvaneApp(Environment environment, QObject* parent = nullptr);
    ~QuorvaneApp() override;

    // The menu-bar item: a tray icon while the desktop has a tray, else the stand-in strip at the top-right
    // corner of the screen's available area, switching whenever the tray comes or goes; its image and
    // text come from the label, and a click (either button on the tray icon) opens the panel.
    void installMenuBar(AppServices& services);
    // The launch sequence, once the event loop runs.
    void launch(const QStringList& arguments);
    // The process ends without the event loop's orderly quit (the display went away and the platform
    // ends it): what the quit would do on its way out is done now, once, with the store's observers
    // silent.
    void processEnding();

    AppDelegate& delegate() { return m_delegate; }
    QSystemTrayIcon* tray() const { return m_tray.get(); }
    MenuBarStandIn* standIn() const { return m_standIn.get(); }
    MenuPanel* panel() const { return m_panel.get(); }
    MenuBarLabel* label() const { return m_label.get(); }

private:
    static bool trayAvailable();
    void followTray();
    void showPanel(const QRect& anchor);
    void aboutToQuit();
    // Ends the event loop with `status`, skipping the quit's restore: the self-test left the Dock as it
    // found it.
    void exitAfterSelfTest(int status);

    std::function<AppServices&()> m_services;
    AppDelegate m_delegate;
    std::unique_ptr<MenuBarLabel> m_label;
    std::unique_ptr<MenuPanel> m_panel;
    std::unique_ptr<QSystemTrayIcon> m_tray;
    std::unique_ptr<MenuBarStandIn> m_standIn;
    bool m_restoreOnQuit = true;
    bool m_quitHandled = false;
};
