/*
 * Shows a short text and animates its changes on one spring running from 0 to 1. setText keeps the
 * old text and restarts the spring, whose value signal repaints the widget. Each paint during the
 * roll splits both texts with change() and places the pieces by the spring's value.
 */
#include "editor/RollingCount.h"

#include "editor/ModeEditor.h"
#include "look/Theme.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace m = Metrics::modeEditor;

RollingCount::RollingCount(QString text, QWidget* parent)
    : QWidget(parent), m_text(std::move(text)), m_roll(Theme::quickSpring, this, 1) {
    setAttribute(Qt::WA_TranslucentBackground);
    setFont(Theme::systemFont(m::countSize, QFont::Medium));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    connect(&m_roll, &SpringAnimation::valueChanged, this, qOverload<>(&QWidget::update));
}

// The same text returns early, so repeated updates do not restart the roll. With reduced motion
// the spring is told not to animate.
void RollingCount::setText(const QString& text) {
    if (m_text == text) return;
    m_previous = std::exchange(m_text, text);
    m_roll.jumpTo(0);
    m_roll.animateTo(1, !motionReduced());
    updateGeometry();
    update();
}

QSize RollingCount::sizeHint() const {
    const QFontMetricsF metrics(font());
    // Takes the wider of both texts so neither is cut during the roll; m_previous is kept
    // afterwards and still counts.
    const qreal widest = std::max(metrics.horizontalAdvance(m_text), metrics.horizontalAdvance(m_previous));
    return {int(std::ceil(widest)) + 1, int(std::ceil(metrics.height()))};
}

// The common end is matched first: "12 apps" to "13 apps" gives before "1", leaving "2", entering
// "3" and after " apps".
RollingCount::Change RollingCount::change(const QString& from, const QString& to) {
    const qsizetype shorter = std::min(from.size(), to.size());
    qsizetype after = 0;
    while (after < shorter && from[from.size() - 1 - after] == to[to.size() - 1 - after])
        ++after;
    // Limited to what the end match left over, so no character counts twice: "1 apps" to "11 apps"
    // has an empty before and leaving, and entering is "1".
    qsizetype before = 0;
    while (before < shorter - after && from[before] == to[before])
        ++before;
    return {to.left(before), from.mid(before, from.size() - before - after),
            to.mid(before, to.size() - before - after), to.right(after)};
}

void RollingCount::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setClipRect(rect());
    p.setPen(Theme::secondary(palette()));
    const QFontMetricsF metrics(font());
    const qreal t = m_roll.value();
    const qreal h = height();
    const auto draw = [&](const QString& text, qreal x, qreal offset, qreal opacity) {
        if (opacity <= 0 || text.isEmpty()) return;
        p.setOpacity(std::min(opacity, 1.0));
        p.drawText(QRectF(x, offset, width() - x, h), Qt::AlignLeft | Qt::AlignVCenter, text);
    };
    // Also covers a spring that overshoots 1, which shows the finished text.
    if (t >= 1) {
        draw(m_text, 0, 0, 1);
        return;
    }
    const Change c = change(m_previous, m_text);
    const qreal start = metrics.horizontalAdvance(c.before);
    const qreal oldWidth = metrics.horizontalAdvance(c.leaving);
    const qreal newWidth = metrics.horizontalAdvance(c.entering);
    draw(c.before, 0, 0, 1);
    // At t = 0.25 the old characters are a quarter of the height up at opacity 0.75, the new ones
    // three quarters down at 0.25. The clip hides what leaves the widget.
    draw(c.leaving, start, -t * h, 1 - t);
    draw(c.entering, start, (1 - t) * h, t);
    // What follows the rolling characters moves over as their width changes.
    draw(c.after, start + oldWidth + (newWidth - oldWidth) * std::clamp(t, 0.0, 1.0), 0, 1);
}
