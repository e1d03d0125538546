/*
 * Builds the Linux platform from one set of Mac paths; installLinuxShellPieces adds the login item
 * and desktop separately.
 */
#include "platform/FilePreferencesDomain.h"
#include "platform/MacRootWorkspace.h"
#include "platform/Platform.h"
#include "platform/PosixProcessControl.h"
#include "platform/ProcRunningApplications.h"

namespace platform {

std::unique_ptr<Platform> Platform::makeLinux(MacPaths paths) {
    auto platform = std::make_unique<Platform>(paths);
    platform->clock = std::make_unique<SteadyClock>();
    platform->running = std::make_unique<ProcRunningApplications>(paths);
    platform->processes = std::make_unique<PosixProcessControl>(paths);
    platform->workspace = std::make_unique<MacRootWorkspace>(paths);
    platform->haptics = std::make_unique<NullHaptics>();
    platform->log = std::make_unique<Syslog>();
    // Captures a copy of the paths, since the function outlives this call. Each call makes a new
    // domain that reads its file at once and has its own cache and pending writes.
    platform->makeDomain = [paths](const QString& domain) -> std::unique_ptr<PreferencesDomain> {
        return std::make_unique<FilePreferencesDomain>(domain, paths.preferencesFile(domain));
    };
    return platform;
}

} // namespace platform
