/*
 * Paints one pill behind the selected row and moves it between rows with a spring that runs from 0
 * to 1. select() stores the pill's present rectangle and colours as the start; every change of the
 * spring then repaints, and pillRect() and pillTint() blend from that start to the live row.
 */
#include "editor/SidebarList.h"

#include "editor/SidebarItem.h"
#include "editor/SidebarRowParts.h"
#include "look/KeyboardNavigation.h"
#include "look/Mix.h"
#include "look/Theme.h"

#include <QEvent>
#include <QKeyEvent>
#include <QPainter>

SidebarList::SidebarList(QWidget* parent) : QWidget(parent), m_glide(Theme::quickSpring, this, 1) {
    connect(&m_glide, &SpringAnimation::valueChanged, this, qOverload<>(&QWidget::update));
}

void SidebarList::select(SidebarItem* row, bool glide) {
    if (row == m_row) return;
    // Read before m_row changes, as both depend on it: a pill caught in mid-glide sets off again
    // from where it is.
    const QRectF from = pillRect();
    const QList<QColor> fromTint = pillTint();
    if (m_row) m_row->removeEventFilter(this);
    m_row = row;
    if (m_row) m_row->installEventFilter(this);
    if (glide && m_row && !from.isEmpty()) {
        m_from = from;
        m_fromTint = fromTint;
        m_glide.jumpTo(0);
        m_glide.animateTo(1);
    } else {
        m_glide.jumpTo(1);
    }
    update();
}

QRectF SidebarList::pillRect() const {
    if (!m_row || m_row->isHidden()) return {};
    const QRectF target = m_row->geometry();
    const qreal t = m_glide.value();
    // From 1 on the row's own rectangle is taken, so an overshooting spring never carries the pill
    // past it.
    return t >= 1 ? target : mix(m_from, target, t);
}

QList<QColor> SidebarList::pillTint() const {
    if (!m_row) return {};
    const QList<QColor>& target = m_row->content().tint;
    const qreal t = qBound(0.0, m_glide.value(), 1.0);
    if (t >= 1 || m_fromTint.size() < 2) return target;
    return {mix(m_fromTint[0], target[0], t), mix(m_fromTint[1], target[1], t)};
}

void SidebarList::paintEvent(QPaintEvent*) {
    const QRectF pill = pillRect();
    if (pill.isEmpty()) return;
    QPainter p(this);
    SidebarPaint::selectionPill(p, pill, pillTint());
}

bool SidebarList::eventFilter(QObject* watched, QEvent* event) {
    // The row's geometry is read at each paint, so a repaint is enough to follow it.
    if (watched == m_row && (event->type() == QEvent::Move || event->type() == QEvent::Resize ||
                             event->type() == QEvent::Hide || event->type() == QEvent::Show))
        update();
    return QWidget::eventFilter(watched, event);
}

void SidebarList::keyPressEvent(QKeyEvent* event) {
    if (KeyboardNavigation::moveFocus(findChildren<QWidget*>(Qt::FindDirectChildrenOnly), *event)) return;
    QWidget::keyPressEvent(event);
}
