#include "look/LivingOla.h"

#include "look/OlaGlyph.h"
#include "look/SpringAnimation.h"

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

double olaUntilNextWave(double seconds, double every) {
    if (every <= 0) return 0;
    return every - std::fmod(seconds, every);
}

bool olaWaveUnderWay(double seconds, double every) {
    namespace m = Metrics::ola;
    if (every <= 0) return false;
    // From the first tile's start to the last tile's fall: at its very start every lift is still 0.
    return std::fmod(seconds, every) < 1 / m::waveSpeed + m::waveStagger * (m::tiles - 1);
}

OlaWave::OlaWave(double every, QObject* parent) : QObject(parent), m_every(every) {}

double OlaWave::wallSeconds() const {
    return double(platform::AnimationDriver::instance().wallNow().toMSecsSinceEpoch()) / 1000.0;
}

QList<qreal> OlaWave::lifts() const {
    if (motionReduced()) return QList<qreal>(Metrics::ola::tiles, 0.0);
    return olaWaveLifts(wallSeconds(), m_every);
}

void OlaWave::setRunning(bool running) {
    if (running && !motionReduced()) {
        // The mark shown now is drawn as it stands; the first frame is the first change from it.
        if (!isTicking()) m_shown = lifts();
        startTicking();
    } else {
        stopTicking();
    }
}

void OlaWave::tick(std::chrono::nanoseconds now) {
    // The setting can change while the mark is on screen; it then stops at rest.
    if (motionReduced()) stopTicking();
    QList<qreal> lifted = lifts();
    // Between two waves the mark rests: no frame until the next one starts.
    if (!olaWaveUnderWay(wallSeconds(), m_every) && isTicking()) {
        m_nextFrame = now + std::chrono::duration_cast<std::chrono::nanoseconds>(
                                std::chrono::duration<double>(olaUntilNextWave(wallSeconds(), m_every)));
    } else {
        // Its frames keep their rate on the driver's: each follows from the last one due.
        m_nextFrame += Metrics::ola::frameInterval;
        if (m_nextFrame < now) m_nextFrame = now + Metrics::ola::frameInterval;
    }
    nextTickAt(m_nextFrame);
    if (lifted == m_shown) return;
    m_shown = std::move(lifted);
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
