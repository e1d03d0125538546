#pragma once

#include "look/AnimatedButton.h"

#include <functional>

// Shrinks any label about its centre while its button is pressed.
struct PressScaleStyle {
    qreal scale = 0.94;

    // The label's scale for a press progress from 0 (released) to 1 (pressed).
    qreal scaleFor(qreal press) const { return 1 + (scale - 1) * press; }
};

// A button drawing an arbitrary label under PressScaleStyle: a subclass paints it in `paintLabel`, or a
// caller hands a painter function. Only the label scales: what a subclass paints behind it
// (`paintBackground`) and over it (`paintOverlay`) keeps the button's full size while pressed.
class PressScaleButton : public AnimatedButton {
    Q_OBJECT
public:
    using LabelPainter = std::function<void(QPainter&, const QRectF&, const PressScaleButton&)>;

    explicit PressScaleButton(PressScaleStyle style, QWidget* parent = nullptr);

    void setLabelPainter(LabelPainter painter);
    const PressScaleStyle& style() const { return m_style; }
    qreal currentScale() const { return m_style.scaleFor(pressProgress()); }

protected:
    void paintEvent(QPaintEvent*) override;
    // The background, the label scaled for the press, then the overlay, into `painter` on this button.
    void paintButton(QPainter& painter);
    virtual void paintBackground(QPainter& painter, const QRectF& rect);
    virtual void paintLabel(QPainter& painter, const QRectF& rect);
    virtual void paintOverlay(QPainter& painter, const QRectF& rect);
    QRectF focusRingRect() const override { return contentsRect(); }

private:
    PressScaleStyle m_style;
    LabelPainter m_label;
};
