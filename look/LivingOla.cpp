#include "look/LivingOla.h"

#include "look/OlaGlyph.h"
#include "look/SpringAnimation.h"
#include "platform/Platform.h"

#include <QDateTime>
#include <QPainter>
#include <cmath>
#include <numbers>

QList<qreal> olaWaveLifts(double seconds, double every) {
    namespace m = Metrics::ola;
    const double p = every > 0 ? std::fmod(seconds, every) : 0;
    QList<qreal> lifts;
    for (int k = 0; k < m::tiles; ++k) {
        const double x = m::waveSpeed * (p - m::waveStagger * k);
        lifts.append(x > 0 && x < 1 ? m::waveAmplitude * std::sin(std::numbers::pi * x) : 0.0);
    }
    return lifts;
}

OlaWave::OlaWave(double every, QObject* parent) : QObject(parent), m_every(every) {
    m_timer.setInterval(Metrics::ola::frameInterval);
    connect(&m_timer, &QTimer::timeout, this, &OlaWave::tick);
}

QList<qreal> OlaWave::lifts() const {
    if (motionReduced()) return QList<qreal>(Metrics::ola::tiles, 0.0);
    const QDateTime now =
        platform::installed() ? platform::current().clock->wallNow() : QDateTime::currentDateTimeUtc();
    return olaWaveLifts(double(now.toMSecsSinceEpoch()) / 1000.0, m_every);
}

void OlaWave::setRunning(bool running) {
    if (running && !motionReduced()) {
        // The mark shown now is drawn as it stands; the first frame is the first change from it.
        if (!m_timer.isActive()) m_shown = lifts();
        m_timer.start();
    } else {
        m_timer.stop();
    }
}

void OlaWave::tick() {
    // The setting can change while the mark is on screen; it then stops at rest.
    if (motionReduced()) m_timer.stop();
    // Between two waves the mark rests, and a frame would only draw it again as it stands.
    QList<qreal> now = lifts();
    if (now == m_shown) return;
    m_shown = std::move(now);
    emit frame();
}

LivingOla::LivingOla(QWidget* parent, QBrush style, double every)
    : QWidget(parent), m_style(std::move(style)), m_wave(every, this) {
    setAttribute(Qt::WA_TranslucentBackground);
    connect(&m_wave, &OlaWave::frame, this, qOverload<>(&QWidget::update));
}

QSize LivingOla::sizeHint() const {
    namespace m = Metrics::ola;
    return QSizeF(m::unitsWide * m::hintUnit, m::unitsHigh * m::hintUnit).toSize();
}

void LivingOla::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(m_style);
    p.drawPath(OlaGlyph{m_wave.lifts(), Metrics::ola::brandRaisedTile}.path(rect()));
}

void LivingOla::showEvent(QShowEvent*) {
    m_wave.setRunning(true);
}
void LivingOla::hideEvent(QHideEvent*) {
    m_wave.setRunning(false);
}
