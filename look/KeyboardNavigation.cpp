/*
 * Turns key events into moves among controls, with every arrow test going through direction() so
 * that one modifier rule holds throughout. moveFocus() gathers the widgets that can take the
 * focus, lets neighbour() choose among their rectangles and focuses the result, while
 * pressNeighbour() works on indexes alone.
 */
#include "look/KeyboardNavigation.h"

#include "look/FocusRing.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QScrollArea>
#include <QWidget>
#include <cmath>

namespace KeyboardNavigation {

std::optional<Direction> direction(const QKeyEvent& event) {
    // On macOS the arrow keys carry the keypad modifier, so that one is let through; Shift,
    // Control or another modifier makes the key no direction.
    if (event.modifiers() & ~Qt::KeypadModifier) return std::nullopt;
    switch (event.key()) {
    case Qt::Key_Left:
        return Direction::left;
    case Qt::Key_Right:
        return Direction::right;
    case Qt::Key_Up:
        return Direction::up;
    case Qt::Key_Down:
        return Direction::down;
    default:
        return std::nullopt;
    }
}

int horizontalStep(const QKeyEvent& event) {
    const auto way = direction(event);
    if (way == Direction::left) return -1;
    if (way == Direction::right) return 1;
    return 0;
}

bool pressNeighbour(QKeyEvent& event, qsizetype current, qsizetype count,
                    const std::function<void(qsizetype)>& press) {
    const int step = horizontalStep(event);
    if (step == 0) return false;
    event.accept();
    const qsizetype next = current + step;
    // With a count of 3 and 2 as the current index, the right arrow gives 3: nothing is pressed,
    // yet the event stays accepted.
    if (next >= 0 && next < count && press) press(next);
    return true;
}

bool buttonKey(QAbstractButton& button, QKeyEvent& event) {
    const bool enter = event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter;
    if (enter && !(event.modifiers() & ~Qt::KeypadModifier)) {
        event.accept();
        // A held key clicks once; its repeats are accepted without a click.
        if (!event.isAutoRepeat()) button.click();
        return true;
    }
    if (direction(event)) {
        // Ignoring the event lets Qt pass it on to the parent widget, while the true result keeps
        // the button's own handling from running.
        event.ignore();
        return true;
    }
    return false;
}

std::optional<qsizetype> neighbour(const QList<QRectF>& rects, qsizetype from, Direction direction) {
    if (from < 0 || from >= rects.size()) return std::nullopt;
    const QPointF origin = rects[from].center();
    const bool horizontal = direction == Direction::left || direction == Direction::right;
    const qreal sign = direction == Direction::right || direction == Direction::down ? 1 : -1;
    std::optional<qsizetype> best;
    qreal bestScore = 0;
    for (qsizetype i = 0; i < rects.size(); ++i) {
        if (i == from) continue;
        const QPointF d = rects[i].center() - origin;
        const qreal along = sign * (horizontal ? d.x() : d.y());
        const qreal aside = std::abs(horizontal ? d.y() : d.x());
        // Half a pixel of slack keeps rounding from counting a neighbour in the same row as above it.
        if (along <= 0.5) continue;
        // Left and right stay in the row; up and down may land on a shorter row's nearest cell.
        if (horizontal && (rects[i].bottom() <= rects[from].top() || rects[i].top() >= rects[from].bottom()))
            continue;
        // Being off to the side weighs more than being far, so the row or column comes first.
        const qreal score = along + 2 * aside;
        // A cell 100 away in line scores 100 and beats one 60 along and 30 aside, which scores 60
        // + 2 * 30 = 120. On a tie the earlier index stays.
        if (!best || score < bestScore) {
            best = i;
            bestScore = score;
        }
    }
    return best;
}

namespace {
bool canTakeFocus(const QWidget* widget) {
    return widget && widget->isVisible() && widget->isEnabled() && widget->focusPolicy() != Qt::NoFocus;
}
} // namespace

bool moveFocus(const QList<QWidget*>& widgets, const QKeyEvent& event) {
    const auto way = direction(event);
    if (!way) return false;
    QList<QWidget*> open;
    QList<QRectF> rects;
    // Indexes `open` and `rects`, which must grow together, and not `widgets`. It stays -1 when
    // none of them has the focus, which neighbour() answers with none.
    qsizetype from = -1;
    for (QWidget* widget : widgets) {
        if (!canTakeFocus(widget)) continue;
        if (widget->hasFocus()) from = open.size();
        open.append(widget);
        // Global coordinates make widgets under different parents comparable.
        rects.append(QRectF(QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size())));
    }
    const auto to = neighbour(rects, from, *way);
    if (!to) return false;
    QWidget* target = open[*to];
    FocusRing::markKeyboardMove(*target);
    target->setFocus(Qt::TabFocusReason);
    // The nearest enclosing scroll area alone is scrolled; the walk ends there.
    for (QWidget* up = target->parentWidget(); up; up = up->parentWidget()) {
        if (auto* scroll = qobject_cast<QScrollArea*>(up)) {
            scroll->ensureWidgetVisible(target, 0, 0);
            break;
        }
    }
    return true;
}

void setTabOrder(const QList<QWidget*>& widgets) {
    // Qt refuses a link to or from a widget without focus, which would cut the chain there.
    QWidget* previous = nullptr;
    // `previous` moves on only at focusable widgets, so a skipped one between A and B still leaves
    // A linked to B.
    for (QWidget* widget : widgets) {
        if (!widget || widget->focusPolicy() == Qt::NoFocus) continue;
        if (previous) QWidget::setTabOrder(previous, widget);
        previous = widget;
    }
}

} // namespace KeyboardNavigation
