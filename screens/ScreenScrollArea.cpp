/*
 * A frameless vertical scroll area with a thin bar drawn in the theme's colour, which lets what
 * lies behind it show through. The constructor sets the fixed behaviour, and applyBarStyle()
 * writes the bar's style sheet, at construction and again on each palette change.
 */
#include "screens/ScreenScrollArea.h"

#include "look/Theme.h"

#include <QEvent>
#include <QScrollBar>

namespace m = Metrics::screenScroll;

ScreenScrollArea::ScreenScrollArea(QWidget* parent) : QScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    // The page is resized to the viewport's width, which goes with having no horizontal bar.
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    viewport()->setAutoFillBackground(false);
    applyBarStyle();
}

void ScreenScrollArea::applyBarStyle() {
    // The colour is written into the style sheet as numbers, so it does not follow the palette
    // until this runs again.
    const QColor handle = Theme::withOpacity(Theme::primary(palette()), m::handleOpacity);
    // The left margin is what remains after the handle and the right margin, so the three add up
    // to the bar's width even when halving rounds: 5 spare whole pixels split into 2 right and 3
    // left.
    verticalScrollBar()->setStyleSheet(
        QStringLiteral("QScrollBar:vertical { background: transparent; width: %1px; margin: %2px 0; }"
                       "QScrollBar::handle:vertical { background: %3; border-radius: %4px;"
                       " min-height: %5px; margin: 0 %6px 0 %7px; }"
                       "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
                       "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: none; }")
            .arg(m::barWidth)
            .arg(m::edgeInset)
            .arg(QStringLiteral("rgba(%1, %2, %3, %4)")
                     .arg(handle.red())
                     .arg(handle.green())
                     .arg(handle.blue())
                     .arg(handle.alphaF()))
            .arg(m::handleWidth / 2)
            .arg(m::handleMinimum)
            .arg((m::barWidth - m::handleWidth) / 2)
            .arg(m::barWidth - m::handleWidth - (m::barWidth - m::handleWidth) / 2));
}

void ScreenScrollArea::changeEvent(QEvent* event) {
    QScrollArea::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) applyBarStyle();
}
