#include "platform/Haptics.h"

#include "platform/Platform.h"
#include "support/FakePlatform.h"

#include <gtest/gtest.h>

using platform::HapticPattern;

// A platform may have no haptic engine, or none may be installed yet (while a screen is built in a test):
// feedback is then simply not given.
TEST(Haptics, PlaysOnTheInstalledPerformerAndNowhereWithoutOne) {
    {
        testing_support::FakePlatform fake;
        platform::performHaptic(HapticPattern::levelChange);
        EXPECT_EQ(fake.haptics().patterns, QList<HapticPattern>{HapticPattern::levelChange});
        EXPECT_EQ(platform::hapticPerformer(), &fake.haptics());

        fake.platform().haptics.reset();
        EXPECT_EQ(platform::hapticPerformer(), nullptr);
        platform::performHaptic(HapticPattern::alignment);
    }
    ASSERT_FALSE(platform::installed());
    EXPECT_EQ(platform::hapticPerformer(), nullptr);
    platform::performHaptic(HapticPattern::alignment);
}
