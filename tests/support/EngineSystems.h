/*
 * Builds the engine's System values from a platform's services; the FakePlatform overloads forward
 * to the platform::Platform ones, so both routes wire the same objects.
 */
#pragma once

// What the shell hands the engine's objects, taken from a test's platform.

#include "engine/DockEngine.h"
#include "engine/ModeStore.h"
#include "platform/Platform.h"
#include "support/FakePlatform.h"

namespace testing_support {

inline DockEngine::System dockSystem(platform::Platform& p) {
    return {p.preferences(DockEngine::dockDomain()), *p.clock, *p.workspace, *p.running, *p.processes};
}
inline DockEngine::System dockSystem(FakePlatform& fake) {
    return dockSystem(fake.platform());
}

// Takes an engine the caller has already made; the clock, log and folder come from the platform.
inline ModeStore::System storeSystem(platform::Platform& p, DockEngine& dock) {
    return {dock, *p.clock, *p.log, p.paths.applicationSupport()};
}
inline ModeStore::System storeSystem(FakePlatform& fake, DockEngine& dock) {
    return storeSystem(fake.platform(), dock);
}

} // namespace testing_support
