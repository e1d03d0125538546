#pragma once

namespace platform {

enum class HapticPattern { generic, alignment, levelChange };

// The default haptic performer, performing at once.
class Haptics {
public:
    virtual ~Haptics() = default;
    virtual void perform(HapticPattern pattern) = 0;
};

// No haptic engine on this platform.
class NullHaptics final : public Haptics {
public:
    void perform(HapticPattern) override {}
};

// The installed platform's performer; null while no platform is installed or when it has none.
Haptics* hapticPerformer();
// Every haptic of the program goes through here: `pattern` at once on hapticPerformer(), nothing without
// one.
void performHaptic(HapticPattern pattern);

} // namespace platform
