#pragma once

#include <QSlider>

namespace Metrics::tweakSlider {
inline constexpr qreal trackHeight = 4;
inline constexpr qreal knobSide = 18;
inline constexpr qreal trackOpacity = 0.16;
inline constexpr qreal knobShadowOpacity = 0.3;
inline constexpr qreal disabledOpacity = 0.45;
} // namespace Metrics::tweakSlider

// The horizontal slider of a tricks row, drawn in the look's colours: a thin track filled with the
// accent up to a white knob. The wheel goes to the scroll area around it, never to the slider.
class TweakRowSlider : public QSlider {
    Q_OBJECT
public:
    explicit TweakRowSlider(QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
    void wheelEvent(QWheelEvent* event) override;
};
