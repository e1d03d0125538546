#pragma once

#include <QList>
#include <QRectF>
#include <functional>
#include <optional>

class QAbstractButton;
class QKeyEvent;
class QWidget;

// Moving the keyboard focus among a group of controls laid out on screen: Tab in the order they are
// read, the arrow keys to the nearest control in the arrow's direction.
namespace KeyboardNavigation {

enum class Direction { left, right, up, down };

// The arrow keys without modifiers; none for any other key.
std::optional<Direction> direction(const QKeyEvent& event);

// -1 for the left arrow, 1 for the right one, 0 for any other key: a row that steps along itself.
int horizontalStep(const QKeyEvent& event);

// A row of `count` choices, `current` the chosen one, that the left and right arrows step along: for
// either arrow the event is accepted and `press` runs with the neighbour's index; at either end nothing is
// pressed. False for any other key, which the row leaves to its base class.
bool pressNeighbour(QKeyEvent& event, qsizetype current, qsizetype count,
                    const std::function<void(qsizetype)>& press);

// What a button in a group does with a key before QAbstractButton sees it: Return and Enter click it, as
// Space does; the arrows are left to the group, which moves by its layout (QAbstractButton would walk the
// tab chain). True when the key was taken care of, so the button's own handling must not run.
bool buttonKey(QAbstractButton& button, QKeyEvent& event);

// Of `rects`, the one nearest to `rects[from]` in `direction`: its centre lies beyond `from`'s centre
// that way, and among those the one closest along the way and least off to the side, so a grid moves
// within its row or column. Left and right never leave the row; up and down reach the nearest cell of
// a shorter row. None when nothing lies that way.
std::optional<qsizetype> neighbour(const QList<QRectF>& rects, qsizetype from, Direction direction);

// For an arrow key pressed while one of `widgets` holds the focus: gives the focus to its neighbour
// among those that can take it (shown, enabled, focusable), scrolled into view, and returns true. False
// when the key is no arrow, none of them holds the focus, or nothing lies that way.
bool moveFocus(const QList<QWidget*>& widgets, const QKeyEvent& event);

// Tab visits `widgets` in list order, after whatever comes before the first of them; those that never
// take the focus are passed over.
void setTabOrder(const QList<QWidget*>& widgets);

} // namespace KeyboardNavigation
