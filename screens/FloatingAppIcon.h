#pragma once

#include "platform/FrameTimer.h"

#include <QImage>
#include <QObject>
#include <QTransform>
#include <QWidget>
#include <array>
#include <chrono>
#include <optional>

namespace Metrics::floatingIcon {
inline constexpr qreal frameSide = 132;
inline constexpr qreal liftAmplitude = 4;
inline constexpr qreal liftSpeed = 1.2;   // radians a second; the shadow breathes with the lift
inline constexpr qreal tiltAmplitude = 4; // degrees
inline constexpr qreal tiltSpeed = 0.6;
inline constexpr qreal shadowBaseOpacity = 0.45;
inline constexpr qreal shadowBreath = 0.1;
inline constexpr qreal shadowRadius = 26;
inline constexpr qreal shadowOffsetY = 14;
inline constexpr qreal shadowFollow = 0.5;                    // of the lift, taken off the shadow's offset
inline constexpr int shadowPhases = 4;                        // placings of the upright shadow per pixel
inline constexpr std::chrono::milliseconds frameInterval{33}; // at most 30 frames a second
// The least change of pose worth a new frame: device pixels any corner of the icon moves, by its lift
// and its tilt together, and shadow opacity.
inline constexpr qreal redrawMove = 0.25;
inline constexpr qreal redrawShadow = 0.01;
// How often a view held still by reduced motion looks whether the setting has turned off.
inline constexpr std::chrono::milliseconds motionWatchInterval{1000};
// The icon drawn when the application has none of its own.
inline constexpr qreal fallbackRadius = 0.225; // of the side
inline constexpr qreal fallbackMark = 0.6;     // of the side, the mark's width
} // namespace Metrics::floatingIcon

// The clock of a view that moves by itself: seconds since it first appeared, ticking `frame` at most once
// every `interval` while it runs. It never ticks under reduced motion, when seconds() stays 0 and the view
// stands still: started, or running when the setting turns on, it only looks at the setting once a second
// and ticks again when it turns off. Time and ticks come from the animation driver, so tests move them in
// virtual time.
class SceneClock : public QObject {
    Q_OBJECT
public:
    SceneClock(std::chrono::milliseconds interval, QObject* parent = nullptr);

    // Starts ticking (the first start fixes the origin); under reduced motion it only watches the setting.
    void start();
    void stop();
    // Ticking frames; false while stopped and while reduced motion holds it still.
    bool isRunning() const { return m_timer.isActive() && !m_watching; }
    // 0 before the first start and under reduced motion.
    double seconds() const;

signals:
    void frame();

private:
    static std::chrono::nanoseconds now();
    void tick();

    void setWatching(bool watching);

    platform::FrameTimer m_timer;
    std::chrono::milliseconds m_interval;
    bool m_watching = false;
    std::optional<std::chrono::nanoseconds> m_origin;
};

// Where the floating icon stands at `seconds`: its lift (points, positive is down), its tilt about the
// vertical axis (degrees) and the opacity of its shadow.
struct FloatingIconPose {
    qreal lift;
    qreal tilt;
    qreal shadowOpacity;

    static FloatingIconPose at(double seconds, bool reduceMotion);
};

// The application's own icon, large, bobbing and tilting gently with a breathing shadow; still under
// reduced motion. Its icon fills `iconRect()`, the frame it was given; the widget reaches beyond that frame
// by shadowRoom() on every side so the shadow is not cut, and lets clicks through.
//
// What lies under it and over it repaints it whenever anything there changes, so the icon with its shadow
// is drawn into an image once per tick of its clock that moves it visibly (or change of presence), a paint
// only copies it, and a new pose repaints only where the icon and its shadow were and are.
class FloatingAppIcon : public QWidget {
    Q_OBJECT
public:
    explicit FloatingAppIcon(QWidget* parent = nullptr);

    // Places the icon's frame at `frame` in the parent's coordinates.
    void setFrame(const QRect& frame);
    QRectF iconRect() const;
    static int shadowRoom();

    // The entrance of the screen that shows it: a scale about the frame's centre and an opacity.
    void setPresence(qreal scale, qreal opacity);

    // Where the icon stands now.
    FloatingIconPose pose() const;
    // Where the icon and its shadow draw at `pose`, in the widget's coordinates.
    QRectF drawnArea(const FloatingIconPose& pose) const;
    SceneClock& clock() { return m_clock; }
    // How many times the icon with its shadow has been drawn.
    int framesDrawn() const { return m_framesDrawn; }

    // The application's icon: the one the application carries, else the brand mark on its squircle.
    static QImage applicationIcon(int side);

protected:
    void paintEvent(QPaintEvent*) override;
    void showEvent(QShowEvent*) override;
    void hideEvent(QHideEvent*) override;

private:
    void advance();
    void draw(qreal dpr);
    // The icon's frame scaled for the entrance and turned by the pose's tilt, about its centre.
    QTransform placing(const FloatingIconPose& pose) const;
    // The shadow under `bounds` (the lifted icon moved down by the shadow's offset), upright.
    void paintShadowUpright(QPainter& painter, const QImage& blurred, const QPointF& at, qreal dpr);

    SceneClock m_clock;
    qreal m_scale = 1;
    qreal m_opacity = 1;
    QImage m_icon;
    // The pose the frame shows; it moves only with the clock's ticks.
    FloatingIconPose m_shown = FloatingIconPose::at(0, true);
    QImage m_frame;
    bool m_frameStale = true;
    // The blurred shadow at each of shadowPhases placings down a device pixel, made from the blurred
    // image m_phasesOf names.
    std::array<QImage, Metrics::floatingIcon::shadowPhases> m_shadowPhases;
    qint64 m_phasesOf = 0;
    int m_framesDrawn = 0;
};
