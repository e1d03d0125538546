/*
 * Looks the performer up afresh for each haptic, asking for the current platform only once one is
 * installed.
 */
#include "platform/Haptics.h"

#include "platform/Platform.h"

namespace platform {

Haptics* hapticPerformer() {
    return installed() ? current().haptics.get() : nullptr;
}

void performHaptic(HapticPattern pattern) {
    if (Haptics* performer = hapticPerformer()) performer->perform(pattern);
}

} // namespace platform
