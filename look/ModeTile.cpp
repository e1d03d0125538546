#include "look/ModeTile.h"

#include "platform/Haptics.h"
#include "platform/Platform.h"

namespace ModeTile {

QString accessibleText(const QString& title, const QString& subtitle, bool active) {
    return title + QStringLiteral(", ") + (active ? QStringLiteral("activo") : subtitle);
}

bool press(bool active, bool enabled, platform::Haptics* haptics, const std::function<void()>& action) {
    if (active || !enabled) return false;
    if (haptics) haptics->perform(platform::HapticPattern::alignment);
    if (action) action();
    return true;
}

bool press(bool active, bool enabled, const std::function<void()>& action) {
    return press(active, enabled, platform::hapticPerformer(), action);
}

} // namespace ModeTile
