/*
 * Draws a faint ring, a brighter arc turning on it and a label beneath. A one-second timeline
 * supplies the angle, and each of its changes repaints the widget. It is started when the widget
 * is shown and stopped when it is hidden, so a hidden spinner causes no repaints; with reduced
 * motion it is not started.
 */
#include "editor/AppLibraryWaitingIndicator.h"

#include "editor/AppLibraryLayout.h"
#include "look/SpringAnimation.h"
#include "look/Theme.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

namespace am = Metrics::appLibrary;

AppLibraryWaitingIndicator::AppLibraryWaitingIndicator(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TranslucentBackground);
    m_turn.setDuration(std::chrono::seconds(1));
    m_turn.setLoopCount(-1);
    connect(&m_turn, &platform::Timeline::changed, this, qOverload<>(&QWidget::update));
}

QSize AppLibraryWaitingIndicator::sizeHint() const {
    const QFontMetricsF metrics(Theme::systemFont(am::waitingTextSize));
    // Rounded up, so that a fractional text size does not cut the label.
    return QSize(
        int(std::ceil(metrics.horizontalAdvance(text()))),
        int(std::ceil(am::waitingTop + am::waitingSpinnerSize + am::waitingSpacing + metrics.height())));
}

void AppLibraryWaitingIndicator::showEvent(QShowEvent*) {
    if (!motionReduced()) m_turn.start();
}

void AppLibraryWaitingIndicator::hideEvent(QHideEvent*) {
    m_turn.stop();
}

void AppLibraryWaitingIndicator::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal side = am::waitingSpinnerSize;
    const QRectF spinner(width() / 2.0 - side / 2, am::waitingTop, side, side);
    const qreal line = side * 0.12;
    // A stroke straddles its path, so the path moves in by half the line, 1.08 of 2.16 pixels, to
    // keep the ring within its 18-pixel square.
    const QRectF ring = spinner.adjusted(line / 2, line / 2, -line / 2, -line / 2);
    p.setPen(QPen(Theme::withOpacity(Theme::primary(palette()), 0.15), line));
    p.drawEllipse(ring);
    QPen arc(Theme::secondary(palette()), line);
    arc.setCapStyle(Qt::RoundCap);
    p.setPen(arc);
    // Qt counts arc angles in sixteenths of a degree, counter-clockwise from three o'clock, so the
    // minus sign turns the arc clockwise. At progress 0.25 this is -1440, and the arc runs from 0
    // to 100 degrees.
    const int start = int(-m_turn.progress() * 360 * 16);
    p.drawArc(ring, start + 90 * 16, 100 * 16);

    p.setFont(Theme::systemFont(am::waitingTextSize));
    p.setPen(Theme::secondary(palette()));
    p.drawText(QRectF(0, spinner.bottom() + am::waitingSpacing, width(), height()),
               Qt::AlignHCenter | Qt::AlignTop, text());
}
