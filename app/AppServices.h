#pragma once

#include "app/WindowCoordinator.h"
#include "engine/SwerlDisplay.h"
#include "platform/Platform.h"
#include "services/ScreenServices.h"

#include <QObject>
#include <memory>

class AppCatalog;
class DockEngine;
class ModeStore;
class SwerlController;
struct MenuPanelServices;

// The long-lived model of the program: every screen reaches the store, the catalogue, the switch
// controller and the windows through one of these. The program has one, shared(), for its whole run;
// tests make their own on a fake platform. Main thread only.
class AppServices : public QObject, public ScreenServices {
    Q_OBJECT
public:
    // The program's instance, made on first use (with the floating switch display as the controller's
    // display) and never released.
    static AppServices& shared();

    // Makes the Dock engine on `system`, loads the store from its Mac and installs the controller's settle
    // observer; starts nothing else (no catalogue scan, no window, no log line). `system` outlives the
    // services. `display` is what the switch controller drives, owned here; none shows nothing.
    explicit AppServices(platform::Platform& system, std::unique_ptr<SwerlDisplay> display = nullptr,
                         QObject* parent = nullptr);
    ~AppServices() override;

    DockEngine& dock() const override { return *m_dock; }
    ModeStore& store() const override { return *m_store; }
    AppCatalog& catalog() const override { return *m_catalog; }
    SwerlController& swerler() const override { return *m_swerler; }
    WindowCoordinator& windows() const override { return *m_windows; }

    // What a menu panel works with: this store and controller, the editor through the windows, and the
    // application's orderly quit.
    MenuPanelServices menuPanelServices();

    platform::Clock& clock() const override { return *m_system.clock; }
    const platform::Workspace& workspace() const override { return *m_system.workspace; }
    const platform::MacPaths& paths() const override { return m_system.paths; }
    platform::Desktop* desktop() const override { return m_system.desktop.get(); }

    bool opensAtLogin() const override;
    void setOpensAtLogin(bool enabled) override;

private:
    // Declared so that they go in reverse: the windows (whose content shows the others) first, the
    // display after the controller that drives it, and the engine last, after all that write through it.
    platform::Platform& m_system;
    std::unique_ptr<DockEngine> m_dock;
    std::unique_ptr<SwerlDisplay> m_display;
    std::unique_ptr<ModeStore> m_store;
    std::unique_ptr<AppCatalog> m_catalog;
    std::unique_ptr<SwerlController> m_swerler;
    std::unique_ptr<WindowCoordinator> m_windows;
};
