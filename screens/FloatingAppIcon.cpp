#include "screens/FloatingAppIcon.h"

#include "look/AppIconView.h"
#include "look/Blur.h"
#include "look/Glass.h"
#include "look/Layer.h"
#include "look/Metrics.h"
#include "look/OlaGlyph.h"
#include "look/SpringAnimation.h"
#include "look/Squircle.h"
#include "look/Theme.h"

#include <QGuiApplication>
#include <QIcon>
#include <QPaintEvent>
#include <QPainter>
#include <QTransform>
#include <cmath>

namespace m = Metrics::floatingIcon;

SceneClock::SceneClock(std::chrono::milliseconds interval, QObject* parent)
    : QObject(parent), m_interval(interval) {
    m_timer.setInterval(interval);
    connect(&m_timer, &platform::FrameTimer::timeout, this, &SceneClock::tick);
}

std::chrono::nanoseconds SceneClock::now() {
    return platform::AnimationDriver::instance().now();
}

void SceneClock::start() {
    if (!m_origin) m_origin = now();
    setWatching(motionReduced());
    m_timer.start();
}

void SceneClock::setWatching(bool watching) {
    m_watching = watching;
    m_timer.setInterval(watching ? Metrics::floatingIcon::motionWatchInterval : m_interval);
}

void SceneClock::stop() {
    m_timer.stop();
}

double SceneClock::seconds() const {
    if (!m_origin || motionReduced()) return 0;
    return std::chrono::duration<double>(now() - *m_origin).count();
}

void SceneClock::tick() {
    // The setting can change while the view is on screen: the view then stands still at its resting
    // place, drawn once, and moves on from where the time has come when the setting turns off.
    const bool reduced = motionReduced();
    if (reduced == m_watching) {
        if (!reduced) emit frame();
        return;
    }
    setWatching(reduced);
    emit frame();
}

FloatingIconPose FloatingIconPose::at(double seconds, bool reduceMotion) {
    const double t = reduceMotion ? 0 : seconds;
    const qreal breath = std::sin(m::liftSpeed * t);
    return {
        reduceMotion ? 0.0 : m::liftAmplitude * breath,
        reduceMotion ? 0.0 : m::tiltAmplitude * std::sin(m::tiltSpeed * t),
        m::shadowBaseOpacity + m::shadowBreath * breath,
    };
}

FloatingAppIcon::FloatingAppIcon(QWidget* parent) : QWidget(parent), m_clock(m::frameInterval, this) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_TranslucentBackground);
    connect(&m_clock, &SceneClock::frame, this, &FloatingAppIcon::advance);
}

void FloatingAppIcon::advance() {
    const FloatingIconPose now = pose();
    if (!m_frame.isNull()) {
        // The icon bobs a few points a second and its tilt hardly moves its edges: a tick that moves no
        // corner of it by a quarter of a device pixel and changes its shadow by less than a hundredth
        // would draw it as it stands, and what lies under it again.
        const QRectF frame = iconRect();
        const QTransform shown = placing(m_shown), next = placing(now);
        qreal moved = 0;
        for (const QPointF& corner :
             {frame.topLeft(), frame.topRight(), frame.bottomLeft(), frame.bottomRight()}) {
            const QPointF d =
                next.map(corner + QPointF(0, now.lift)) - shown.map(corner + QPointF(0, m_shown.lift));
            moved = std::max({moved, std::abs(d.x()), std::abs(d.y())});
        }
        if (moved * devicePixelRatioF() < m::redrawMove &&
            std::abs(now.shadowOpacity - m_shown.shadowOpacity) < m::redrawShadow)
            return;
    }
    // Only where the icon and its shadow were and are now changes.
    const QRect changed =
        (drawnArea(m_shown) | drawnArea(now)).toAlignedRect().adjusted(-1, -1, 1, 1) & rect();
    m_shown = now;
    m_frameStale = true;
    update(changed);
}

QTransform FloatingAppIcon::placing(const FloatingIconPose& pose) const {
    const QPointF centre = iconRect().center();
    QTransform place;
    place.translate(centre.x(), centre.y());
    place.scale(m_scale, m_scale);
    place.rotate(pose.tilt, Qt::YAxis);
    place.translate(-centre.x(), -centre.y());
    return place;
}

QRectF FloatingAppIcon::drawnArea(const FloatingIconPose& pose) const {
    const QRectF lifted = iconRect().translated(0, pose.lift);
    // The blurred shadow's margin, and the pixel its image rounds up to.
    const qreal margin = blurMargin(m::shadowRadius) + 1;
    const QRectF shadow = lifted.translated(0, m::shadowOffsetY - m::shadowFollow * pose.lift)
                              .adjusted(-margin, -margin, margin, margin);
    const QTransform place = placing(pose);
    return place.mapRect(lifted) | place.mapRect(shadow);
}

int FloatingAppIcon::shadowRoom() {
    return int(std::ceil(blurMargin(m::shadowRadius) + m::shadowOffsetY + m::liftAmplitude));
}

void FloatingAppIcon::setFrame(const QRect& frame) {
    const int room = shadowRoom();
    setGeometry(frame.adjusted(-room, -room, room, room));
}

QRectF FloatingAppIcon::iconRect() const {
    const qreal room = shadowRoom();
    return QRectF(rect()).adjusted(room, room, -room, -room);
}

void FloatingAppIcon::setPresence(qreal scale, qreal opacity) {
    if (m_scale == scale && m_opacity == opacity) return;
    m_scale = scale;
    m_opacity = opacity;
    m_frameStale = true;
    update();
}

FloatingIconPose FloatingAppIcon::pose() const {
    return FloatingIconPose::at(m_clock.seconds(), motionReduced());
}

QImage FloatingAppIcon::applicationIcon(int side) {
    const QIcon own = QGuiApplication::windowIcon();
    if (!own.isNull()) return own.pixmap(side, side).toImage();
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF square(0, 0, side, side);
    QLinearGradient fill =
        Theme::topLeadingToBottomTrailing({Theme::violet, Theme::deepViolet, Theme::backdropBase});
    p.fillPath(roundedRect(square, m::fallbackRadius * side), fill);
    const qreal markWidth = m::fallbackMark * side;
    const qreal markHeight = markWidth * Metrics::ola::unitsHigh / Metrics::ola::unitsWide;
    const QRectF markRect((side - markWidth) / 2, (side - markHeight) / 2, markWidth, markHeight);
    p.fillPath(OlaGlyph{{}, Metrics::ola::brandRaisedTile}.path(markRect), Qt::white);
    return image;
}

void FloatingAppIcon::draw(qreal dpr) {
    if (!prepareFrame(m_frame, size(), dpr, m_frameStale)) return;
    ++m_framesDrawn;

    const QRectF frame = iconRect();
    const int side = int(std::ceil(qMax(frame.width(), frame.height()) * dpr));
    if (m_icon.isNull() || m_icon.width() != side) m_icon = applicationIcon(side);
    const QRectF iconArea = AppIconView::fitted(QSizeF(m_icon.size()), frame);
    const FloatingIconPose now = m_shown;

    QPainter p(&m_frame);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setOpacity(m_opacity);
    p.setTransform(placing(now));

    // The shadow is the icon's own outline in deep violet; it stays nearer while the icon sinks.
    const QRectF lifted = iconArea.translated(0, now.lift);
    const QRectF shadow = lifted.translated(0, m::shadowOffsetY - m::shadowFollow * now.lift);
    const QImage icon = m_icon;
    QPointF at;
    const QImage* blurred = blurredImage(
        QStringLiteral("floating-icon-shadow|%1").arg(icon.cacheKey()), shadow, m::shadowRadius, dpr,
        [&icon, shadow](QPainter& s) {
            s.drawImage(shadow, icon);
            s.setCompositionMode(QPainter::CompositionMode_SourceIn);
            s.fillRect(shadow, Theme::deepViolet);
        },
        sharedBlurCache(), &at);
    if (blurred) {
        p.save();
        p.setOpacity(p.opacity() * now.shadowOpacity);
        if (m_scale == 1) {
            paintShadowUpright(p, *blurred, at, dpr);
        } else {
            p.drawImage(at, *blurred);
        }
        p.restore();
    }
    p.drawImage(lifted, m_icon);
}

void FloatingAppIcon::paintShadowUpright(QPainter& p, const QImage& blurred, const QPointF& at, qreal dpr) {
    // A few degrees of tilt move the soft shadow's edges by less than half a pixel, and only its bob
    // moves it on: it is drawn upright, copied on whole pixels from the nearest of its placings down a
    // pixel, instead of filtered through the turn at every frame.
    if (blurred.cacheKey() != m_phasesOf) {
        // Its pixels as they are, read as device pixels.
        const QImage pixels(blurred.constBits(), blurred.width(), blurred.height(), blurred.bytesPerLine(),
                            blurred.format());
        for (int phase = 0; phase < m::shadowPhases; ++phase) {
            QImage& placed = m_shadowPhases[std::size_t(phase)];
            placed = QImage(blurred.width(), blurred.height() + 1, QImage::Format_ARGB32_Premultiplied);
            placed.fill(Qt::transparent);
            QPainter s(&placed);
            s.setRenderHint(QPainter::SmoothPixmapTransform);
            s.drawImage(QPointF(0, qreal(phase) / m::shadowPhases), pixels);
        }
        m_phasesOf = blurred.cacheKey();
    }
    const QPointF device = at * dpr;
    int top = int(std::floor(device.y()));
    int phase = qRound((device.y() - top) * m::shadowPhases);
    if (phase == m::shadowPhases) {
        ++top;
        phase = 0;
    }
    p.setWorldTransform(QTransform::fromScale(1 / dpr, 1 / dpr));
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    p.drawImage(QPoint(qRound(device.x()), top), m_shadowPhases[std::size_t(phase)]);
}

void FloatingAppIcon::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    const qreal dpr = targetPixelRatio(p);
    draw(dpr);
    copyExposed(p, event->region(), m_frame, dpr);
}

void FloatingAppIcon::showEvent(QShowEvent*) {
    m_clock.start();
    advance();
}

void FloatingAppIcon::hideEvent(QHideEvent*) {
    m_clock.stop();
    m_frame = QImage();
    m_shadowPhases = {};
    m_phasesOf = 0;
}
