#pragma once

namespace platform {

class Platform;

// Puts the shell's pieces of this machine into `platform`: the login item (an XDG autostart entry), no
// update framework, and the X desktop's compositor and tray when the application runs on X (so the
// application must exist).
void installLinuxShellPieces(Platform& platform);

} // namespace platform
