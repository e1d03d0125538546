/*
 * Checks arrow-key movement in three steps: turning a key event into a direction, finding the
 * neighbouring cell by geometry, and pressing the neighbour in a row of choices. An empty optional
 * stands for no direction, no neighbour or nothing pressed. No widgets are needed, since cells are
 * plain rectangles and events are built by hand.
 */
#include "look/KeyboardNavigation.h"

#include <QKeyEvent>
#include <gtest/gtest.h>

using KeyboardNavigation::Direction;
using KeyboardNavigation::neighbour;

namespace {

// A grid of three columns of 100 × 50 with gaps of 10, the last row holding one cell:
//   0 1 2
//   3 4 5
//   6
QList<QRectF> grid() {
    QList<QRectF> rects;
    // The steps are cell plus gap, 100 + 10 across and 50 + 10 down, so cell 5 lies in column 2,
    // row 1, at (220, 60).
    for (int i = 0; i < 7; ++i)
        rects.append(QRectF((i % 3) * 110, (i / 3) * 60, 100, 50));
    return rects;
}

} // namespace

TEST(KeyboardNavigationTest, ArrowsFindTheNearestCellThatWay) {
    struct Row {
        const char* name;
        qsizetype from;
        Direction way;
        std::optional<qsizetype> to;
    };
    // From 5 the sole cell below is 6, two columns to the left, and it is still found. From 6
    // nothing lies to the right in its own row, so the higher cells 1, 2, 4 and 5 are not taken.
    // Index 9 is past the seven cells and gives no result.
    const Row rows[] = {
        {"right within a row", 0, Direction::right, 1},
        {"left within a row", 2, Direction::left, 1},
        {"down a column", 1, Direction::down, 4},
        {"up a column", 4, Direction::up, 1},
        {"right at the row's end", 2, Direction::right, std::nullopt},
        {"left at the row's start", 3, Direction::left, std::nullopt},
        {"up from the top row", 1, Direction::up, std::nullopt},
        {"down into a short last row", 5, Direction::down, 6},
        {"right stays in its row", 6, Direction::right, std::nullopt},
        {"down from the last row", 6, Direction::down, std::nullopt},
        {"a cell out of range", 9, Direction::down, std::nullopt},
    };
    for (const Row& row : rows)
        EXPECT_EQ(neighbour(grid(), row.from, row.way), row.to) << row.name;
}

TEST(KeyboardNavigationTest, OnlyBareArrowsAreDirections) {
    const auto way = [](int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        return KeyboardNavigation::direction(QKeyEvent(QEvent::KeyPress, key, modifiers));
    };
    EXPECT_EQ(way(Qt::Key_Down), Direction::down);
    // On macOS Qt marks the arrow keys with the keypad modifier, so it has to pass as a bare
    // arrow.
    EXPECT_EQ(way(Qt::Key_Left, Qt::KeypadModifier), Direction::left);
    EXPECT_EQ(way(Qt::Key_Down, Qt::ShiftModifier), std::nullopt);
    EXPECT_EQ(way(Qt::Key_Tab), std::nullopt);
}

TEST(KeyboardNavigationTest, TheSideArrowsPressTheNeighbourAndKeepTheKeyAtEitherEnd) {
    struct Row {
        const char* name;
        int key;
        qsizetype current;
        // Whether the key is used up, which is separate from whether anything was pressed: at
        // either end it is taken with no press.
        bool taken;
        std::optional<qsizetype> pressed;
    };
    // A row of three choices.
    const Row rows[] = {
        {"right from the first", Qt::Key_Right, 0, true, 1},
        {"left from the last", Qt::Key_Left, 2, true, 1},
        {"right from the last: nothing, yet the key is spent", Qt::Key_Right, 2, true, std::nullopt},
        {"left from the first: the same", Qt::Key_Left, 0, true, std::nullopt},
        {"up belongs to the row's container", Qt::Key_Up, 1, false, std::nullopt},
        {"a letter likewise", Qt::Key_A, 1, false, std::nullopt},
    };
    for (const Row& row : rows) {
        QKeyEvent event(QEvent::KeyPress, row.key, Qt::NoModifier);
        // A new key event starts out accepted, so without this the rows that are not taken would
        // look accepted.
        event.ignore();
        std::optional<qsizetype> pressed;
        // With three choices the valid indices are 0 to 2: right from 2 would be 3, so the
        // callback is not called and the optional stays empty.
        const bool taken = KeyboardNavigation::pressNeighbour(event, row.current, 3,
                                                              [&](qsizetype next) { pressed = next; });
        EXPECT_EQ(taken, row.taken) << row.name;
        EXPECT_EQ(event.isAccepted(), row.taken) << row.name;
        EXPECT_EQ(pressed, row.pressed) << row.name;
    }
}
