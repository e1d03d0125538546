/*
 * Builds the program's model once and hands its parts to the screens. The constructor makes the
 * Dock engine first, because the store and the switch controller both work through it, and the
 * controller also takes the store and the display. Everything here borrows from the platform,
 * which must outlive the services. The menu panel and the login item setting are thin layers over
 * these parts.
 */
#include "app/AppServices.h"

#include "app/WindowCoordinator.h"
#include "engine/AppCatalog.h"
#include "engine/DockEngine.h"
#include "engine/ModeStore.h"
#include "engine/SwerlController.h"
#include "hud/SwerlHUD.h"
#include "menubar/MenuPanel.h"
#include "platform/MainThread.h"
#include "platform/Platform.h"

#include <QCoreApplication>

AppServices& AppServices::shared() {
    // Never released: the event loop's last callbacks may still reach it while the process ends, after
    // the platform is gone, so the platform is read only when it is made.
    static AppServices* const instance = [] {
        platform::Platform& system = platform::current();
        return new AppServices(system, std::make_unique<SwerlHUD>(*system.clock, system.desktop.get()));
    }();
    return *instance;
}

// The display is moved into its member before the body runs, so the controller, made last, can
// take a plain pointer to it; that pointer is null when no display was given.
AppServices::AppServices(platform::Platform& system, std::unique_ptr<SwerlDisplay> display, QObject* parent)
    : QObject(parent), m_system(system), m_display(std::move(display)) {
    QUORVANE_ASSERT_MAIN_THREAD();
    m_dock = std::make_unique<DockEngine>(DockEngine::System{system.preferences(DockEngine::dockDomain()),
                                                             *system.clock, *system.workspace,
                                                             *system.running, *system.processes});
    m_store = std::make_unique<ModeStore>(
        ModeStore::System{*m_dock, *system.clock, *system.log, system.paths.applicationSupport()});
    m_catalog = std::make_unique<AppCatalog>(*system.workspace, system.paths);
    // The coordinator receives this object while m_swerler is still empty, so its constructor must
    // not call swerler().
    m_windows = std::make_unique<WindowCoordinator>(*this);
    m_swerler = std::make_unique<SwerlController>(*m_dock, *system.clock, m_store.get(), m_display.get());
}

AppServices::~AppServices() = default;

// The result holds references and a plain coordinator pointer, so it must not be used after these
// services are gone.
MenuPanelServices AppServices::menuPanelServices() {
    WindowCoordinator* windows = m_windows.get();
    return {*m_store,
            *m_swerler,
            [windows](const EditorSection& section) { windows->openEditor(section); },
            [] { QCoreApplication::quit(); },
            *m_system.workspace,
            m_system.desktop.get()};
}

bool AppServices::opensAtLogin() const {
    // A platform without a login item reads as off, and setOpensAtLogin then does nothing.
    const auto& item = m_system.loginItem;
    return item && item->status() == platform::LoginItemStatus::enabled;
}

void AppServices::setOpensAtLogin(bool enabled) {
    QUORVANE_ASSERT_MAIN_THREAD();
    platform::Platform& system = m_system;
    if (!system.loginItem) return;
    // Both calls return a text only on failure; an empty optional means the change was made.
    const std::optional<QString> failure =
        enabled ? system.loginItem->registerItem() : system.loginItem->unregisterItem();
    if (failure)
        system.log->write(QStringLiteral("Quorvane: no se pudo cambiar el inicio de sesión: ") + *failure);
}
