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
class HomeAurora : public QWidget {
    Q_OBJECT
public:
    explicit HomeAurora(QWidget* parent = nullptr);

    AuroraCentres centres() const;
    SceneClock& clock() { return m_clock; }

protected:
    void paintEvent(QPaintEvent*) override;
    void showEvent(QShowEvent*) override;
    void hideEvent(QHideEvent*) override;

private:
    SceneClock m_clock;
};
