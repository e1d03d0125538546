#pragma once

#include "engine/SwerlDisplay.h"
#include "platform/Platform.h"
#include "services/ScreenServices.h"
#include "services/WindowOpener.h"

#include <QList>
#include <memory>

namespace testing_support {

// Opens nothing and counts what a screen asked for.
class FakeWindowOpener final : public WindowOpener {
public:
    void openOnboarding() override { ++onboardingOpens; }

    int onboardingOpens = 0;
};

// The shared services as a screen reaches them, without the shell: a Dock engine, a store, a catalogue
// and a switch controller made on the given platform as the shell makes them, a window opener that only
// records, and the login choices recorded instead of registered.
class FakeScreenServices final : public ScreenServices {
public:
    // `system` outlives the services. `display` is what the switch controller drives, owned here; none
    // shows nothing.
    explicit FakeScreenServices(platform::Platform& system, std::unique_ptr<SwerlDisplay> display = nullptr);
    ~FakeScreenServices();

    DockEngine& dock() const override { return *m_dock; }
    ModeStore& store() const override { return *m_store; }
    AppCatalog& catalog() const override { return *m_catalog; }
    SwerlController& swerler() const override { return *m_swerler; }
    FakeWindowOpener& windows() const override { return *m_windows; }

    platform::Clock& clock() const override { return *m_system.clock; }
    const platform::Workspace& workspace() const override { return *m_system.workspace; }
    const platform::MacPaths& paths() const override { return m_system.paths; }
    platform::Desktop* desktop() const override { return m_system.desktop.get(); }

    // What the system reports: off until a test sets it, then as the last request left it.
    bool opensAtLogin() const override { return loginEnabled; }
    void setOpensAtLogin(bool enabled) override {
        loginRequests.append(enabled);
        loginEnabled = enabled;
    }

    bool loginEnabled = false;
    QList<bool> loginRequests; // every request, in order

private:
    platform::Platform& m_system;
    // In the shell's order, so that they go in reverse: the windows first, the engine last.
    std::unique_ptr<DockEngine> m_dock;
    std::unique_ptr<SwerlDisplay> m_display;
    std::unique_ptr<ModeStore> m_store;
    std::unique_ptr<AppCatalog> m_catalog;
    std::unique_ptr<SwerlController> m_swerler;
    std::unique_ptr<FakeWindowOpener> m_windows;
};

} // namespace testing_support
