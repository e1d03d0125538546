#include "screens/HomeAurora.h"

#include "look/Blur.h"
#include "look/Layer.h"
#include "look/Theme.h"

#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace m = Metrics::homeAurora;

AuroraCentres AuroraCentres::at(double t, const QSizeF& size) {
    const qreal w = size.width();
    const qreal h = size.height();
    return {
        {w * (0.22 + 0.06 * std::sin(0.13 * t)), h * (0.35 + 0.08 * std::cos(0.11 * t))},
        {w * (0.72 + 0.07 * std::cos(0.09 * t)), h * (0.25 + 0.07 * std::sin(0.12 * t))},
    };
}

HomeAurora::HomeAurora(QWidget* parent) : QWidget(parent), m_clock(m::frameInterval, this) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_TranslucentBackground);
    connect(&m_clock, &SceneClock::frame, this, &HomeAurora::advance);
}

void HomeAurora::advance() {
    const double seconds = m_clock.seconds();
    if (!m_frame.isNull()) {
        // The circles drift a few points a second: a tick that moves neither by a whole device pixel
        // would draw the band as it stands, and everything over it again.
        const AuroraCentres shown = AuroraCentres::at(m_seconds, size());
        const AuroraCentres now = AuroraCentres::at(seconds, size());
        const QPointF moved[] = {now.first - shown.first, now.second - shown.second};
        qreal most = 0;
        for (const QPointF& d : moved)
            most = std::max({most, std::abs(d.x()), std::abs(d.y())});
        if (most * devicePixelRatioF() < 1) return;
    }
    m_seconds = seconds;
    m_frameStale = true;
    update();
}

AuroraCentres HomeAurora::centres() const {
    return AuroraCentres::at(m_clock.seconds(), size());
}

namespace {

void paintCircle(QPainter& painter, const QPointF& centre, qreal diameter, qreal blur, const QColor& color,
                 qreal opacity) {
    QRectF circle(0, 0, diameter, diameter);
    circle.moveCenter(centre);
    painter.save();
    painter.setOpacity(opacity);
    // The blurred circle is the same drawing wherever it stands: made once, then moved.
    paintBlurred(painter, QStringLiteral("aurora|%1").arg(color.name(QColor::HexArgb)), circle, blur,
                 [circle, color](QPainter& p) {
                     p.setPen(Qt::NoPen);
                     p.setBrush(color);
                     p.drawEllipse(circle);
                 });
    painter.restore();
}

} // namespace

void HomeAurora::compose(qreal dpr) {
    if (!prepareFrame(m_frame, size(), dpr, m_frameStale)) return;
    ++m_framesComposed;
    QPainter layer(&m_frame);
    layer.setRenderHint(QPainter::Antialiasing);
    const AuroraCentres at = AuroraCentres::at(m_seconds, size());
    paintCircle(layer, at.first, m::firstDiameter, m::firstBlur, Theme::deepViolet, m::firstOpacity);
    paintCircle(layer, at.second, m::secondDiameter, m::secondBlur, Theme::lilac, m::secondOpacity);
    // Full at the top edge, nothing at the bottom one.
    QLinearGradient fade(0, 0, 0, height());
    fade.setColorAt(0, Qt::black);
    fade.setColorAt(1, Qt::transparent);
    layer.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    layer.fillRect(QRectF(rect()), fade);
}

void HomeAurora::paintEvent(QPaintEvent* event) {
    if (size().isEmpty()) return;
    QPainter p(this);
    const qreal dpr = targetPixelRatio(p);
    compose(dpr);
    const QRect area = event->rect();
    p.drawImage(area, m_frame, QRectF(QPointF(area.topLeft()) * dpr, QSizeF(area.size()) * dpr));
}

void HomeAurora::showEvent(QShowEvent*) {
    m_clock.start();
    advance();
}

void HomeAurora::hideEvent(QHideEvent*) {
    m_clock.stop();
    // Composed again when it comes back; a hidden screen keeps no band.
    m_frame = QImage();
}
