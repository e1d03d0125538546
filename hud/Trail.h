#pragma once

#include "look/Blur.h"
#include "platform/FrameTimer.h"

#include <QColor>
#include <QLinearGradient>
#include <QList>
#include <QWidget>
#include <array>
#include <chrono>
#include <optional>
#include <vector>

namespace Metrics::trail {
inline constexpr qreal lineY = 0.62; // of the canvas height, from the top
inline constexpr double growSeconds = 0.35;
inline constexpr qreal lengthFactor = 0.62; // of the canvas width
inline constexpr qreal maxLength = 1100;
inline constexpr qreal outerWidth = 22;
inline constexpr qreal outerBlur = 18;
inline constexpr qreal outerOpacity = 0.55;
inline constexpr qreal outerDoneOpacity = 1.0;
inline constexpr qreal innerWidth = 5;
inline constexpr qreal innerBlur = 4;
inline constexpr qreal innerOpacity = 0.8;
inline constexpr qreal coreWidth = 1.6;
inline constexpr qreal coreMiterLimit = 10;
inline constexpr qreal lightStart = 0.08; // of the line
inline constexpr qreal lightSpan = 0.84;
inline constexpr double lightSpeed = 3.2; // radians a second
inline constexpr qreal haloWidth = 60;
inline constexpr qreal haloHeight = 18;
inline constexpr qreal haloBlur = 10;
inline constexpr qreal haloOpacity = 0.9;
inline constexpr qreal dotSize = 8;
// Laid a few lines at a time, as every blurred layer is: Qt hands a blend of many lines to its threads,
// and waking them costs more than the halo.
inline constexpr int haloStripRows = 30;
inline constexpr std::chrono::milliseconds frameInterval{17}; // at most 60 frames a second
} // namespace Metrics::trail

// Where the glowing line and its light are at one instant, in the canvas's coordinates.
struct TrailGeometry {
    qreal y;      // the line's height from the top
    qreal x0;     // left end of the full line
    qreal length; // the full line
    qreal from;   // the drawn segment, growing from the centre
    qreal to;
    std::optional<qreal> lightX; // the travelling light's centre, while it travels
    qreal outerOpacity;          // of the wide outer glow

    // `t` is seconds since the line started.
    static TrailGeometry at(QSizeF canvas, double t, bool done, bool reduceMotion);
};

// The line drawn across the Dock while the switch display is up: it grows from the centre in 0.35 s, glows
// in the tint's colours, and carries a point of light that swings along it until the work is done.
// Redraws at most 60 times a second while something on it moves; never under reduced motion.
class Trail : public QWidget {
    Q_OBJECT
public:
    explicit Trail(QWidget* parent = nullptr);

    // The first and last colours fade out at the ends; an empty list is ignored.
    void setTint(const QList<QColor>& tint);
    void setStartedAt(std::chrono::nanoseconds startedAt);
    void setDone(bool done);
    void setReduceMotion(bool reduceMotion);
    // The whole line's opacity, for its entrance.
    void setOpacity(qreal opacity);

    // Seconds since the line started, on the animation driver's time, which is the platform's clock's.
    double elapsed() const;
    bool isAnimating() const { return m_timer.isActive(); }
    // What of the line is drawn at least half opaque now (its core and the light), in its coordinates.
    QRegion keptShape();
    // Where the line, its glows and its light can draw at this size, whatever the moment: no frame
    // repaints more of the band than this.
    QRect drawnArea() const;
    // The line's own blurred glows, kept while it shows.
    const BlurCache& blurs() const { return m_blurs; }

protected:
    void paintEvent(QPaintEvent*) override;
    void showEvent(QShowEvent*) override;
    void hideEvent(QHideEvent*) override;

private:
    void updateTimer();
    bool moves() const;
    QRect movingArea() const;
    enum LineLayer { outerGlow = 1, innerGlow = 2, core = 4, wholeLine = outerGlow | innerGlow | core };
    // `rows`, when given, is all of the painter's lines that matter: the glows are cut only there.
    void paintLine(QPainter& p, const TrailGeometry& g, qreal opacity, int layers = wholeLine,
                   const QRect& rows = {});
    QLinearGradient shading(const TrailGeometry& g) const;
    // The blurred whole line of one glow, and where its top-left corner goes; null when too large.
    QImage glowImage(const TrailGeometry& g, qreal width, qreal blur, qreal dpr, QPointF* at);
    // The part of the strip `bounds` (in the line's coordinates) whose lines the line, at full opacity
    // and whole, can draw at least half opaque: no outline lies outside it.
    QRect keptRows(const TrailGeometry& g, const QRect& bounds);
    void paintLight(QPainter& p, const TrailGeometry& g);

    QList<QColor> m_tint;
    std::chrono::nanoseconds m_startedAt{0};
    bool m_done = false;
    bool m_reduceMotion = false;
    qreal m_opacity = 1;
    platform::FrameTimer m_timer;
    QRect m_movingArea; // repainted at the last frame
    BlurCache m_blurs{16 * 1024};
    struct LineShape {
        struct Key {
            QSize size;
            qreal outerOpacity;
            QList<QColor> tint;
            bool operator==(const Key&) const = default;
        };
        Key key;
        QImage keptFrom; // over the strip the whole line draws on, from `origin`
        QPoint origin;
        QRegion whole; // the outline at full opacity, found from the line as painted
        int level;     // the opacity, in 255ths, `region` was found at
        QRegion region;
    };
    // What keptShape() last found of the line, without its light; let go of when the line hides.
    std::optional<LineShape> m_lineShape;
    struct KeptRows {
        LineShape::Key key;
        int top, bottom;
    };
    std::optional<KeptRows> m_keptRows;
    struct GlowImage {
        struct Key {
            QList<QColor> tint;
            QSize size;
            qreal width;
            qreal dpr;
            bool operator==(const Key&) const = default;
        };
        Key key;
        QImage image; // shares the blur cache's pixels
        QPointF at;
    };
    std::vector<GlowImage> m_glowImages;
    struct Halo {
        qreal dpr;
        QImage image;   // shares the blur cache's pixels
        QPointF offset; // of its top-left corner from the halo's
    };
    std::optional<Halo> m_halo;
    static constexpr int lightPhases = 8; // of a pixel
    struct LightShapes {
        QSize size;
        int level; // the line's opacity, in 255ths
        std::array<std::optional<QRegion>, lightPhases>
            regions; // the light's outline at each phase, from x 0
    };
    std::optional<LightShapes> m_lightShapes;
};
