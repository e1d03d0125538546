#pragma once

#include "platform/MacPaths.h"
#include "platform/ProcessControl.h"

namespace platform {

// kill(2), and detached programs of the Mac root. A launched program gets this process's environment with
// QUORVANE_MAC_ROOT set to this Mac's root, so the tools of the simulated Mac (the killall stand-in) act on
// this root and no other.
class PosixProcessControl final : public ProcessControl {
public:
    explicit PosixProcessControl(MacPaths paths);

    // False, and nothing sent, for a pid that names no single process (0 or below: a group or everyone).
    bool signal(qint32 pid, int signal) override;
    // False when `program`, resolved under the Mac root, is not an executable file or does not start.
    bool launchDetached(const QString& program, const QStringList& arguments) override;

private:
    MacPaths m_paths;
};

} // namespace platform
