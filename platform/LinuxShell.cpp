#include "platform/LinuxShell.h"

#include "platform/Platform.h"
#include "platform/X11Desktop.h"

namespace platform {

void installLinuxShellPieces(Platform& platform) {
    platform.loginItem = XdgAutostartLoginItem::fromEnvironment();
    // No software-update framework serves here: the updater's controller stays absent.
    platform.updates.reset();
    platform.desktop = X11Desktop::fromApplication();
}

} // namespace platform
