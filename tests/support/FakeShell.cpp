/*
 * Stands in for the login item and the updater: calls are counted, and a preset failure is
 * returned with the status left unchanged. Framework and controller point at each other without
 * owning, and whichever goes first clears the other's pointer.
 */
#include "support/FakeShell.h"

namespace testing_support {

std::optional<QString> FakeLoginItem::registerItem() {
    ++registerCalls;
    if (failure) return failure;
    currentStatus = platform::LoginItemStatus::enabled;
    return std::nullopt;
}

std::optional<QString> FakeLoginItem::unregisterItem() {
    ++unregisterCalls;
    if (failure) return failure;
    currentStatus = platform::LoginItemStatus::notRegistered;
    return std::nullopt;
}

FakeUpdateController::FakeUpdateController(FakeUpdateFramework* framework, bool automatic_)
    : automatic(automatic_), m_framework(framework) {}

FakeUpdateController::~FakeUpdateController() {
    // The comparison keeps an older controller from clearing the link to a newer one.
    if (m_framework && m_framework->controller == this) m_framework->controller = nullptr;
}

FakeUpdateFramework::~FakeUpdateFramework() {
    if (controller) controller->m_framework = nullptr;
}

std::unique_ptr<platform::UpdateController>
FakeUpdateFramework::makeStandardController(bool startingUpdater, platform::UpdateDelegate& delegate_) {
    ++controllersMade;
    startedUpdater = startingUpdater;
    delegate = &delegate_;
    // Only the latest controller is tracked, so the earlier one is detached before it is
    // forgotten.
    if (controller) controller->m_framework = nullptr;
    auto made = std::make_unique<FakeUpdateController>(this, automaticByDefault);
    controller = made.get();
    return made;
}

} // namespace testing_support
