#include "hud/Trail.h"

#include "look/Blur.h"
#include "look/Layer.h"
#include "look/Theme.h"
#include "look/WindowForm.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

namespace m = Metrics::trail;

TrailGeometry TrailGeometry::at(QSizeF canvas, double t, bool done, bool reduceMotion) {
    const qreal w = canvas.width(), h = canvas.height();
    const qreal grown = std::min(std::max(t, 0.0) / m::growSeconds, 1.0);
    const qreal length = std::min(m::lengthFactor * w, m::maxLength);
    const qreal half = reduceMotion ? 0.5 : 0.5 * grown;
    const qreal x0 = (w - length) / 2;
    TrailGeometry g{m::lineY * h,
                    x0,
                    length,
                    x0 + length * (0.5 - half),
                    x0 + length * (0.5 + half),
                    std::nullopt,
                    done ? m::outerDoneOpacity : m::outerOpacity};
    if (!done && !reduceMotion) {
        const double swing = (std::sin(m::lightSpeed * t - std::numbers::pi / 2) + 1) / 2;
        g.lightX = x0 + length * (m::lightStart + m::lightSpan * swing);
    }
    return g;
}

Trail::Trail(QWidget* parent) : QWidget(parent), m_tint(Theme::brandPair) {
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_timer.setInterval(m::frameInterval);
    connect(&m_timer, &platform::FrameTimer::timeout, this, [this] {
        // Where the line changed since the last frame: it and its light as they were and as they are.
        const QRect now = movingArea();
        update(m_movingArea.united(now));
        m_movingArea = now;
        updateTimer();
    });
}

void Trail::setTint(const QList<QColor>& tint) {
    if (m_tint == tint || tint.isEmpty()) return;
    m_tint = tint;
    update(drawnArea());
}

void Trail::setStartedAt(std::chrono::nanoseconds startedAt) {
    if (m_startedAt == startedAt) return;
    m_startedAt = startedAt;
    update(drawnArea());
    updateTimer();
}

void Trail::setDone(bool done) {
    if (m_done == done) return;
    m_done = done;
    update(drawnArea());
    updateTimer();
}

void Trail::setReduceMotion(bool reduceMotion) {
    if (m_reduceMotion == reduceMotion) return;
    m_reduceMotion = reduceMotion;
    update(drawnArea());
    updateTimer();
}

void Trail::setOpacity(qreal opacity) {
    // Held in 255ths, as fine as a pixel can show: the long tail of the entrance's spring would otherwise
    // repaint the whole line at every step for changes no pixel shows.
    const qreal level = std::round(qBound(0.0, opacity, 1.0) * 255) / 255;
    if (m_opacity == level) return;
    m_opacity = level;
    update(drawnArea());
}

double Trail::elapsed() const {
    return std::chrono::duration<double>(platform::AnimationDriver::instance().now() - m_startedAt).count();
}

QRect Trail::movingArea() const {
    const TrailGeometry g = TrailGeometry::at(size(), elapsed(), m_done, m_reduceMotion);
    // While it grows the whole line changes; once grown only the light travels.
    if (elapsed() < m::growSeconds || !g.lightX) return drawnArea();
    const qreal across = m::haloWidth / 2 + blurMargin(m::haloBlur) + 1;
    const qreal down = m::haloHeight / 2 + blurMargin(m::haloBlur) + 1;
    return QRectF(*g.lightX - across, g.y - down, 2 * across, 2 * down).toAlignedRect();
}

namespace {

// How far the glows reach past the ends of the segment they soften.
qreal glowReach() {
    return std::max(m::outerWidth / 2 + blurMargin(m::outerBlur),
                    m::innerWidth / 2 + blurMargin(m::innerBlur)) +
           1;
}

} // namespace

QRect Trail::drawnArea() const {
    const TrailGeometry g = TrailGeometry::at(size(), 0, false, true);
    // The widest glow and the light's halo reach furthest past the line; the light never leaves it.
    const qreal across = std::max(glowReach(), m::haloWidth / 2 + blurMargin(m::haloBlur) + 1);
    const qreal down =
        std::max({m::outerWidth / 2 + blurMargin(m::outerBlur), m::innerWidth / 2 + blurMargin(m::innerBlur),
                  m::haloHeight / 2 + blurMargin(m::haloBlur)}) +
        1;
    return QRectF(g.x0 - across, g.y - down, g.length + 2 * across, 2 * down)
        .toAlignedRect()
        .intersected(rect());
}

bool Trail::moves() const {
    if (m_reduceMotion) return false;
    // Once the line has grown, only the light moves, and it stops when the work is done.
    return !m_done || elapsed() < m::growSeconds;
}

void Trail::updateTimer() {
    if (isVisible() && moves()) {
        if (!m_timer.isActive()) m_timer.start();
    } else {
        m_timer.stop();
    }
}

void Trail::showEvent(QShowEvent*) {
    updateTimer();
}
void Trail::hideEvent(QHideEvent*) {
    m_timer.stop();
    // The line shows only while a switch runs; its glows are made again for the next one.
    m_blurs.clear();
    m_lineShape.reset();
    m_keptRows.reset();
    m_glowImages.clear();
    m_halo.reset();
    m_lightShapes.reset();
}

namespace {

// Which pixels of the whole line stay kept as its opacity falls: for each, 256 less the least opacity (in
// 255ths) at which the line's three layers, laid one over another as painting does, still leave it at least
// half opaque; 0 for one never kept. The outline at opacity `o` is then keptRegion(.., 256 - o).
QImage keptFromOpacity(const std::array<QImage, 3>& layers) {
    const qreal kept = qreal(Metrics::windowForm::keptAlpha) / 255;
    QImage levels(layers[0].size(), QImage::Format_ARGB32_Premultiplied);
    levels.fill(Qt::transparent);
    for (int y = 0; y < levels.height(); ++y) {
        const auto* outer = reinterpret_cast<const QRgb*>(layers[0].constScanLine(y));
        const auto* inner = reinterpret_cast<const QRgb*>(layers[1].constScanLine(y));
        const auto* core = reinterpret_cast<const QRgb*>(layers[2].constScanLine(y));
        auto* out = reinterpret_cast<QRgb*>(levels.scanLine(y));
        // Along the line most pixels are laid from the same three alphas as the one before them, or from
        // nearly the same, kept from a level or two apart: the search starts from the last level found.
        QRgb last = 0;
        int lastLevel = 0;
        std::array<int, 3> lastAlphas{-1, -1, -1};
        for (int x = 0; x < levels.width(); ++x) {
            const std::array<int, 3> alphas{qAlpha(outer[x]), qAlpha(inner[x]), qAlpha(core[x])};
            if (alphas == lastAlphas) {
                out[x] = last;
                continue;
            }
            lastAlphas = alphas;
            last = 0;
            auto laid = [&](int level) {
                const qreal o = level / 255.0;
                return 1 - (1 - o * alphas[0] / 255) * (1 - o * alphas[1] / 255) * (1 - o * alphas[2] / 255);
            };
            if (laid(255) < kept) continue;
            int low = 1, high = 255; // the first level that keeps it lies between
            if (lastLevel > 0) {
                if (laid(lastLevel) >= kept) {
                    high = lastLevel;
                    if (lastLevel > 1 && laid(lastLevel - 1) >= kept)
                        high = lastLevel - 1;
                    else
                        low = lastLevel;
                } else {
                    low = lastLevel + 1;
                    if (laid(low) < kept)
                        ++low;
                    else
                        high = low;
                }
            }
            while (low < high) {
                const int mid = (low + high) / 2;
                if (laid(mid) >= kept)
                    high = mid;
                else
                    low = mid + 1;
            }
            lastLevel = low;
            last = out[x] = qRgba(0, 0, 0, 256 - low);
        }
    }
    return levels;
}

} // namespace

QRect Trail::keptRows(const TrailGeometry& g, const QRect& bounds) {
    const LineShape::Key key{size(), g.outerOpacity, m_tint};
    if (!m_keptRows || m_keptRows->key != key) {
        // A glow's pixel is never more opaque than the most opaque of its blurred line's, a line of it
        // either way for where its place rounds to; the core may be wholly opaque on its own lines.
        const QRect area = drawnArea();
        std::vector<double> clear(size_t(std::max(area.height(), 0)), 1.0); // what shows through
        auto through = [&](qreal width, qreal blur, qreal glowOpacity) {
            QPointF at;
            const QImage image = glowImage(g, width, blur, 1, &at);
            if (image.isNull()) {
                std::fill(clear.begin(), clear.end(), 0.0);
                return;
            }
            std::vector<int> most(size_t(image.height()), 0);
            const int columns = image.width();
            for (int y = 0; y < image.height(); ++y) {
                const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
                QRgb alpha = 0;
                for (int x = 0; x < columns; ++x)
                    alpha = std::max(alpha, line[x] & 0xff000000);
                most[size_t(y)] = qAlpha(alpha);
            }
            const int top = int(std::floor(at.y()));
            for (int y = 0; y < area.height(); ++y) {
                int alpha = 0;
                for (int j = area.top() + y - top - 1; j <= area.top() + y - top + 1; ++j)
                    if (j >= 0 && j < image.height()) alpha = std::max(alpha, most[size_t(j)]);
                clear[size_t(y)] *= 1 - glowOpacity * alpha / 255;
            }
        };
        through(m::outerWidth, m::outerBlur, g.outerOpacity);
        through(m::innerWidth, m::innerBlur, m::innerOpacity);
        // A few levels short of half, for the rounding of the layers as they are laid.
        const double kept = (Metrics::windowForm::keptAlpha - 3) / 255.0;
        const qreal coreReach = m::coreWidth / 2 + 1;
        int top = area.bottom() + 1, bottom = area.top() - 1;
        for (int y = 0; y < area.height(); ++y) {
            const qreal centre = area.top() + y + 0.5;
            const bool core = std::abs(centre - g.y) <= coreReach;
            if (!core && 1 - clear[size_t(y)] < kept) continue;
            top = std::min(top, area.top() + y);
            bottom = std::max(bottom, area.top() + y);
        }
        m_keptRows = KeptRows{key, top, bottom};
    }
    return QRect(bounds.left(), m_keptRows->top, bounds.width(), m_keptRows->bottom - m_keptRows->top + 1)
        .intersected(bounds);
}

QRegion Trail::keptShape() {
    const TrailGeometry g = TrailGeometry::at(size(), elapsed(), m_done, m_reduceMotion);
    if (g.to <= g.from || m_opacity <= 0 || m_tint.isEmpty()) return {};
    auto drawnOver = [&](const QRect& bounds, auto paint) {
        QImage drawn(bounds.size(), QImage::Format_ARGB32_Premultiplied);
        drawn.fill(Qt::transparent);
        QPainter p(&drawn);
        p.setRenderHint(QPainter::Antialiasing);
        p.translate(-bounds.topLeft());
        paint(p);
        return drawn;
    };
    auto kept = [&](const QRect& bounds, auto paint) {
        return keptRegion(drawnOver(bounds, paint)).translated(bounds.topLeft());
    };
    // While the line grows it changes every frame and is drawn again for its outline, over the strip its
    // segment can draw on. Once grown only the light moves; the line's entrance and fade change only the
    // opacity its three layers are laid with, so its outline at any opacity comes from the layers drawn once.
    // Either way only the few lines about the core can be half opaque: the rest of the strip is not drawn.
    const QRect area = drawnArea();
    const QRect strip =
        QRectF(g.from - glowReach(), area.top(), g.to - g.from + 2 * glowReach(), area.height())
            .toAlignedRect()
            .intersected(area);
    const QRect bounds = keptRows(g, strip);
    QRegion shape;
    if (bounds.isEmpty()) {
        m_lineShape.reset();
    } else if (g.from > g.x0 || g.to < g.x0 + g.length) {
        m_lineShape.reset();
        shape = kept(bounds, [&](QPainter& p) { paintLine(p, g, m_opacity, wholeLine, bounds); });
    } else {
        const LineShape::Key key{size(), g.outerOpacity, m_tint};
        if (!m_lineShape || m_lineShape->key != key) {
            auto layer = [&](int which) {
                return drawnOver(bounds, [&](QPainter& p) { paintLine(p, g, 1, which, bounds); });
            };
            // At full opacity, the line as it is painted: that outline stays while the line rests.
            m_lineShape = LineShape{key,
                                    keptFromOpacity({layer(outerGlow), layer(innerGlow), layer(core)}),
                                    bounds.topLeft(),
                                    kept(bounds, [&](QPainter& p) { paintLine(p, g, 1, wholeLine, bounds); }),
                                    -1,
                                    {}};
        }
        const int level = qRound(qBound(0.0, m_opacity, 1.0) * 255);
        if (m_lineShape->level != level) {
            m_lineShape->level = level;
            m_lineShape->region =
                level == 255 ? m_lineShape->whole
                : level == 0 ? QRegion()
                             : keptRegion(m_lineShape->keptFrom, 256 - level).translated(m_lineShape->origin);
        }
        shape = m_lineShape->region;
    }
    if (g.lightX) {
        // The light's outline only moves with it: it is found once for each eighth of a pixel the light can
        // sit on, and again when the line's opacity changes.
        const int level = qRound(qBound(0.0, m_opacity, 1.0) * 255);
        if (!m_lightShapes || m_lightShapes->size != size() || m_lightShapes->level != level)
            m_lightShapes = LightShapes{size(), level, {}};
        const qreal eighths = std::round(*g.lightX * lightPhases);
        const int whole = int(std::floor(eighths / lightPhases));
        std::optional<QRegion>& found = m_lightShapes->regions[size_t(eighths - whole * lightPhases)];
        if (!found) {
            TrailGeometry at = g;
            at.lightX = eighths / lightPhases - whole;
            const qreal reach = blurMargin(m::haloBlur) + 1;
            const QRectF halo(*at.lightX - m::haloWidth / 2, g.y - m::haloHeight / 2, m::haloWidth,
                              m::haloHeight);
            found = kept(halo.adjusted(-reach, -reach, reach, reach).toAlignedRect(),
                         [&](QPainter& p) { paintLight(p, at); });
        }
        shape += found->translated(whole, 0);
    }
    return shape;
}

void Trail::paintEvent(QPaintEvent*) {
    const TrailGeometry g = TrailGeometry::at(size(), elapsed(), m_done, m_reduceMotion);
    if (g.to <= g.from || m_opacity <= 0) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    paintLine(p, g, m_opacity);
    paintLight(p, g);
}

QLinearGradient Trail::shading(const TrailGeometry& g) const {
    QLinearGradient shading(QPointF(g.x0, g.y), QPointF(g.x0 + g.length, g.y));
    QList<QColor> colors{Theme::clear(m_tint.front())};
    colors.append(m_tint);
    colors.append(Theme::clear(m_tint.back()));
    shading.setStops(Theme::evenStops(colors));
    return shading;
}

QImage Trail::glowImage(const TrailGeometry& g, qreal width, qreal blur, qreal dpr, QPointF* at) {
    // Found again by each frame and each outline: named and looked up in the cache only once.
    const GlowImage::Key glowKey{m_tint, size(), width, dpr};
    for (const GlowImage& glow : m_glowImages)
        if (glow.key == glowKey) {
            *at = glow.at;
            return glow.image;
        }
    // The whole line is blurred once; while it grows, the part drawn is cut from it with ends as soft
    // as the blur's own, which is what blurring the shorter line would give.
    QStringList tintNames;
    for (const QColor& c : m_tint)
        tintNames.append(c.name(QColor::HexArgb));
    QPainterPath full;
    full.moveTo(g.x0, g.y);
    full.lineTo(g.x0 + g.length, g.y);
    const QRectF bounds(g.x0 - width / 2, g.y - width / 2, g.length + width, width);
    const QString key =
        QStringLiteral("trail|%1|w%2|L%3").arg(tintNames.join(',')).arg(width).arg(g.length, 0, 'f', 1);
    const QImage* image = blurredImage(
        key, bounds, blur, dpr,
        [&](QPainter& layer) {
            layer.setPen(QPen(QBrush(shading(g)), width, Qt::SolidLine, Qt::RoundCap));
            layer.drawPath(full);
        },
        m_blurs, at);
    if (!image) return {};
    // Another tint or size: what was kept for the last one goes.
    std::erase_if(m_glowImages, [&](const GlowImage& glow) {
        return glow.key.tint != glowKey.tint || glow.key.size != glowKey.size;
    });
    m_glowImages.push_back(GlowImage{glowKey, *image, *at});
    return *image;
}

void Trail::paintLine(QPainter& p, const TrailGeometry& g, qreal opacity, int layers, const QRect& rows) {
    const QLinearGradient shading = this->shading(g);
    QPainterPath line;
    line.moveTo(g.from, g.y);
    line.lineTo(g.to, g.y);

    const qreal dpr = targetPixelRatio(p);
    const qreal lineOpacity = opacity;
    auto glow = [&](qreal width, qreal blur, qreal glowOpacity) {
        QPointF at;
        const QImage image = glowImage(g, width, blur, dpr, &at);
        if (image.isNull()) return;
        p.setOpacity(lineOpacity * glowOpacity);
        if (g.from <= g.x0 && g.to >= g.x0 + g.length) {
            p.drawImage(at, image);
            return;
        }
        const qreal soft = blurMargin(blur) + width / 2;
        // Only the image's lines inside `rows`, whole lines of it, so each lands where it would have.
        int first = 0, last = image.height();
        if (!rows.isNull()) {
            first = std::max(first, int(std::floor((rows.top() - at.y()) * dpr)) - 1);
            last = std::min(last, int(std::ceil((rows.bottom() + 1 - at.y()) * dpr)) + 1);
            if (last <= first) return;
        }
        const QRectF part =
            QRectF(g.from - soft, at.y() + first / dpr, g.to - g.from + 2 * soft, (last - first) / dpr)
                .intersected(QRectF(at, QSizeF(image.size()) / image.devicePixelRatio()));
        if (part.isEmpty()) return;
        // The ends are cut from the image and softened; between them, where nothing softens it, the image
        // is laid as it is, without a copy of the whole line. Each end has a ramp of its own, smoother than
        // one colour table spread over the whole cut: the ends differ from that by a few levels.
        const QSize whole = (part.size() * dpr).toSize();
        const QPointF source = (part.topLeft() - at) * dpr;
        // How an end softens: `rising` from the segment's start, else falling to its end; `both` for a
        // segment so short that one cut holds both ends.
        enum Ends { none, rising, falling, both };
        auto laid = [&](int left, int right, Ends softened) {
            const QPointF to(part.left() + left / dpr, part.top());
            const QRectF from(source.x() + left, source.y(), right - left, whole.height());
            if (softened == none) {
                p.drawImage(to, image, from);
                return;
            }
            QImage cut(QSize(right - left, whole.height()), QImage::Format_ARGB32_Premultiplied);
            cut.setDevicePixelRatio(dpr);
            cut.fill(Qt::transparent);
            QPainter layer(&cut);
            layer.drawImage(QPointF(0, 0), image, from);
            // A ramp of its own for each end: its stops stay the same as the line grows, so Qt makes
            // their colour table once rather than at every frame.
            QLinearGradient ends;
            if (softened == rising) {
                ends = QLinearGradient(QPointF(g.from - soft - to.x(), 0), QPointF(g.from - to.x(), 0));
                ends.setColorAt(0, Qt::transparent);
                ends.setColorAt(1, Qt::black);
            } else if (softened == falling) {
                ends = QLinearGradient(QPointF(g.to - to.x(), 0), QPointF(g.to + soft - to.x(), 0));
                ends.setColorAt(0, Qt::black);
                ends.setColorAt(1, Qt::transparent);
            } else {
                ends = QLinearGradient(QPointF(g.from - soft - to.x(), 0), QPointF(g.to + soft - to.x(), 0));
                const qreal edge = std::min(0.5, soft / (g.to - g.from + 2 * soft));
                ends.setColorAt(0, Qt::transparent);
                ends.setColorAt(edge, Qt::black);
                ends.setColorAt(1 - edge, Qt::black);
                ends.setColorAt(1, Qt::transparent);
            }
            layer.setCompositionMode(QPainter::CompositionMode_DestinationIn);
            layer.fillRect(QRectF(QPointF(0, 0), QSizeF(cut.size()) / dpr), ends);
            layer.end();
            p.drawImage(to, cut);
        };
        // A column or two inside the segment's ends, clear of where the softening starts.
        const int inner = std::max(0, int(std::ceil((g.from - part.left()) * dpr)) + 2);
        const int outer = std::min(whole.width(), int(std::floor((g.to - part.left()) * dpr)) - 2);
        if (outer - inner < 8) {
            laid(0, whole.width(), both);
            return;
        }
        laid(0, inner, rising);
        laid(inner, outer, none);
        laid(outer, whole.width(), falling);
    };
    if (layers & outerGlow) glow(m::outerWidth, m::outerBlur, g.outerOpacity);
    if (layers & innerGlow) glow(m::innerWidth, m::innerBlur, m::innerOpacity);
    if (!(layers & core)) return;

    p.setOpacity(lineOpacity);
    QPen core(QBrush(shading), m::coreWidth, Qt::SolidLine, Qt::RoundCap);
    core.setMiterLimit(m::coreMiterLimit);
    p.setPen(core);
    p.drawPath(line);
}

void Trail::paintLight(QPainter& p, const TrailGeometry& g) {
    p.setOpacity(m_opacity);
    if (g.lightX) {
        const QRectF halo(*g.lightX - m::haloWidth / 2, g.y - m::haloHeight / 2, m::haloWidth, m::haloHeight);
        // The halo is the same wherever the light is: found in the cache once, not named at every frame.
        const qreal dpr = targetPixelRatio(p);
        if (!m_halo || m_halo->dpr != dpr) {
            QPointF at;
            const QImage* image = blurredImage(
                QStringLiteral("trail-halo"), halo, m::haloBlur, dpr,
                [&](QPainter& layer) {
                    layer.setPen(Qt::NoPen);
                    layer.setBrush(Theme::withOpacity(Qt::white, m::haloOpacity));
                    layer.drawEllipse(halo);
                },
                m_blurs, &at);
            if (image) m_halo = Halo{dpr, *image, at - halo.topLeft()};
        }
        if (m_halo && m_halo->dpr == dpr) {
            const QPointF at = halo.topLeft() + m_halo->offset;
            p.save();
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            paintInStrips(p, QRectF(at, QSizeF(m_halo->image.size()) / dpr), m::haloStripRows,
                          [&] { p.drawImage(at, m_halo->image); });
            p.restore();
        }
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(*g.lightX - m::dotSize / 2, g.y - m::dotSize / 2, m::dotSize, m::dotSize));
    }
}
