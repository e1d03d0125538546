/*
 * Builds the services on one platform, entirely in the initialiser list. Declaration order
 * matters: the store needs the engine, and the switch controller needs engine, store and display,
 * so those come first.
 */
#include "support/FakeScreenServices.h"

#include "engine/AppCatalog.h"
#include "engine/DockEngine.h"
#include "engine/ModeStore.h"
#include "engine/SwerlController.h"

namespace testing_support {

FakeScreenServices::FakeScreenServices(platform::Platform& system, std::unique_ptr<SwerlDisplay> display)
    : m_system(system), m_dock(std::make_unique<DockEngine>(
                            DockEngine::System{system.preferences(DockEngine::dockDomain()), *system.clock,
                                               *system.workspace, *system.running, *system.processes})),
      m_display(std::move(display)),
      m_store(std::make_unique<ModeStore>(
          ModeStore::System{*m_dock, *system.clock, *system.log, system.paths.applicationSupport()})),
      m_catalog(std::make_unique<AppCatalog>(*system.workspace, system.paths)),
      m_swerler(std::make_unique<SwerlController>(*m_dock, *system.clock, m_store.get(), m_display.get())),
      m_windows(std::make_unique<FakeWindowOpener>()) {}

// Defined here, where the engine headers are included, because unique_ptr needs complete types to
// delete them.
FakeScreenServices::~FakeScreenServices() = default;

} // namespace testing_support
