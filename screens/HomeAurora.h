#pragma once

#include "screens/FloatingAppIcon.h"

#include <QPointF>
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
// The page lies over it and repaints it wherever anything there changes, so the band is composed into
// an image once per tick of its clock that moves a circle by a device pixel or more, and every paint only
// copies the part asked for.
class HomeAurora : public QWidget {
    Q_OBJECT
public:
    explicit HomeAurora(QWidget* parent = nullptr);

    // Where the circles stand now.
    AuroraCentres centres() const;
    SceneClock& clock() { return m_clock; }
    // How many times the band has been composed.
    int framesComposed() const { return m_framesComposed; }

protected:
    void paintEvent(QPaintEvent*) override;
    void showEvent(QShowEvent*) override;
    void hideEvent(QHideEvent*) override;

private:
    void advance();
    void compose(qreal dpr);

    SceneClock m_clock;
    // The instant the band shows; it moves only with the clock's ticks.
    double m_seconds = 0;
    QImage m_frame;
    bool m_frameStale = true;
    int m_framesComposed = 0;
};
