// Where the panel opens for its menu-bar item.

#include "menubar/MenuPanel.h"

#include <gtest/gtest.h>

TEST(MenuPanelPlacementTest, UnderTheItemAndOnTheScreen) {
    const QRect screen(0, 0, 1440, 900);
    const QSize panel(380, 500);
    struct Row {
        const char* name;
        QRect anchor;
        QPoint at;
    };
    const Row rows[] = {
        {"centred under the item", QRect(700, 0, 40, 24), QPoint(530, 28)},
        {"kept inside the right edge", QRect(1400, 0, 30, 24), QPoint(1060, 28)},
        {"kept inside the left edge", QRect(10, 0, 30, 24), QPoint(0, 28)},
        {"above an item at the bottom", QRect(700, 876, 40, 24), QPoint(530, 372)},
        {"under an item with room below", QRect(700, 300, 40, 24), QPoint(530, 328)},
    };
    for (const Row& row : rows)
        EXPECT_EQ(MenuPanel::placement(row.anchor, panel, screen), row.at) << row.name;
    // A screen shorter than the panel: the panel starts at its top.
    EXPECT_EQ(MenuPanel::placement(QRect(700, 0, 40, 24), QSize(380, 1000), screen).y(), 0);
}
