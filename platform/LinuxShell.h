#pragma once

namespace platform {

class Platform;

// Puts the shell's pieces of this machine into `platform`: the login item (an XDG autostart entry),
// and no update framework.
void installLinuxShellPieces(Platform& platform);

} // namespace platform
