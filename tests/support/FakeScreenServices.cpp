#include "support/FakeScreenServices.h"

#include "engine/AppCatalog.h"
#include "engine/ModeStore.h"
#include "engine/SwerlController.h"

namespace testing_support {

FakeScreenServices::FakeScreenServices(std::unique_ptr<SwerlDisplay> display)
    : m_display(std::move(display)), m_store(std::make_unique<ModeStore>()),
      m_catalog(std::make_unique<AppCatalog>()),
      m_swerler(std::make_unique<SwerlController>(m_store.get(), m_display.get())),
      m_windows(std::make_unique<FakeWindowOpener>()) {}

FakeScreenServices::~FakeScreenServices() = default;

} // namespace testing_support
