#include "screens/HomeAurora.h"

#include "look/Blur.h"
#include "look/Layer.h"
#include "look/Theme.h"

#include <QPainter>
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
    connect(&m_clock, &SceneClock::frame, this, qOverload<>(&QWidget::update));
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

void HomeAurora::paintEvent(QPaintEvent*) {
    if (size().isEmpty()) return;
    QPainter p(this);
    const qreal dpr = targetPixelRatio(p);
    QImage band((QSizeF(size()) * dpr).toSize(), QImage::Format_ARGB32_Premultiplied);
    band.setDevicePixelRatio(dpr);
    band.fill(Qt::transparent);
    {
        QPainter layer(&band);
        layer.setRenderHint(QPainter::Antialiasing);
        const AuroraCentres at = centres();
        paintCircle(layer, at.first, m::firstDiameter, m::firstBlur, Theme::deepViolet, m::firstOpacity);
        paintCircle(layer, at.second, m::secondDiameter, m::secondBlur, Theme::lilac, m::secondOpacity);
        // Full at the top edge, nothing at the bottom one.
        QLinearGradient fade(0, 0, 0, height());
        fade.setColorAt(0, Qt::black);
        fade.setColorAt(1, Qt::transparent);
        layer.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        layer.fillRect(QRectF(rect()), fade);
    }
    p.drawImage(QPointF(0, 0), band);
}

void HomeAurora::showEvent(QShowEvent*) {
    m_clock.start();
}

void HomeAurora::hideEvent(QHideEvent*) {
    m_clock.stop();
}
