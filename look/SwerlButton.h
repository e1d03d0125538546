#pragma once

#include "look/AnimatedButton.h"
#include "look/SwerlButtonStyle.h"
#include "platform/Timeline.h"

#include <QString>
#include <optional>

// A push button in SwerlButtonStyle. Its widget reaches beyond the capsule by `shadowRoom()` on every side
// so the shadow is never cut; `capsuleRect()` is the visible button, and only it takes clicks and hover.
// Layouts hold it through `SwerlButtonItem` (`addSwerlButton`) and hand placement `setCapsuleGeometry`,
// so spacing and padding count from the capsule, not from the shadow's room.
class SwerlButton : public AnimatedButton {
    Q_OBJECT
public:
    SwerlButton(const QString& text, SwerlButtonStyle style, QWidget* parent = nullptr);

    // A symbol drawn before the title, as a label with an icon shows it.
    void setLabelSymbol(const std::optional<QString>& symbol);
    const SwerlButtonStyle& style() const { return m_style; }
    void setButtonStyle(SwerlButtonStyle style);
    SwerlButtonStyle::State state() const;
    QRectF capsuleRect() const { return contentsRect(); }
    QSize capsuleSizeHint() const;
    // Places the widget so that its capsule lies on `capsule`, in the parent's coordinates.
    void setCapsuleGeometry(const QRect& capsule);
    bool isSheenRunning() const { return m_sheen.isRunning(); }
    qreal sheen() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    bool hitButton(const QPoint& pos) const override;
    bool hoverArea(const QPoint& pos) const override { return hitButton(pos); }
    QRectF focusRingRect() const override { return capsuleRect(); }
    void paintEvent(QPaintEvent*) override;
    void hoverChanged(bool hovered) override;
    void changeEvent(QEvent* event) override;

private:
    SwerlButtonStyle m_style;
    std::optional<QString> m_labelSymbol;
    platform::Timeline m_sheen;
};
