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

} // namespace platform
