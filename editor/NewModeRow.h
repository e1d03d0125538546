#pragma once

#include "editor/SidebarRowButton.h"
#include "look/SpringAnimation.h"

#include <functional>

// The row that creates a mode: a plus on a violet plate and "Nuevo modo" in a dashed outline. Under the
// pointer the plus turns a quarter turn and everything brightens, on the bouncy spring.
class NewModeRow : public SidebarRowButton {
    Q_OBJECT
public:
    explicit NewModeRow(std::function<void()> action, QWidget* parent = nullptr);

    // The hover motion, 0 to 1 (on the bouncy spring).
    qreal hoverAmount() const { return m_bounce.value(); }
    QRectF plateRect() const;

    QSize sizeHint() const override;

protected:
    void paintBackground(QPainter& painter, const QRectF& rect) override;
    void paintLabel(QPainter& painter, const QRectF& rect) override;
    void hoverChanged(bool hovered) override;

private:
    std::function<void()> m_action;
    SpringAnimation m_bounce;
};
