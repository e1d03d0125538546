#pragma once

#include "look/PressScaleStyle.h"
#include "look/SymbolBounce.h"

#include <functional>

// A circular symbol button, `size` across: a faint disc that brightens under the pointer, the symbol
// bouncing at each hover change. A click gives haptic feedback, then runs `action`. `help` is its
// tooltip and accessible name.
class IconButton : public PressScaleButton {
    Q_OBJECT
public:
    IconButton(QString symbol, const QString& help, qreal size, std::function<void()> action,
               QWidget* parent = nullptr);

    const QString& symbol() const { return m_symbol; }
    qreal symbolScale() const { return m_bounce.scale(); }

    QSize sizeHint() const override;

protected:
    void paintLabel(QPainter& painter, const QRectF& rect) override;
    void hoverChanged(bool hovered) override;

private:
    QString m_symbol;
    qreal m_size;
    std::function<void()> m_action;
    SymbolBounce m_bounce;
};
