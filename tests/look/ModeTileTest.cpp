// What a mode's tile does, the panel's card and the home screen's tile alike.

#include "look/ModeTile.h"

#include "support/FakePlatform.h"

#include <gtest/gtest.h>

using namespace ModeTile;

TEST(ModeTileTest, AccessibleTextOfACard) {
    EXPECT_EQ(accessibleText("Trabajo", "4 apps", false), "Trabajo, 4 apps");
    EXPECT_EQ(accessibleText("Trabajo", "4 apps", true), "Trabajo, activo");
}

TEST(ModeTileTest, PressPlaysTheHapticThenActsUnlessActiveOrDisabled) {
    struct Row {
        const char* name;
        bool active;
        bool enabled;
        bool acts;
    };
    const Row rows[] = {
        {"an idle card", false, true, true},
        {"the active card", true, true, false},
        {"a card disabled by a running switch", false, false, false},
        {"the active card while a switch runs", true, false, false},
    };
    for (const Row& row : rows) {
        testing_support::FakeHaptics haptics;
        int calls = 0;
        qsizetype hapticsBeforeAction = -1;
        const bool acted = press(row.active, row.enabled, &haptics, [&] {
            ++calls;
            hapticsBeforeAction = haptics.patterns.size();
        });
        EXPECT_EQ(acted, row.acts) << row.name;
        EXPECT_EQ(calls, row.acts ? 1 : 0) << row.name;
        if (row.acts) {
            EXPECT_EQ(haptics.patterns, QList{platform::HapticPattern::alignment}) << row.name;
            EXPECT_EQ(hapticsBeforeAction, 1) << row.name << ": the haptic comes first";
        } else {
            EXPECT_TRUE(haptics.patterns.isEmpty()) << row.name;
        }
    }
}
