// What a mode's tile does, the panel's card and the home screen's tile alike.

#include "look/ModeTile.h"

#include "engine/ModeCardList.h"
#include "look/DefaultGlyph.h"
#include "look/Theme.h"
#include "support/FakePlatform.h"

#include <gtest/gtest.h>

using namespace ModeTile;

TEST(ModeTileTest, TheDefaultDrawsInTheBrandsColoursAModeInItsTint) {
    const DockMode lagoon{QUuid::createUuid(), "Trabajo", "briefcase.fill", ModeTint::lagoon, {}};
    // One mode gives two rows, because the list puts the default's row ahead of the modes. The
    // ASSERT on the size guards the indexing of rows[1] below.
    const QList<ModeCardRow> rows = ModeCardList{{lagoon}, std::nullopt, {}, false}.rows();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(colors(rows[0]), (QList<QColor>{Theme::lavender, Theme::deepViolet}));
    EXPECT_EQ(glyph(rows[0]).symbol, DefaultGlyph::disc().symbol);
    EXPECT_EQ(glyph(rows[0]).colors, DefaultGlyph::disc().colors);
    EXPECT_EQ(colors(rows[1]), ModeTints::colors(ModeTint::lagoon));
    EXPECT_EQ(glyph(rows[1]).symbol, "briefcase.fill");
    EXPECT_EQ(glyph(rows[1]).colors, ModeTints::colors(ModeTint::lagoon));
}

TEST(ModeTileTest, AccessibleTextOfACard) {
    EXPECT_EQ(accessibleText("Trabajo", "4 apps", false), "Trabajo, 4 apps");
    // On the active card the state takes the place of the app count instead of following it.
    EXPECT_EQ(accessibleText("Trabajo", "4 apps", true), "Trabajo, activo");
}

TEST(ModeTileTest, PressPlaysTheHapticThenActsUnlessActiveOrDisabled) {
    struct Row {
        const char* name;
        bool active;
        bool enabled;
        bool acts;
    };
    // The rows are all four combinations of the two flags. Only an enabled card that is not active
    // acts; either condition alone is enough to stop the press.
    const Row rows[] = {
        {"an idle card", false, true, true},
        {"the active card", true, true, false},
        {"a card disabled by a running switch", false, false, false},
        {"the active card while a switch runs", true, false, false},
    };
    for (const Row& row : rows) {
        testing_support::FakeHaptics haptics;
        int calls = 0;
        // Starts at a value no list size can have, so an action that never ran cannot pass for one
        // that ran before or after the haptic.
        qsizetype hapticsBeforeAction = -1;
        const bool acted = press(row.active, row.enabled, &haptics, [&] {
            ++calls;
            // Sampled inside the action: 1 means the haptic had already been played, 0 would mean
            // the action came first. Checking the list after press returns could not tell these
            // apart.
            hapticsBeforeAction = haptics.patterns.size();
        });
        EXPECT_EQ(acted, row.acts) << row.name;
        EXPECT_EQ(calls, row.acts ? 1 : 0) << row.name;
        if (row.acts) {
            EXPECT_EQ(haptics.patterns, QList{platform::HapticPattern::alignment}) << row.name;
            EXPECT_EQ(hapticsBeforeAction, 1) << row.name << ": the haptic comes first";
        } else {
            // A refused press must stay silent too, since a haptic would tell the user that
            // something happened.
            EXPECT_TRUE(haptics.patterns.isEmpty()) << row.name;
        }
    }
}
