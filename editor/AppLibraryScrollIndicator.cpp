/*
 * Draws only a thumb over a scroll area and mirrors the area's own vertical bar. Values pass both
 * ways between the two bars, while range and page step are only copied from the area's bar, in
 * follow(). Painting works from those copies alone.
 */
#include "editor/AppLibraryScrollIndicator.h"

#include "editor/AppLibraryLayout.h"
#include "look/Glass.h"
#include "look/Theme.h"

#include <QPainter>
#include <QScrollArea>

namespace am = Metrics::appLibrary;

AppLibraryScrollIndicator::AppLibraryScrollIndicator(QScrollArea& area)
    : QScrollBar(Qt::Vertical, &area), m_area(area) {
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedWidth(int(am::scrollIndicatorWidth));
    QScrollBar* bar = area.verticalScrollBar();
    connect(bar, &QScrollBar::rangeChanged, this, [this](int, int) { follow(); });
    connect(bar, &QScrollBar::valueChanged, this, &QScrollBar::setValue);
    // The two value connections do not loop, because a slider emits valueChanged only when its
    // value really changes.
    connect(this, &QScrollBar::valueChanged, bar, &QScrollBar::setValue);
    follow();
}

void AppLibraryScrollIndicator::follow() {
    const QScrollBar* bar = m_area.verticalScrollBar();
    setRange(bar->minimum(), bar->maximum());
    setPageStep(bar->pageStep());
    // The range has to be set first, since setValue() clamps to it.
    setValue(bar->value());
    const QRect viewport = m_area.viewport()->geometry();
    // QRect::right() is one less than left plus width; the added 1 puts the indicator flush with
    // the viewport's edge.
    setGeometry(viewport.right() + 1 - width(), viewport.top(), width(), viewport.height());
    setVisible(bar->maximum() > bar->minimum());
    raise();
}

void AppLibraryScrollIndicator::paintEvent(QPaintEvent*) {
    const QRect groove = rect().adjusted(0, int(am::scrollIndicatorInset), 0, -int(am::scrollIndicatorInset));
    // An empty range would also divide by zero below.
    if (maximum() <= minimum() || groove.height() <= 0) return;
    const qreal span = maximum() - minimum() + pageStep();
    // With a groove and page of 400 and a range of 0 to 1200, the thumb is 400 * 400 / 1600 = 100
    // long; at value 600 it starts 150 down.
    const qreal length = std::max(am::scrollIndicatorMinimum, groove.height() * pageStep() / span);
    const qreal top =
        groove.top() + (groove.height() - length) * (value() - minimum()) / (maximum() - minimum());
    const qreal thumb = am::scrollIndicatorThumb;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillPath(capsule(QRectF(width() - thumb - am::scrollIndicatorInset, top, thumb, length)),
               Theme::withOpacity(Theme::primary(palette()), am::scrollIndicatorOpacity));
}
