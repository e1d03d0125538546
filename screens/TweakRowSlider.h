#pragma once

#include <QSlider>

namespace Metrics::tweakSlider {
inline constexpr qreal trackHeight = 4;
inline constexpr qreal knobSide = 18;
inline constexpr qreal trackOpacity = 0.16;
inline constexpr qreal knobShadowOpacity = 0.3;
inline constexpr qreal focusRingGap = 2; // around the knob, in the room the widget keeps above and below it
inline constexpr qreal disabledOpacity = 0.45;
// A click on the track beside the knob moves it by this many steps.
inline constexpr int pageStep = 10;
} // namespace Metrics::tweakSlider

// The horizontal slider of a tricks row, drawn in the look's colours: a thin track filled with the
// accent up to a white knob. The knob is dragged; a click on the track beside it moves it one page
// towards the click, whatever the style would do. The wheel goes to the scroll area around it, never to
// the slider.
class TweakRowSlider : public QSlider {
    Q_OBJECT
public:
    explicit TweakRowSlider(QWidget* parent = nullptr);

    QSize sizeHint() const override;
    // Where the knob's centre is drawn for the current position, and the position nearest a centre at `x`.
    qreal knobCentre() const;
    int positionAt(qreal x) const;

protected:
    void paintEvent(QPaintEvent*) override;
    void wheelEvent(QWheelEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    qreal trackLeft() const;
    qreal trackRight() const;

    // How far from the knob's centre the pointer took hold of it, so the knob does not jump under it.
    qreal m_grab = 0;
};
