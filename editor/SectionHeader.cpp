/*
 * Paints one line of title text inside fixed insets, with a size hint measured in the same font.
 */
#include "editor/SectionHeader.h"

#include "editor/SidebarRowParts.h"
#include "look/Theme.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QtMath>

namespace m = Metrics::sidebarRow;

SectionHeader::SectionHeader(QString title, QWidget* parent) : QWidget(parent), m_title(std::move(title)) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setAccessibleName(m_title);
}

// The font here must match the one in paintEvent, or the title would be elided or clipped at its
// own hinted size.
QSize SectionHeader::sizeHint() const {
    const QFontMetricsF metrics(Theme::systemFont(m::headerTextSize, QFont::DemiBold));
    return {qCeil(m::headerInsetLeading + metrics.horizontalAdvance(m_title)),
            qCeil(m::headerInsetTop + metrics.height() + m::headerInsetBottom)};
}

void SectionHeader::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QFont font = Theme::systemFont(m::headerTextSize, QFont::DemiBold);
    p.setFont(font);
    p.setPen(Theme::tertiary(palette()));
    // There is no trailing inset: the line runs to the widget's right edge, and a title too long
    // for it ends in an ellipsis.
    const QRectF line(m::headerInsetLeading, m::headerInsetTop, width() - m::headerInsetLeading,
                      height() - m::headerInsetTop - m::headerInsetBottom);
    p.drawText(line, Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetricsF(font).elidedText(m_title, Qt::ElideRight, line.width()));
}
