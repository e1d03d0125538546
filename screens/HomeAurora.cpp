#include "screens/HomeAurora.h"

#include "look/Blur.h"
#include "look/Layer.h"
#include "look/Metrics.h"
#include "look/Theme.h"

#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace m = Metrics::homeAurora;

AuroraCentres AuroraCentres::at(double t, const QSizeF& size) {
    const qreal w = size.width();
    const qreal h = size.height();
    return {
        {w * (0.22 + 0.06 * std::sin(0.13 * t)), h * (0.35 + 0.08 * std::cos(0.11 * t))},
        {w * (0.72 + 0.07 * std::cos(0.09 * t)), h * (0.25 + 0.07 * std::sin(0.12 * t))},
    };
}

namespace {

struct CircleLook {
    qreal diameter;
    qreal blur;
    qreal opacity;
    QColor colour;
};

const CircleLook& circleLook(int circle) {
    static const CircleLook looks[] = {
        {m::firstDiameter, m::firstBlur, m::firstOpacity, Theme::deepViolet},
        {m::secondDiameter, m::secondBlur, m::secondOpacity, Theme::lilac},
    };
    return looks[circle == 0 ? 0 : 1];
}

QPointF centreOf(const AuroraCentres& at, int circle) {
    return circle == 0 ? at.first : at.second;
}

// A premultiplied pixel with each of its channels scaled by `alpha` of 255, rounded: the four channels
// spread over the 16-bit lanes of one word, so that one multiplication scales them all.
quint32 scaled(quint32 pixel, quint64 alpha) {
    constexpr quint64 lanes = 0x00ff00ff00ff00ffULL;
    quint64 x = ((quint64(pixel) << 24) | pixel) & lanes;
    x *= alpha;
    x = ((x + ((x >> 8) & lanes) + 0x0080008000800080ULL) >> 8) & lanes;
    return quint32(x | (x >> 24));
}

} // namespace

qreal HomeAurora::redrawStep(int circle) {
    const CircleLook& look = circleLook(circle);
    const qreal sigma = look.blur * Metrics::blurSigmaPerRadius;
    return std::sqrt(2 * std::numbers::pi) * sigma / (255 * look.opacity);
}

QRect HomeAurora::reach(int circle, const QPointF& centre) {
    const CircleLook& look = circleLook(circle);
    // The blurred image's own margin, and a pixel more each way for its placing on whole pixels.
    const qreal half = look.diameter / 2 + blurMargin(look.blur) + 1;
    return QRectF(centre.x() - half, centre.y() - half, 2 * half + 1, 2 * half + 1).toAlignedRect();
}

void HomeAurora::compose(QImage& frame, const QRect& area, const AuroraCentres& at, const QSizeF& size,
                         qreal dpr) {
    const QRect pixels = area & frame.rect();
    if (pixels.isEmpty()) return;
    QPainter p(&frame);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.fillRect(pixels, Qt::transparent);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.setClipRect(pixels);
    for (int circle = 0; circle < 2; ++circle) {
        const CircleLook& look = circleLook(circle);
        // The blurred circle is the same drawing wherever it stands: made once, then moved.
        const QRectF bounds(-look.diameter / 2, -look.diameter / 2, look.diameter, look.diameter);
        QPointF corner;
        const QImage* blurred = blurredImage(
            QStringLiteral("aurora|%1").arg(look.colour.name(QColor::HexArgb)), bounds, look.blur, dpr,
            [bounds, colour = look.colour](QPainter& c) {
                c.setPen(Qt::NoPen);
                c.setBrush(colour);
                c.drawEllipse(bounds);
            },
            sharedBlurCache(), &corner);
        if (!blurred) continue;
        // Its pixels as they are, laid on whole pixels of the frame: no filtering, and no worker threads
        // for a large filtered draw at every frame. Half a pixel off is far below a level of the band.
        const QImage devicePixels(blurred->constBits(), blurred->width(), blurred->height(),
                                  blurred->bytesPerLine(), blurred->format());
        const QPointF place = (centreOf(at, circle) + corner) * dpr;
        p.setOpacity(look.opacity);
        p.drawImage(QPoint(qRound(place.x()), qRound(place.y())), devicePixels);
    }
    p.end();
    // Full at the top edge, nothing at the bottom one, as a vertical gradient mask draws it: row by row.
    const qreal height = size.height() * dpr;
    for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
        const qreal opacity = 1 - (y + 0.5) / height;
        const auto alpha = quint64(qBound(0, int(std::lround(255 * opacity)), 255));
        auto* row = reinterpret_cast<quint32*>(frame.scanLine(y));
        for (int x = pixels.left(); x <= pixels.right(); ++x)
            row[x] = scaled(row[x], alpha);
    }
}

HomeAurora::HomeAurora(QWidget* parent) : QWidget(parent), m_clock(m::frameInterval, this) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_TranslucentBackground);
    connect(&m_clock, &SceneClock::frame, this, &HomeAurora::advance);
}

void HomeAurora::advance() {
    const double seconds = m_clock.seconds();
    const AuroraCentres now = AuroraCentres::at(seconds, size());
    // Held still, the circles go to their resting places however near they are.
    const bool resting = seconds == 0;
    QRect changed;
    for (int circle = 0; circle < 2; ++circle) {
        const QPointF from = centreOf(m_shown, circle);
        const QPointF to = centreOf(now, circle);
        const QPointF drift = to - from;
        const qreal most = std::max(std::abs(drift.x()), std::abs(drift.y()));
        if (most == 0 || (!resting && most < redrawStep(circle))) continue;
        changed |= reach(circle, from) | reach(circle, to);
        (circle == 0 ? m_shown.first : m_shown.second) = to;
    }
    changed &= rect();
    if (changed.isEmpty()) return;
    m_stale += changed;
    update(changed);
}

void HomeAurora::restart() {
    m_shown = centres();
    m_stale = rect();
    update();
}

AuroraCentres HomeAurora::centres() const {
    return AuroraCentres::at(m_clock.seconds(), size());
}

void HomeAurora::paintEvent(QPaintEvent* event) {
    if (size().isEmpty()) return;
    QPainter p(this);
    const qreal dpr = targetPixelRatio(p);
    const QSize pixels = (QSizeF(size()) * dpr).toSize();
    if (m_frame.size() != pixels || m_frameRatio != dpr) {
        m_frame = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        m_frameRatio = dpr;
        m_stale = rect();
    }
    const QRegion due = m_stale & event->region();
    if (!due.isEmpty()) {
        ++m_framesComposed;
        for (const QRect& area : due)
            compose(m_frame, QRectF(QPointF(area.topLeft()) * dpr, QSizeF(area.size()) * dpr).toAlignedRect(),
                    m_shown, size(), dpr);
        m_stale -= due;
    }
    copyExposed(p, event->region(), m_frame, dpr);
}

void HomeAurora::showEvent(QShowEvent*) {
    m_clock.start();
    restart();
}

void HomeAurora::hideEvent(QHideEvent*) {
    m_clock.stop();
    // Composed again when it comes back; a hidden screen keeps no band.
    m_frame = QImage();
}

void HomeAurora::resizeEvent(QResizeEvent*) {
    // The circles' places follow the size.
    restart();
}
