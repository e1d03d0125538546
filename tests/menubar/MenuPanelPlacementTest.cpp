// Where the panel opens for its menu-bar item.

#include "menubar/MenuPanel.h"

#include <gtest/gtest.h>

TEST(MenuPanelPlacementTest, UnderTheItemAndOnTheScreen) {
    const QRect screen(0, 0, 1440, 900);
    // The item's middle is 700 + 20 = 720, and half the panel is 190, so the left edge is 530. The
    // top is the item's height plus a gap of 4: 24 + 4 = 28. Above an item at 876 it is 876 - 4 -
    // 500 = 372. At the right edge the limit is 1440 - 380 = 1060.
    const QSize panel(380, 500);
    struct Row {
        const char* name;
        QRect anchor;
        QPoint at;
    };
    // The panel keeps its height wherever it fits.
    const Row rows[] = {
        {"centred under the item", QRect(700, 0, 40, 24), QPoint(530, 28)},
        {"kept inside the right edge", QRect(1400, 0, 30, 24), QPoint(1060, 28)},
        {"kept inside the left edge", QRect(10, 0, 30, 24), QPoint(0, 28)},
        {"above an item at the bottom", QRect(700, 876, 40, 24), QPoint(530, 372)},
        {"under an item with room below", QRect(700, 300, 40, 24), QPoint(530, 328)},
    };
    for (const Row& row : rows)
        EXPECT_EQ(MenuPanel::placement(row.anchor, panel, screen), QRect(row.at, panel)) << row.name;
}

TEST(MenuPanelPlacementTest, APanelTallerThanTheRoomIsCutToItAndNeverCoversTheItem) {
    // Below the item 900 - 28 = 872 points remain. For the item at 300 the room is 296 above and
    // 572 below, so the panel goes below.
    const QRect screen(0, 0, 1440, 900);
    const QRect belowBar(0, 24, 1440, 876); // a menu bar the usable area leaves out
    struct Row {
        const char* name;
        QRect available;
        QRect anchor;
        QRect expected;
    };
    const Row rows[] = {
        {"under the item, down to the bottom", screen, QRect(700, 0, 40, 24), QRect(530, 28, 380, 872)},
        {"the usable area without the bar", belowBar, QRect(700, 0, 40, 24), QRect(530, 28, 380, 872)},
        {"over an item at the bottom, up to the top", screen, QRect(700, 876, 40, 24),
         QRect(530, 0, 380, 872)},
        {"the side with more room", screen, QRect(700, 300, 40, 24), QRect(530, 328, 380, 572)},
    };
    for (const Row& row : rows) {
        const QRect at = MenuPanel::placement(row.anchor, QSize(380, 1000), row.available);
        EXPECT_EQ(at, row.expected) << row.name;
        // These two hold for every row whatever the exact numbers: inside the usable area, and
        // clear of the item.
        EXPECT_TRUE(row.available.contains(at)) << row.name;
        EXPECT_FALSE(at.intersects(row.anchor)) << row.name;
    }
}
