// The home screen's tiles: the click rule, the accessible text and the hover looks.
#include "support/WidgetTesting.h"

#include "look/DefaultGlyph.h"
#include "look/Theme.h"
#include "screens/HomeModeTile.h"
#include "support/FakeDock.h"
#include "support/FakePlatform.h"

#include <gtest/gtest.h>

using platform::HapticPattern;
using namespace widget_testing;

namespace {

using testing_support::exampleApp;

// Only the two flags vary between tests. The list holds exactly three items, so index 1 is the
// middle icon, which the arch test measures.
HomeModeTile::Content content(bool active, bool busy) {
    HomeModeTile::Content c;
    c.glyph = DefaultGlyph::disc();
    c.title = "Default";
    c.subtitle = "Tu Dock de siempre";
    c.items = {exampleApp("Mail"), exampleApp("Safari"), exampleApp("Notes")};
    c.active = active;
    c.busy = busy;
    c.shortcut = "0";
    c.tint = {Theme::lavender, Theme::deepViolet};
    return c;
}

class HomeModeTileTest : public ::testing::Test {
protected:
    testing_support::FakePlatform fake;
};

} // namespace

TEST_F(HomeModeTileTest, AClickTicksThenActsOnlyOnAnInactiveTileWhileNoSwitchRuns) {
    struct Row {
        const char* name;
        bool active, busy;
        int actions;
    };
    const QList<Row> rows{
        {"inactive", false, false, 1},
        {"active", true, false, 0},
        {"inactive, busy", false, true, 0},
        {"active, busy", true, true, 0},
    };
    for (const Row& row : rows) {
        // The fake outlives each row's tile, so without clearing, the ticks of earlier rows would
        // be counted again here.
        fake.haptics().patterns.clear();
        int actions = 0;
        QList<int> hapticsAtAction;
        // The action notes how many ticks were already recorded when it ran. A 1 there proves that
        // the tick came first; a 0 would mean that the action overtook it.
        HomeModeTile tile(fake.workspace(), content(row.active, row.busy), [&] {
            ++actions;
            hapticsAtAction.append(int(fake.haptics().patterns.size()));
        });
        tile.resize(tile.sizeHint());
        tile.click();
        EXPECT_EQ(actions, row.actions) << row.name;
        // The same number serves for ticks and actions: a click that is refused must not tick
        // either.
        EXPECT_EQ(fake.haptics().patterns.size(), row.actions) << row.name;
        if (row.actions) {
            EXPECT_EQ(fake.haptics().patterns, QList{HapticPattern::alignment}) << row.name;
            EXPECT_EQ(hapticsAtAction, QList{1}) << row.name << ": the tick comes before the action";
        }
        EXPECT_EQ(tile.isEnabled(), !row.busy) << row.name;
        // The condition groups as (busy and not active), so only the "inactive, busy" row expects
        // 0.6. The active tile keeps full opacity during a switch although it is disabled.
        EXPECT_DOUBLE_EQ(tile.look().opacity, row.busy && !row.active ? 0.6 : 1.0) << row.name;
    }
}

TEST_F(HomeModeTileTest, AccessibleTextSaysActiveOrTheSubtitle) {
    HomeModeTile tile(fake.workspace(), content(true, false), [] {});
    EXPECT_EQ(tile.accessibleName(), "Default, activo");
    tile.setContent(content(false, false), false);
    EXPECT_EQ(tile.accessibleName(), "Default, Tu Dock de siempre");
}

TEST_F(HomeModeTileTest, ThePointerLiftsAnInactiveTileAndRaisesTheArchOnEveryTile) {
    for (bool active : {false, true}) {
        HomeModeTile tile(fake.workspace(), content(active, false), [] {});
        tile.resize(320, tile.sizeHint().height());
        // Taken before the pointer enters, as the reference for the raised position and for the
        // return to rest.
        const QRectF restIcon = tile.iconRect(1);
        enter(tile);
        settle(tile);
        // The hover looks and the arch are both brought to their end before anything is read, so
        // the checks see final values and not a frame on the way.
        tile.finishArch();
        EXPECT_NEAR(tile.look().lift, active ? 0 : 2, 1e-9) << active;
        EXPECT_NEAR(tile.look().shadowOpacity, active ? 0.35 : 0.15, 1e-9) << active;
        for (int i = 0; i < 3; ++i)
            EXPECT_DOUBLE_EQ(tile.archProgress(i), 1) << active << " icon " << i;
        // The middle of three icons rises by 4 points and grows to 1.18 about its bottom centre.
        const QRectF raised = tile.iconRect(1);
        // Both passes expect the same 4 points, although only the inactive tile is lifted by 2, so
        // iconRect() does not include the tile's lift. An icon 40 wide with its bottom at 60 would
        // end 47.2 wide with its bottom at 56.
        EXPECT_NEAR(raised.bottom(), restIcon.bottom() - 4, 1e-9) << active;
        EXPECT_NEAR(raised.width(), restIcon.width() * 1.18, 1e-9) << active;
        EXPECT_NEAR(raised.center().x(), restIcon.center().x(), 1e-9) << active;
        leave(tile);
        settle(tile);
        tile.finishArch();
        EXPECT_EQ(tile.iconRect(1), restIcon) << active;
    }
}

TEST_F(HomeModeTileTest, TheNewModeTileActsAtOnceWithoutATickAndTurnsItsBadgeUnderThePointer) {
    int actions = 0;
    NewModeTile tile([&] { ++actions; });
    tile.resize(300, 118);
    EXPECT_EQ(tile.badgeRotation(), 0);
    EXPECT_DOUBLE_EQ(tile.circleOpacity(), 0.1);
    EXPECT_DOUBLE_EQ(tile.outlineOpacity(), 0.45);
    enter(tile);
    settle(tile);
    EXPECT_DOUBLE_EQ(tile.badgeRotation(), 90);
    EXPECT_DOUBLE_EQ(tile.circleOpacity(), 0.18);
    EXPECT_DOUBLE_EQ(tile.outlineOpacity(), 0.9);
    tile.click();
    EXPECT_EQ(actions, 1);
    // GoogleTest builds a new fixture for each test, so an empty list here means that this click
    // gave no tick.
    EXPECT_TRUE(fake.haptics().patterns.isEmpty());
    leave(tile);
    settle(tile);
    EXPECT_EQ(tile.badgeRotation(), 0);
    EXPECT_DOUBLE_EQ(tile.outlineOpacity(), 0.45);
}
