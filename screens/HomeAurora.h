#pragma once

#include "screens/FloatingAppIcon.h"

#include <QImage>
#include <QPointF>
#include <QRegion>
#include <QSizeF>
#include <QWidget>
#include <chrono>

namespace Metrics::homeAurora {
inline constexpr qreal firstDiameter = 420;
inline constexpr qreal firstBlur = 90;
inline constexpr qreal firstOpacity = 0.32;
inline constexpr qreal secondDiameter = 360;
inline constexpr qreal secondBlur = 100;
inline constexpr qreal secondOpacity = 0.22;
inline constexpr std::chrono::milliseconds frameInterval{50}; // at most 20 frames a second
} // namespace Metrics::homeAurora

// Where the aurora's two circles stand at `seconds` in a band of `size`: each drifts on its own sine and
// cosine path around a fixed place. At 0 the first stands at (0.22 W, 0.43 H), the second at (0.79 W, 0.25
// H).
struct AuroraCentres {
    QPointF first;
    QPointF second;

    static AuroraCentres at(double seconds, const QSizeF& size);
};

// The backdrop band at the top of the home screen: two large blurred circles, deep violet under
// lavender, drifting slowly and fading out towards the band's bottom edge. It takes no clicks, stands
// still under reduced motion and updates only while shown.
//
// The page lies over it and repaints it wherever anything there changes, so the band is kept composed in
// an image and every paint only copies the part asked for. The circles are so soft that a drift of a
// pixel or two changes no pixel of the band by a whole level: a circle is placed anew only once it has
// drifted by redrawStep(), and then only the part of the band it reaches is composed and repainted.
class HomeAurora : public QWidget {
    Q_OBJECT
public:
    explicit HomeAurora(QWidget* parent = nullptr);

    // Where the circles stand now.
    AuroraCentres centres() const;
    // Where the band as composed shows them.
    AuroraCentres shown() const { return m_shown; }
    SceneClock& clock() { return m_clock; }
    // How many times the band, or a part of it, has been composed.
    int framesComposed() const { return m_framesComposed; }

    // The least drift, in points, of circle 0 (the first) or 1 that changes the band by a level of 255
    // somewhere: the steepest slope of a blurred edge is the circle's opacity over sigma times root two pi.
    static qreal redrawStep(int circle);
    // What circle 0 or 1 standing at `centre` draws on, in points.
    static QRect reach(int circle, const QPointF& centre);
    // The band of `size` points with its circles at `at`, composed into `area` (device pixels) of
    // `frame`, which holds the band at `dpr`. Every pixel depends on its place alone, so a band composed
    // piece by piece is the band composed whole.
    static void compose(QImage& frame, const QRect& area, const AuroraCentres& at, const QSizeF& size,
                        qreal dpr);

protected:
    void paintEvent(QPaintEvent*) override;
    void showEvent(QShowEvent*) override;
    void hideEvent(QHideEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    void advance();
    void restart();

    SceneClock m_clock;
    AuroraCentres m_shown;
    // The band in device pixels (a pixel ratio of 1) at m_frameRatio, and what of it is out of date.
    QImage m_frame;
    qreal m_frameRatio = 0;
    QRegion m_stale;
    int m_framesComposed = 0;
};
