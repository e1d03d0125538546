#pragma once

#include "look/SpringAnimation.h"

#include <QAbstractButton>

// The common ground of the look's buttons: a hover flag that follows the pointer (false at start) and a
// pressed state, each with a spring progress from 0 to 1 that painting reads.
class AnimatedButton : public QAbstractButton {
    Q_OBJECT
public:
    bool isHovered() const { return m_hovered; }
    qreal hoverProgress() const { return m_hover.value(); }
    qreal pressProgress() const { return m_press.value(); }

protected:
    explicit AnimatedButton(const Spring& spring, QWidget* parent = nullptr);

    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    // Return and Enter click the focused button, as Space does; the arrows go to the parent.
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    // Called after the hover flag took a new value.
    virtual void hoverChanged(bool hovered);
    // Whether the pointer at `pos` hovers the button; the whole widget unless a button draws less than it
    // takes (it then also wants mouse tracking, to hear moves inside).
    virtual bool hoverArea(const QPoint& pos) const;

    // The outline the focus ring follows, in the button's coordinates: a capsule over the whole widget
    // unless a button draws another shape.
    virtual QRectF focusRingRect() const;
    virtual qreal focusRingRadius() const;
    // The ring, while the button holds the keyboard focus; painted last, over everything else.
    void paintFocusRing(QPainter& painter) const;

    // Scales the painter by `factor` about the centre of `rect`.
    static void scaleAbout(QPainter& painter, const QRectF& rect, qreal factor);

private:
    void setHovered(bool hovered);

    bool m_hovered = false;
    SpringAnimation m_hover;
    SpringAnimation m_press;
};
