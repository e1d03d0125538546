#include "screens/SegmentedPicker.h"

#include "look/FocusRing.h"
#include "look/Glass.h"
#include "look/Theme.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>

namespace m = Metrics::segmentedPicker;

namespace {
QFont labelFont() {
    return Theme::systemFont(m::textSize, QFont::Medium);
}
} // namespace

SegmentedPicker::SegmentedPicker(QStringList labels, QWidget* parent)
    : QWidget(parent), m_labels(std::move(labels)) {
    // Narrower than its hint only when its row is short of room.
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
}

void SegmentedPicker::setCurrentIndex(int index) {
    if (m_current == index) return;
    m_current = index;
    update();
}

qreal SegmentedPicker::fittedWidth(int index, qreal inset) const {
    return std::ceil(QFontMetricsF(labelFont()).horizontalAdvance(m_labels[index]) + 2 * inset);
}

// Segments share one width, that of the widest label, as the platform's segmented control lays them out.
qreal SegmentedPicker::segmentWidth() const {
    qreal widest = 0;
    for (int i = 0; i < m_labels.size(); ++i)
        widest = std::max(widest, fittedWidth(i, m::segmentInset));
    return widest;
}

qreal SegmentedPicker::fittedTotal() const {
    qreal total = 0;
    for (int i = 0; i < m_labels.size(); ++i)
        total += fittedWidth(i, m::narrowSegmentInset);
    return total;
}

// With less than its hint, each segment keeps its own label's width with a narrower inset, and the rest
// is shared evenly.
QRectF SegmentedPicker::segmentRect(int index) const {
    const qreal equal = segmentWidth();
    if (width() >= equal * m_labels.size()) return {index * equal, 0, equal, m::height};
    const qreal share = std::max<qreal>(0, width() - fittedTotal()) / qreal(m_labels.size());
    qreal x = 0;
    for (int i = 0; i < index; ++i)
        x += fittedWidth(i, m::narrowSegmentInset) + share;
    return {x, 0, fittedWidth(index, m::narrowSegmentInset) + share, m::height};
}

QSize SegmentedPicker::sizeHint() const {
    return QSize(int(std::ceil(segmentWidth() * m_labels.size())), int(m::height));
}

QSize SegmentedPicker::minimumSizeHint() const {
    return QSize(int(fittedTotal()), int(m::height));
}

void SegmentedPicker::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    for (int i = 0; i < m_labels.size(); ++i) {
        if (!segmentRect(i).contains(event->position()) || i == m_current) continue;
        m_current = i;
        update();
        emit activated(i);
        return;
    }
}

void SegmentedPicker::keyPressEvent(QKeyEvent* event) {
    const bool bare = !(event->modifiers() & ~Qt::KeypadModifier);
    const int step = !bare ? 0 : event->key() == Qt::Key_Left ? -1 : event->key() == Qt::Key_Right ? 1 : 0;
    if (step == 0) {
        QWidget::keyPressEvent(event);
        return;
    }
    // The arrows choose the neighbouring segment, as a click on it does; at either end they do nothing.
    event->accept();
    const int next = m_current + step;
    if (next < 0 || next >= m_labels.size()) return;
    m_current = next;
    update();
    emit activated(next);
}

void SegmentedPicker::focusInEvent(QFocusEvent* event) {
    FocusRing::focusedBy(*this, event->reason());
    QWidget::focusInEvent(event);
}

void SegmentedPicker::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled()) p.setOpacity(m::disabledOpacity);
    const QColor primary = Theme::primary(palette());
    const QRectF frame(0, 0, m_labels.isEmpty() ? 0 : segmentRect(int(m_labels.size()) - 1).right(),
                       m::height);
    p.fillPath(roundedRect(frame, m::radius), Theme::withOpacity(primary, m::trackOpacity));
    if (m_current >= 0 && m_current < m_labels.size())
        p.fillPath(roundedRect(segmentRect(m_current).adjusted(m::inset, m::inset, -m::inset, -m::inset),
                               m::radius - m::inset),
                   Theme::withOpacity(primary, m::selectedOpacity));
    p.setFont(labelFont());
    for (int i = 0; i < m_labels.size(); ++i) {
        p.setPen(Theme::withOpacity(primary, i == m_current ? 1.0 : m::textOpacity));
        p.drawText(segmentRect(i), Qt::AlignCenter, m_labels[i]);
    }
    FocusRing::paintIfShown(p, *this, frame, m::radius);
}
