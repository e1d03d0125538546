#include "screens/HomeModeTileGrid.h"

#include "look/KeyboardNavigation.h"
#include "screens/HomeModeTile.h"

#include <QKeyEvent>
#include <QPainter>
#include <QtMath>

namespace m = Metrics::homeModeGrid;

HomeGridColumns HomeGridColumns::in(qreal width) {
    const int count = qMax(1, int(std::floor((width + m::spacing) / (m::minColumn + m::spacing))));
    const qreal room = (width - (count - 1) * m::spacing) / count;
    return {count, qBound(0.0, room, m::maxColumn)};
}

HomeModeTileGrid::HomeModeTileGrid(QWidget* parent) : QWidget(parent) {
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void HomeModeTileGrid::setCells(const QList<QWidget*>& cells) {
    for (QWidget* cell : cells) {
        if (cell->parentWidget() != this) {
            cell->setParent(this);
            cell->show();
        }
        if (auto* tile = qobject_cast<HomeModeTile*>(cell))
            connect(tile, &HomeModeTile::shadowChanged, this, &HomeModeTileGrid::shadowsChanged,
                    Qt::UniqueConnection);
    }
    if (cells == m_cells) return;
    m_cells = cells;
    // Screen readers and Tab take the cells in the order they are drawn, whatever order they came in.
    for (QWidget* cell : cells)
        cell->raise();
    KeyboardNavigation::setTabOrder(cells);
    updateGeometry();
    place();
    emit shadowsChanged();
}

QList<QRect> HomeModeTileGrid::layoutFor(int width) const {
    QList<QRect> rects;
    const HomeGridColumns columns = HomeGridColumns::in(width);
    const qreal left = (width - columns.span(m::spacing)) / 2;
    qreal top = 0;
    for (qsizetype start = 0; start < m_cells.size(); start += columns.count) {
        const qsizetype end = qMin(m_cells.size(), start + columns.count);
        int rowHeight = 0;
        for (qsizetype i = start; i < end; ++i)
            rowHeight = qMax(rowHeight, m_cells[i]->sizeHint().height());
        for (qsizetype i = start; i < end; ++i) {
            const int h = m_cells[i]->sizeHint().height();
            const qreal x = left + (i - start) * (columns.width + m::spacing);
            rects.append(QRectF(x, top + (rowHeight - h) / 2.0, columns.width, h).toRect());
        }
        top += rowHeight + m::spacing;
    }
    return rects;
}

int HomeModeTileGrid::heightForWidth(int width) const {
    int bottom = 0;
    for (const QRect& r : layoutFor(width))
        bottom = qMax(bottom, r.bottom() + 1);
    return bottom;
}

QSize HomeModeTileGrid::sizeHint() const {
    const int width = qCeil(2 * m::maxColumn + m::spacing);
    return {width, heightForWidth(width)};
}

QSize HomeModeTileGrid::minimumSizeHint() const {
    // The height follows the width the grid is given; at its least width it would be a tall column.
    return {qCeil(m::minColumn), 0};
}

void HomeModeTileGrid::place() {
    const QList<QRect> rects = layoutFor(width());
    for (qsizetype i = 0; i < m_cells.size(); ++i)
        m_cells[i]->setGeometry(rects[i]);
}

void HomeModeTileGrid::keyPressEvent(QKeyEvent* event) {
    if (KeyboardNavigation::moveFocus(m_cells, *event)) return;
    QWidget::keyPressEvent(event);
}

void HomeModeTileGrid::resizeEvent(QResizeEvent*) {
    place();
    emit shadowsChanged();
}

void HomeModeTileGrid::paintShadows(QPainter& painter, const QPoint& origin, const QRect& area) const {
    if (!isVisible()) return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    for (QWidget* cell : m_cells)
        if (auto* tile = qobject_cast<HomeModeTile*>(cell))
            tile->paintShadow(painter, tile->geometry().translated(origin), area);
    painter.restore();
}
