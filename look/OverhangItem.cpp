#include "look/OverhangItem.h"

#include <QStyle>
#include <QWidget>

OverhangItem::OverhangItem(QWidget* widget) : QWidgetItem(widget) {}

QMargins OverhangItem::room() const {
    // A hidden widget takes no room, and gives none back: its item's sizes are already nothing.
    return isEmpty() ? QMargins() : widget()->contentsMargins();
}

QSize OverhangItem::sizeHint() const {
    return QWidgetItem::sizeHint().shrunkBy(room());
}

QSize OverhangItem::minimumSize() const {
    return QWidgetItem::minimumSize().shrunkBy(room());
}

QSize OverhangItem::maximumSize() const {
    const QSize most = QWidgetItem::maximumSize();
    const QMargins r = room();
    return {most.width() >= QWIDGETSIZE_MAX ? most.width() : most.width() - r.left() - r.right(),
            most.height() >= QWIDGETSIZE_MAX ? most.height() : most.height() - r.top() - r.bottom()};
}

QRect OverhangItem::geometry() const {
    return QWidgetItem::geometry().marginsRemoved(room());
}

void OverhangItem::setGeometry(const QRect& rect) {
    if (isEmpty()) return;
    // As QWidgetItem places a widget, but with the contents' sizes, which QWidgetItem would give the
    // whole widget.
    QSize size = rect.size().boundedTo(maximumSize());
    const QSize preferred = sizeHint();
    const Qt::Alignment align = alignment();
    if (align & Qt::AlignHorizontal_Mask) size.setWidth(qMin(size.width(), preferred.width()));
    if (align & Qt::AlignVertical_Mask) size.setHeight(qMin(size.height(), preferred.height()));
    placeContents(QStyle::alignedRect(widget()->layoutDirection(), align, size, rect));
}

void OverhangItem::placeContents(const QRect& contents) {
    widget()->setGeometry(contents.marginsAdded(room()));
}
