#include "screens/SegmentedPicker.h"

#include "app/Glass.h"
#include "app/Theme.h"

#include <QFontMetricsF>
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
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
}

void SegmentedPicker::setCurrentIndex(int index) {
    if (m_current == index) return;
    m_current = index;
    update();
}

// Segments share one width, that of the widest label, as the platform's segmented control lays them out.
qreal SegmentedPicker::segmentWidth() const {
    const QFontMetricsF metrics(labelFont());
    qreal widest = 0;
    for (const QString& label : m_labels)
        widest = std::max(widest, metrics.horizontalAdvance(label));
    return std::ceil(widest + 2 * m::segmentInset);
}

QRectF SegmentedPicker::segmentRect(int index) const {
    const qreal w = segmentWidth();
    return {index * w, 0, w, m::height};
}

QSize SegmentedPicker::sizeHint() const {
    return QSize(int(std::ceil(segmentWidth() * m_labels.size())), int(m::height));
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

void SegmentedPicker::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled()) p.setOpacity(m::disabledOpacity);
    const QColor primary = Theme::primary(palette());
    const QRectF frame(0, 0, segmentWidth() * m_labels.size(), m::height);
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
}
